#include "Brevonia_Platform4Class.h"

Platform4Class::Machine* Platform4Class::Build_archerSM(Platform4Class& owner)
{
    using P = Platform4Class;
    using Brevonia::Carry;
    return Brevonia::BuildMachine<P>(
        owner, "archerSM", 0,
        {
            {"normal", 0.0f, nullptr, nullptr, nullptr, {{1, &P::ArcherOnPlatform, 0.0f}}},
            {"Archer", 0.0f, &P::MeasureArcherOffset, &P::Ride<Carry::DescendingSunk>, nullptr,
             {{0, &P::NotTouchingArcher, 0.0f}}},
        });
}
