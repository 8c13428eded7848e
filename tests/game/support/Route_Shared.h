#pragma once

// What the play-through routes know alike of the archer and her bow: where
// her feet are, how long the left button stays up between two shots, the
// play field's object nearest a point, and how to aim so that an arrow meets
// a target, moving or not. Each route keeps its own steps.

#include "PlayTest.h"
#include "ScreenInput.h"

#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace Routes::Shared
{
    // Her body's lowest point lies this far below her position.
    inline constexpr float Feet = 49.0f;

    // Frames the left button stays up after a shot before the bow is drawn
    // again. Pressed in the frame right after its release, the button still
    // reads as released while held, and the bow drops every charge it
    // begins below its least; a second frame up clears that, and a third is
    // the finger's margin a player has too.
    inline constexpr int ReleaseFrames = 3;

    // The bow: an arrow leaves this far above her position at the physics
    // scale (15 units a second) for every frame of charge, towards the
    // pointer as seen from her position, and falls at 900 units a second
    // squared (its own pull and its template's, 30 each at that scale).
    inline constexpr float ArrowRise = 17.0f;
    inline constexpr float PhysicsScale = 15.0f;
    inline constexpr float ArrowFall = 900.0f;

    inline float ArrowSpeed(int charge)
    {
        return static_cast<float>(charge) * PhysicsScale;
    }

    // In units a second.
    inline Math::Vector2D VelocityOf(const Marrowgate::GameObject& object)
    {
        Math::Vector2D velocity(0.0f, 0.0f);
        object.GetVelocity(velocity);
        return Math::Vector2D(velocity.x * PhysicsScale, velocity.y * PhysicsScale);
    }

    inline float Distance(const Marrowgate::GameObject& object, Math::Point2D point)
    {
        return std::hypot(object.GetPositionX() - point.x, object.GetPositionY() - point.y);
    }

    // Of the play field's objects under the name (pending additions
    // included), or of all its objects when name is null, the one nearest
    // the point of those that match; null when none does.
    template <class Matches>
    Marrowgate::GameObject* Nearest(PlayTest::Session& play, const char* name, Math::Point2D point, Matches matches)
    {
        Marrowgate::Level* level = play.Level();
        const Marrowgate::Layer* field = level != nullptr ? level->GetLayer(1) : nullptr;
        if (field == nullptr)
            return nullptr;
        Marrowgate::Layer::ObjectList objects;
        if (name != nullptr)
            field->ListGameObjectsByName(name, objects);
        else
            field->ListGameObjects(objects);
        Marrowgate::GameObject* nearest = nullptr;
        float best = std::numeric_limits<float>::max();
        for (Marrowgate::GameObject* object : objects)
        {
            const float distance = Distance(*object, point);
            if (distance < best && matches(*object))
            {
                best = distance;
                nearest = object;
            }
        }
        return nearest;
    }

    // A shot: the direction of an arrow of this speed (units a second) that
    // passes offset from where it leaves, and how long it takes to get there
    // along x. The flat path, or the steep one for a lob; out of reach, 45
    // degrees towards it.
    struct Launch
    {
        Math::Vector2D direction;
        float seconds = 0.0f;
    };

    inline Launch LaunchTowards(Math::Vector2D offset, float speed, bool lob)
    {
        const float across = std::fabs(offset.x);
        if (across < 1.0f)
            return {Math::Vector2D(0.0f, offset.y >= 0.0f ? 1.0f : -1.0f), std::fabs(offset.y) / speed};
        const float squared = speed * speed;
        const float root = squared * squared - ArrowFall * (ArrowFall * across * across + 2.0f * offset.y * squared);
        const float rise = root < 0.0f ? std::numbers::pi_v<float> / 4.0f
                                       : std::atan((squared + (lob ? 1.0f : -1.0f) * std::sqrt(root)) /
                                                   (ArrowFall * across));
        const Math::Vector2D direction(std::copysign(std::cos(rise), offset.x), std::sin(rise));
        return {direction, across / (speed * std::fabs(direction.x))};
    }

    // The direction in which to loose an arrow of this speed from her
    // position so that it meets a target moving at velocity (units a
    // second), lead seconds later than its flight alone would say.
    inline Math::Vector2D AimAt(Math::Point2D archer, Math::Point2D target, Math::Vector2D velocity, float speed,
                                bool lob = false, float lead = 0.0f)
    {
        const Math::Point2D leaves(archer.x, archer.y + ArrowRise);
        Launch launch{Math::Vector2D(0.0f, 0.0f),
                      std::hypot(target.x - leaves.x, target.y - leaves.y) / speed};
        for (int i = 0; i < 8; ++i)
        {
            const float ahead = launch.seconds + lead;
            launch = LaunchTowards(Math::Vector2D(target.x + velocity.x * ahead - leaves.x,
                                                  target.y + velocity.y * ahead - leaves.y),
                                   speed, lob);
        }
        return launch.direction;
    }

    // Points the mouse from her position along a direction, reach units out
    // or as far as the window allows (the farther, the less a whole pixel
    // turns the aim).
    inline void PointBow(PlayTest::Session& play, Math::Point2D archer, Math::Vector2D direction, float reach)
    {
        const Marrowgate::GameObject* camera = play.Find("camera0");
        if (camera == nullptr)
            return;
        const float cameraX = camera->GetPositionX();
        const float cameraY = camera->GetPositionY();
        for (; reach > 20.0f; reach *= 0.8f)
        {
            const float x = archer.x + direction.x * reach - cameraX + 512.0f;
            const float y = archer.y + direction.y * reach - cameraY + 384.0f;
            if (x >= 1.0f && x <= 1022.0f && y >= 1.0f && y <= 766.0f)
                break;
        }
        PlayTest::PointAt(play, archer.x + direction.x * reach, archer.y + direction.y * reach, cameraX, cameraY);
    }
}
