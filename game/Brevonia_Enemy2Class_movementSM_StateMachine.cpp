#include "Brevonia_Enemy2Class.h"

// "Right" walks toward negative x and "Left" toward positive x.
Enemy2Class::Machine* Enemy2Class::Build_movementSM(Enemy2Class& owner)
{
    using X = Enemy2Class;
    return Brevonia::BuildMachine<X>(owner, "movementSM", 0,
                                     {
                                         {"Right", 2.1f, &X::Walk<-7.0f, false>, &X::Walk<-7.0f, false>, nullptr,
                                          {{1, &X::IsRightOf<70>, 0.0f}}},
                                         {"Left", 2.1f, &X::Walk<7.0f, true>, &X::Walk<7.0f, true>, nullptr,
                                          {{0, &X::IsLeftOf<0>, 0.0f}}},
                                     });
}
