#pragma once

// The maker's logo of the opening screen: fully opaque for 2 seconds, then
// fading out by 0.01 a frame.

#include "Brevonia_GameClass.h"
#include "Marrowgate_Sprite.h"

class CorvLogoClass : public Brevonia::GameClass<CorvLogoClass, Marrowgate::Sprite>
{
public:
    BREVONIA_GAME_CLASS(CorvLogoClass)
    static Machine* Build_BufferSM(CorvLogoClass& owner);
    static constexpr Builder Machines[] = {&Build_BufferSM};
    Machine& BufferSM() { return GetMachine(0); }

    void OnStart() override;
    void Update(float dt) override;

    // Entry and update of "S1".
    void FadeOut(float dt);

    float logoOpacity = 1.0f;
};
