/*
 * Builds the fast enemy's two walking states, starting in Right, with turn tests measured from
 * startX.
 */
#include "Brevonia_Enemy2Class.h"

// "Right" walks toward negative x and "Left" toward positive x.
Enemy2Class::Machine* Enemy2Class::Build_movementSM(Enemy2Class& owner)
{
    using X = Enemy2Class;
    // Here Right is row 0, unlike in the other ground enemies, so reordering the rows means
    // reordering these too.
    enum State : int32_t { Right, Left }; // in row order
    return Brevonia::BuildMachine<X>(owner, "movementSM", Right,
                                     {
                                         {"Right", 2.1f, &X::Walk<-7, false>, &X::Walk<-7, false>, nullptr,
                                          {{Left, &X::IsRightOf<70>, 0.0f}}},
                                         {"Left", 2.1f, &X::Walk<7, true>, &X::Walk<7, true>, nullptr,
                                          {{Right, &X::IsLeftOf<0>, 0.0f}}},
                                     });
}
