#include "Brevonia_Platform1Class.h"

Platform1Class::Machine* Platform1Class::Build_movementSM(Platform1Class& owner)
{
    using P = Platform1Class;
    return Brevonia::BuildMachine<P>(
        owner, "movementSM", 0,
        {
            {"Right", 2.0f, &P::SetSpeed<5, 0>, &P::SetSpeed<5, 0>, nullptr, {{1, &P::XAtLeast<200>, 0.0f}}},
            {"Left", 2.0f, &P::SetSpeed<-5, 0>, &P::SetSpeed<-5, 0>, nullptr, {{0, &P::XAtMost<0>, 0.0f}}},
        });
}
