#include "Brevonia_FinalBossRightClass.h"

// The slow circuit (states 2, 3, 5 and 6) and the fast one (0, 1, 4 and 7);
// a weak half leaves the slow circuit at its next corner and never comes
// back.
FinalBossRightClass::Machine* FinalBossRightClass::Build_movementSM(FinalBossRightClass& owner)
{
    using X = FinalBossRightClass;
    using enum Brevonia::Strength;
    return Brevonia::BuildMachine<X>(
        owner, "movementSM", ParkedState,
        {
            {"Bdo", 1.0f, &X::Fly<0.0f, -35.0f>, &X::Fly<0.0f, -35.0f>, nullptr,
             {{1, &X::ReachedBottom<Any>, 0.0f}}},
            {"Bright", 1.25f, &X::Fly<40.0f, 0.0f>, &X::Fly<40.0f, 0.0f>, nullptr,
             {{4, &X::ReachedRight<Any>, 0.0f}}},
            {"Right", 0.0f, &X::Fly<25.0f, 0.0f>, &X::Fly<25.0f, 0.0f>, nullptr,
             {{3, &X::ReachedRight<Strong>, 0.0f}, {4, &X::ReachedRight<Weak>, 0.0f}}},
            {"Up", 0.0f, &X::Fly<0.0f, 17.5f>, &X::Fly<0.0f, 17.5f>, nullptr,
             {{6, &X::ReachedTop<Strong>, 0.0f}, {7, &X::ReachedTop<Weak>, 0.0f}}},
            {"Bup", 1.0f, &X::Fly<0.0f, 35.0f>, &X::Fly<0.0f, 35.0f>, nullptr, {{7, &X::ReachedTop<Any>, 0.0f}}},
            {"Dow", 0.0f, &X::Fly<0.0f, -17.5f>, &X::Fly<0.0f, -17.5f>, nullptr,
             {{2, &X::ReachedBottom<Strong>, 0.0f}, {1, &X::ReachedBottom<Weak>, 0.0f}}},
            {"Left", 0.0f, &X::Fly<-25.0f, 0.0f>, &X::Fly<-25.0f, 0.0f>, nullptr,
             {{5, &X::ReachedLeft<Strong>, 0.0f}, {0, &X::ReachedLeft<Weak>, 0.0f}}},
            {"Bleft", 1.25f, &X::Fly<-40.0f, 0.0f>, &X::Fly<-40.0f, 0.0f>, nullptr,
             {{0, &X::ReachedLeft<Any>, 0.0f}}},
            {"S8", 0.0f, &X::Park, &X::StayParked, &X::Unpark, {{6, &X::ArcherInArena, 0.0f}}},
        });
}
