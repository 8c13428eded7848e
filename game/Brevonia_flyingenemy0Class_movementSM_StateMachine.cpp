/*
 * Builds the hover, dive and return cycle. The two flights have no set time: each records the
 * position as it goes, until IsHome or ReachedTarget accepts it.
 */
#include "Brevonia_flyingenemy0Class.h"

flyingenemy0Class::Machine* flyingenemy0Class::Build_movementSM(flyingenemy0Class& owner)
{
    // The transitions use these values as row indices, so Idle, the start state, must stay second.
    enum State : int32_t { Ascending, Idle, Swooping }; // in row order
    return Brevonia::BuildMachine<flyingenemy0Class>(
        owner, "movementSM", Idle,
        {
            {"ACCEND", 0.0f, &flyingenemy0Class::FlyHome, &flyingenemy0Class::RecordPosition, nullptr,
             {{Idle, &flyingenemy0Class::IsHome, 0.0f}}},
            {"IDLE", 3.0f, &flyingenemy0Class::Hover, &flyingenemy0Class::RecordArcher, nullptr,
             {{Swooping, &flyingenemy0Class::SeesArcher, 0.0f}}},
            {"SWOOP", 0.0f, &flyingenemy0Class::Swoop, &flyingenemy0Class::RecordPosition, nullptr,
             {{Ascending, &flyingenemy0Class::ReachedTarget, 0.0f}}},
        });
}
