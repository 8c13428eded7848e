/*
 * Lists the main display's modes and picks the one that best fits a request. Both constructors
 * fill the mode list and then build the nested index from it. The getters and the search read only
 * that index, so a later change to the list would go unnoticed until the index is rebuilt.
 */
#include "Renderer_DisplayModes.h"

#include "PAL_DisplayModes.h"

namespace Renderer {

static DisplayMode FromVideoMode(const PAL::VideoMode& mode)
{
    return DisplayMode{mode.width, mode.height, mode.bitsPerPixel, mode.refreshRate};
}

DisplayModes::DisplayModes()
{
    for (const PAL::VideoMode& mode : PAL::ListVideoModes())
        modes.push_back(FromVideoMode(mode));
    BuildIndex();
}

DisplayModes::DisplayModes(const std::vector<DisplayMode>& list) : modes(list)
{
    BuildIndex();
}

DisplayMode DisplayModes::GetCurrentDisplayMode()
{
    PAL::VideoMode mode;
    if (!PAL::GetCurrentVideoMode(mode))
        return DisplayMode{};
    return FromVideoMode(mode);
}

void DisplayModes::BuildIndex()
{
    // Maps and a set merge duplicate modes and keep every level ascending, an order the search
    // relies on. An entry arises only together with a rate, so no rate set is ever empty.
    for (const DisplayMode& mode : modes)
        index[mode.colorBits][Resolution(mode.width, mode.height)].insert(mode.refreshRate);
}

std::vector<int32_t> DisplayModes::GetColorDepths() const
{
    std::vector<int32_t> depths;
    for (const auto& entry : index)
        depths.push_back(entry.first);
    return depths;
}

std::vector<Resolution> DisplayModes::GetResolutions(int32_t colorBits) const
{
    std::vector<Resolution> resolutions;
    const auto depth = index.find(colorBits);
    if (depth == index.end())
        return resolutions;
    for (const auto& entry : depth->second)
        resolutions.push_back(entry.first);
    return resolutions;
}

std::vector<int32_t> DisplayModes::GetRefreshRates(int32_t colorBits, Resolution resolution) const
{
    const auto depth = index.find(colorBits);
    if (depth == index.end())
        return {};
    const auto rates = depth->second.find(resolution);
    if (rates == depth->second.end())
        return {};
    return std::vector<int32_t>(rates->second.begin(), rates->second.end());
}

// Depths in the order they are tried: those not below the request
// ascending, then the smaller ones from the largest down.
static std::vector<int32_t> DepthPreference(std::vector<int32_t> depths, int32_t requested)
{
    // Needs ascending input: depths 16, 24, 32 with 24 requested give 24, 32, 16.
    std::vector<int32_t> order;
    for (int32_t depth : depths)
        if (depth >= requested)
            order.push_back(depth);
    for (auto it = depths.rbegin(); it != depths.rend(); ++it)
        if (*it < requested)
            order.push_back(*it);
    return order;
}

static int32_t ChooseRate(const std::vector<int32_t>& rates, int32_t requested)
{
    for (int32_t rate : rates)
        if (rate >= requested)
            return rate;
    // Reached when every rate is too low; the list must not be empty. From 60, 75, 144 a request
    // for 70 gives 75, and one for 200 gives 144.
    return rates.back();
}

bool DisplayModes::FindBestMode(const DisplayMode& requested, DisplayMode& found) const
{
    for (int32_t depth : DepthPreference(GetColorDepths(), requested.colorBits)) {
        // Width sorts before height, so the first fit is the narrowest: for 800 by 600, 1024 by
        // 768 wins over 1280 by 720. A depth without a fit passes the search on to the next depth.
        for (const Resolution& resolution : GetResolutions(depth)) {
            if (resolution.first < requested.width || resolution.second < requested.height)
                continue;
            const std::vector<int32_t> rates = GetRefreshRates(depth, resolution);
            found = DisplayMode{resolution.first, resolution.second, depth, ChooseRate(rates, requested.refreshRate)};
            return true;
        }
    }
    // The caller's found keeps its old value here.
    return false;
}

} // namespace Renderer
