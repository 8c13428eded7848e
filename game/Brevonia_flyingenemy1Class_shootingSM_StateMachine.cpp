/*
 * Builds shootingSM from the shared template, with this class's own Shoot.
 */
#include "Brevonia_flyingenemy1Class.h"

flyingenemy1Class::Machine* flyingenemy1Class::Build_shootingSM(flyingenemy1Class& owner)
{
    return Brevonia::BuildFlameballMachine(owner);
}
