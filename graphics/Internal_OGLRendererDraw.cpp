// Arrays, drawing, line stipple and the raster-command queue of the OpenGL
// renderer.

#include "Internal_GLCodes.h"
#include "Internal_GLExtensions.h"
#include "Internal_OGLRenderer.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

namespace Renderer {

// Switches one client array on or off. OpenGL reads the enabled arrays at each draw, so an array
// without data has to be disabled or the draw would follow a stale pointer.
static void ClientState(GLenum array, bool on)
{
    if (on)
        glEnableClientState(array);
    else
        glDisableClientState(array);
}

void OGLRenderer::SetVertexArray(const float* positions)
{
    vertexArray = positions;
    ClientState(GL_VERTEX_ARRAY, positions != nullptr);
    // The stride of 0 means tightly packed: three floats per vertex with nothing between them.
    if (positions)
        glVertexPointer(3, GL_FLOAT, 0, positions);
}

void OGLRenderer::SetNormalArray(const float* normals)
{
    normalArray = normals;
    ClientState(GL_NORMAL_ARRAY, normals != nullptr);
    if (normals)
        glNormalPointer(GL_FLOAT, 0, normals);
}

void OGLRenderer::SetColorArray(const Math::Color* colors)
{
    colorArray = colors;
    ClientState(GL_COLOR_ARRAY, colors != nullptr);
    if (colors)
        glColorPointer(4, GL_FLOAT, 0, colors);
}

void OGLRenderer::SetSecondaryColorArray(const Math::Color* colors)
{
    // Without the entry point there is no secondary colour to give.
    if (!GL::SecondaryColorPointerEXT)
        colors = nullptr;
    // Stored after the test above, so the shadow stays null when the array could not be given.
    secondaryColorArray = colors;
    ClientState(GL_SECONDARY_COLOR_ARRAY, colors != nullptr);
    // Three components are read, yet the stride is a whole Color, so the alpha of each entry is
    // stepped over.
    if (colors)
        GL::SecondaryColorPointerEXT(3, GL_FLOAT, sizeof(Math::Color), colors);
}

void OGLRenderer::SetTextureCoordinateArray(int unit, const float* coordinates)
{
    // OpenGL keeps one texture-coordinate array per client unit. The unit has to be selected
    // before the enable and the pointer below, since both act on the selected one.
    if (capabilities.multitexture && unit >= 0 && unit < capabilities.textureUnits)
        GL::ClientActiveTextureARB(static_cast<GLenum>(GL_TEXTURE0_ARB + unit));
    textureCoordinateArray = coordinates;
    ClientState(GL_TEXTURE_COORD_ARRAY, coordinates != nullptr);
    if (coordinates)
        glTexCoordPointer(2, GL_FLOAT, 0, coordinates);
}

void OGLRenderer::SetIndexArray(const uint32_t* indices)
{
    // Nothing goes to OpenGL here: the pointer is passed with the draw call. A null pointer makes
    // Dispatch draw the vertices in plain order.
    indexArray = indices;
    shortIndices = false;
}

void OGLRenderer::SetIndexArray(const uint16_t* indices)
{
    indexArray = indices;
    shortIndices = true;
}

void OGLRenderer::Dispatch(int first, int count)
{
    bool valid = false;
    const GLenum mode = GLCodes::PrimitiveMode(primitiveType, valid);
    // A negative count gets past the callers, which test for 0 alone, and is stopped here.
    if (!valid || count <= 0 || first < 0)
        return;
    // Without indices, first counts vertices; with them, it counts entries of the index array.
    if (!indexArray) {
        glDrawArrays(mode, first, count);
        return;
    }
    // The cast comes before the addition so that first moves by whole indices: first = 6 skips 12
    // bytes of short indices and 24 bytes of long ones.
    if (shortIndices)
        glDrawElements(mode, count, GL_UNSIGNED_SHORT, static_cast<const uint16_t*>(indexArray) + first);
    else
        glDrawElements(mode, count, GL_UNSIGNED_INT, static_cast<const uint32_t*>(indexArray) + first);
}

void OGLRenderer::Draw(int count)
{
    drawCount = count;
    if (vertexArray && drawCount != 0)
        Dispatch(0, drawCount);
    drawCount = 0;
}

void OGLRenderer::DrawRange(int first, int last)
{
    drawFirst = first;
    drawLast = last;
    // The last element is included, hence the + 1: first 4 and last 9 give 6 elements. If last is
    // first - 1 the count is 0 and nothing is drawn.
    drawCount = last - first + 1;
    if (vertexArray && drawCount != 0)
        Dispatch(drawFirst, drawCount);
    drawCount = 0;
    drawFirst = 0;
    drawLast = 0;
}

void OGLRenderer::DrawPrimitives(PrimitiveType type, int firstVertex, int primitiveCount)
{
    bool valid = false;
    const GLenum mode = GLCodes::PrimitiveMode(type, valid);
    // Turns the number of primitives into the number of vertices OpenGL expects; a result of 0 or
    // less ends the call.
    const int32_t vertices = GetVertexCount(type, primitiveCount);
    if (!valid || vertices <= 0 || firstVertex < 0)
        return;
    glDrawArrays(mode, firstVertex, vertices);
}

void OGLRenderer::DrawIndexedPrimitives(PrimitiveType type, int firstIndex, int primitiveCount)
{
    bool valid = false;
    const GLenum mode = GLCodes::PrimitiveMode(type, valid);
    const int32_t vertices = GetVertexCount(type, primitiveCount);
    // Takes its indices from the buffer set with SetIndexBuffer and ignores the pointer given to
    // SetIndexArray.
    if (!valid || vertices <= 0 || firstIndex < 0 || !indexBuffer)
        return;
    const bool large = indexBuffer->HasLargeIndices();
    const char* data = static_cast<const char*>(indexBuffer->GetData());
    // The start is worked out in bytes because data is a char pointer: firstIndex 6 lies 12 bytes
    // in for 16-bit indices and 24 for 32-bit ones.
    glDrawElements(mode, vertices, large ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                   data + static_cast<size_t>(firstIndex) * (large ? 4 : 2));
}

void OGLRenderer::SetVertexBuffer(int index, const Core::SmartPtr<BufferObject>& buffer)
{
    if (index < 0 || index >= VertexBufferCount)
        return;
    Core::SmartPtr<BufferObject>& slot = vertexBuffers[static_cast<size_t>(index)];
    // The old buffer is unbound while the slot still holds it, as the assignment may drop the last
    // reference to it.
    if (slot)
        slot->Unbind();
    slot = buffer;
    if (slot)
        slot->Bind();
}

void OGLRenderer::SetIndexBuffer(const Core::SmartPtr<BufferObject>& buffer)
{
    if (indexBuffer)
        indexBuffer->Unbind();
    indexBuffer = buffer;
    if (indexBuffer)
        indexBuffer->Bind();
}

void OGLRenderer::DrawRectangle(float x1, float y1, float x2, float y2)
{
    glRectf(x1, y1, x2, y2);
}

void OGLRenderer::SetLineStipple(bool on)
{
    lineStipple = on;
    if (on)
        glEnable(GL_LINE_STIPPLE);
    else
        glDisable(GL_LINE_STIPPLE);
}

void OGLRenderer::SetLineStipplePattern(uint16_t pattern)
{
    lineStipplePattern = pattern;
    // OpenGL takes factor and pattern in one call, so each of the two setters sends the other
    // value from its shadow.
    glLineStipple(lineStippleFactor, lineStipplePattern);
}

void OGLRenderer::SetLineStippleFactor(int factor)
{
    lineStippleFactor = factor;
    glLineStipple(lineStippleFactor, lineStipplePattern);
}

// Raster commands -------------------------------------------------------------

void OGLRenderer::DrawSurface(const Core::SmartPtr<Surface>& surface, int x, int y, int sourceX, int sourceY,
                              int width, int height, bool flipX, bool flipY)
{
    // The command holds the surface by smart pointer, so the caller may release its own reference
    // before the flush.
    Core::SmartPtr<DrawSurfaceCommand> command(MARROW_NEW DrawSurfaceCommand());
    command->surface = surface;
    command->x = x;
    command->y = y;
    command->sourceX = sourceX;
    command->sourceY = sourceY;
    command->width = width;
    command->height = height;
    command->flipX = flipX;
    command->flipY = flipY;
    rasterCommands.emplace_back(command);
}

void OGLRenderer::FlushRasterCommands()
{
    if (rasterCommands.empty())
        return;
    // The matrices are saved on OpenGL's own stacks, leaving the shadows untouched; they are
    // correct again once both stacks are popped.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit is one pixel, with the origin at the viewport's lower left corner.
    gluOrtho2D(0.0, viewport.width, 0.0, viewport.height);
    DepthBufferState saved;
    GetDepthBuffer(saved);
    // Surfaces are laid over the finished picture, so they neither test against its depths nor
    // write their own.
    DepthBufferState off;
    off.function = 1;
    off.testEnabled = false;
    off.writeEnabled = false;
    SetDepthBuffer(off);
    // Commands may be released while others run: run a copy of the queue.
    const std::vector<Core::SmartPtr<RasterCommand>> queue = rasterCommands;
    for (const auto& command : queue)
        command->Execute(*this);
    // Restored through the setter, so that the shadow and OpenGL go back together.
    SetDepthBuffer(saved);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    // The model-view stack is popped last, which leaves GL_MODELVIEW as the current matrix mode.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    rasterCommands.clear();
}

} // namespace Renderer
