#pragma once

// Where a client pixel lies in the world: the ray from a camera through the
// pixel, met with the plane in which an object stands. The view may stand at
// any depth; one world unit need not be one pixel.

#include "Math_Vector2D.h"

namespace Marrowgate
{
    class Camera;
    class GameObject;
}

namespace Brevonia
{
    // The point of the object's layer, at the object's own depth, that the
    // camera shows at the client pixel (x, y counted from the bottom row), in
    // the viewport of the current level that the camera serves (the whole
    // resolution when none does). False when the ray through that pixel meets
    // that plane nowhere in front of the camera.
    bool PointAtPixel(const Marrowgate::Camera& camera, const Marrowgate::GameObject& object, float x, float y,
                      Math::Point2D& point);
}
