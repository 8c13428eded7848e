#pragma once

// Collision actors made by a test (the game's own 67 are built by the level
// factory): one animation of frames with a square bounding rectangle and,
// when radius is above 0, one circle at the centre. The game owns the actor.

#include "Collision_CollisionActor.h"
#include "Collision_DynamicObject.h"
#include "Collision_MarrowRect.h"
#include "Marrowgate_Game.h"
#include "Marrowgate_GameObject.h"

namespace PlayTest
{
    inline Collision2D::CollisionActor* MakeTestActor(float half, float radius = 0.0f, int frames = 1)
    {
        auto* actor = new Collision2D::CollisionActor();
        auto* animation = new Collision2D::CollisionAnimation();
        for (int i = 0; i < frames; ++i)
        {
            auto* frame = new Collision2D::CollisionFrame();
            frame->SetBoundingRectangle(Collision2D::MarrowRect(half, -half, half, -half), true);
            if (radius > 0.0f)
                frame->AddCollisionData(Math::Point2D(0.0f, 0.0f), radius, 0, true);
            animation->AddCollisionFrame(frame);
        }
        actor->AddCollisionAnimation(animation);
        Marrowgate::Game::GetInstance()->AddCollisionAsset(actor);
        return actor;
    }

    // Gives the object's collision object that actor (animation 0, frame 0).
    inline void AttachActor(Marrowgate::GameObject* object, Collision2D::CollisionActor* actor)
    {
        if (object != nullptr && object->GetCollisionObject() != nullptr)
            object->GetCollisionObject()->AddCollisionData(actor, 0, 0);
    }
}
