#pragma once

// The rendering application's window: a platform-layer window.

#include "PAL_Window.h"

namespace Engine {

// The application's window (the rendering application holds one by value).
class RenderingWindow : public PAL::Window {
public:
    using PAL::Window::Window;
};

} // namespace Engine
