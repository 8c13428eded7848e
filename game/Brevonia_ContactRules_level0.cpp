/*
 * Returns true for every pair and leaves restitution and friction as the caller set them.
 */
#include "Brevonia_MyGame.h"

bool MyGame::ApplyContactRules_level0(Marrowgate::GameObject* a, Marrowgate::GameObject* b, float& restitution,
                                  float& friction)
{
    (void)a;
    (void)b;
    (void)restitution;
    (void)friction;
    return true;
}
