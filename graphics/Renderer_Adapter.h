#pragma once

// The adapter: what the driver and the display offer (display modes, swap
// control, multisampling, pixel formats), gathered once at start-up, and the
// full-screen mode switch.

#include "Core_Object.h"
#include "Core_SmartPtr.h"
#include "Core_String.h"
#include "Renderer_DisplayModes.h"

#include <cstdint>
#include <vector>

namespace Renderer {

// A pixel format: a request, or what a context really got.
struct PixelFormat {
    int32_t index = 0;  // 1-based; 0 in a request
    int32_t colorBits = 0;
    int32_t redBits = 0;  // 0 = do not care in a request
    int32_t greenBits = 0;
    int32_t blueBits = 0;
    int32_t alphaBits = 0;
    int32_t depthBits = 0;
    int32_t stencilBits = 0;
    int32_t samples = 0;
    bool sampleBuffers = false;
    int32_t swapMethod = 0;  // 0 none, 1 exchange, 2 copy, 3 undefined
};

// What the driver and the display offer, gathered once at start-up through
// a hidden probe window and context: display modes, swap control,
// multisampling and the format a probe context gets. It also chooses pixel
// formats and changes the display mode for full screen.
class Adapter : public Core::Object {
public:
    Adapter();
    // For tests: the given modes, no probe.
    explicit Adapter(const DisplayModes& modes);
    ~Adapter() override;

    // The format to create the renderer's context with; its index (1-based)
    // into the chosen formats, 0 when nothing can be offered (no display).
    int32_t ChoosePixelFormat(const PixelFormat& request);
    // A format handed out by ChoosePixelFormat; a request of all 0 for an
    // unknown index.
    PixelFormat GetChosenFormat(int32_t index) const;

    void SetRequestedMode(const DisplayMode& mode) { requestedMode = mode; }
    const DisplayMode& GetRequestedMode() const { return requestedMode; }
    // Whether the display offers a mode for the request (FindBestMode).
    bool TestDisplayMode() const;
    // The native window whose display mode the full-screen switch changes.
    void SetFullScreenWindow(void* nativeWindow) { fullScreenWindow = nativeWindow; }
    // On: switches to the best mode for the request unless already switched.
    // Off: restores the desktop's mode when switched. Repeated calls with the
    // same argument change the display at most once.
    void SetFullScreenMode(bool on);
    bool IsDisplayModeChanged() const { return displayModeChanged; }

    const DisplayMode& GetDesktopMode() const { return desktopMode; }
    bool HasSwapControl() const { return swapControl; }
    const std::vector<PixelFormat>& GetPixelFormats() const { return pixelFormats; }
    const std::vector<int32_t>& GetSampleCounts() const { return sampleCounts; }

private:
    void Probe();

    bool swapControl = false;
    bool displayModeChanged = false;
    bool multisample = false;
    DisplayModes displayModes;
    DisplayMode requestedMode{100, 100, 16, 60};
    DisplayMode desktopMode;
    std::vector<PixelFormat> pixelFormats;
    std::vector<int32_t> sampleCounts;
    std::vector<Core::String> extensions;
    std::vector<PixelFormat> chosenFormats;
    void* fullScreenWindow = nullptr;
};

// Creates the adapter and makes it the global one.
Core::SmartPtr<Adapter> CreateAdapter();
// The global adapter (a new reference), null before CreateAdapter.
Core::SmartPtr<Adapter> GetAdapter();

// Keeps the global adapter alive: the first holder creates it, later holders
// share it; the last release destroys it.
class AdapterHolder {
public:
    AdapterHolder();
    ~AdapterHolder();
    AdapterHolder(const AdapterHolder&) = delete;
    AdapterHolder& operator=(const AdapterHolder&) = delete;

    Adapter* Get() const { return adapter.Get(); }

private:
    Core::SmartPtr<Adapter> adapter;
};

// Splits an extension string at every blank; null gives an empty list.
std::vector<Core::String> SplitExtensionString(const char* text);

} // namespace Renderer
