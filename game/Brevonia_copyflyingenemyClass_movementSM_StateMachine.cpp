#include "Brevonia_copyflyingenemyClass.h"

copyflyingenemyClass::Machine* copyflyingenemyClass::Build_movementSM(copyflyingenemyClass& owner)
{
    return Brevonia::BuildMachine<copyflyingenemyClass>(
        owner, "movementSM", 1,
        {
            {"SWOOP", 2.0f, &copyflyingenemyClass::Swoop, &copyflyingenemyClass::RecordPosition, nullptr,
             {{2, &copyflyingenemyClass::AlwaysTrue, 0.0f}}},
            {"IDLE", 2.0f, &copyflyingenemyClass::Hover, &copyflyingenemyClass::RecordArcher, nullptr,
             {{0, &copyflyingenemyClass::SeesArcher, 0.0f}}},
            {"ACCEND", 1.0f, &copyflyingenemyClass::Climb, &copyflyingenemyClass::RecordPosition, nullptr,
             {{1, &copyflyingenemyClass::AlwaysTrue, 0.0f}}},
        });
}
