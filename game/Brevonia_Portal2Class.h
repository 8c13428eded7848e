#pragma once

// The exit portal of "firstlevel": stays where the level put it until the
// fire-shooting flying enemy is beaten, then is held at the level's end. One
// touch of the archer starts a 1.5 s countdown ("TeleportationSM") that ends
// in the level-clear screen.

#include "Brevonia_GameClass.h"
#include "Marrowgate_Sprite.h"

class Portal2Class : public Brevonia::GameClass<Portal2Class, Marrowgate::Sprite>
{
public:
    BREVONIA_GAME_CLASS(Portal2Class)
    static Machine* Build_TeleportationSM(Portal2Class& owner);
    static constexpr Builder Machines[] = {&Build_TeleportationSM};
    Machine& TeleportationSM() { return GetMachine(0); }

    void Update(float dt) override;

    // "TeleportationSM"'s condition.
    bool TouchesArcher(float dt);
};
