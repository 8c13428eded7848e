#include "Brevonia_Platform2Class.h"

Platform2Class::Machine* Platform2Class::Build_archerSM(Platform2Class& owner)
{
    using P = Platform2Class;
    using Brevonia::Carry;
    return Brevonia::BuildMachine<P>(
        owner, "archerSM", 0,
        {
            {"normal", 0.0f, nullptr, nullptr, nullptr, {{1, &P::ArcherOnPlatform, 0.0f}}},
            {"Archer", 0.0f, &P::MeasureArcherOffset, &P::Ride<Carry::Level>, nullptr,
             {{0, &P::NotTouchingArcher, 0.0f}}},
        });
}
