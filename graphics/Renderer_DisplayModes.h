#pragma once

// The display modes of the main display, indexed by colour depth,
// resolution and refresh rate, and the choice of the best mode for a request.

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace Renderer {

struct DisplayMode {
    int32_t width = 0;
    int32_t height = 0;
    int32_t colorBits = 0;
    int32_t refreshRate = 0;

    bool operator==(const DisplayMode& other) const = default;
};

using Resolution = std::pair<int32_t, int32_t>;  // width, height

// The modes of the main display, with an index colour depth -> resolution ->
// refresh rates, each level ascending (resolutions by width, then height).
class DisplayModes {
public:
    // Enumerates the display's modes.
    DisplayModes();
    // A given list (for tests and for displays that report nothing).
    explicit DisplayModes(const std::vector<DisplayMode>& modes);

    // The mode the display runs in now; all 0 when it cannot be read.
    static DisplayMode GetCurrentDisplayMode();

    std::vector<int32_t> GetColorDepths() const;
    std::vector<Resolution> GetResolutions(int32_t colorBits) const;
    std::vector<int32_t> GetRefreshRates(int32_t colorBits, Resolution resolution) const;

    // The nearest enumerated mode not below the request: the smallest colour
    // depth not below the requested one (else the largest), the smallest
    // resolution at least as wide and as high as the request, and the
    // lowest refresh rate not below the request (else the highest). A mode
    // smaller than the request in either dimension is never chosen: false
    // when none is large enough.
    bool FindBestMode(const DisplayMode& requested, DisplayMode& found) const;

private:
    void BuildIndex();

    std::vector<DisplayMode> modes;
    std::map<int32_t, std::map<Resolution, std::set<int32_t>>> index;
};

} // namespace Renderer
