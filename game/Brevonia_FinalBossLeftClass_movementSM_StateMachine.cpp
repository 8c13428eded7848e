#include "Brevonia_FinalBossLeftClass.h"

// The slow circuit (Up, Down, Left, Right) and the fast one (FastUp,
// FastLeft, FastDown, FastRight), 1000 to the right of the start and 600
// below it; a weak half leaves the slow circuit at its next corner and
// never comes back.
FinalBossLeftClass::Machine* FinalBossLeftClass::Build_movementSM(FinalBossLeftClass& owner)
{
    using X = FinalBossLeftClass;
    using enum Brevonia::Strength;
    enum State : int32_t { FastUp, FastLeft, FastDown, Up, Down, Left, Right, FastRight, Parked }; // in row order
    static_assert(Parked == X::ParkedState);
    return Brevonia::BuildMachine<X>(
        owner, "movementSM", ParkedState,
        {
            {"BUp", 0.0f, &X::Fly<0, 70>, &X::Fly<0, 70>, nullptr,
             {{FastRight, &X::YAtLeast<Any, 0>, 0.0f}}},
            {"BLeft", 0.0f, &X::Fly<-50, 0>, &X::Fly<-50, 0>, nullptr,
             {{FastUp, &X::XAtMost<Any, 0>, 0.0f}}},
            {"BDown", 0.0f, &X::Fly<0, -70>, &X::Fly<0, -70>, nullptr,
             {{FastLeft, &X::YAtMost<Any, -600>, 0.0f}}},
            {"Up", 0.0f, &X::Fly<0, 35>, &X::Fly<0, 35>, nullptr,
             {{Right, &X::YAtLeast<Strong, 0>, 0.0f}, {FastRight, &X::YAtLeast<Weak, 0>, 0.0f}}},
            {"Down", 0.0f, &X::Fly<0, -35>, &X::Fly<0, -35>, nullptr,
             {{Left, &X::YAtMost<Strong, -600>, 0.0f}, {FastLeft, &X::YAtMost<Weak, -600>, 0.0f}}},
            {"Left", 0.0f, &X::Fly<-40, 0>, &X::Fly<-40, 0>, nullptr,
             {{Up, &X::XAtMost<Strong, 0>, 0.0f}, {FastUp, &X::XAtMost<Weak, 0>, 0.0f}}},
            {"Right", 0.0f, &X::Fly<40, 0>, &X::Fly<40, 0>, nullptr,
             {{Down, &X::XAbove<Strong, 1000>, 0.0f}, {FastDown, &X::XAbove<Weak, 1000>, 0.0f}}},
            {"BRight", 0.0f, &X::Fly<50, 0>, &X::Fly<50, 0>, nullptr,
             {{FastDown, &X::XAbove<Any, 1000>, 0.0f}}},
            {"S8", 2.0f, &X::Park, &X::StayParked, &X::Unpark, {{Right, &X::ArcherInArena, 0.0f}}},
        });
}
