/*
 * Builds the slow enemy's patrol, starting in Right. Left ends only at an x strictly below startX:
 * from a start at 100, x 100 does not turn it but 99.9 does.
 */
#include "Brevonia_Enemy1Class.h"

Enemy1Class::Machine* Enemy1Class::Build_movementSM(Enemy1Class& owner)
{
    using X = Enemy1Class;
    // These values index the rows below.
    enum State : int32_t { Left, Right }; // in row order
    return Brevonia::BuildMachine<X>(owner, "movementSM", Right,
                                     {
                                         {"Left", 1.8f, &X::Walk<-2, false>, &X::Walk<-2, false>, nullptr,
                                          {{Right, &X::IsLeftOf<0>, 0.0f}}},
                                         {"Right", 1.8f, &X::Walk<2, true>, &X::Walk<2, true>, nullptr,
                                          {{Left, &X::AlwaysTrue, 0.0f}}},
                                     });
}
