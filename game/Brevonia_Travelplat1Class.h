#pragma once

// A travelator ("travelator"): a fixed walkway that pushes the archer
// toward positive x; the pushes go on for 0.2 s after her last touch.

#include "Brevonia_Platforms.h"

class Travelplat1Class : public Brevonia::Travelator<Travelplat1Class, 150>
{
public:
    BREVONIA_GAME_CLASS(Travelplat1Class)
    static Machine* Build_archerSM(Travelplat1Class& owner);
    static constexpr Builder Machines[] = {&Build_archerSM};
    Machine& archerSM() { return GetMachine(0); }
};
