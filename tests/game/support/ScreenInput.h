#pragma once

// Pointing at things of the world: the mouse position (client pixels, y from
// the bottom) at which the game's pointer sprite stands on a world point, for
// a camera at (cameraX, cameraY) that shows one world unit per pixel of the
// 1024 by 768 view.

#include "PlayTest.h"

#include <cmath>
#include <string>

namespace PlayTest
{
    inline void PointAt(Session& play, float worldX, float worldY, float cameraX = 0.0f, float cameraY = 0.0f)
    {
        play.MoveMouse(static_cast<int>(std::lround(worldX - cameraX + 512.0f)),
                       static_cast<int>(std::lround(worldY - cameraY + 384.0f)));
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
