/*
 * Pins down the rectangle arithmetic that clipping rests on, the binary form of rectangles, and
 * the paths built for skins, fonts, overlays and cursors. These are plain tests without a fixture:
 * each builds its values, calls one group of functions and compares the results, so they share no
 * state.
 */
#include "Core_File.h"
#include "Gui_Folders.h"
#include "Gui_Rectangle.h"
#include "PAL_FileSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    using GUI::NRectangle;
    using GUI::TRectangle;

    // One row of the table below: b is intersected with a fixed rectangle, expected is what must
    // be written, and valid is the returned verdict.
    struct IntersectCase
    {
        NRectangle b;
        NRectangle expected;
        bool valid;
    };

    TEST(GuiRectangle, IntersectWritesTheOverlapAndNeedsAWholePixel)
    {
        const NRectangle a(0, 0, 10, 10);
        // The overlap runs from the larger left edge to the smaller right edge. For the last row
        // that is 20 to 10, a width of -10, which is written as it is. An overlap of exactly 1
        // passes, while 0.5 and a mere shared edge do not.
        const IntersectCase cases[] = {
            {{10, 0, 10, 10}, {10, 0, 0, 10}, false},
            {{9, 0, 10, 10}, {9, 0, 1, 10}, true},
            {{9.5f, 0, 10, 10}, {9.5f, 0, 0.5f, 10}, false},
            {{20, 20, 5, 5}, {20, 20, -10, -10}, false},
        };
        for (const IntersectCase& c : cases)
        {
            NRectangle out;
            // The result is written even when the verdict is false, so callers must go by the
            // return value and not by the rectangle.
            EXPECT_EQ(NRectangle::Intersect(out, a, c.b), c.valid);
            EXPECT_EQ(out, c.expected) << out.left << " " << out.bottom << " " << out.width << " " << out.height;
        }
    }

    TEST(GuiRectangle, ContainsIncludesTheEdges)
    {
        const NRectangle r(0, 0, 10, 10);
        // The far edges belong to the rectangle, so a point on an edge shared by two neighbours
        // lies in both.
        EXPECT_TRUE(r.Contains(10, 10));
        EXPECT_TRUE(r.Contains(0, 0));
        EXPECT_FALSE(r.Contains(10.01f, 5));
        EXPECT_FALSE(r.Contains(5, -0.01f));
    }

    TEST(GuiRectangle, ClipMovesTheTextureCoordinatesWithTheCut)
    {
        TRectangle out;
        ASSERT_TRUE(TRectangle::Clip(out, TRectangle(0, 0, 100, 100), NRectangle(50, 0, 100, 100)));
        EXPECT_EQ(static_cast<const NRectangle&>(out), NRectangle(50, 0, 50, 100));
        // The clip cuts off the left 50 of 100, so the left corners, 0 and 3, move to u = 0.5
        // while the right corners, 1 and 2, stay at 1. No height is lost, so v still runs from 0
        // to 1.
        EXPECT_FLOAT_EQ(out.texCoords[0].x, 0.5f);
        EXPECT_FLOAT_EQ(out.texCoords[1].x, 1.0f);
        EXPECT_FLOAT_EQ(out.texCoords[2].x, 1.0f);
        EXPECT_FLOAT_EQ(out.texCoords[3].x, 0.5f);
        EXPECT_FLOAT_EQ(out.texCoords[0].y, 0.0f);
        EXPECT_FLOAT_EQ(out.texCoords[3].y, 1.0f);

        // Coordinates running backwards run backwards on the cut part too.
        TRectangle backwards(0, 0, 100, 100);
        // Here u falls from 1 on the left to 0 on the right; halfway it is 0.5 and the right edge
        // keeps 0.
        backwards.texCoords[0] = {1, 0};
        backwards.texCoords[1] = {0, 0};
        backwards.texCoords[2] = {0, 1};
        backwards.texCoords[3] = {1, 1};
        ASSERT_TRUE(TRectangle::Clip(out, backwards, NRectangle(50, 0, 100, 100)));
        EXPECT_FLOAT_EQ(out.texCoords[0].x, 0.5f);
        EXPECT_FLOAT_EQ(out.texCoords[1].x, 0.0f);

        // Too little overlap leaves the result alone.
        TRectangle untouched(1, 2, 3, 4);
        // Unlike NRectangle::Intersect, a refused Clip must not write to its output. The overlap
        // is 0.5 wide here.
        EXPECT_FALSE(TRectangle::Clip(untouched, TRectangle(0, 0, 10, 10), NRectangle(9.5f, 0, 10, 10)));
        EXPECT_EQ(static_cast<const NRectangle&>(untouched), NRectangle(1, 2, 3, 4));
    }

    TEST(GuiRectangle, StreamFormsRoundTrip)
    {
        TRectangle t(1, 2, 3, 4);
        t.texCoords[2] = {0.25f, 0.75f};
        Core::MemoryFile file;
        GUI::WriteNRectangle(file, NRectangle(5, 6, 7, 8));
        GUI::WriteTRectangle(file, t);
        // A plain rectangle takes four floats of 4 bytes, 16 in all; a textured one adds two
        // floats for each of four corners, 16 + 32 = 48. Nothing else is stored, so the reads must
        // come in the order of the writes.
        EXPECT_EQ(file.GetSize(), 16u + 48u);
        NRectangle n;
        TRectangle back;
        GUI::ReadNRectangle(file, n);
        GUI::ReadTRectangle(file, back);
        EXPECT_EQ(n, NRectangle(5, 6, 7, 8));
        EXPECT_EQ(static_cast<const NRectangle&>(back), NRectangle(1, 2, 3, 4));
        EXPECT_FLOAT_EQ(back.texCoords[2].x, 0.25f);
        EXPECT_FLOAT_EQ(back.texCoords[2].y, 0.75f);
        EXPECT_FALSE(file.HasReadError());
    }

    TEST(GuiFolders, PathsLieBelowTheExecutablesResources)
    {
        const std::string base = std::string(PAL::GetExecutableDirectory()) + "\\Resources\\";
        const auto str = [](const Core::String& s) { return std::string(s.data(), s.size()); };
        // Skins and fonts repeat their name, once as the folder and once as the file without an
        // extension. The other paths take a full file name.
        EXPECT_EQ(str(GUI::GetSkinPath("DefaultButtonSkin")), base + "Skins\\DefaultButtonSkin\\DefaultButtonSkin");
        EXPECT_EQ(str(GUI::GetFontPath("DefaultFont")), base + "Fonts\\DefaultFont\\DefaultFont");
        EXPECT_EQ(str(GUI::GetSkinFilePath("White.png")), base + "Skins\\White.png");
        EXPECT_EQ(str(GUI::GetOverlayPath("ComboDown.png")), base + "Skins\\Overlays\\ComboDown.png");
        EXPECT_EQ(str(GUI::GetCursorPath("Arrow.png")), base + "Cursors\\Arrow.png");
    }
}
