#include "Brevonia_Platform7Class.h"

Platform7Class::Machine* Platform7Class::Build_archerSM(Platform7Class& owner)
{
    using P = Platform7Class;
    using Brevonia::Carry;
    return Brevonia::BuildMachine<P>(
        owner, "archerSM", 0,
        {
            {"normal", 0.0f, nullptr, &P::MeasureArcherOffset, nullptr, {{1, &P::ArcherOnPlatform, 0.0f}}},
            {"Archer", 0.0f, &P::MeasureArcherOffset, &P::Ride<Carry::Descending>, nullptr,
             {{0, &P::NotTouchingArcher, 0.0f}}},
        });
}
