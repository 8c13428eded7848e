#pragma once

// The OpenGL context of the renderer's window and the extensions it
// offers.

#include "Core_Object.h"
#include "Core_String.h"
#include "Renderer_Adapter.h"

#include <vector>

namespace PAL { class Window; }

namespace Renderer {

// The OpenGL context of the renderer's window. Creating it makes it current;
// a context that cannot be created ends the program with the fatal report.
class RenderingContext : public Core::Object {
public:
    RenderingContext(PAL::Window* window, const PixelFormat& format);
    ~RenderingContext() override;

    // Makes the context current on the window (a new window is adopted; null
    // keeps the current one) and loads the extension entry points.
    bool MakeCurrent(PAL::Window* newWindow);

    void* GetNativeWindow() const;

private:
    PAL::Window* window = nullptr;
    void* context = nullptr;
    int32_t pixelFormatIndex = 0;
    std::vector<Core::String> glExtensions;
    std::vector<Core::String> platformExtensions;
};

} // namespace Renderer
