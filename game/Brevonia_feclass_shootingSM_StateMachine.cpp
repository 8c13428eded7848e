/*
 * Builds shootingSM from the shared template, which calls feclass::Shoot.
 */
#include "Brevonia_feclass.h"

feclass::Machine* feclass::Build_shootingSM(feclass& owner)
{
    return Brevonia::BuildFlameballMachine(owner);
}
