#include "Brevonia_WallClass.h"

WallClass::Machine* WallClass::Build_ClosingSM(WallClass& owner)
{
    return Brevonia::BuildMachine<WallClass>(
        owner, "ClosingSM", 2,
        {
            {"CLOSE", 2.0f, &WallClass::Close, &WallClass::StopArcher, nullptr,
             {{1, &WallClass::IsClosed, 0.0f}}},
            {"CLOSED", 0.0f, &WallClass::SetClosed, nullptr, nullptr, {{2, &WallClass::IsArcherPast, 0.0f}}},
            {"OPEN", 0.0f, &WallClass::SetOpen, &WallClass::SetOpen, nullptr, {{0, &WallClass::IsArcherNear, 0.0f}}},
        });
}
