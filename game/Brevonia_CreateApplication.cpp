#include "Engine_RenderingApplication.h"
#include "Math_Color.h"

namespace {

Engine::ApplicationSettings BrevoniaSettings()
{
    Engine::ApplicationSettings settings;
    settings.width = 1024;
    settings.height = 768;
    settings.refreshRate = 100;
    settings.samples = 0;
    settings.fullScreen = false;
    settings.vsync = false;
    return settings;
}

// Stands in for the game until its own application exists: the window and
// the fixed-rate frame loop, drawing an empty screen until the window closes.
class BrevoniaShell : public Engine::RenderingApplication {
public:
    BrevoniaShell() : RenderingApplication(BrevoniaSettings())
    {
        GetWindow().SetTitle("Brevonia");
        SetDesiredFrameRate(60.0);
        LockFrameRate(true);
    }

    void Update() override
    {
        if (Core::SmartPtr<Renderer::IRenderer> renderer = GetRenderer())
            renderer->Clear(Math::Color(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
    }
};

} // namespace

Core::SmartPtr<Engine::Application> CreateApplication(const char*)
{
    return Core::SmartPtr<Engine::Application>(MARROW_NEW BrevoniaShell());
}
