#include "Brevonia_Platform5Class.h"

Platform5Class::Machine* Platform5Class::Build_archerSM(Platform5Class& owner)
{
    using P = Platform5Class;
    using Brevonia::Carry;
    return Brevonia::BuildMachine<P>(
        owner, "archerSM", 0,
        {
            {"normal", 0.0f, nullptr, &P::MeasureArcherOffset, nullptr, {{1, &P::ArcherOnPlatform, 0.0f}}},
            {"Archer", 0.0f, &P::Ride<Carry::Descending>, &P::Ride<Carry::Descending>, nullptr,
             {{0, &P::NotTouchingArcher, 0.0f}}},
        });
}
