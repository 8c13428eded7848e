// The update of the GUI root that destroys forms: a root of N forms, each
// with four buttons and its close button, settled by two updates; K of the
// forms, spread over the list, are destroyed and one update is timed, the
// one that runs the destroy queue. Right before it the same root's update
// with nothing destroyed is timed too. Needs a display (DISPLAY, for
// example a virtual one).
//
// Counters: idle_ms, the update with nothing destroyed; idle_ns_per_control,
// that divided by the root's controls (six a form); destroy_us_per_form, the
// destroying update less the idle one, divided by K. The iteration time is
// the destroying update's.

#include "Bench_GuiScene.h"
#include "Engine_Application.h"
#include "Gui_Button.h"
#include "Gui_Form.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace
{
    constexpr int ControlsPerForm = 6;  // the form, four buttons, the close button
    constexpr float FrameTime = 1.0f / 60.0f;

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

    double TimedUpdate(Bench::GuiScene& scene)
    {
        const auto start = std::chrono::steady_clock::now();
        scene.hud->Update(FrameTime);
        const auto end = std::chrono::steady_clock::now();
        scene.queue->ClearScreenObjects();
        return std::chrono::duration<double>(end - start).count();
    }

    void GuiUpdateDestroyingForms(benchmark::State& state)
    {
        const auto formCount = static_cast<int>(state.range(0));
        const auto destroyedCount = static_cast<int>(state.range(1));
        Bench::GuiScene scene;
        if (!scene.HasDisplay())
        {
            state.SkipWithError("no display");
            return;
        }
        scene.mouse->SetPosition(700, 500);
        double idleTotal = 0.0;
        double destroyingTotal = 0.0;
        for (auto _ : state)
        {
            std::vector<GUI::Form*> forms;
            forms.reserve(static_cast<std::size_t>(formCount));
            for (int i = 0; i < formCount; ++i)
                forms.push_back(AddFormWithFourButtons(*scene.hud, i));
            for (int settle = 0; settle < 2; ++settle)
            {
                scene.hud->Update(FrameTime);
                scene.queue->ClearScreenObjects();
            }
            const double idle = TimedUpdate(scene);
            for (int k = 0; k < destroyedCount; ++k)
                forms[static_cast<std::size_t>(static_cast<long>(k) * formCount / destroyedCount)]->Destroy();
            const double destroying = TimedUpdate(scene);
            state.SetIterationTime(destroying);
            idleTotal += idle;
            destroyingTotal += destroying;
            scene.hud->Clear();
        }
        const auto iterations = static_cast<double>(state.iterations());
        state.counters["idle_ms"] = 1e3 * idleTotal / iterations;
        state.counters["idle_ns_per_control"] = 1e9 * idleTotal / iterations / (formCount * ControlsPerForm);
        state.counters["destroy_us_per_form"] = 1e6 * (destroyingTotal - idleTotal) / iterations / destroyedCount;
    }

    void FormCounts(benchmark::internal::Benchmark* bench)
    {
        for (const int64_t forms : {100, 500, 1000, 2000})
        {
            bench->Args({forms, forms / 10});
            bench->Args({forms, forms});
        }
    }
}

BENCHMARK(GuiUpdateDestroyingForms)
    ->Apply(FormCounts)
    ->ArgNames({"forms", "destroyed"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The engine's entry asks the program for its application; this benchmark
// never enters it.
Core::SmartPtr<Engine::Application> CreateApplication(const char*)
{
    return nullptr;
}
