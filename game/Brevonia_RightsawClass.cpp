/*
 * Each frame looks up the boss half by name and passes it to the shared saw update with an offset
 * of -120.
 */
#include "Brevonia_RightsawClass.h"

#include "Brevonia_FinalBossRightClass.h"
#include "Brevonia_LeftsawClass.h"

BREVONIA_REGISTER_CLASS(RightsawClass)

void RightsawClass::Update(float dt)
{
    (void)dt;
    Brevonia::UpdateSaw(*this, Brevonia::Find<FinalBossRightClass>("rightboss"), -120.0f);
}
