/*
 * Draws a block of surface pixels with glDrawPixels. Each axis is first clipped on its own to the
 * viewport and the surface, then the two visible spans become unpack skips and a raster position.
 * The pixel store and zoom settings belong to the whole context, so they are read before the draw
 * and put back after it.
 */
#include "Renderer_RasterCommand.h"

#include "Renderer_IRenderer.h"

#include <GL/gl.h>

#include <algorithm>

namespace Renderer {

namespace {

// The visible part of one axis of a block: destination pixel i (0..length-1)
// lies at destination + i and shows source pixel source + i, or
// source + length - 1 - i when flipped.
struct AxisSpan {
    int first = 0;  // first visible i
    int end = 0;    // one past the last visible i
    bool Empty() const { return end - first < 1; }
};

// Intersects the pixels that fall in the view with those that have a source. Flipping mirrors the
// source range: with length 10, source 0 and a surface of 6, source pixels 0 to 5 appear at i 4 to
// 9, so the span is 4 to 10.
AxisSpan ClipAxis(int destination, int source, int length, bool flip, int surfaceLength, int viewLength)
{
    AxisSpan span;
    span.first = std::max(0, -destination);
    span.end = std::min(length, viewLength - destination);
    // Source pixels j inside the surface: j in [low, high).
    const int low = std::max(0, -source);
    const int high = std::min(length, surfaceLength - source);
    if (flip) {
        span.first = std::max(span.first, length - high);
        span.end = std::min(span.end, length - low);
    } else {
        span.first = std::max(span.first, low);
        span.end = std::min(span.end, high);
    }
    return span;
}

} // namespace

void DrawSurfaceCommand::Execute(IRenderer& renderer)
{
    if (!surface || width < 1 || height < 1)
        return;
    const ViewportRect view = renderer.GetViewport();
    const AxisSpan columns = ClipAxis(x, sourceX, width, flipX, surface->width, view.width);
    const AxisSpan rows = ClipAxis(y, sourceY, height, flipY, surface->height, view.height);
    if (columns.Empty() || rows.Empty())
        return;
    const int visibleWidth = columns.end - columns.first;
    const int visibleHeight = rows.end - rows.first;
    // The skip is the lowest source pixel in view. When flipped, that is the one shown at the last
    // visible i, and drawing starts at the span's far end because a zoom of -1 runs backwards from
    // the raster position.
    const int skipPixels = flipX ? sourceX + width - columns.end : sourceX + columns.first;
    const int skipRows = flipY ? sourceY + height - rows.end : sourceY + rows.first;
    const int rasterX = flipX ? x + columns.end : x + columns.first;
    const int rasterY = flipY ? y + rows.end : y + rows.first;

    GLint saved[4] = {4, 0, 0, 0};
    GLfloat savedZoom[2] = {1.0f, 1.0f};
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &saved[0]);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &saved[1]);
    glGetIntegerv(GL_UNPACK_SKIP_PIXELS, &saved[2]);
    glGetIntegerv(GL_UNPACK_SKIP_ROWS, &saved[3]);
    glGetFloatv(GL_ZOOM_X, &savedZoom[0]);
    glGetFloatv(GL_ZOOM_Y, &savedZoom[1]);

    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Rows step by the full surface width even though only part of each is drawn.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, surface->width);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, skipPixels);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, skipRows);
    glPixelZoom(flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f);
    // An invalid raster position would suppress the whole draw, so a block at x = -5 starts at its
    // first visible column, 0, and not at -5.
    glRasterPos2i(rasterX, rasterY);
    glDrawPixels(visibleWidth, visibleHeight, GL_RGBA, GL_UNSIGNED_BYTE, surface->bytes.data());

    glPixelStorei(GL_UNPACK_ALIGNMENT, saved[0]);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, saved[1]);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, saved[2]);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, saved[3]);
    glPixelZoom(savedZoom[0], savedZoom[1]);
    glRasterPos2i(0, 0);
}

} // namespace Renderer
