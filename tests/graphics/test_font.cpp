/*
 * Checks loading, glyph lookup, text measurement and caching of bitmap fonts against font files
 * made on the spot. FontFile turns a FontLayout into the bytes of a metrics file, with PutGlyph
 * adding one record per glyph, and WriteFont stores them beside a sheet picture and returns the
 * path that BitmapFont is built from. The expected numbers in the tests follow from the glyph rule
 * in FontFile, so a change there moves them too. The fixture requires a ready GL context before
 * each test body runs.
 */
#include "Engine_BitmapFont.h"
#include "GLTestContext.h"
#include "TestImageFiles.h"

#include <gtest/gtest.h>

#include <cstring>

using Engine::BitmapFont;
using Engine::GlyphRecord;

namespace {

// The metrics a fixture font is written with.
struct FontLayout {
    int32_t baselineOffset = 3;
    int32_t cellSize = 16;
    int32_t glyphOffset = 2;
    int32_t lineHeight = 20;
    int32_t spacing = 0;
};

// Writes a two-byte code, low byte first, and then eight 32-bit values. The order of the writes is
// the record layout that the loader reads, so it must not change.
void PutGlyph(std::vector<uint8_t>& bytes, uint16_t code, int32_t width, int32_t advance, int32_t height,
              float leftOffset, int32_t spacing, int32_t yOffset)
{
    bytes.push_back(static_cast<uint8_t>(code));
    bytes.push_back(static_cast<uint8_t>(code >> 8));
    for (int32_t v : {width, advance, height, 0, 0})
        TestSupport::PutInt32(bytes, v);
    int32_t bits = 0;
    // Carries the bits of the float over unchanged. A conversion to an integer would turn 0.5 into
    // 0.
    std::memcpy(&bits, &leftOffset, 4);
    TestSupport::PutInt32(bytes, bits);
    TestSupport::PutInt32(bytes, spacing);
    TestSupport::PutInt32(bytes, yOffset);
}

// A face name, the eight metrics and 96 glyphs: glyph i is (i + 1) wide,
// advances 10 and is 12 high; the space advances 6.
std::vector<uint8_t> FontFile(const FontLayout& layout, uint32_t nameLength = 3)
{
    std::vector<uint8_t> bytes;
    TestSupport::PutInt32(bytes, static_cast<int32_t>(nameLength));
    // Each character takes two bytes, so the length written in front counts characters and not
    // bytes: 3 stands for 6 bytes.
    for (uint32_t i = 0; i < nameLength; ++i) {
        bytes.push_back('F');
        bytes.push_back(0);
    }
    for (int32_t v : {0, layout.baselineOffset, 0, layout.cellSize, 0, layout.glyphOffset, layout.lineHeight, 0})
        TestSupport::PutInt32(bytes, v);
    for (int i = 0; i < 96; ++i) {
        const int32_t advance = i == 0 ? 6 : 10;
        // Codes start at 32, so the width is the code minus 31: 'A' is 65, has index 33 and is 34
        // wide. Index 33 is also the one glyph with a vertical offset, which lets a test see that
        // the field is read.
        PutGlyph(bytes, static_cast<uint16_t>(32 + i), i + 1, advance, 12, 0.5f, layout.spacing, i == 33 ? 4 : 0);
    }
    return bytes;
}

// Writes name.fbf (and a 256 x 256 sheet name.png); returns name.
std::string WriteFont(const std::string& name, const std::vector<uint8_t>& metrics)
{
    // Both files share one stem, and the returned path has no extension because BitmapFont is
    // given the name without one.
    TestSupport::WriteBytes(name + ".fbf", metrics);
    TestSupport::WritePng(name + ".png", 256, 256, std::vector<uint8_t>(256 * 256 * 4, 255));
    return TestSupport::TestPath(name);
}

class FontTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no font is loaded without a
    // context.
    void SetUp() override { ASSERT_TRUE(context.IsReady()); }
    TestSupport::GLTestContext context;
};

} // namespace

TEST_F(FontTest, ReadsMetricsGlyphsAndCorners)
{
    BitmapFont font(WriteFont("plain", FontFile(FontLayout{})).c_str());
    ASSERT_TRUE(font.IsLoaded());
    EXPECT_EQ(font.GetCellSize(), 16);
    EXPECT_EQ(font.GetLineHeight(), 20.0f);
    EXPECT_EQ(font.GetMetrics().baselineOffset, 3);
    GlyphRecord glyph;
    font.GetGlyph('A', glyph);
    EXPECT_EQ(glyph.code, 65);
    EXPECT_EQ(glyph.width, 34);
    EXPECT_EQ(glyph.yOffset, 4);
    EXPECT_EQ(glyph.leftOffset, 0.5f);

    // Glyph A: index 33, column 3, row 3 of a 256-texel sheet with 16-texel cells.
    float corners[8];
    // Index 33 is 3 * 10 + 3, so a row holds ten cells. The left edge is 3 * 16 / 256 = 0.1875 and
    // the right edge 0.25. The vertical coordinate counts from the bottom: row 3 spans 1 - 64 /
    // 256 = 0.75 to 1 - 48 / 256 = 0.8125.
    font.GetGlyphTexCoords('A', corners);
    EXPECT_FLOAT_EQ(corners[0], 0.1875f);
    EXPECT_FLOAT_EQ(corners[1], 0.75f);
    EXPECT_FLOAT_EQ(corners[2], 0.25f);
    EXPECT_FLOAT_EQ(corners[5], 0.8125f);
}

TEST_F(FontTest, CodesOutsideTheSheetUseTheSpace)
{
    BitmapFont font(WriteFont("clamp", FontFile(FontLayout{})).c_str());
    GlyphRecord space;
    font.GetGlyph(32, space);
    float spaceCorners[8];
    font.GetGlyphTexCoords(32, spaceCorners);
    // The sheet covers 32 to 127, so 31 and 128 lie just outside it. -56 is what the byte 200
    // becomes in a signed char.
    for (int code : {200, 10, -56, 128, 31, 1000}) {
        GlyphRecord glyph;
        font.GetGlyph(code, glyph);
        EXPECT_EQ(glyph.code, space.code) << code;
        float corners[8];
        font.GetGlyphTexCoords(code, corners);
        EXPECT_EQ(std::memcmp(corners, spaceCorners, sizeof corners), 0) << code;
    }
    // In layout a byte of 128 or more measures as the space's glyph does.
    float highWidth = 0;
    float highHeight = 0;
    font.MeasureString("a\xC8", highWidth, highHeight);
    float width = 0;
    float height = 0;
    // 0x7F is the last glyph on the sheet, index 95 and 96 wide, so its width cannot be mistaken
    // for that of the space.
    font.MeasureString("a\x7F", width, height);
    EXPECT_EQ(font.GetMetrics().cellSize, 16);
    EXPECT_NE(highWidth, width);
    EXPECT_EQ(BitmapFont::GlyphIndex(BitmapFont::CharacterCode('\xC8')), 0);
}

TEST_F(FontTest, MeasureStringFollowsThePenRules)
{
    FontLayout layout;
    layout.spacing = 2;
    BitmapFont font(WriteFont("measure", FontFile(layout)).c_str());
    struct Case {
        const char* text;
        float width, height;
    };
    // A tab measures 24, four times the 6 that a space advances. For "ab" the widths are 97 - 31 =
    // 66 and 98 - 31 = 67.
    const Case cases[] = {
        {"", 0, 0},
        {"\r\n", 1, 16 + 20},  // the box grows from the origin
        {"\n", 1, 20},
        // a: box 66 wide at 0; b starts at a.advance (the 2 before it cancels
        // the 2 taken after a) and is 67 wide.
        {"ab", 10 + 67, 12},
        {" ", 6, 1},
        {"\t", 24, 1},
    };
    for (const Case& c : cases) {
        // Starts at -1 so that the empty text, which expects 0, shows that the outputs are really
        // written.
        float width = -1;
        float height = -1;
        font.MeasureString(c.text, width, height);
        EXPECT_EQ(width, c.width) << c.text;
        EXPECT_EQ(height, c.height) << c.text;
    }
}

TEST_F(FontTest, MissingShortOrLyingMetricsFailCleanly)
{
    BitmapFont missing(TestSupport::TestPath("no_font_here").c_str());
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_EQ(missing.GetCellSize(), 0);
    EXPECT_EQ(missing.GetLineHeight(), 0.0f);
    float width = -1;
    float height = -1;
    missing.MeasureString("abc", width, height);
    EXPECT_EQ(width, 0.0f);

    std::vector<uint8_t> shortFile = FontFile(FontLayout{});
    // Only the last glyph is cut, and the metrics in front of it are complete. The load still
    // fails as a whole, and the cell size reads 0 and not 16.
    shortFile.resize(shortFile.size() - 1);
    BitmapFont shortFont(WriteFont("short", shortFile).c_str());
    EXPECT_FALSE(shortFont.IsLoaded());
    EXPECT_EQ(shortFont.GetCellSize(), 0);

    // A face-name length far beyond the file.
    std::vector<uint8_t> lying = FontFile(FontLayout{});
    lying[0] = lying[1] = lying[2] = lying[3] = 0xFF;
    BitmapFont lyingFont(WriteFont("lying", lying).c_str());
    EXPECT_FALSE(lyingFont.IsLoaded());

    std::vector<uint8_t> empty;
    BitmapFont emptyFont(WriteFont("empty", empty).c_str());
    EXPECT_FALSE(emptyFont.IsLoaded());
}

TEST_F(FontTest, TheCacheSharesFontsByTheNameAsPassed)
{
    const std::string name = WriteFont("cached", FontFile(FontLayout{}));
    Engine::FontCache cache;
    // The cache is installed by address and is a local of this test, so it has to be taken out
    // again before the test ends.
    Engine::SetFontCache(&cache);
    Core::SmartPtr<BitmapFont> first = Engine::GetBitmapFont(name.c_str());
    Core::SmartPtr<BitmapFont> second = Engine::GetBitmapFont(name.c_str());
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(cache.size(), 1u);

    // The empty name is the default font below the executable's folder.
    Core::SmartPtr<BitmapFont> defaultFont = Engine::GetBitmapFont("");
    EXPECT_EQ(defaultFont.Get(), Engine::GetBitmapFont("").Get());
    const Core::String& resolved = defaultFont->GetName();
    EXPECT_NE(resolved.find("\\Resources\\Fonts\\DefaultFont\\DefaultFont"), Core::String::npos);
    Engine::SetFontCache(nullptr);
    cache.clear();
}
