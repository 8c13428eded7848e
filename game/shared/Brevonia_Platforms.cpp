#include "Brevonia_Platforms.h"

#include "Brevonia_ArcherClass.h"
#include "Physics_ConstantForce.h"

#include <cmath>

namespace Brevonia
{
    namespace
    {
        // One frame of the game's fixed rate: the life of a push.
        constexpr float PushTime = 1.0f / 60.0f;
        // Farther than this from where her platform would carry her, she
        // has been put elsewhere.
        constexpr float CarryReach = 64.0f;

        bool MovesDown(const Marrowgate::GameObject& platform)
        {
            Math::Vector2D velocity(0.0f, 0.0f);
            platform.GetVelocity(velocity);
            return velocity.y < 0.0f;
        }

        // The variant's own condition for a carrying step.
        bool MayCarry(const Marrowgate::GameObject& platform, const ArcherClass& archer, Carry variant)
        {
            switch (variant)
            {
            case Carry::Level:
                return true;
            case Carry::DescendingSunk:
            case Carry::Descending:
                return MovesDown(platform);
            case Carry::OffTrigger:
                return !IsOnSegment(archer, TriggerId);
            }
            return false;
        }

        float Place(float platformCoordinate, int32_t offset)
        {
            return static_cast<float>(static_cast<double>(platformCoordinate) + offset);
        }
    }

    bool MeasureArcherOffset(const Marrowgate::GameObject& platform, int32_t& offsetX, int32_t& offsetY)
    {
        const ArcherClass* archer = Find<ArcherClass>("archer");
        if (archer == nullptr)
            return false;
        offsetX = static_cast<int32_t>(static_cast<double>(archer->GetPositionX()) - platform.GetPositionX());
        offsetY = static_cast<int32_t>(static_cast<double>(archer->GetPositionY()) - platform.GetPositionY());
        return true;
    }

    void CarryArcher(const Marrowgate::GameObject& platform, int32_t offsetX, int32_t offsetY, Carry variant)
    {
        ArcherClass* archer = Find<ArcherClass>("archer");
        if (archer == nullptr || archer->isWalking || archer->isAirborne || !MayCarry(platform, *archer, variant))
            return;
        const int32_t sink = variant == Carry::DescendingSunk ? 1 : 0;
        const Math::Point2D point(Place(platform.GetPositionX(), offsetX),
                                  Place(platform.GetPositionY(), offsetY - sink));
        // A platform moves her by its own step; farther away, something else
        // has placed her since (a respawn at a checkpoint, a teleport), and
        // carrying her back would undo it.
        if (std::abs(point.x - archer->GetPositionX()) > CarryReach ||
            std::abs(point.y - archer->GetPositionY()) > CarryReach)
            return;
        // The descending platforms hand her collision object the point as its
        // previous place too, so the next collision step sees no move of hers.
        if (variant == Carry::DescendingSunk || variant == Carry::Descending)
            archer->SetOldPosition(point);
        archer->SetPosition(point);
    }

    void PushArcher(float forceX)
    {
        if (ArcherClass* archer = Find<ArcherClass>("archer"))
            archer->AddForce(MARROW_NEW Physics2D::ConstantForce(Math::Vector2D(forceX, 0.0f), PushTime));
    }
}
