#include "Brevonia_mainkeyboardinputclass.h"

using Highlight = mainkeyboardinputclass;

// The menu ring S0 start, S1 how-to, S2 exit, S3 options, S4 credits and the
// panel ring S5 mute, S6 full screen, S7 return, held in the machine in the
// order S1, S2, S3, S4, S0, S5, S7, S6.
Highlight::Machine* Highlight::Build_inputSM(Highlight& owner)
{
    constexpr int32_t S1 = 0, S2 = 1, S3 = 2, S4 = 3, S0 = 4, S5 = 5, S7 = 6, S6 = 7;
    return Brevonia::BuildMachine<Highlight>(owner, "inputSM", S0, {
        {"S1", 0.0f, &Highlight::EnterSpot<S1>, nullptr, nullptr,
         {{S2, &Highlight::RightPressed}, {S0, &Highlight::LeftPressed}, {S5, &Highlight::PanelOpen}}},
        {"S2", 0.0f, &Highlight::EnterSpot<S2>, nullptr, nullptr,
         {{S3, &Highlight::RightPressed}, {S1, &Highlight::LeftPressed}, {S5, &Highlight::PanelOpen}}},
        {"S3", 0.0f, &Highlight::EnterSpot<S3>, nullptr, nullptr,
         {{S4, &Highlight::RightPressed}, {S2, &Highlight::LeftPressed}, {S5, &Highlight::PanelOpen}}},
        {"S4", 0.0f, &Highlight::EnterSpot<S4>, nullptr, nullptr,
         {{S0, &Highlight::RightPressed}, {S3, &Highlight::LeftPressed}, {S5, &Highlight::PanelOpen}}},
        {"S0", 0.0f, &Highlight::EnterSpot<S0>, nullptr, nullptr,
         {{S1, &Highlight::RightPressed}, {S4, &Highlight::LeftPressed}, {S5, &Highlight::PanelOpen}}},
        {"S5", 0.0f, &Highlight::EnterSpot<S5>, nullptr, nullptr,
         {{S0, &Highlight::PanelClosed}, {S6, &Highlight::RightPressed}, {S7, &Highlight::LeftPressed}}},
        {"S7", 0.0f, &Highlight::EnterSpot<S7>, nullptr, nullptr,
         {{S5, &Highlight::RightPressed}, {S6, &Highlight::LeftPressed}, {S0, &Highlight::PanelClosed}}},
        {"S6", 0.0f, &Highlight::EnterSpot<S6>, nullptr, nullptr,
         {{S7, &Highlight::RightPressed}, {S5, &Highlight::LeftPressed}, {S0, &Highlight::PanelClosed}}},
    });
}
