#pragma once

// The closing wall of "LastLevel" ("ClosingSM"): held open high up until
// the archer enters its zone (x at most 3800, y at least 2000), then it
// drops in front of her and holds her still for 2 s; it stays down until she
// is beyond x 4000, then opens again.

#include "Brevonia_GameClass.h"
#include "Marrowgate_Sprite.h"

class WallClass : public Brevonia::GameClass<WallClass, Marrowgate::Sprite>
{
public:
    BREVONIA_GAME_CLASS(WallClass)
    static Machine* Build_ClosingSM(WallClass& owner);
    static constexpr Builder Machines[] = {&Build_ClosingSM};
    Machine& ClosingSM() { return GetMachine(0); }

    // "ClosingSM"'s actions and conditions.
    void SetOpen(float dt);
    void Close(float dt);
    void SetClosed(float dt);
    // Removes all her forces and sets her velocity to (0, 0).
    void StopArcher(float dt);
    bool IsArcherNear(float dt);
    bool IsClosed(float dt);
    bool IsArcherPast(float dt);
};
