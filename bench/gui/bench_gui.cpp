// One frame of the GUI root with 200 controls: ten forms, each with its
// close button and eighteen buttons and radio buttons, updated and drawn into the render queue, the mouse resting over
// one of the buttons. The GUI pass itself (OpenGL) is not part of it. Needs
// a display (DISPLAY, for example a virtual one).

#include "Core_SmartPtr.h"
#include "Engine_Application.h"
#include "Gui_Button.h"
#include "Gui_Form.h"
#include "Gui_HUD.h"
#include "Gui_RadioButton.h"
#include "GuiWorld.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int Width = 1024;
constexpr int Height = 768;

template <class T>
void AddChild(GUI::Control* parent, float x, float y, float w, float h, const char* text)
{
    auto* control = new T();
    control->SetSize(w, h);
    control->SetPosition(Math::Vector2D(x, y));
    control->SetText(text);
    parent->AddControl(control);
}

void BuildForms()
{
    for (int f = 0; f < 10; ++f) {
        auto* form = new GUI::Form();
        form->SetSize(240, 300);
        form->SetPosition(Math::Vector2D(20.0f + 70.0f * static_cast<float>(f), 20.0f + 35.0f * static_cast<float>(f)));
        form->SetText(("Form " + std::to_string(f)).c_str());
        for (int i = 0; i < 18; ++i) {
            const float x = 10.0f + 110.0f * static_cast<float>(i % 2);
            const float y = 10.0f + 25.0f * static_cast<float>(i / 2);
            if (i % 3 == 0)
                AddChild<GUI::Button>(form, x, y, 100, 22, "Button");
            else if (i % 3 == 1)
                AddChild<GUI::RadioButton>(form, x, y, 13, 13, "");
            else
                AddChild<GUI::Button>(form, x, y, 100, 22, "");
        }
        GUI::HUD::GetInstance()->AddForm(form);
    }
}

void GuiFrameWith200Controls(benchmark::State& state)
{
    TestSupport::GuiWorld world(Width, Height);
    if (!world.HasDisplay()) {
        state.SkipWithError("no display");
        return;
    }
    BuildForms();
    world.mouse->SetPosition(700, 500);
    for (int i = 0; i < 3; ++i) {
        world.hud->Update(1.0f / 60.0f);
        world.queue->ClearScreenObjects();
    }
    std::size_t queued = 0;
    for (auto _ : state) {
        world.hud->Update(1.0f / 60.0f);
        queued = world.queue->GetScreenObjects().Size();
        world.queue->ClearScreenObjects();
    }
    state.counters["queued"] = static_cast<double>(queued);
}

} // namespace

BENCHMARK(GuiFrameWith200Controls)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The engine's entry asks the program for its application; this benchmark
// never enters it.
Core::SmartPtr<Engine::Application> CreateApplication(const char*)
{
    return nullptr;
}
