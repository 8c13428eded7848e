#pragma once

// A rectangle of the window (pixels, origin at the lower left) with a clear
// colour and an optional background picture drawn behind the scene.

#include "Core_Object.h"
#include "Core_SmartPtr.h"
#include "Core_String.h"
#include "Math_Color.h"
#include "Renderer_DisplaySettings.h"
#include "Renderer_ScissorState.h"
#include "Renderer_Texture.h"

namespace Renderer { class IRenderer; }

namespace Engine
{
    class Viewport : public Core::Object
    {
    public:
        // The fifth argument has no effect.
        Viewport(int x, int y, int width, int height, int unused = 0);
        ~Viewport() override;

        void SetClearColor(const Math::Color& colour) { clearColour = colour; }
        const Math::Color& GetClearColor() const { return clearColour; }
        // The picture of that file, without mipmaps.
        void SetBackground(const Core::String& imageFile);
        void SetBackgroundTexture(const Core::SmartPtr<Renderer::ITexture>& texture) { background = texture; }

        // Viewport and scissor to this rectangle; the old ones are kept for End.
        void Begin(Renderer::IRenderer& renderer);
        void End(Renderer::IRenderer& renderer);
        // Colour, depth 1 and stencil 0 together.
        void Clear(Renderer::IRenderer& renderer);
        // Queues the background over the whole rectangle.
        void DrawBackground();

        int x;
        int y;
        int width;
        int height;
        Math::Color clearColour{0.0f, 0.0f, 0.0f, 1.0f};
        Renderer::ViewportRect savedViewport;
        Renderer::ScissorState savedScissor;
        Core::SmartPtr<Renderer::ITexture> background;
    };
}
