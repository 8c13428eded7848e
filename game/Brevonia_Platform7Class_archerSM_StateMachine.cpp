#include "Brevonia_Platform7Class.h"

// Carried down while it sinks.
Platform7Class::Machine* Platform7Class::Build_archerSM(Platform7Class& owner)
{
    return BuildArcherSM<Brevonia::Carry::Descending, true, false>(owner);
}
