#include "Brevonia_Platform1Class.h"

// Carried along at her offset while she stands still on it.
Platform1Class::Machine* Platform1Class::Build_archerSM(Platform1Class& owner)
{
    return BuildArcherSM<Brevonia::Carry::Level, false, false>(owner);
}
