/*
 * Looks up the renderer or the mouse when asked and keeps no state of its own. A missing device
 * gives zeros or no action. SetMousePosition takes its limits from the two size functions, so it
 * uses both.
 */
#include "Gui_Display.h"

#include "Input_Mouse.h"
#include "Math_Truncate.h"
#include "Renderer_IRenderer.h"

#include <algorithm>

namespace GUI
{
    int32_t GetDisplayWidth()
    {
        Core::SmartPtr<Renderer::IRenderer> renderer = Renderer::GetRenderer();
        return renderer ? renderer->GetDisplaySettings().width : 0;
    }

    int32_t GetDisplayHeight()
    {
        Core::SmartPtr<Renderer::IRenderer> renderer = Renderer::GetRenderer();
        return renderer ? renderer->GetDisplaySettings().height : 0;
    }

    Math::Point2D GetMousePosition()
    {
        Input::Mouse* mouse = Input::GetMouse();
        if (mouse == nullptr)
            return Math::Point2D(0.0f, 0.0f);
        int x = 0;
        int y = 0;
        mouse->GetClientPosition(x, y);
        return Math::Point2D(static_cast<float>(x), static_cast<float>(y));
    }

    void SetMousePosition(const Math::Point2D& position)
    {
        Input::Mouse* mouse = Input::GetMouse();
        if (mouse == nullptr)
            return;
        // A position comes from a saved record: it is held on the display.
        const int32_t x = std::clamp(Math::TruncateToInt32(position.x), 0, std::max(GetDisplayWidth() - 1, 0));
        // The last pixel is size - 1: a height of 600 allows 0 to 599. The inner max keeps the
        // upper limit at 0 without a renderer, as std::clamp needs limits in order.
        const int32_t y = std::clamp(Math::TruncateToInt32(position.y), 0, std::max(GetDisplayHeight() - 1, 0));
        mouse->SetPosition(x, y);
    }
}
