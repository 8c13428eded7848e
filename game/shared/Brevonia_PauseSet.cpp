/*
 * Click actions of the pause panel: they set flags on the MyGame singleton, which the buttons poll
 * in Update, or change level.
 */
#include "Brevonia_PauseSet.h"

namespace Brevonia
{
    void ResumeJob::Act()
    {
        MyGame::GetInstance()->paused = false;
    }

    void OptionsJob::Act()
    {
        MyGame::GetInstance()->optionsOpen = true;
    }

    void MainMenuJob::Act()
    {
        MyGame::GetInstance()->GoToLevel(MyGame::Level_menu);
    }

    void HowtoJob::Act()
    {
        MyGame::GetInstance()->howtoOpen = true;
    }

    // Leaves paused untouched, so the game stays paused.
    void CloseBothPanels()
    {
        MyGame& game = *MyGame::GetInstance();
        game.optionsOpen = false;
        game.howtoOpen = false;
    }
}
