#include "Brevonia_CorvLogoClass.h"

CorvLogoClass::Machine* CorvLogoClass::Build_BufferSM(CorvLogoClass& owner)
{
    return Brevonia::BuildMachine<CorvLogoClass>(
        owner, "BufferSM", 1,
        {
            {"S1", 0.0f, &CorvLogoClass::FadeOut, &CorvLogoClass::FadeOut, nullptr, {}},
            {"S0", 2.0f, nullptr, nullptr, nullptr, {{0, &CorvLogoClass::AlwaysTrue, 0.0f}}},
        });
}
