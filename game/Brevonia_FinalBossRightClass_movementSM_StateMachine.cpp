#include "Brevonia_FinalBossRightClass.h"

// The slow circuit (Right, Up, Down, Left) and the fast one (FastDown,
// FastRight, FastUp, FastLeft), 1000 to the left of the start and 600
// below it; a weak half leaves the slow circuit at its next corner and
// never comes back.
FinalBossRightClass::Machine* FinalBossRightClass::Build_movementSM(FinalBossRightClass& owner)
{
    using X = FinalBossRightClass;
    using enum Brevonia::Strength;
    enum State : int32_t { FastDown, FastRight, Right, Up, FastUp, Down, Left, FastLeft, Parked }; // in row order
    static_assert(Parked == X::ParkedState);
    return Brevonia::BuildMachine<X>(
        owner, "movementSM", ParkedState,
        {
            {"Bdo", 1.0f, &X::Fly<0, -35>, &X::Fly<0, -35>, nullptr,
             {{FastRight, &X::YAtMost<Any, -600>, 0.0f}}},
            {"Bright", 1.25f, &X::Fly<40, 0>, &X::Fly<40, 0>, nullptr,
             {{FastUp, &X::XAtLeast<Any, 0>, 0.0f}}},
            {"Right", 0.0f, &X::Fly<25, 0>, &X::Fly<25, 0>, nullptr,
             {{Up, &X::XAtLeast<Strong, 0>, 0.0f}, {FastUp, &X::XAtLeast<Weak, 0>, 0.0f}}},
            {"Up", 0.0f, &X::Fly<0, 35, 2>, &X::Fly<0, 35, 2>, nullptr,
             {{Left, &X::YAtLeast<Strong, 0>, 0.0f}, {FastLeft, &X::YAtLeast<Weak, 0>, 0.0f}}},
            {"Bup", 1.0f, &X::Fly<0, 35>, &X::Fly<0, 35>, nullptr,
             {{FastLeft, &X::YAtLeast<Any, 0>, 0.0f}}},
            {"Dow", 0.0f, &X::Fly<0, -35, 2>, &X::Fly<0, -35, 2>, nullptr,
             {{Right, &X::YAtMost<Strong, -600>, 0.0f}, {FastRight, &X::YAtMost<Weak, -600>, 0.0f}}},
            {"Left", 0.0f, &X::Fly<-25, 0>, &X::Fly<-25, 0>, nullptr,
             {{Down, &X::XAtMost<Strong, -1000>, 0.0f}, {FastDown, &X::XAtMost<Weak, -1000>, 0.0f}}},
            {"Bleft", 1.25f, &X::Fly<-40, 0>, &X::Fly<-40, 0>, nullptr,
             {{FastDown, &X::XAtMost<Any, -1000>, 0.0f}}},
            {"S8", 0.0f, &X::Park, &X::StayParked, &X::Unpark, {{Left, &X::ArcherInArena, 0.0f}}},
        });
}
