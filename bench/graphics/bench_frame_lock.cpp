// The idle frame loop at a locked 60 frames per second, as the game's shell
// runs it (pump, begin, clear, end with swap and wait), for 600 frames (10 s):
// the process's CPU time per frame and the spread of the frame periods.
// "Sleeping" is the engine's wait; "Spinning" gives up the time slice until
// the frame time has passed, for comparison. Needs a display (DISPLAY, for
// example a virtual one).

#include "Core_Clock.h"
#include "Core_Initializer.h"
#include "Engine_RenderingApplication.h"
#include "Math_Color.h"
#include "PAL_Events.h"
#include "PAL_Thread.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace {

Engine::ApplicationSettings ShellSettings()
{
    Engine::ApplicationSettings settings;
    settings.width = 1024;
    settings.height = 768;
    settings.refreshRate = 100;
    settings.fullScreen = false;
    settings.vsync = false;
    return settings;
}

class IdleShell : public Engine::RenderingApplication {
public:
    explicit IdleShell(bool spin) : RenderingApplication(ShellSettings()), spin(spin)
    {
        SetDesiredFrameRate(60.0);
        LockFrameRate(true);
    }

    void Update() override
    {
        if (Core::SmartPtr<Renderer::IRenderer> renderer = GetRenderer())
            renderer->Clear(Math::Color(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
    }

    void Idle() override
    {
        if (spin)
            PAL::Sleep(0);
        else
            RenderingApplication::Idle();
    }

private:
    bool spin;
};

double Percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[index];
}

void IdleLockedFrames(benchmark::State& state, bool spin)
{
    Core::Initializer core;
    Core::SmartPtr<IdleShell> shell(MARROW_NEW IdleShell(spin));
    if (!shell->GetRenderer()) {
        state.SkipWithError("no display");
        return;
    }
    // A few frames to settle the window and the driver.
    for (int i = 0; i < 10; ++i) {
        PAL::PumpMessages();
        shell->BeginFrame();
        shell->Update();
        shell->EndFrame();
    }

    std::vector<double> periods;
    periods.reserve(static_cast<std::size_t>(state.max_iterations));
    const std::clock_t cpuStart = std::clock();
    double last = Core::GetTime();
    for (auto _ : state) {
        PAL::PumpMessages();
        shell->BeginFrame();
        shell->Update();
        shell->EndFrame();
        const double now = Core::GetTime();
        periods.push_back(now - last);
        last = now;
    }
    const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;

    const double frames = static_cast<double>(periods.size());
    const double target = 1000.0 / 60.0;
    const auto late = std::count_if(periods.begin(), periods.end(), [&](double p) { return p > target + 1.0; });
    state.counters["cpu_ms_per_frame"] = cpuMs / frames;
    state.counters["period_p50_ms"] = Percentile(periods, 0.50);
    state.counters["period_p99_ms"] = Percentile(periods, 0.99);
    state.counters["period_max_ms"] = *std::max_element(periods.begin(), periods.end());
    state.counters["late_1ms_share"] = static_cast<double>(late) / frames;
    shell = nullptr;
    PAL::PumpMessages();
}

void Sleeping(benchmark::State& state) { IdleLockedFrames(state, false); }
void Spinning(benchmark::State& state) { IdleLockedFrames(state, true); }

} // namespace

BENCHMARK(Sleeping)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Spinning)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();

// The engine's entry asks the program for its application; this benchmark
// never enters it.
Core::SmartPtr<Engine::Application> CreateApplication(const char*)
{
    return nullptr;
}
