#pragma once

// A travelator ("travelator"): a fixed walkway that pushes the archer
// toward negative x; the pushes stop at her first frame off it.

#include "Brevonia_Platforms.h"

class Travelplat2Class : public Brevonia::Travelator<Travelplat2Class, -150>
{
public:
    BREVONIA_GAME_CLASS(Travelplat2Class)
    static Machine* Build_archerSM(Travelplat2Class& owner);
    static constexpr Builder Machines[] = {&Build_archerSM};
    Machine& archerSM() { return GetMachine(0); }
};
