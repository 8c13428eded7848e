/*
 * Resets the shared MyGame state when the menu starts, and watches for Escape on each update.
 */
#include "Brevonia_menulevel.h"

#include "Brevonia_Input.h"
#include "Brevonia_MyGame.h"

BREVONIA_REGISTER_CLASS(menulevel)

void menulevel::OnStart()
{
    MyGame& game = *MyGame::GetInstance();
    game.ClosePanels();
    game.ClearLevelClears();
    // After a cleared game, lives, hp, power-ups and defeats are kept.
    if (game.gameCleared)
        return;
    game.lives = 2;
    game.hp = 4;
    game.ClearPowerUps();
    game.ClearDefeats();
}

void menulevel::Update(float dt)
{
    (void)dt;
    if (Brevonia::IsKeyTriggered(Brevonia::Keys::Escape))
        MyGame::GetInstance()->Exit();
}
