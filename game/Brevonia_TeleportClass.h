#pragma once

// A teleporter of "LastLevel": 0.5 s after the archer touches it she is
// moved, without a sweep, to (980, 1382); 2 s later it can be used again
// ("TeleportationSM").

#include "Brevonia_GameClass.h"
#include "Marrowgate_Sprite.h"

class TeleportClass : public Brevonia::GameClass<TeleportClass, Marrowgate::Sprite>
{
public:
    BREVONIA_GAME_CLASS(TeleportClass)
    static Machine* Build_TeleportationSM(TeleportClass& owner);
    static constexpr Builder Machines[] = {&Build_TeleportationSM};
    Machine& TeleportationSM() { return GetMachine(0); }

    // "TeleportationSM"'s condition and action.
    bool TouchesArcher(float dt);
    void TeleportArcher(float dt);
};
