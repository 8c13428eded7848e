#pragma once

// Deferred 2D drawing commands the renderer runs just before the buffer
// swap, such as drawing a block of a surface to the window.

#include "Core_Object.h"
#include "Core_SmartPtr.h"
#include "Renderer_Surface.h"

#include <cstdint>

namespace Renderer {

class IRenderer;

// A deferred 2D drawing command, run just before the buffer swap.
class RasterCommand : public Core::Object {
public:
    virtual void Execute(IRenderer& renderer) = 0;
};

// Draws a block of a surface to the window, clipped to the viewport; the
// blit never reads outside the surface.
class DrawSurfaceCommand : public RasterCommand {
public:
    Core::SmartPtr<Surface> surface;
    int32_t x = 0;  // destination, window pixels, origin at the lower left
    int32_t y = 0;
    int32_t sourceX = 0;  // first column and row in the surface
    int32_t sourceY = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool flipX = false;
    bool flipY = false;

    void Execute(IRenderer& renderer) override;
};

} // namespace Renderer
