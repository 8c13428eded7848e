/*
 * Reaches the archer by a fresh name lookup on each call and keeps no pointer to her between
 * calls. StopArcher and FollowArcher begin with that lookup and do nothing when it gives null. The
 * touch tests move nothing: they read the results an earlier collision step left behind.
 */
#include "Brevonia_Archer.h"

#include "Brevonia_ArcherClass.h"
#include "Marrowgate_GameObjectLookup.h"

namespace Brevonia
{
    namespace
    {
        constexpr uint32_t DeadlyGround = 25;
    }

    Marrowgate::Sprite* FindArcher()
    {
        return Marrowgate::GetGameObjectByName<ArcherClass>("archer");
    }

    bool TouchesArcher(const Marrowgate::GameObject* object)
    {
        return object != nullptr && object->GetCollisionResults().IsCollidedWithSprite("archer", true);
    }

    bool OnDeadlyGround(const Marrowgate::GameObject& archer)
    {
        return archer.GetCollisionResults().IsCollidedWithLineSegment(DeadlyGround);
    }

    void StopArcher()
    {
        if (Marrowgate::Sprite* archer = FindArcher())
        {
            archer->RemoveAllForces();
            archer->SetVelocity(Math::Vector2D(0.0f, 0.0f));
        }
    }

    void PlaceArcher(Marrowgate::GameObject& archer, float x, float y)
    {
        archer.SetPosition(x, y);
        archer.SetOldPosition(x, y);
    }

    void FollowArcher(Marrowgate::GameObject& camera, float offsetY, float maxX, float maxY)
    {
        const Marrowgate::Sprite* archer = FindArcher();
        if (archer == nullptr)
            return;
        camera.SetPosition(archer->GetPositionX(), archer->GetPositionY() + offsetY);
        if (camera.GetPositionX() > maxX)
            camera.SetPositionX(maxX);
        // The lower bound is tested after the upper one, so it wins where the two conflict: with
        // maxX 400, an archer at x 450 puts the camera at 400 first and then at 512.
        if (camera.GetPositionX() < 512.0f)
            camera.SetPositionX(512.0f);
        if (camera.GetPositionY() > maxY)
            camera.SetPositionY(maxY);
        if (camera.GetPositionY() < 320.0f)
            camera.SetPositionY(320.0f);
    }
}
