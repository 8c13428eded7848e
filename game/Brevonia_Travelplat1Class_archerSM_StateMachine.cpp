#include "Brevonia_Travelplat1Class.h"

// Pushes go on for 0.2 s after her last touch.
Travelplat1Class::Machine* Travelplat1Class::Build_archerSM(Travelplat1Class& owner)
{
    return BuildArcherSM(owner, 0.2f);
}
