#pragma once

// A real OpenGL renderer on a visible window of the virtual X display, for
// tests that read pixels back. Header-only.

#include "Core_SmartPtr.h"
#include "Engine_RenderingWindow.h"
#include "Renderer_Adapter.h"
#include "Renderer_IRenderer.h"

#include <GL/gl.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace TestSupport {

class GLTestContext {
public:
    explicit GLTestContext(int width = 128, int height = 96) : window(width, height)
    {
        window.SetVisible(true);
        Renderer::DisplaySettings settings(width, height);
        settings.window = &window;
        renderer = Renderer::CreateRenderer(settings);
    }
    ~GLTestContext()
    {
        renderer = nullptr;
        window.Destory();
    }

    Renderer::IRenderer& Get() { return *renderer; }
    bool IsReady() const { return window.GetHandle() != nullptr && renderer; }

    // The back buffer's pixel at (x, y), origin at the lower left: r, g, b.
    std::vector<uint8_t> Pixel(int x, int y, GLenum buffer = GL_BACK)
    {
        std::vector<uint8_t> rgba(4, 0);
        glReadBuffer(buffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        return {rgba[0], rgba[1], rgba[2]};
    }

    Renderer::AdapterHolder adapter;
    Engine::RenderingWindow window;
    Core::SmartPtr<Renderer::IRenderer> renderer;
};

// A unit quad's arrays in the range -1..1 (positions, texture coordinates).
struct Quad {
    float positions[12] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
    float coordinates[8] = {0, 0, 1, 0, 1, 1, 0, 1};
};

} // namespace TestSupport
