#pragma once

// The engine's logo of the opening screen: invisible for 4 seconds, then
// fading in by 0.03 a frame.

#include "Brevonia_GameClass.h"
#include "Marrowgate_Sprite.h"

class MarrowLogoClass : public Brevonia::GameClass<MarrowLogoClass, Marrowgate::Sprite>
{
public:
    BREVONIA_GAME_CLASS(MarrowLogoClass)
    static Machine* Build_appearing(MarrowLogoClass& owner);
    static constexpr Builder Machines[] = {&Build_appearing};
    Machine& appearing() { return GetMachine(0); }

    void OnStart() override;

    // Update of "S1".
    void FadeIn(float dt);

    float logoOpacity = 0.0f;
};
