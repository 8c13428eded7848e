#include "Brevonia_FinalBossLeftClass.h"

// The slow circuit (states 3 to 6) and the fast one (0, 1, 2 and 7), 1000
// to the right of the start and 600 below it; a weak half leaves the slow
// circuit at its next corner and never comes back.
FinalBossLeftClass::Machine* FinalBossLeftClass::Build_movementSM(FinalBossLeftClass& owner)
{
    using X = FinalBossLeftClass;
    using enum Brevonia::Strength;
    return Brevonia::BuildMachine<X>(
        owner, "movementSM", ParkedState,
        {
            {"BUp", 0.0f, &X::Fly<0.0f, 70.0f>, &X::Fly<0.0f, 70.0f>, nullptr,
             {{7, &X::YAtLeast<Any, 0>, 0.0f}}},
            {"BLeft", 0.0f, &X::Fly<-50.0f, 0.0f>, &X::Fly<-50.0f, 0.0f>, nullptr,
             {{0, &X::XAtMost<Any, 0>, 0.0f}}},
            {"BDown", 0.0f, &X::Fly<0.0f, -70.0f>, &X::Fly<0.0f, -70.0f>, nullptr,
             {{1, &X::YAtMost<Any, -600>, 0.0f}}},
            {"Up", 0.0f, &X::Fly<0.0f, 35.0f>, &X::Fly<0.0f, 35.0f>, nullptr,
             {{6, &X::YAtLeast<Strong, 0>, 0.0f}, {7, &X::YAtLeast<Weak, 0>, 0.0f}}},
            {"Down", 0.0f, &X::Fly<0.0f, -35.0f>, &X::Fly<0.0f, -35.0f>, nullptr,
             {{5, &X::YAtMost<Strong, -600>, 0.0f}, {1, &X::YAtMost<Weak, -600>, 0.0f}}},
            {"Left", 0.0f, &X::Fly<-40.0f, 0.0f>, &X::Fly<-40.0f, 0.0f>, nullptr,
             {{3, &X::XAtMost<Strong, 0>, 0.0f}, {0, &X::XAtMost<Weak, 0>, 0.0f}}},
            {"Right", 0.0f, &X::Fly<40.0f, 0.0f>, &X::Fly<40.0f, 0.0f>, nullptr,
             {{4, &X::XAbove<Strong, 1000>, 0.0f}, {2, &X::XAbove<Weak, 1000>, 0.0f}}},
            {"BRight", 0.0f, &X::Fly<50.0f, 0.0f>, &X::Fly<50.0f, 0.0f>, nullptr,
             {{2, &X::XAbove<Any, 1000>, 0.0f}}},
            {"S8", 2.0f, &X::Park, &X::StayParked, &X::Unpark, {{6, &X::ArcherInArena, 0.0f}}},
        });
}
