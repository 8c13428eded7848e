// The generated fonts drawn off whole pixels: a text whose position falls
// between pixels (a camera that has scrolled, a pop-up that drifts) is
// filtered, and the filter must find nothing of a neighbouring glyph at the
// edges of each glyph's cell. Each glyph of each font stands alone on a grey
// screen, is drawn at a whole pixel and then a fraction of a pixel away: every
// pixel the second drawing marks lies next to one the first marked.

#include "PlayTest.h"

#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using TextEdges = PlayTest::Fixture;

namespace
{
    constexpr int GlyphColumns = 10;
    constexpr float GlyphSpacing = 64.0f;
    constexpr float GridLeft = -320.0f;
    constexpr float GridTop = 300.0f;
    const Math::Color Grey{0.5f, 0.5f, 0.5f, 1.0f};

    const char* const fontsDrawnOffPixels[] = {"DefaultFont", "Instruction", "Font2", "Font3", "Font20"};

    // Codes 33 to 126, each a text of its own.
    const std::vector<std::string>& PrintableGlyphs()
    {
        static const std::vector<std::string> glyphs = [] {
            std::vector<std::string> all;
            for (char c = 33; c < 127; ++c)
                all.emplace_back(1, c);
            return all;
        }();
        return glyphs;
    }

    // A HUD, where a unit is a pixel, holding every glyph of the font on a
    // grid, on a grey screen.
    PlayTest::TestLevelFactory::TestLevel GlyphGridOf(const char* font)
    {
        PlayTest::TestLevelFactory::TestLevel level;
        const std::vector<std::string>& glyphs = PrintableGlyphs();
        for (size_t i = 0; i < glyphs.size(); ++i)
        {
            const float x = GridLeft + GlyphSpacing * static_cast<float>(i % GlyphColumns);
            const float y = GridTop - GlyphSpacing * static_cast<float>(i / GlyphColumns);
            level.rows[0].push_back(Brevonia::Content::TextRow{
                .name = glyphs[i].c_str(), .text = glyphs[i].c_str(), .font = font, .position = {x, y}});
        }
        level.afterBuild = [](MyLevelFactory&, Marrowgate::Level& built) { built.SetClearColor(Grey); };
        return level;
    }

    // The pixels that differ from the screen's colour, one flag a pixel.
    std::vector<bool> MarkedPixels(PlayTest::Session& play, int width, int height)
    {
        std::vector<uint8_t> rgb;
        EXPECT_TRUE(play.ReadFrame(rgb));
        std::vector<bool> marked(static_cast<size_t>(width) * static_cast<size_t>(height), false);
        const size_t stride = PlayTest::FrameStride(width);
        if (rgb.size() < stride * static_cast<size_t>(height))
            return marked;
        // The screen's colour as drawn: its bottom left pixel.
        const uint8_t* screen = rgb.data();
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                const uint8_t* pixel = &rgb[static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3];
                bool differs = false;
                for (int k = 0; k < 3; ++k)
                    differs = differs || std::abs(pixel[k] - screen[k]) > 3;
                marked[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = differs;
            }
        }
        return marked;
    }

    bool MarkedNear(const std::vector<bool>& marked, int width, int height, int x, int y)
    {
        for (int dy = -1; dy <= 1; ++dy)
        {
            for (int dx = -1; dx <= 1; ++dx)
            {
                const int nx = x + dx;
                const int ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < width && ny < height &&
                    marked[static_cast<size_t>(ny) * static_cast<size_t>(width) + static_cast<size_t>(nx)])
                    return true;
            }
        }
        return false;
    }

    // The glyph whose grid place holds the screen pixel (x, y from the
    // bottom), for the message; the HUD's origin is the screen's centre.
    std::string GlyphNear(int x, int y, int width, int height)
    {
        const float worldX = static_cast<float>(x) - static_cast<float>(width) / 2.0f - GridLeft;
        const float worldY = GridTop + GlyphSpacing - (static_cast<float>(y) - static_cast<float>(height) / 2.0f);
        const int column = static_cast<int>(worldX / GlyphSpacing);
        const int row = static_cast<int>(worldY / GlyphSpacing);
        const int index = row * GlyphColumns + column;
        if (worldX < 0.0f || worldY < 0.0f || column >= GlyphColumns || index >= 94)
            return "(none)";
        return PrintableGlyphs()[static_cast<size_t>(index)];
    }
}

TEST_F(TextEdges, AGlyphDrawnOffWholePixelsShowsNothingOfItsNeighbours)
{
    auto* factory = MARROW_NEW PlayTest::TestLevelFactory();
    for (const char* font : fontsDrawnOffPixels)
        factory->AddLevel(GlyphGridOf(font));
    PlayTest::Session play(factory, 0);
    const int width = static_cast<int>(play.Game().GetResolutionWidth());
    const int height = static_cast<int>(play.Game().GetResolutionHeight());
    for (uint32_t level = 0; level < std::size(fontsDrawnOffPixels); ++level)
    {
        SCOPED_TRACE(fontsDrawnOffPixels[level]);
        play.GoToLevel(level);
        play.Step();
        const std::vector<bool> whole = MarkedPixels(play, width, height);
        size_t glyphPixels = 0;
        for (bool m : whole)
            glyphPixels += m ? 1 : 0;
        ASSERT_GT(glyphPixels, 94u * 10u) << "the glyphs were not drawn";

        // Each way, so that the filter reaches over every edge of a cell.
        for (const float shift : {0.4f, -0.4f})
        {
            SCOPED_TRACE("drawn " + std::to_string(shift) + " pixel off");
            for (Marrowgate::GameObject* text : PlayTest::ObjectsOf(*play.Level()->GetLayer(0)))
                text->SetPosition(std::round(text->GetPositionX()) + shift, std::round(text->GetPositionY()) + shift);
            play.Step();
            const std::vector<bool> shifted = MarkedPixels(play, width, height);
            std::string strays;
            int strayCount = 0;
            for (int y = 0; y < height; ++y)
            {
                for (int x = 0; x < width; ++x)
                {
                    if (!shifted[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] ||
                        MarkedNear(whole, width, height, x, y))
                        continue;
                    if (++strayCount <= 12)
                        strays += " '" + GlyphNear(x, y, width, height) + "'@(" + std::to_string(x) + "," +
                                  std::to_string(y) + ")";
                }
            }
            EXPECT_EQ(strayCount, 0) << "pixels marked away from every glyph, near:" << strays;
        }
    }
}
