#include "Brevonia_OpeningClass.h"

#include "Brevonia_MyGame.h"

OpeningClass::Machine* OpeningClass::Build_Gomain(OpeningClass& owner)
{
    return Brevonia::BuildMachine<OpeningClass>(owner, "Gomain", 1,
                                                {
                                                    {"S1", 0.0f, &OpeningClass::RequestLevel<MyGame::Level_menu>, nullptr, nullptr, {}},
                                                    {"S0", 0.0f, nullptr, nullptr, nullptr,
                                                     {{0, &OpeningClass::AlwaysTrue, 6.0f}}},
                                                });
}
