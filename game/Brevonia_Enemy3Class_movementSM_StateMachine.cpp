/*
 * Builds a patrol to the left of the start, beginning in Left. From a start at 500 it turns back
 * below 440 and turns left again above 500.
 */
#include "Brevonia_Enemy3Class.h"

Enemy3Class::Machine* Enemy3Class::Build_movementSM(Enemy3Class& owner)
{
    using X = Enemy3Class;
    // These values index the rows below.
    enum State : int32_t { Left, Right }; // in row order
    return Brevonia::BuildMachine<X>(owner, "movementSM", Left,
                                     {
                                         {"Left", 1.5f, &X::Walk<-3, false>, &X::Walk<-3, false>, nullptr,
                                          {{Right, &X::IsLeftOf<-60>, 0.0f}}},
                                         {"Right", 1.5f, &X::Walk<3, true>, &X::Walk<3, true>, nullptr,
                                          {{Left, &X::IsRightOf<0>, 0.0f}}},
                                     });
}
