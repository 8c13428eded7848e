/*
 * Builds the sphere's one machine by passing it on to BuildDestroySM.
 */
#include "Brevonia_AuraClass.h"

AuraClass::Machine* AuraClass::Build_destroySM(AuraClass& owner)
{
    return BuildDestroySM(owner);
}
