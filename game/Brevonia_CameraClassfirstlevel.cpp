#include "Brevonia_CameraClassfirstlevel.h"

#include "Brevonia_Archer.h"
#include "Brevonia_MyGame.h"

BREVONIA_REGISTER_CLASS(CameraClassfirstlevel)

namespace
{
    constexpr float FirstlevelMaxX = 9973.0f;
}

// Entering "ALIVE" places the camera with the lower y bound; the update of
// the same frame places it again with the higher one, which stands.
void CameraClassfirstlevel::StartFollowing(float dt)
{
    (void)dt;
    Brevonia::FollowArcher(*this, 0.0f, FirstlevelMaxX, 1736.0f);
    lastLives = MyGame::GetInstance()->lives;
}

void CameraClassfirstlevel::Follow(float dt)
{
    (void)dt;
    Brevonia::FollowArcher(*this, 0.0f, FirstlevelMaxX, 1780.0f);
}

void CameraClassfirstlevel::ShowDeathView(float dt)
{
    (void)dt;
    SetPosition(-749.0f, 1684.0f);
}

bool CameraClassfirstlevel::OneLifeLost(float dt)
{
    (void)dt;
    const int32_t lives = MyGame::GetInstance()->lives;
    return lives != -1 && lastLives - lives == 1;
}
