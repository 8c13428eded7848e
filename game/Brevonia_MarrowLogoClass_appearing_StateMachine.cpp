/*
 * Builds the logo's two states. The machine starts in S0, whose transition fires after 4 seconds,
 * and then stays in S1, calling FadeIn on each update.
 */
#include "Brevonia_MarrowLogoClass.h"

MarrowLogoClass::Machine* MarrowLogoClass::Build_appearing(MarrowLogoClass& owner)
{
    enum State : int32_t { FadingIn, Waiting }; // in row order
    return Brevonia::BuildMachine<MarrowLogoClass>(
        owner, "appearing", Waiting,
        {
            {"S1", 0.0f, nullptr, &MarrowLogoClass::FadeIn, nullptr, {}},
            {"S0", 0.0f, nullptr, nullptr, nullptr, {{FadingIn, &MarrowLogoClass::AlwaysTrue, 4.0f}}},
        });
}
