/*
 * Gives the arrow its falling force once at the start, then each frame turns it along its velocity
 * and tests for contact.
 */
#include "Brevonia_ArrowClass.h"

#include "Brevonia_ArrowEffect.h"

#include "Brevonia_Gameplay.h"
#include "Physics_GravityForce.h"

BREVONIA_REGISTER_CLASS(ArrowClass)

void ArrowClass::OnStart()
{
    // Set before AddGravity, which takes the strength of the force from it.
    gravity = 30;
    AddGravity();
}

void ArrowClass::Update(float dt)
{
    (void)dt;
    Math::Vector2D heading(0.0f, 0.0f);
    GetVelocityDirection(heading);
    SetDirection(heading.x, heading.y);
    if (ObjectInCollision())
    {
        // Placed before Destroy, from the arrow's own position.
        Brevonia::SpawnEffect<ArrowEffect>("arrowdestroy", GetPositionX(), GetPositionY());
        Destroy();
    }
}

void ArrowClass::AddGravity()
{
    AddForce(MARROW_NEW Physics2D::GravityForce(Math::Vector2D(0.0f, -1.0f), static_cast<float>(gravity)));
}
