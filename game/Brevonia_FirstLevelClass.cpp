/*
 * Watches the shared counters in MyGame every frame and turns a death into a lost life and a
 * respawn. The checkpoint flag is updated before the death test, so a checkpoint touched in the
 * dying frame already counts. A life lost at the end of one frame is tested for game over at the
 * start of the next.
 */
#include "Brevonia_FirstLevelClass.h"

#include "Brevonia_Archer.h"
#include "Brevonia_MyGame.h"
#include "Brevonia_checkpointClass.h"
#include "Brevonia_feclass.h"
#include "Marrowgate_GameObjectLookup.h"

BREVONIA_REGISTER_CLASS(FirstLevelClass)

void FirstLevelClass::OnStart()
{
    checkpointReached = false;
}

void FirstLevelClass::Update(float dt)
{
    (void)dt;
    MyGame& game = *MyGame::GetInstance();
    // Play goes on at 0 lives: from 2, three deaths give 1, 0 and -1, and only -1 ends the run.
    if (game.lives < 0)
    {
        game.GoToLevel(MyGame::Level_Gameover);
        game.lives = 3;
        game.hp = 5;
    }
    if (Brevonia::TouchesArcher(Marrowgate::GetGameObjectByName<checkpointClass>("checkpoint")))
        checkpointReached = true;

    Marrowgate::Sprite* archer = Brevonia::FindArcher();
    // With no archer in the level, the hit points alone decide.
    if (game.hp > 0 && (archer == nullptr || !Brevonia::OnDeadlyGround(*archer)))
        return;
    game.lives -= 1;
    if (archer != nullptr)
    {
        if (checkpointReached)
            Brevonia::PlaceArcher(*archer, 6578.0f, 521.0f);
        else
            Brevonia::PlaceArcher(*archer, 217.0f, 132.0f);
    }
    // Without this refill a death by lost hit points would cost another life in the next frame.
    game.hp = 5;
    if (game.flyingEnemyBDefeated == 0)
    {
        if (auto* enemy = Marrowgate::GetGameObjectByName<feclass>("flyingenemyb"))
            enemy->hitPoints = 5;
    }
}
