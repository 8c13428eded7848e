/*
 * Builds the opening screen's timer. It starts in S0, whose transition fires after 6 seconds, and
 * S1 then requests the menu once on entry. S1 has no transitions, so the machine ends there.
 */
#include "Brevonia_OpeningClass.h"

#include "Brevonia_MyGame.h"

OpeningClass::Machine* OpeningClass::Build_Gomain(OpeningClass& owner)
{
    enum State : int32_t { ToMenu, Waiting }; // in row order
    return Brevonia::BuildMachine<OpeningClass>(owner, "Gomain", Waiting,
                                                {
                                                    {"S1", 0.0f, &OpeningClass::RequestLevel<MyGame::Level_menu>, nullptr, nullptr, {}},
                                                    {"S0", 0.0f, nullptr, nullptr, nullptr,
                                                     {{ToMenu, &OpeningClass::AlwaysTrue, 6.0f}}},
                                                });
}
