/*
 * Checks how display modes are indexed and matched, and how an adapter uses them, without
 * switching a real display. Most tests build a DisplayModes from a short literal list, then query
 * its sorted values or ask for the best match to a request. The adapter test wraps such a list and
 * goes through request, test and switch in that order, since both later steps act on the mode
 * requested last. The final test covers splitting of extension strings.
 */
#include "Renderer_Adapter.h"
#include "Renderer_DisplayModes.h"

#include <gtest/gtest.h>

using namespace Renderer;

namespace {

// Names the vector type, so that Modes({}) plainly means an empty list of modes.
std::vector<DisplayMode> Modes(std::initializer_list<DisplayMode> list)
{
    return std::vector<DisplayMode>(list);
}

} // namespace

TEST(DisplayModes, IndexIsAscendingWithoutDuplicates)
{
    const DisplayModes modes(Modes({{1024, 768, 32, 75}, {800, 600, 32, 60}, {1024, 768, 32, 60},
                                    {1024, 768, 32, 60}, {640, 480, 16, 60}}));
    EXPECT_EQ(modes.GetColorDepths(), (std::vector<int32_t>{16, 32}));
    EXPECT_EQ(modes.GetResolutions(32), (std::vector<Resolution>{{800, 600}, {1024, 768}}));
    EXPECT_EQ(modes.GetRefreshRates(32, {1024, 768}), (std::vector<int32_t>{60, 75}));
    // An unknown depth gives an empty list; the query does not fall back to the nearest depth.
    EXPECT_TRUE(modes.GetRefreshRates(24, {1024, 768}).empty());
}

TEST(DisplayModes, BestModeIsTheNearestNotBelowTheRequest)
{
    const DisplayModes modes(Modes({{800, 600, 32, 60}, {1024, 768, 32, 60}, {1024, 768, 32, 75},
                                    {1152, 864, 32, 60}, {1280, 600, 32, 60}, {1280, 1024, 32, 60},
                                    {1280, 1024, 32, 75}, {1280, 1024, 32, 85}}));
    struct Case {
        DisplayMode request;
        DisplayMode expected;
    };
    // Size is settled before the refresh rate. For 1024 x 800 the mode 1024 x 768 is too low, so
    // 1152 x 864 wins. A rate of 70 is raised to 75, but 100 falls back to the highest one
    // available at that size.
    const Case cases[] = {
        {{1000, 700, 16, 60}, {1024, 768, 32, 60}},   // only depth 32: it is used
        {{1024, 800, 32, 60}, {1152, 864, 32, 60}},
        {{1200, 700, 32, 60}, {1280, 1024, 32, 60}},  // 1280 x 600 is too low
        {{1024, 768, 32, 100}, {1024, 768, 32, 75}},  // no rate that high: the highest
        {{1280, 1024, 32, 70}, {1280, 1024, 32, 75}},
    };
    for (const Case& c : cases) {
        DisplayMode found;
        ASSERT_TRUE(modes.FindBestMode(c.request, found)) << c.request.width << "x" << c.request.height;
        EXPECT_EQ(found, c.expected) << c.request.width << "x" << c.request.height;
    }

    // Nothing is as large as the request: no mode rather than a smaller one.
    DisplayMode found{1, 2, 3, 4};
    EXPECT_FALSE(modes.FindBestMode({2560, 1600, 32, 60}, found));
    // 800 would fit in width, but the tallest mode has 1024 lines; both dimensions must be large
    // enough.
    EXPECT_FALSE(modes.FindBestMode({800, 1100, 32, 60}, found));
    EXPECT_FALSE(DisplayModes(Modes({})).FindBestMode({640, 480, 32, 60}, found));
}

TEST(DisplayModes, ASmallerDepthIsTakenWhenTheLargerOnesCannotFit)
{
    const DisplayModes modes(Modes({{800, 600, 32, 60}, {1600, 1200, 16, 60}}));
    DisplayMode found;
    ASSERT_TRUE(modes.FindBestMode({1024, 768, 32, 60}, found));
    // At depth 32 there is only 800 x 600, too small for the request, so size takes precedence
    // over depth.
    EXPECT_EQ(found, (DisplayMode{1600, 1200, 16, 60}));
}

TEST(Adapter, TestsAndSwitchesOnlyWhatTheDisplayOffers)
{
    Core::SmartPtr<Adapter> adapter(MARROW_NEW Adapter(DisplayModes(Modes({{1024, 768, 32, 60}}))));
    EXPECT_EQ(adapter->GetRequestedMode(), (DisplayMode{100, 100, 16, 60}));
    adapter->SetRequestedMode({1024, 768, 32, 60});
    EXPECT_TRUE(adapter->TestDisplayMode());
    adapter->SetRequestedMode({1280, 1024, 32, 60});
    EXPECT_FALSE(adapter->TestDisplayMode());

    // Leaving full screen when it was never entered changes nothing; without
    // a window the switch is refused.
    adapter->SetFullScreenMode(false);
    EXPECT_FALSE(adapter->IsDisplayModeChanged());
    adapter->SetRequestedMode({1024, 768, 32, 60});
    adapter->SetFullScreenMode(true);
    // The mode itself is offered, so it is the absent window that stops the switch.
    EXPECT_FALSE(adapter->IsDisplayModeChanged());

    PixelFormat request;
    request.samples = 4;
    request.sampleBuffers = true;
    const int32_t index = adapter->ChoosePixelFormat(request);
    EXPECT_GE(index, 1);
    // Without multisampling support the format comes without it.
    EXPECT_EQ(adapter->GetChosenFormat(index).samples, 0);
    EXPECT_EQ(adapter->GetChosenFormat(0).index, 0);
}

TEST(Adapter, ExtensionStringsSplitAtBlanks)
{
    EXPECT_TRUE(SplitExtensionString(nullptr).empty());
    EXPECT_TRUE(SplitExtensionString("").empty());
    const std::vector<Core::String> names = SplitExtensionString("GL_A GL_B  GL_C ");
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0], "GL_A");
    // Two blanks in a row give an empty name between them, while the blank at the end adds none:
    // four names in total.
    EXPECT_EQ(names[2], "");
    EXPECT_EQ(names[3], "GL_C");
}
