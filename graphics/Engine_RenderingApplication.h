#pragma once

// Engine::RenderingApplication, the application with a window, the polled
// keyboard and mouse and the renderer, which times and paces each frame.

#include "Core_SmartPtr.h"
#include "Core_Stopwatch.h"
#include "Core_String.h"
#include "Engine_Application.h"
#include "Engine_BitmapFont.h"
#include "Engine_RenderingWindow.h"
#include "Input_Keyboard.h"
#include "Input_Mouse.h"
#include "Renderer_Adapter.h"
#include "Renderer_IRenderer.h"

#include <cstdint>

namespace Engine {

// The start settings of a rendering application.
struct ApplicationSettings {
    int32_t width = 1024;
    int32_t height = 768;
    int32_t refreshRate = 60;
    int32_t samples = 0;  // 0: no multisampling
    bool fullScreen = false;
    bool vsync = false;
};

// The application with a window, the polled keyboard and mouse, and the
// renderer. It times each frame, swaps the buffers at the frame's end and,
// when the frame rate is locked, waits until the frame time has passed.
// Update and Shutdown are the game's.
class RenderingApplication : public Application {
public:
    explicit RenderingApplication(const ApplicationSettings& settings);
    ~RenderingApplication() override;

    void BeginFrame() override;
    void EndFrame() override;
    // One step of the frame-rate lock's wait, called until the frame time
    // has passed: a sleep to shortly before the end of the frame, then
    // giving up the rest of the time slice.
    virtual void Idle();

    static RenderingApplication* GetRenderingApplication();

    RenderingWindow& GetWindow() { return window; }
    Core::SmartPtr<Renderer::IRenderer> GetRenderer() const { return renderer; }
    Core::SmartPtr<Input::Keyboard> GetKeyboard() const { return keyboard; }
    Core::SmartPtr<Input::Mouse> GetMouse() const { return mouse; }

    void LockFrameRate(bool on) { frameRateLocked = on; }
    bool IsFrameRateLocked() const { return frameRateLocked; }
    // A rate of 0 or below is refused (false, nothing changes).
    bool SetDesiredFrameRate(double framesPerSecond);
    double GetDesiredFrameRate() const { return desiredFrameRate; }
    double GetCurrentFrameRate() const { return currentFrameRate; }

    void SetVSync(bool on);
    bool IsVSync() const;
    bool IsFullScreen() const;
    // Switches only when on differs from the current state.
    void ToggleFullScreen(bool on);
    void AutoToggleFullScreen();

    // The directory sprite animations take their textures from.
    const Core::String& GetTextureDirectory() const { return textureDirectory; }
    void SetTextureDirectory(const Core::String& directory) { textureDirectory = directory; }

    FontCache& GetFontCache() { return fontCache; }

private:
    static void OnWindowClose(PAL::Window& window, bool& cancel);

    Renderer::AdapterHolder adapterHolder;
    Core::Stopwatch frameStopwatch;
    RenderingWindow window;
    FontCache fontCache;
    Core::SmartPtr<Input::Mouse> mouse;
    Core::SmartPtr<Input::Keyboard> keyboard;
    Core::SmartPtr<Renderer::IRenderer> renderer;
    Core::String textureDirectory;
    double frameTime = 1.0;  // ms
    double desiredFrameRate = 1000.0;
    double currentFrameRate = 0.0;
    bool frameRateLocked = false;
};

} // namespace Engine
