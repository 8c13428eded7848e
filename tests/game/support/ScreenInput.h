#pragma once

// Pointing at things of the world: the mouse position (client pixels, y from
// the bottom) at which the game's pointer sprite stands on a world point, for
// "camera0" standing at (cameraX, cameraY). The camera's layer may stand at
// any depth: the world is seen through the camera's perspective at the
// distance from the camera to the plane of the sprite "cursor" (one world
// unit per pixel when either is missing).

#include "PlayTest.h"

#include "Marrowgate_Camera.h"
#include "Marrowgate_Layer.h"

#include <cmath>
#include <numbers>
#include <string>

namespace PlayTest
{
    struct ClientPixel
    {
        int x = 0;
        int y = 0;
    };

    inline ClientPixel PixelAt(Session& play, float worldX, float worldY, float cameraX = 0.0f,
                               float cameraY = 0.0f)
    {
        const float halfWidth = static_cast<float>(play.Game().GetResolutionWidth()) / 2.0f;
        const float halfHeight = static_cast<float>(play.Game().GetResolutionHeight()) / 2.0f;
        float pixelsPerUnit = 1.0f;
        const auto* camera = play.Find<Marrowgate::Camera>("camera0");
        const Marrowgate::GameObject* cursor = play.Find("cursor");
        if (camera != nullptr && cursor != nullptr && camera->GetLayer() != nullptr && cursor->GetLayer() != nullptr)
        {
            const float distance =
                camera->GetLayer()->GetZOrder() - (cursor->GetLayer()->GetZOrder() + cursor->GetZOrder());
            const float halfAngle = camera->GetFOV() / 2.0f * std::numbers::pi_v<float> / 180.0f;
            pixelsPerUnit = halfHeight / (std::tan(halfAngle) * distance);
        }
        return {static_cast<int>(std::lround((worldX - cameraX) * pixelsPerUnit + halfWidth)),
                static_cast<int>(std::lround((worldY - cameraY) * pixelsPerUnit + halfHeight))};
    }

    inline void PointAt(Session& play, float worldX, float worldY, float cameraX = 0.0f, float cameraY = 0.0f)
    {
        const ClientPixel pixel = PixelAt(play, worldX, worldY, cameraX, cameraY);
        play.MoveMouse(pixel.x, pixel.y);
    }

    // Points at the object and steps the two frames after which the object
    // knows the pointer is on it (the pointer moves, then the collision step
    // records the hit that the object reads in its next update).
    inline void Hover(Session& play, const Marrowgate::GameObject& object, float cameraX = 0.0f,
                      float cameraY = 0.0f)
    {
        PointAt(play, object.GetPositionX(), object.GetPositionY(), cameraX, cameraY);
        play.Step(2);
    }

    // Hovers the object, then clicks it and steps the frame that reacts.
    inline void ClickOn(Session& play, const Marrowgate::GameObject& object, float cameraX = 0.0f,
                        float cameraY = 0.0f)
    {
        Hover(play, object, cameraX, cameraY);
        play.Click();
        play.Step();
    }

    // Clicks the button of that name and steps the frame that follows.
    inline void ClickButton(Session& play, const char* name)
    {
        Marrowgate::GameObject* button = play.Find(name);
        ASSERT_NE(button, nullptr) << name;
        ClickOn(play, *button);
        play.Step();
    }
}
