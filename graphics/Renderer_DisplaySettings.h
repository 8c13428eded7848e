#pragma once

// The renderer's plain records: the display settings it is created with,
// viewport rectangles, capabilities and primitive types.

#include <cstdint>

namespace PAL { class Window; }

namespace Renderer {

// The display record the renderer is created with and keeps.
struct DisplaySettings {
    int32_t width = 0;
    int32_t height = 0;
    int32_t refreshRate = 0;
    int32_t samples = 0;
    int32_t colorBits = 0;
    int32_t depthBits = 24;
    int32_t stencilBits = 8;
    PAL::Window* window = nullptr;  // not owned
    bool fullScreen = false;
    bool vsync = false;

    DisplaySettings() = default;
    // Refresh rate and colour bits come from the display mode in force.
    DisplaySettings(int32_t clientWidth, int32_t clientHeight);
};

// Window pixels, origin at the lower left.
struct ViewportRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    float nearDepth = 0.0f;
    float farDepth = 1.0f;
};

struct Capabilities {
    bool multitexture = false;
    int32_t textureUnits = 1;
    bool swapControl = false;
};

enum PrimitiveType : int32_t {
    PRIMITIVE_POINTS = 0,
    PRIMITIVE_LINES = 1,
    PRIMITIVE_LINE_STRIP = 2,
    PRIMITIVE_TRIANGLES = 4,
    PRIMITIVE_TRIANGLE_STRIP = 5,
    PRIMITIVE_TRIANGLE_FAN = 6,
};

// Vertices needed for n primitives of a kind; -1 for a value that is no kind.
int32_t GetVertexCount(PrimitiveType type, int32_t primitiveCount);

} // namespace Renderer
