#pragma once

// The aura sphere the final boss shoots, a copy of the level's "aurasphere":
// it flies, freezes, strikes the archer ("spheredestroy") and drifts out as
// a fireball does, and an arrow that touches it removes it without a burst.

#include "Brevonia_FireballClass.h"

class AuraClass : public Brevonia::Projectile<AuraClass>
{
public:
    BREVONIA_GAME_CLASS(AuraClass)
    static Machine* Build_destroySM(AuraClass& owner);
    static constexpr Builder Machines[] = {&Build_destroySM};
    Machine& destroySM() { return GetMachine(0); }

    void OnStart() override;
    void Update(float dt) override;
};
