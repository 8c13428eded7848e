#include "Brevonia_MyGame.h"
#include "Brevonia_MyLevelFactory.h"

// The game's one entry: the level factory and the game on it, starting at the
// opening screen.
Core::SmartPtr<Engine::Application> CreateApplication(const char* commandLine)
{
    (void)commandLine;
    auto* factory = MARROW_NEW MyLevelFactory();
    return Core::SmartPtr<Engine::Application>(
        MARROW_NEW MyGame(factory, MyGame::GetStartSettings(), MyGame::Level_opening));
}
