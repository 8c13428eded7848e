#include "Brevonia_Platform5Class.h"

// Carried down while it sinks, from the step she boards it.
Platform5Class::Machine* Platform5Class::Build_archerSM(Platform5Class& owner)
{
    return BuildArcherSM<Brevonia::Carry::Descending, true, true>(owner);
}
