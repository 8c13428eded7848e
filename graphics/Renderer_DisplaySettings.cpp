/*
 * Fills display settings from a client size and the display's current mode, and converts primitive
 * counts to vertex counts.
 */
#include "Renderer_DisplaySettings.h"

#include "Renderer_DisplayModes.h"

namespace Renderer {

DisplaySettings::DisplaySettings(int32_t clientWidth, int32_t clientHeight) : width(clientWidth), height(clientHeight)
{
    const DisplayMode current = DisplayModes::GetCurrentDisplayMode();
    refreshRate = current.refreshRate;
    colorBits = current.colorBits;
}

int32_t GetVertexCount(PrimitiveType type, int32_t primitiveCount)
{
    switch (type) {
    case PRIMITIVE_POINTS: return primitiveCount;
    case PRIMITIVE_LINES: return 2 * primitiveCount;
    case PRIMITIVE_LINE_STRIP: return primitiveCount + 1;
    case PRIMITIVE_TRIANGLES: return 3 * primitiveCount;
    // Each triangle after the first reuses two earlier vertices, so 4 triangles need 6; a count of
    // 0 still yields 2.
    case PRIMITIVE_TRIANGLE_STRIP:
    case PRIMITIVE_TRIANGLE_FAN: return primitiveCount + 2;
    }
    return -1;
}

} // namespace Renderer
