/*
 * Starts Open, goes to Closing when the archer comes near, to Closed after 2 s, and back to Open
 * once she is past.
 */
#include "Brevonia_WallClass.h"

WallClass::Machine* WallClass::Build_ClosingSM(WallClass& owner)
{
    enum State : int32_t { Closing, Closed, Open }; // in row order
    // Closing stops her again each frame, and Open keeps putting the wall back up; Closed places
    // it only on entry.
    return Brevonia::BuildMachine<WallClass>(
        owner, "ClosingSM", Open,
        {
            {"CLOSE", 2.0f, &WallClass::Close, &WallClass::StopArcher, nullptr,
             {{Closed, &WallClass::IsClosed, 0.0f}}},
            {"CLOSED", 0.0f, &WallClass::SetClosed, nullptr, nullptr, {{Open, &WallClass::IsArcherPast, 0.0f}}},
            {"OPEN", 0.0f, &WallClass::SetOpen, &WallClass::SetOpen, nullptr,
             {{Closing, &WallClass::IsArcherNear, 0.0f}}},
        });
}
