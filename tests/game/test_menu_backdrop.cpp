// The menu's backdrop fills the view: no row and no column of the drawn menu
// is bare clear colour.

#include "PlayTest.h"
#include "ScreenInput.h"

#include "Marrowgate_Level.h"
#include "Marrowgate_Viewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
    // Channels are kept as whole bytes, so that a drawn pixel and the clear colour can be compared
    // exactly.
    struct MenuPixel
    {
        uint8_t r = 0;
        uint8_t g = 0;
        uint8_t b = 0;
        bool operator==(const MenuPixel&) const = default;
    };

    MenuPixel MenuPixelOf(const Math::Color& colour)
    {
        // Rounds instead of cutting off: 64/255 times 255 may come out just under 64, and a plain
        // cast would then give 63 and match no drawn pixel. Channels must lie between 0 and 1 to
        // fit the byte.
        auto byte = [](float channel) { return static_cast<uint8_t>(std::lround(channel * 255.0f)); };
        return {byte(colour.r), byte(colour.g), byte(colour.b)};
    }

    // The frame as it stands, read back: RGB rows, bottom row first.
    struct DrawnMenu
    {
        std::vector<uint8_t> rgb;
        int width = 0;
        int height = 0;

        // Checks no bounds: x and y must lie inside the frame, and rgb must already be filled.
        MenuPixel At(int x, int y) const
        {
            // A row's length in bytes is taken from FrameStride, not assumed to be width * 3.
            // Pixel (2, 1) starts at one stride plus 6 bytes.
            const std::size_t stride = PlayTest::FrameStride(width);
            const uint8_t* pixel = &rgb[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 3];
            return {pixel[0], pixel[1], pixel[2]};
        }
    };

    // The rows (from the bottom) and the columns in which every pixel is
    // the clear colour.
    void ExpectNoBareRowOrColumn(const DrawnMenu& frame, const MenuPixel& clear)
    {
        std::vector<bool> rowShowsSomething(static_cast<std::size_t>(frame.height), false);
        std::vector<bool> columnShowsSomething(static_cast<std::size_t>(frame.width), false);
        for (int y = 0; y < frame.height; ++y)
        {
            for (int x = 0; x < frame.width; ++x)
            {
                if (frame.At(x, y) == clear)
                    continue;
                // One differing pixel clears both its row and its column: at (5, 2) it marks row 2
                // and column 5. Single pixels of the clear colour inside the picture therefore do
                // no harm.
                rowShowsSomething[static_cast<std::size_t>(y)] = true;
                columnShowsSomething[static_cast<std::size_t>(x)] = true;
            }
        }
        // Gathers the indices of the unmarked lines, so that a failure prints which ones are bare
        // and not merely that some are.
        auto bare = [](const std::vector<bool>& showsSomething) {
            std::vector<int> lines;
            for (std::size_t i = 0; i < showsSomething.size(); ++i)
            {
                if (!showsSomething[i])
                    lines.push_back(static_cast<int>(i));
            }
            return lines;
        };
        EXPECT_EQ(bare(rowShowsSomething), std::vector<int>{}) << "bare rows, counted from the bottom";
        EXPECT_EQ(bare(columnShowsSomething), std::vector<int>{}) << "bare columns";
    }
}

TEST_F(PlayTestFixture, MenuBackdropCoversTheWholeView)
{
    PlayTest::Session play(MyGame::Level_menu);
    ASSERT_EQ(play.LevelIndex(), MyGame::Level_menu);
    const Marrowgate::Viewport* viewport = play.Level()->GetViewport(0);
    ASSERT_NE(viewport, nullptr);
    // Read from the viewport, so the test follows a change of the clear colour.
    const MenuPixel clear = MenuPixelOf(viewport->GetClearColor());
    PlayTest::PointAt(play, 0.0f, 0.0f);
    play.Step(3);
    DrawnMenu frame{{}, static_cast<int>(play.Game().GetResolutionWidth()),
                static_cast<int>(play.Game().GetResolutionHeight())};
    ASSERT_TRUE(play.ReadFrame(frame.rgb));
    // Must stop the test here if the buffer is short, because the scan indexes it unchecked.
    ASSERT_GE(frame.rgb.size(), static_cast<std::size_t>(frame.width) * frame.height * 3);
    ExpectNoBareRowOrColumn(frame, clear);
}
