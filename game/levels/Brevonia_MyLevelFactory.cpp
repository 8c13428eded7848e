#include "Brevonia_MyLevelFactory.h"

#include "Marrowgate_Level.h"

namespace
{
    const char* const levelNames[MyLevelFactory::LevelsCount] = {
        "level0", "menu", "Howto", "Gameover", "LevelClear", "LastLevel",
        "intermediate", "firstlevel", "opening", "credits", "gameclear"};
}

Marrowgate::Level* MyLevelFactory::CreateLevel(uint32_t index)
{
    CreateCollisionActors();
    (void)index;
    return nullptr;
}

bool MyLevelFactory::GetLevelIndex(const Core::String& name, uint32_t& index)
{
    for (uint32_t i = 0; i < LevelsCount; ++i) {
        if (name == levelNames[i]) {
            index = i;
            return true;
        }
    }
    return false;
}

void MyLevelFactory::ClearGlobals()
{
    for (Marrowgate::Camera*& camera : levelCameras)
        camera = nullptr;
    for (Marrowgate::Level*& level : levels)
        level = nullptr;
    viewport = nullptr;
    hudLayer = nullptr;
    layer1 = nullptr;
    layer2 = nullptr;
}
