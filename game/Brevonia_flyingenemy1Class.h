#pragma once

// The fire-shooting flying enemy "IGNITION" of the last level: it bobs and
// shoots as the first level's one does, with the fireball sound when the
// archer is within 1200 across. Four arrow hits kill it, which starts the
// ignition platform (MyGame::flyingEnemy1Defeated); it leaves nothing.

#include "Brevonia_GameClass.h"
#include "Brevonia_feclass.h"

class flyingenemy1Class : public Brevonia::GameClass<flyingenemy1Class, Brevonia::BobbingEnemy>
{
public:
    BREVONIA_GAME_CLASS(flyingenemy1Class)
    static Machine* Build_movementSM(flyingenemy1Class& owner);
    static Machine* Build_shootingSM(flyingenemy1Class& owner);
    static constexpr Builder Machines[] = {&Build_movementSM, &Build_shootingSM};
    Machine& movementSM() { return GetMachine(0); }
    Machine& shootingSM() { return GetMachine(1); }

    void OnStart() override;
    void Update(float dt) override;

    // shootingSM
    void Shoot(float dt);
};
