#include "Brevonia_Platform2Class.h"

// Carried along at her offset while she stands still on it.
Platform2Class::Machine* Platform2Class::Build_archerSM(Platform2Class& owner)
{
    return BuildArcherSM<Brevonia::Carry::Level, false, false>(owner);
}
