#pragma once

// An arrow: the level's "arrow" is the template the archer copies for every
// shot. An arrow falls under its own gravity, points along its flight, and
// at its first contact with anything bursts ("arrowdestroy") and is gone;
// what the contact does to the other object is that object's rule. It has
// no pause test: it flies on while the game is paused.

#include "Brevonia_GameClass.h"
#include "Marrowgate_Sprite.h"

#include <cstdint>

class ArrowClass : public Brevonia::GameClass<ArrowClass, Marrowgate::Sprite>
{
public:
    BREVONIA_GAME_CLASS(ArrowClass)

    void OnStart() override;
    void Update(float dt) override;

    // Once, at the start: the force stays on the body (a copy of the
    // template also carries the template's).
    void AddGravity();

    int32_t gravity = 30;
};
