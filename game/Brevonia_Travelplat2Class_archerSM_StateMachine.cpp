#include "Brevonia_Travelplat2Class.h"

// Pushes stop at her first frame off it.
Travelplat2Class::Machine* Travelplat2Class::Build_archerSM(Travelplat2Class& owner)
{
    return BuildArcherSM(owner, 0.0f);
}
