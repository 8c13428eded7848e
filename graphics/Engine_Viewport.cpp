/*
 * Confines rendering to one rectangle of the window and puts the renderer's earlier state back
 * afterwards. Begin saves the current viewport and scissor and sets its own; Clear belongs between
 * Begin and End, since OpenGL limits a clear by the scissor and not by the viewport.
 * DrawBackground does not draw at once but adds a quad to the render queue.
 */
#include "Engine_Viewport.h"

#include "Engine_TextRenderContext.h"
#include "Internal_RenderQueue.h"
#include "Renderer_IRenderer.h"

namespace Engine
{
    // Until the first Begin, savedViewport holds this viewport's own position and size.
    Viewport::Viewport(int left, int bottom, int w, int h, int) : x(left), y(bottom), width(w), height(h)
    {
        savedViewport.x = x;
        savedViewport.y = y;
        savedViewport.width = width;
        savedViewport.height = height;
    }

    Viewport::~Viewport() = default;

    void Viewport::SetBackground(const Core::String& imageFile) { background = Renderer::GetTexture(imageFile, false); }

    void Viewport::Begin(Renderer::IRenderer& renderer)
    {
        // There is one saved state per object, so Begin and End must come in pairs; a second Begin
        // would overwrite what End has to restore.
        savedViewport = renderer.GetViewport();
        renderer.GetScissor(savedScissor);
        Renderer::ViewportRect rect;
        rect.x = x;
        rect.y = y;
        rect.width = width;
        rect.height = height;
        rect.nearDepth = 0.0f;
        rect.farDepth = 1.0f;
        renderer.SetViewport(rect);
        Renderer::ScissorState scissor;
        scissor.x = x;
        scissor.y = y;
        scissor.width = width;
        scissor.height = height;
        scissor.enabled = true;
        renderer.SetScissor(scissor);
    }

    void Viewport::End(Renderer::IRenderer& renderer)
    {
        renderer.SetViewport(savedViewport);
        renderer.SetScissor(savedScissor);
    }

    void Viewport::Clear(Renderer::IRenderer& renderer) { renderer.Clear(clearColour, 1.0f, 0); }

    void Viewport::DrawBackground()
    {
        RenderQueue* queue = GetRenderQueue();
        // No picture or no render queue means there is nothing to do.
        if (background.Get() == nullptr || queue == nullptr)
            return;
        TextRenderContext context;
        // In floats: a script may place a viewport at the ends of the int range.
        const float left = static_cast<float>(x);
        const float right = left + static_cast<float>(width);
        const float bottom = static_cast<float>(y);
        const float top = bottom + static_cast<float>(height);
        // The order must match the context's indices 0 1 2, 0 2 3. With x 10 and width 100, the
        // left corners lie at 10 and the right ones at 110.
        context.corners[0] = {left, bottom, 0.0f};
        context.corners[1] = {right, bottom, 0.0f};
        context.corners[2] = {right, top, 0.0f};
        context.corners[3] = {left, top, 0.0f};
        const float uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
        for (int i = 0; i < 8; ++i)
            context.texCoords[i] = uv[i];
        // A new context is opaque black; white keeps the picture's own colours where texture and
        // colour are multiplied.
        context.colour = Math::Color(1.0f, 1.0f, 1.0f, 1.0f);
        context.texture = background;
        queue->AddText(context);
    }
}
