#include "Brevonia_Platform6Class.h"

Platform6Class::Machine* Platform6Class::Build_archerSM(Platform6Class& owner)
{
    using P = Platform6Class;
    using Brevonia::Carry;
    return Brevonia::BuildMachine<P>(
        owner, "archerSM", 0,
        {
            {"normal", 0.0f, nullptr, &P::MeasureArcherOffset, nullptr, {{1, &P::ArcherOnPlatform, 0.0f}}},
            {"Archer", 0.0f, &P::MeasureArcherOffset, &P::Ride<Carry::Descending>, nullptr,
             {{0, &P::NotTouchingArcher, 0.0f}}},
        });
}
