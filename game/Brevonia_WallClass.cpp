/*
 * Supplies the actions and conditions of the closing machine. The actions put the wall at one of
 * two heights on a fixed x or stop the archer; the conditions read her position or the wall's own
 * height.
 */
#include "Brevonia_WallClass.h"

#include "Brevonia_Archer.h"
#include "Brevonia_ArcherClass.h"
#include "Brevonia_Gameplay.h"

BREVONIA_REGISTER_CLASS(WallClass)

namespace
{
    constexpr float WallX = 3904.0f;
    // Open is 1010 units above closed: 3942 - 2932.
    constexpr float OpenY = 3942.0f;
    constexpr float ClosedY = 2932.0f;
    // The zone that closes the wall, and the line beyond which it opens.
    constexpr float ZoneMaxX = 3800.0f;
    constexpr float ZoneMinY = 2000.0f;
    // Between x 3800 and 4000 she is neither near nor past, so the wall keeps its state while she
    // is there.
    constexpr float PastX = 4000.0f;
}

void WallClass::SetOpen(float dt)
{
    (void)dt;
    SetPosition(WallX, OpenY);
}

void WallClass::Close(float dt)
{
    StopArcher(dt);
    SetPosition(WallX, ClosedY);
}

void WallClass::SetClosed(float dt)
{
    (void)dt;
    SetPosition(WallX, ClosedY);
}

void WallClass::StopArcher(float dt)
{
    (void)dt;
    Brevonia::StopArcher();
}

bool WallClass::IsArcherNear(float dt)
{
    (void)dt;
    const ArcherClass* archer = Brevonia::Find<ArcherClass>("archer");
    // A missing archer is neither near nor past, so the wall then stays as it is.
    return archer != nullptr && archer->GetPositionX() <= ZoneMaxX && archer->GetPositionY() >= ZoneMinY;
}

bool WallClass::IsClosed(float dt)
{
    (void)dt;
    // The exact comparison relies on Close having set this same constant.
    return GetPositionY() == ClosedY;
}

bool WallClass::IsArcherPast(float dt)
{
    (void)dt;
    const ArcherClass* archer = Brevonia::Find<ArcherClass>("archer");
    return archer != nullptr && archer->GetPositionX() > PastX;
}
