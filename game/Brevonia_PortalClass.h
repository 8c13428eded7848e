#pragma once

// The exit portal of "level0": hidden until the boss is beaten, then shown
// and held at the level's end. One touch of the archer starts a 1.5 s
// countdown ("TeleportationSM") that ends in the level-clear screen, whether
// or not she stays on it.

#include "Brevonia_GameClass.h"
#include "Marrowgate_Sprite.h"

class PortalClass : public Brevonia::GameClass<PortalClass, Marrowgate::Sprite>
{
public:
    BREVONIA_GAME_CLASS(PortalClass)
    static Machine* Build_TeleportationSM(PortalClass& owner);
    static constexpr Builder Machines[] = {&Build_TeleportationSM};
    Machine& TeleportationSM() { return GetMachine(0); }

    void Update(float dt) override;

    // "TeleportationSM"'s condition.
    bool TouchesArcher(float dt);
};
