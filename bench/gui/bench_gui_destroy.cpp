// The update of the GUI root that destroys forms: a root of N forms, each
// with four buttons and its close button, settled by two updates; K of the
// forms, spread over the list, are destroyed and one update is timed, the
// one that runs the destroy queue. Right before it the same root's update
// with nothing destroyed is timed several times; their median is the idle
// reference of that root. Needs a display (DISPLAY, for example a virtual
// one).
//
// Each case builds about the same number of forms in all (building a form
// reads its skins, about a millisecond): the iterations are fixed per N.
//
// Counters, medians over the iterations: idle_ms, the update with nothing
// destroyed; idle_ns_per_control, that divided by the root's controls (six a
// form); destroy_us_per_form, the destroying update less the idle reference,
// divided by K. The iteration time is the destroying update's.

#include "Engine_Application.h"
#include "Gui_Button.h"
#include "Gui_Form.h"
#include "GuiWorld.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace
{
    constexpr int ControlsPerForm = 6;  // the form, four buttons, the close button
    constexpr float FrameTime = 1.0f / 60.0f;
    constexpr int FormsBuiltPerCase = 10000;
    constexpr int IdleUpdates = 15;

    GUI::Form* AddFormWithFourButtons(GUI::HUD& hud, int index)
    {
        auto* form = new GUI::Form();
        form->SetSize(240, 160);
        form->SetPosition(Math::Vector2D(static_cast<float>((index * 37) % 760), static_cast<float>((index * 53) % 580)));
        form->SetText(("Form " + std::to_string(index)).c_str());
        for (int i = 0; i < 4; ++i)
        {
            auto* button = new GUI::Button();
            button->SetSize(100, 22);
            button->SetPosition(Math::Vector2D(10.0f + 110.0f * static_cast<float>(i % 2), 10.0f + 30.0f * static_cast<float>(i / 2)));
            button->SetText("Button");
            form->AddControl(button);
        }
        hud.AddForm(form);
        return form;
    }

    double TimedUpdate(TestSupport::GuiWorld& world)
    {
        const auto start = std::chrono::steady_clock::now();
        world.hud->Update(FrameTime);
        const auto end = std::chrono::steady_clock::now();
        world.queue->ClearScreenObjects();
        return std::chrono::duration<double>(end - start).count();
    }

    double Median(std::vector<double> values)
    {
        const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
        std::nth_element(values.begin(), middle, values.end());
        return *middle;
    }

    void GuiUpdateDestroyingForms(benchmark::State& state)
    {
        const auto formCount = static_cast<int>(state.range(0));
        const auto destroyedCount = static_cast<int>(state.range(1));
        TestSupport::GuiWorld world(1024, 768);
        if (!world.HasDisplay())
        {
            state.SkipWithError("no display");
            return;
        }
        world.mouse->SetPosition(700, 500);
        std::vector<double> idleTimes;
        std::vector<double> destroyTimes;
        for (auto _ : state)
        {
            std::vector<GUI::Form*> forms;
            forms.reserve(static_cast<std::size_t>(formCount));
            for (int i = 0; i < formCount; ++i)
                forms.push_back(AddFormWithFourButtons(*world.hud, i));
            for (int settle = 0; settle < 2; ++settle)
            {
                world.hud->Update(FrameTime);
                world.queue->ClearScreenObjects();
            }
            std::vector<double> idle;
            for (int i = 0; i < IdleUpdates; ++i)
                idle.push_back(TimedUpdate(world));
            for (int k = 0; k < destroyedCount; ++k)
                forms[static_cast<std::size_t>(static_cast<long>(k) * formCount / destroyedCount)]->Destroy();
            const double destroying = TimedUpdate(world);
            state.SetIterationTime(destroying);
            idleTimes.push_back(Median(idle));
            destroyTimes.push_back(destroying - idleTimes.back());
            world.hud->Clear();
        }
        const double idle = Median(idleTimes);
        state.counters["idle_ms"] = 1e3 * idle;
        state.counters["idle_ns_per_control"] = 1e9 * idle / (formCount * ControlsPerForm);
        state.counters["destroy_us_per_form"] = 1e6 * Median(destroyTimes) / destroyedCount;
    }

    // The same number of forms built at every N: the small roots, whose
    // updates are short, are timed the most often.
    void RegisterFormCounts()
    {
        for (const int64_t forms : {100, 500, 1000, 2000})
        {
            for (const int64_t destroyed : {forms / 10, forms})
            {
                benchmark::RegisterBenchmark("GuiUpdateDestroyingForms", GuiUpdateDestroyingForms)
                    ->Args({forms, destroyed})
                    ->ArgNames({"forms", "destroyed"})
                    ->Iterations(FormsBuiltPerCase / forms)
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }

    const bool registered = (RegisterFormCounts(), true);
}

// The engine's entry asks the program for its application; this benchmark
// never enters it.
Core::SmartPtr<Engine::Application> CreateApplication(const char*)
{
    return nullptr;
}
