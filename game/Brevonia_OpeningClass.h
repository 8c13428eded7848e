#pragma once

// The level class of the opening screen: the menu follows 6 seconds after
// the screen starts ("Gomain"), or at once on Enter, Escape, Space or a left
// or right click.

#include "Brevonia_GameClass.h"

class OpeningClass : public Brevonia::LevelClass<OpeningClass>
{
public:
    BREVONIA_LEVEL_CLASS(OpeningClass)
    static Machine* Build_Gomain(OpeningClass& owner);
    static constexpr Builder Machines[] = {&Build_Gomain};
    Machine& Gomain() { return GetMachine(0); }

    void Update(float dt) override;
};
