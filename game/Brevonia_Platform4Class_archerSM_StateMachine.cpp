#include "Brevonia_Platform4Class.h"

// Carried down (1 unit into it each step) while it sinks.
Platform4Class::Machine* Platform4Class::Build_archerSM(Platform4Class& owner)
{
    return BuildArcherSM<Brevonia::Carry::DescendingSunk, false, false>(owner);
}
