#include "Brevonia_flyingenemy0Class.h"

flyingenemy0Class::Machine* flyingenemy0Class::Build_movementSM(flyingenemy0Class& owner)
{
    return Brevonia::BuildMachine<flyingenemy0Class>(
        owner, "movementSM", 1,
        {
            {"ACCEND", 0.0f, &flyingenemy0Class::FlyHome, &flyingenemy0Class::RecordPosition, nullptr,
             {{1, &flyingenemy0Class::IsHome, 0.0f}}},
            {"IDLE", 3.0f, &flyingenemy0Class::Hover, &flyingenemy0Class::RecordArcher, nullptr,
             {{2, &flyingenemy0Class::SeesArcher, 0.0f}}},
            {"SWOOP", 0.0f, &flyingenemy0Class::Swoop, &flyingenemy0Class::RecordPosition, nullptr,
             {{0, &flyingenemy0Class::ReachedTarget, 0.0f}}},
        });
}
