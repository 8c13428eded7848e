#pragma once

// The camera of "firstlevel": follows the archer within the level's bounds
// and shows the death view for 2 seconds when she loses a life, without
// holding her still ("DeadoraliveSM").

#include "Brevonia_GameClass.h"
#include "Marrowgate_Camera.h"

class CameraClassfirstlevel : public Brevonia::GameClass<CameraClassfirstlevel, Marrowgate::Camera>
{
public:
    BREVONIA_GAME_CLASS(CameraClassfirstlevel)
    static Machine* Build_DeadoraliveSM(CameraClassfirstlevel& owner);
    static constexpr Builder Machines[] = {&Build_DeadoraliveSM};
    Machine& DeadoraliveSM() { return GetMachine(0); }

    // "DeadoraliveSM"'s actions and condition.
    void StartFollowing(float dt);
    void Follow(float dt);
    void ShowDeathView(float dt);
    bool OneLifeLost(float dt);

    int32_t lastLives = 0;
};
