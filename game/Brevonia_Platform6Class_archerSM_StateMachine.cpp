#include "Brevonia_Platform6Class.h"

// Carried down while it sinks.
Platform6Class::Machine* Platform6Class::Build_archerSM(Platform6Class& owner)
{
    return BuildArcherSM<Brevonia::Carry::Descending, true, false>(owner);
}
