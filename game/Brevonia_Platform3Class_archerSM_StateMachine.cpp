#include "Brevonia_Platform3Class.h"

// Carried down (1 unit into it each step) while it sinks.
Platform3Class::Machine* Platform3Class::Build_archerSM(Platform3Class& owner)
{
    return BuildArcherSM<Brevonia::Carry::DescendingSunk, false, false>(owner);
}
