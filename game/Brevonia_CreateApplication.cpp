#include "Brevonia_MyGame.h"
#include "Brevonia_MyLevelFactory.h"
#include "PAL_FileSystem.h"

#include <cstdio>

namespace
{
    // The folders of the resource tree that the game reads as it starts: the
    // window's icon, the opening's pictures and its static collision.
    constexpr const char* FirstReadFolders[] = {"\\GameIcon", "\\Animations", "\\Layers Collisions"};

    // Whether the resource tree beside the program holds any of what the
    // game reads first. A tree with only some of it starts: a missing file
    // has its stand-in (a placeholder picture, a silent sound).
    bool HasResourceTree(const Core::String& resources)
    {
        for (const char* folder : FirstReadFolders)
        {
            if (PAL::IsDirectory((resources + folder).c_str()))
                return true;
        }
        return false;
    }
}

// The game's one entry: the level factory and the game on it, starting at the
// opening screen. Without its resource tree the game says so in one line and
// starts nothing: it would open on placeholders with no way to play.
Core::SmartPtr<Engine::Application> CreateApplication(const char* commandLine)
{
    (void)commandLine;
    const Core::String resources = Marrowgate::Game::GetDirectory() + "\\Resources";
    if (!HasResourceTree(resources))
    {
        std::fprintf(stderr, "No game resources in %s: the game needs its Resources folder beside the program.\n",
                     PAL::ToHostPath(resources.c_str()).c_str());
        return {};
    }
    auto* factory = MARROW_NEW MyLevelFactory();
    return Core::SmartPtr<Engine::Application>(
        MARROW_NEW MyGame(factory, MyGame::GetStartSettings(), MyGame::Level_opening));
}
