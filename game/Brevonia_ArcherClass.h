#pragma once

// The player: the sprite "archer" of every playable level, walked with A
// and D, jumping with W or Space, aiming and charging her bow with the
// mouse; 1 starts rapid fire and 2 a prayer.

#include "Brevonia_GameClass.h"
#include "Marrowgate_Sprite.h"

#include <cstdint>

class ArcherClass : public Brevonia::GameClass<ArcherClass, Marrowgate::Sprite>
{
public:
    BREVONIA_GAME_CLASS(ArcherClass)

    int32_t velocityX = 0;
    int32_t velocityY = 0;
    int32_t walkSpeed = 300;
    int32_t gravity = 100;
    int32_t jumpSpeed = 2500;
    bool isWalking = false;
    bool jumpPressed = false;
    bool isAirborne = false;
    bool facingLeft = false;
    // Frames of invulnerability left after a counted hit.
    int32_t invulnerability = 0;
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    int32_t halfScreenWidth = 0;
    int32_t halfScreenHeight = 0;
    int32_t charge = 0;
};
