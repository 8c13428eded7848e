#pragma once

// The archer as the level and camera classes reach her: the ArcherClass
// named "archer" (every lookup may come back empty), her touches,
// and the two things done to her from outside: stopping and respawning.

#include "Marrowgate_Sprite.h"

namespace Brevonia
{
    // The ArcherClass "archer" of the current level, or null.
    Marrowgate::Sprite* FindArcher();

    // The object's last collision step recorded a geometry hit with "archer"
    // (false for null).
    bool TouchesArcher(const Marrowgate::GameObject* object);

    // She touched a static segment of deadly ground (user id 25).
    bool OnDeadlyGround(const Marrowgate::GameObject& archer);

    // Removes every force from her and sets her velocity to (0, 0); nothing
    // when she is missing.
    void StopArcher();

    // Places her at (x, y) as both her position and her previous one, so the
    // collision step does not sweep her from where she was.
    void PlaceArcher(Marrowgate::GameObject& archer, float x, float y);

    // Moves a camera onto her (raised by offsetY), then keeps it within
    // x 512 .. maxX and y 320 .. maxY, one bound at a time; nothing when she
    // is missing.
    void FollowArcher(Marrowgate::GameObject& camera, float offsetY, float maxX, float maxY);
}
