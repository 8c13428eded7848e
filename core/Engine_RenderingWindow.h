#pragma once

#include "PAL_Window.h"

namespace Engine {

// The application's window (the rendering application holds one by value).
class RenderingWindow : public PAL::Window {
public:
    using PAL::Window::Window;
};

} // namespace Engine
