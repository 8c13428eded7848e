#pragma once

// The display and the mouse as the toolkit sees them: the renderer's display
// size, read anew at every call, and the mouse in GUI coordinates (pixels of
// the window's client area, origin at the bottom left, y up).

#include "Math_Vector2D.h"

#include <cstdint>

namespace GUI
{
    // 0 without a renderer.
    int32_t GetDisplayWidth();
    int32_t GetDisplayHeight();

    // (0, 0) without a mouse.
    Math::Point2D GetMousePosition();
    // Moves the system cursor there, each coordinate truncated towards zero
    // and held on the display (a coordinate that is no number is 0).
    void SetMousePosition(const Math::Point2D& position);
}
