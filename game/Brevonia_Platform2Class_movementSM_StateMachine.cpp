#include "Brevonia_Platform2Class.h"

Platform2Class::Machine* Platform2Class::Build_movementSM(Platform2Class& owner)
{
    using P = Platform2Class;
    return Brevonia::BuildMachine<P>(
        owner, "movementSM", 0,
        {
            {"Left", 2.0f, &P::SetSpeed<-5, 0>, &P::SetSpeed<-5, 0>, nullptr, {{1, &P::XAtMost<-200>, 0.0f}}},
            {"Right", 2.0f, &P::SetSpeed<5, 0>, &P::SetSpeed<5, 0>, nullptr, {{0, &P::XAtLeast<0>, 0.0f}}},
        });
}
