#pragma once

// The camera of "level0" and "LastLevel": follows the archer within the
// level's bounds, raised while she is high up, and shows the death view for
// 2 seconds when she loses a life ("DeadoraliveSM").

#include "Brevonia_GameClass.h"
#include "Marrowgate_Camera.h"

class CameraClass : public Brevonia::GameClass<CameraClass, Marrowgate::Camera>
{
public:
    BREVONIA_GAME_CLASS(CameraClass)
    static Machine* Build_DeadoraliveSM(CameraClass& owner);
    static constexpr Builder Machines[] = {&Build_DeadoraliveSM};
    Machine& DeadoraliveSM() { return GetMachine(0); }

    void OnStart() override;
    void Update(float dt) override;

    // "DeadoraliveSM"'s actions and condition.
    void ShowDeathView(float dt);
    void HoldArcher(float dt);
    void StartFollowing(float dt);
    void Follow(float dt);
    bool LifeLost(float dt);

    int32_t lastLives = 0;
    int32_t followOffsetY = 0;
};
