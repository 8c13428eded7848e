/*
 * Applies the level's rules each frame in a fixed order: game over, checkpoint touches, then death
 * and respawn. The two checkpoint flags are kept here and cleared on start, while lives, hp and
 * the boss flag are shared through MyGame.
 */
#include "Brevonia_SecondLevelClass.h"

#include "Brevonia_Archer.h"
#include "Brevonia_BossClass.h"
#include "Brevonia_MyGame.h"
#include "Brevonia_checkpointClass.h"
#include "Marrowgate_GameObjectLookup.h"

BREVONIA_REGISTER_CLASS(SecondLevelClass)

void SecondLevelClass::OnStart()
{
    checkpoint2Reached = false;
    checkpoint1Reached = false;
    MyGame::GetInstance()->ClosePanels();
}

void SecondLevelClass::Update(float dt)
{
    (void)dt;
    MyGame& game = *MyGame::GetInstance();
    // Life 0 is still played: dying with 0 lives gives -1 below, and the next update ends the
    // game.
    if (game.lives < 0)
    {
        game.GoToLevel(MyGame::Level_Gameover);
        game.lives = 3;
        game.hp = 3;
    }
    if (!checkpoint1Reached &&
        Brevonia::TouchesArcher(Marrowgate::GetGameObjectByName<checkpointClass>("checkpoint1")))
        checkpoint1Reached = true;
    if (!checkpoint2Reached &&
        Brevonia::TouchesArcher(Marrowgate::GetGameObjectByName<checkpointClass>("checkpoint2")))
        checkpoint2Reached = true;

    Marrowgate::Sprite* archer = Brevonia::FindArcher();
    // With no archer found, only hp at 0 or less counts as a death.
    if (game.hp > 0 && (archer == nullptr || !Brevonia::OnDeadlyGround(*archer)))
        return;
    game.lives -= 1;
    if (archer != nullptr)
    {
        // Tested first, so checkpoint 2 wins whichever of the two was touched first.
        if (checkpoint2Reached)
            Brevonia::PlaceArcher(*archer, 5735.0f, 855.0f);
        else if (checkpoint1Reached)
            Brevonia::PlaceArcher(*archer, 3840.0f, 820.0f);
        else
            Brevonia::PlaceArcher(*archer, 150.0f, 150.0f);
    }
    game.hp = 5;
    // A boss already beaten gets no hit points back.
    if (game.bossDefeated == 0)
    {
        if (auto* boss = Marrowgate::GetGameObjectByName<BossClass>("boss"))
            boss->hitPoints = 10;
    }
}
