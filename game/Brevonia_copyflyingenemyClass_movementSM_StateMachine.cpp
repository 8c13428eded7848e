/*
 * Builds the hover, dive and climb cycle, which starts in Idle. The dive and the climb end by time
 * alone; only the hover also waits for SeesArcher.
 */
#include "Brevonia_copyflyingenemyClass.h"

copyflyingenemyClass::Machine* copyflyingenemyClass::Build_movementSM(copyflyingenemyClass& owner)
{
    // These values index the rows below: Swooping 0, Idle 1, Ascending 2. A moved row needs its
    // enumerator moved too.
    enum State : int32_t { Swooping, Idle, Ascending }; // in row order
    return Brevonia::BuildMachine<copyflyingenemyClass>(
        owner, "movementSM", Idle,
        {
            {"SWOOP", 2.0f, &copyflyingenemyClass::Swoop, &copyflyingenemyClass::RecordPosition, nullptr,
             {{Ascending, &copyflyingenemyClass::AlwaysTrue, 0.0f}}},
            {"IDLE", 2.0f, &copyflyingenemyClass::Hover, &copyflyingenemyClass::RecordArcher, nullptr,
             {{Swooping, &copyflyingenemyClass::SeesArcher, 0.0f}}},
            {"ACCEND", 1.0f, &copyflyingenemyClass::Climb, &copyflyingenemyClass::RecordPosition, nullptr,
             {{Idle, &copyflyingenemyClass::AlwaysTrue, 0.0f}}},
        });
}
