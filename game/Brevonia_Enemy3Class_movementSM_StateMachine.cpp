#include "Brevonia_Enemy3Class.h"

Enemy3Class::Machine* Enemy3Class::Build_movementSM(Enemy3Class& owner)
{
    using X = Enemy3Class;
    return Brevonia::BuildMachine<X>(owner, "movementSM", 0,
                                     {
                                         {"Left", 1.5f, &X::Walk<-3.0f, false>, &X::Walk<-3.0f, false>, nullptr,
                                          {{1, &X::IsLeftOf<-60>, 0.0f}}},
                                         {"Right", 1.5f, &X::Walk<3.0f, true>, &X::Walk<3.0f, true>, nullptr,
                                          {{0, &X::IsRightOf<0>, 0.0f}}},
                                     });
}
