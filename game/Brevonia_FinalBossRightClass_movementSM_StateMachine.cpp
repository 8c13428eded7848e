#include "Brevonia_FinalBossRightClass.h"

// The slow circuit (states 2, 3, 5 and 6) and the fast one (0, 1, 4 and 7),
// 1000 to the left of the start and 600 below it; a weak half leaves the
// slow circuit at its next corner and never comes back.
FinalBossRightClass::Machine* FinalBossRightClass::Build_movementSM(FinalBossRightClass& owner)
{
    using X = FinalBossRightClass;
    using enum Brevonia::Strength;
    return Brevonia::BuildMachine<X>(
        owner, "movementSM", ParkedState,
        {
            {"Bdo", 1.0f, &X::Fly<0.0f, -35.0f>, &X::Fly<0.0f, -35.0f>, nullptr,
             {{1, &X::YAtMost<Any, -600>, 0.0f}}},
            {"Bright", 1.25f, &X::Fly<40.0f, 0.0f>, &X::Fly<40.0f, 0.0f>, nullptr,
             {{4, &X::XAtLeast<Any, 0>, 0.0f}}},
            {"Right", 0.0f, &X::Fly<25.0f, 0.0f>, &X::Fly<25.0f, 0.0f>, nullptr,
             {{3, &X::XAtLeast<Strong, 0>, 0.0f}, {4, &X::XAtLeast<Weak, 0>, 0.0f}}},
            {"Up", 0.0f, &X::Fly<0.0f, 17.5f>, &X::Fly<0.0f, 17.5f>, nullptr,
             {{6, &X::YAtLeast<Strong, 0>, 0.0f}, {7, &X::YAtLeast<Weak, 0>, 0.0f}}},
            {"Bup", 1.0f, &X::Fly<0.0f, 35.0f>, &X::Fly<0.0f, 35.0f>, nullptr,
             {{7, &X::YAtLeast<Any, 0>, 0.0f}}},
            {"Dow", 0.0f, &X::Fly<0.0f, -17.5f>, &X::Fly<0.0f, -17.5f>, nullptr,
             {{2, &X::YAtMost<Strong, -600>, 0.0f}, {1, &X::YAtMost<Weak, -600>, 0.0f}}},
            {"Left", 0.0f, &X::Fly<-25.0f, 0.0f>, &X::Fly<-25.0f, 0.0f>, nullptr,
             {{5, &X::XAtMost<Strong, -1000>, 0.0f}, {0, &X::XAtMost<Weak, -1000>, 0.0f}}},
            {"Bleft", 1.25f, &X::Fly<-40.0f, 0.0f>, &X::Fly<-40.0f, 0.0f>, nullptr,
             {{0, &X::XAtMost<Any, -1000>, 0.0f}}},
            {"S8", 0.0f, &X::Park, &X::StayParked, &X::Unpark, {{6, &X::ArcherInArena, 0.0f}}},
        });
}
