/*
 * Builds movementSM from the template shared by the bobbing enemies.
 */
#include "Brevonia_feclass.h"

feclass::Machine* feclass::Build_movementSM(feclass& owner)
{
    return Brevonia::BuildBobbingMachine(owner);
}
