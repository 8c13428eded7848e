/*
 * Runs the last level frame by frame: first the win machine, then the checkpoint, then the loss of
 * a life. A life goes when hp is used up or the archer stands on deadly ground. She then restarts
 * at the checkpoint or the level start, unless no life is left.
 */
#include "Brevonia_LastlevelClass.h"

#include "Brevonia_Archer.h"
#include "Brevonia_MyGame.h"
#include "Brevonia_checkpointClass.h"
#include "Marrowgate_GameObjectLookup.h"

BREVONIA_REGISTER_CLASS(LastlevelClass)

void LastlevelClass::OnStart()
{
    MyGame::GetInstance()->ClosePanels();
    checkpointReached = false;
}

void LastlevelClass::Update(float dt)
{
    WinSM().Update(dt);
    MyGame& game = *MyGame::GetInstance();
    // The flag latches: one touch is enough until OnStart clears it.
    if (!checkpointReached &&
        Brevonia::TouchesArcher(Marrowgate::GetGameObjectByName<checkpointClass>("checkpoint1")))
        checkpointReached = true;

    Marrowgate::Sprite* archer = Brevonia::FindArcher();
    if (game.hp > 0 && (archer == nullptr || !Brevonia::OnDeadlyGround(*archer)))
        return;
    game.lives -= 1;
    // Zero still plays on: starting from 2 lives, the third loss gives -1 and ends the game.
    if (game.lives < 0)
    {
        game.GoToLevel(MyGame::Level_Gameover);
        game.lives = 2;
        game.hp = 3;
    }
    else if (archer != nullptr)
    {
        if (checkpointReached)
            Brevonia::PlaceArcher(*archer, 5859.0f, 2206.0f);
        else
            Brevonia::PlaceArcher(*archer, 150.0f, 150.0f);
    }
    // hp must be above 0 again here, or the next frame would take another life.
    game.hp = 5;
}

bool LastlevelClass::BothHalvesDestroyed(float dt)
{
    (void)dt;
    // The test is exact, so each half may count only once; a count of 3 would not win.
    return MyGame::GetInstance()->finalBossKills == 2;
}

void LastlevelClass::StopArcher(float dt)
{
    (void)dt;
    Brevonia::StopArcher();
}

void LastlevelClass::GoToGameClear(float dt)
{
    (void)dt;
    MyGame::GetInstance()->GoToLevel(MyGame::Level_gameclear);
}
