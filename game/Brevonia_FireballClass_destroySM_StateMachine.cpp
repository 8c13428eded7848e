/*
 * Builds the fireball's only machine from the drift rule that Projectile shares.
 */
#include "Brevonia_FireballClass.h"

FireballClass::Machine* FireballClass::Build_destroySM(FireballClass& owner)
{
    return BuildDestroySM(owner);
}
