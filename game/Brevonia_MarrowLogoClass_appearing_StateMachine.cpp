#include "Brevonia_MarrowLogoClass.h"

MarrowLogoClass::Machine* MarrowLogoClass::Build_appearing(MarrowLogoClass& owner)
{
    return Brevonia::BuildMachine<MarrowLogoClass>(
        owner, "appearing", 1,
        {
            {"S1", 0.0f, nullptr, &MarrowLogoClass::FadeIn, nullptr, {}},
            {"S0", 0.0f, nullptr, nullptr, nullptr, {{0, &MarrowLogoClass::AlwaysTrue, 4.0f}}},
        });
}
