#pragma once

// The level class of the how-to screen: Escape returns to the menu.

#include "Brevonia_GameClass.h"

class HowToLevelClass : public Brevonia::LevelClass<HowToLevelClass>
{
public:
    BREVONIA_LEVEL_CLASS(HowToLevelClass)

    void OnStart() override;
    void Update(float dt) override;
};
