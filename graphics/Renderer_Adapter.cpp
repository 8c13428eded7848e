/*
 * Records what the driver and display offer, hands out pixel formats and switches the display mode
 * through PAL. The default constructor reads the desktop mode, then probes a hidden window with
 * it. Chosen formats are kept in a list and found again by their 1-based position. A global
 * pointer that owns nothing lets each AdapterHolder find the shared adapter, which lives as long
 * as someone holds a reference.
 */
#include "Renderer_Adapter.h"

#include "PAL_DisplayModes.h"
#include "PAL_GLContext.h"

#include <GL/gl.h>

#include <algorithm>

namespace Renderer {

static Adapter* globalAdapter = nullptr;

// "A B " gives A and B, while two blanks in a row leave an empty name between their neighbours.
std::vector<Core::String> SplitExtensionString(const char* text)
{
    std::vector<Core::String> names;
    if (!text)
        return names;
    const char* start = text;
    for (const char* p = text;; ++p) {
        if (*p == ' ' || *p == '\0') {
            names.emplace_back(Core::String(std::string_view(start, static_cast<size_t>(p - start))));
            if (*p == '\0')
                break;
            start = p + 1;
        }
    }
    // A trailing blank leaves no name behind it.
    if (!names.empty() && names.back().empty() && text[0] != '\0')
        names.pop_back();
    else if (text[0] == '\0')
        names.clear();
    return names;
}

Adapter::Adapter()
{
    // Must come before Probe, which asks for a context of the desktop's colour depth.
    desktopMode = DisplayModes::GetCurrentDisplayMode();
    Probe();
}

// Without a probe multisample stays false, so ChoosePixelFormat strips samples from every request.
Adapter::Adapter(const DisplayModes& modes) : displayModes(modes) {}

Adapter::~Adapter()
{
    // A newer adapter may have taken the global place; only the current one clears it.
    if (globalAdapter == this)
        globalAdapter = nullptr;
}

// A hidden window and context tell what the driver offers.
void Adapter::Probe()
{
    PAL::GLAttributes attributes;
    attributes.colorBits = desktopMode.colorBits > 0 ? desktopMode.colorBits : 24;
    PAL::SetGLAttributes(attributes);
    void* window = PAL::CreateProbeWindow();
    void* context = PAL::CreateGLContext(window);
    if (context) {
        // Creating the context also made it current, which this and the queries below depend on.
        extensions = SplitExtensionString(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
        multisample = std::find(extensions.begin(), extensions.end(), "GL_ARB_multisample") != extensions.end();
        swapControl = PAL::SetGLSwapInterval(0);
        const PAL::GLFormat got = PAL::GetCurrentGLFormat();
        PixelFormat format;
        format.index = 1;
        format.redBits = got.redBits;
        format.greenBits = got.greenBits;
        format.blueBits = got.blueBits;
        format.alphaBits = got.alphaBits;
        // Alpha is left out: 8 + 8 + 8 gives 24 even when the context has alpha bits.
        format.colorBits = got.redBits + got.greenBits + got.blueBits;
        format.depthBits = got.depthBits;
        format.stencilBits = got.stencilBits;
        format.samples = got.samples;
        format.sampleBuffers = got.sampleBuffers != 0;
        format.swapMethod = 1;
        pixelFormats.push_back(format);
        if (multisample)
            sampleCounts.push_back(got.samples);
        PAL::MakeGLContextCurrent(nullptr, nullptr);
        PAL::DeleteGLContext(context);
    }
    PAL::DestroyProbeWindow(window);
}

int32_t Adapter::ChoosePixelFormat(const PixelFormat& request)
{
    PixelFormat format = request;
    // Without multisampling support a request gets a format without it.
    if (!multisample) {
        format.samples = 0;
        format.sampleBuffers = false;
    }
    chosenFormats.push_back(format);
    // The size after appending is the 1-based index, so the first request gets 1. Equal requests
    // are not merged; each gets its own entry.
    const int32_t index = static_cast<int32_t>(chosenFormats.size());
    chosenFormats.back().index = index;
    return index;
}

PixelFormat Adapter::GetChosenFormat(int32_t index) const
{
    if (index < 1 || index > static_cast<int32_t>(chosenFormats.size()))
        return PixelFormat{};
    return chosenFormats[static_cast<size_t>(index - 1)];
}

bool Adapter::TestDisplayMode() const
{
    DisplayMode found;
    return displayModes.FindBestMode(requestedMode, found);
}

void Adapter::SetFullScreenMode(bool on)
{
    if (on) {
        DisplayMode found;
        if (displayModeChanged || !displayModes.FindBestMode(requestedMode, found))
            return;
        const PAL::VideoMode mode{found.width, found.height, found.colorBits, found.refreshRate};
        // This also succeeds when the display already runs in the mode, so the flag means full
        // screen was entered, not that the mode differs.
        if (PAL::EnterFullScreenMode(fullScreenWindow, mode))
            displayModeChanged = true;
        return;
    }
    // If the platform refuses, the flag stays set and the next call with false tries again.
    if (displayModeChanged && PAL::LeaveFullScreenMode(fullScreenWindow))
        displayModeChanged = false;
}

Core::SmartPtr<Adapter> CreateAdapter()
{
    Core::SmartPtr<Adapter> adapter(MARROW_NEW Adapter());
    // The global pointer adds no reference: once the caller and other holders let go, the adapter
    // dies and the pointer returns to null.
    globalAdapter = adapter.Get();
    return adapter;
}

Core::SmartPtr<Adapter> GetAdapter()
{
    return Core::SmartPtr<Adapter>(globalAdapter);
}

AdapterHolder::AdapterHolder()
{
    adapter = globalAdapter ? GetAdapter() : CreateAdapter();
}

AdapterHolder::~AdapterHolder() = default;

} // namespace Renderer
