#include "Engine_RenderingApplication.h"

#include "Core_Clock.h"
#include "PAL_Thread.h"

#include <cmath>

namespace Engine {

static RenderingApplication* renderingApplication = nullptr;

RenderingApplication::RenderingApplication(const ApplicationSettings& settings)
    : window(settings.width, settings.height)
{
    renderingApplication = this;
    SetFontCache(&fontCache);

    if (settings.fullScreen) {
        window.SetBorder(false);
        window.SetPosition(0, 0);
        window.SetClientSize(settings.width, settings.height);
        window.SetTopMost(true);
    }
    window.SetResizable(false);
    window.SetMaximizeBox(false);
    window.SetVisible(true);
    window.SetCloseCallback(&RenderingApplication::OnWindowClose);

    mouse = Input::CreateMouse();
    if (mouse)
        mouse->SetWindow(window.GetHandle());
    keyboard = Input::CreateKeyboard();

    Renderer::DisplaySettings display(settings.width, settings.height);
    display.refreshRate = settings.refreshRate;
    display.samples = settings.samples;
    display.window = &window;
    display.fullScreen = settings.fullScreen;
    display.vsync = settings.vsync;
    renderer = Renderer::CreateRenderer(display);
}

RenderingApplication::~RenderingApplication()
{
    fontCache.clear();
    if (Engine::GetFontCache() == &fontCache)
        SetFontCache(nullptr);
    textureDirectory.clear();
    renderer = nullptr;
    keyboard = nullptr;
    mouse = nullptr;
    window.Destory();
    if (renderingApplication == this)
        renderingApplication = nullptr;
}

RenderingApplication* RenderingApplication::GetRenderingApplication()
{
    return renderingApplication;
}

void RenderingApplication::BeginFrame()
{
    frameStopwatch.Start();
}

void RenderingApplication::EndFrame()
{
    if (renderer)
        renderer->SwapBuffers();
    if (frameRateLocked) {
        while (frameStopwatch.GetElapsed() < frameTime)
            Idle();
    }
    const double elapsed = frameStopwatch.GetElapsed();
    // A frame shorter than the clock can tell keeps the last rate.
    if (elapsed > 0.0)
        currentFrameRate = 1000.0 / elapsed;
    frameStopwatch.Reset();
}

// The wait sleeps until shortly before the frame's deadline and gives up the
// time slice for the rest, so that the frame still ends at the first clock
// reading past the frame time without keeping a core busy all along. The
// margin covers the scheduler's wake-up delay.
void RenderingApplication::Idle()
{
    constexpr double WakeMargin = 0.5;  // ms
    const double remaining = frameTime - frameStopwatch.GetElapsed();
    if (frameStopwatch.IsRunning() && remaining > WakeMargin)
        PAL::SleepUntil(Core::GetPerformanceCounterTime() + remaining - WakeMargin);
    else
        PAL::Sleep(0);
}

bool RenderingApplication::SetDesiredFrameRate(double framesPerSecond)
{
    // A rate of 0 or below would make the locked wait endless, and so would
    // one so small that its frame time is no finite number.
    const double time = 1000.0 / framesPerSecond;
    if (!(framesPerSecond > 0.0) || !std::isfinite(time))
        return false;
    desiredFrameRate = framesPerSecond;
    frameTime = time;
    return true;
}

void RenderingApplication::SetVSync(bool on)
{
    if (renderer)
        renderer->SetVSync(on);
}

bool RenderingApplication::IsVSync() const
{
    return renderer && renderer->IsVSync();
}

bool RenderingApplication::IsFullScreen() const
{
    return renderer && renderer->GetDisplaySettings().fullScreen;
}

void RenderingApplication::ToggleFullScreen(bool on)
{
    if (renderer && on != IsFullScreen())
        renderer->ToggleFullScreen();
}

void RenderingApplication::AutoToggleFullScreen()
{
    if (renderer)
        renderer->ToggleFullScreen();
}

void RenderingApplication::OnWindowClose(PAL::Window&, bool& cancel)
{
    cancel = false;
    if (Application* application = Application::GetApplication())
        application->Exit();
}

} // namespace Engine
