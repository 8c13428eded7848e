/*
 * Builds the machine that starts in Showing, stays 2 seconds and then enters FadingOut, which has
 * no transition out.
 */
#include "Brevonia_CorvLogoClass.h"

CorvLogoClass::Machine* CorvLogoClass::Build_BufferSM(CorvLogoClass& owner)
{
    // Transitions name rows by index.
    enum State : int32_t { FadingOut, Showing }; // in row order
    return Brevonia::BuildMachine<CorvLogoClass>(
        owner, "BufferSM", Showing,
        {
            {"S1", 0.0f, &CorvLogoClass::FadeOut, &CorvLogoClass::FadeOut, nullptr, {}},
            {"S0", 2.0f, nullptr, nullptr, nullptr, {{FadingOut, &CorvLogoClass::AlwaysTrue, 0.0f}}},
        });
}
