/*
 * Builds movementSM from the same bobbing template that feclass uses.
 */
#include "Brevonia_flyingenemy1Class.h"

flyingenemy1Class::Machine* flyingenemy1Class::Build_movementSM(flyingenemy1Class& owner)
{
    return Brevonia::BuildBobbingMachine(owner);
}
