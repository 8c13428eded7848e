// The generated tree beside the test executables: every file of the manifest
// exists and parses in the format the engine reads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "ResourceFiles.h"
#include "Resgen_Table.h"
#include "stb_image.h"

namespace {

using namespace ResourceFiles;
using Resgen::ResourceEntry;
using Resgen::ResourceKind;

// A decoded picture, held as four bytes a pixel with the top row first. The pointer is null when
// decoding failed, so the tests check it before they read a pixel. The buffer comes from stb_image
// and is therefore released with stbi_image_free.
struct Picture {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
    // Alpha is the last of a pixel's four bytes: in a picture 10 wide, x 3 and y 2 give (2 * 10 +
    // 3) * 4 + 3 = 95. The position is not checked, so it must lie inside the picture.
    unsigned char Alpha(int x, int y) const { return pixels.get()[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
};

Picture Load(const std::string& relative)
{
    Picture p;
    int channels = 0;
    // The final 4 asks for RGBA whatever the file stores, which the index sums in this file count
    // on; channels receives the file's own number and is not used.
    p.pixels.reset(stbi_load((kRoot + relative).c_str(), &p.width, &p.height, &channels, 4));
    return p;
}

Picture Decode(const std::vector<std::uint8_t>& bytes)
{
    Picture p;
    int channels = 0;
    p.pixels.reset(stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &p.width, &p.height,
                                         &channels, 4));
    return p;
}

// Pictures meant to fill their whole frame, and the GUI pointer whose tip is
// its top-left pixel; every other sheet is a sprite with a transparent surround.
const std::set<std::string> kOpaque = {
    "Cursors/Arrow.png",
    "Animations/MENU.png",       "Animations/GameoverBG.png", "Animations/LEVELCLEAR.png",
    "Animations/Gameclear.png",  "Animations/Credits.png",    "Animations/Pausescreen.png",
    "Animations/whitebg.png",    "Animations/background.png", "Animations/SKYPAPER.png",
    "Animations/NIGHTSKY.png",   "Animations/Junkyard.png",   "Animations/DEATHSCREEN.png",
    "Animations/SCRAP.png",      "Animations/SCRAP2.png",     "Skins/White.png",
    "Skins/Gray.png",
};

// Frames a sheet shows: every cell, except the unused fourth cell of the
// three-frame 2 x 2 sheets.
int ShownCells(const ResourceEntry& e)
{
    const std::set<std::string_view> threeFrames = {"Animations/Enemy.png", "Animations/FlyingEnemy.png",
                                                    "Animations/FLAG.png", "Animations/TRAVELATOR.png",
                                                    "Animations/TELEPORT.png"};
    // A sheet listed above shows 3 of its 4 cells, while a 2 x 1 button sheet shows both.
    return threeFrames.count(e.path) ? 3 : e.columns * e.rows;
}

TEST(ResourceTree, EveryImageIsAWholeGridOfCellsThatEachDrawSomething)
{
    for (const ResourceEntry& e : Resgen::ResourceTable()) {
        if (e.kind != ResourceKind::Image)
            continue;
        SCOPED_TRACE(std::string(e.path));
        const Picture p = Load(std::string(e.path));
        ASSERT_NE(p.pixels, nullptr);
        // Fatal like the check on the height, since the loops below take their bounds from the
        // table and would otherwise read outside a smaller picture.
        ASSERT_EQ(p.width, e.columns * e.cellWidth);
        ASSERT_EQ(p.height, e.rows * e.cellHeight);
        for (int cell = 0; cell < ShownCells(e); ++cell) {
            // The top-left pixel of the cell within the sheet.
            const auto [x0, y0] = Resgen::FramePlace(e, cell);
            int visible = 0;
            for (int y = y0; y < y0 + e.cellHeight; ++y)
                for (int x = x0; x < x0 + e.cellWidth; ++x)
                    visible += p.Alpha(x, y) > 0;
            EXPECT_GT(visible, 0) << "cell " << cell << " is empty";
            if (!kOpaque.count(std::string(e.path))) {
                // One pixel, the cell's top-left corner, stands for the whole surround.
                EXPECT_EQ(p.Alpha(x0, y0), 0) << "cell " << cell << " has no transparent surround";
            }
        }
    }
}

// Compares each shown cell with the one before it, so a sheet of three frames gives the pairs 0
// and 1, and 1 and 2. The step from the last frame back to the first is not compared.
TEST(ResourceTree, AnimatedSheetsChangeFromFrameToFrame)
{
    for (const ResourceEntry& e : Resgen::ResourceTable()) {
        if (e.kind != ResourceKind::Image || ShownCells(e) < 2)
            continue;
        SCOPED_TRACE(std::string(e.path));
        const Picture p = Load(std::string(e.path));
        ASSERT_NE(p.pixels, nullptr);
        for (int cell = 1; cell < ShownCells(e); ++cell) {
            const auto [ax, ay] = Resgen::FramePlace(e, cell - 1);
            const auto [bx, by] = Resgen::FramePlace(e, cell);
            // One differing byte is enough, in a colour or in alpha, and the loops over rows and
            // columns stop once it is found.
            bool differs = false;
            for (int y = 0; y < e.cellHeight && !differs; ++y)
                for (int x = 0; x < e.cellWidth && !differs; ++x)
                    for (int k = 0; k < 4; ++k) {
                        // Rows are stepped by the width of the whole sheet, not of the cell,
                        // because the cells of a row lie side by side in memory.
                        const size_t a = ((static_cast<size_t>(ay + y)) * p.width + ax + x) * 4 + k;
                        const size_t b = ((static_cast<size_t>(by + y)) * p.width + bx + x) * 4 + k;
                        differs = differs || p.pixels.get()[a] != p.pixels.get()[b];
                    }
            EXPECT_TRUE(differs) << "frames " << cell - 1 << " and " << cell << " are the same";
        }
    }
}

// The ".fbf" layout: name length and UTF-16 name, eight int32 metrics, then
// 96 glyph records of 34 bytes (uint16 code, five int32, float32, two int32).
struct FontMetrics {
    std::int32_t baselineOffset = 0, cellSize = 0, glyphOffset = 0, lineHeight = 0;
    struct Glyph {
        std::uint16_t code;
        std::int32_t width, advance, height;
        float leftOffset;
        std::int32_t spacing, yOffset;
    };
    std::vector<Glyph> glyphs;
};

// Fills m from the bytes of a metrics file, or returns false and leaves it untouched when the size
// is wrong. Glyphs are appended, so m has to start out empty.
bool ParseFbf(const std::vector<std::uint8_t>& b, FontMetrics& m)
{
    if (b.size() < 4)
        return false;
    const size_t nameLength = U32(b, 0);
    const size_t metrics = 4 + 2 * nameLength;
    // The size must match exactly, which keeps the reads below inside the buffer. A name of 5
    // characters puts the metrics at byte 14, and the file must then hold 14 + 32 + 3264 = 3310
    // bytes.
    if (b.size() != metrics + 32 + 96 * 34)
        return false;
    // Only four of the eight metrics are kept: the second, fourth, sixth and seventh.
    m.baselineOffset = I32(b, metrics + 4);
    m.cellSize = I32(b, metrics + 12);
    m.glyphOffset = I32(b, metrics + 20);
    m.lineHeight = I32(b, metrics + 24);
    for (size_t i = 0; i < 96; ++i) {
        const size_t at = metrics + 32 + i * 34;
        FontMetrics::Glyph g{};
        g.code = U16(b, at);
        g.width = I32(b, at + 2);
        g.advance = I32(b, at + 6);
        g.height = I32(b, at + 10);
        // Bytes 14 to 21 of the record, the last two of its five int32, are skipped. The float's
        // bits are copied rather than cast, as a cast would convert the integer's value instead.
        const std::uint32_t bits = U32(b, at + 22);
        std::memcpy(&g.leftOffset, &bits, sizeof bits);
        g.spacing = I32(b, at + 26);
        g.yOffset = I32(b, at + 30);
        m.glyphs.push_back(g);
    }
    return true;
}

FontMetrics LoadFont(std::string_view path)
{
    FontMetrics m;
    // Not fatal, because gtest's ASSERT macros need a function that returns void. A missing or
    // malformed file therefore comes back with no glyphs, and a caller that indexes them needs all
    // 96.
    EXPECT_TRUE(ParseFbf(Read(std::string(path) + ".fbf"), m)) << path;
    return m;
}

// Width of a one-line text as the text node lays it out (pen advances).
int TextWidth(const FontMetrics& m, const std::string& text)
{
    int pen = 0, right = 0;
    for (unsigned char ch : text) {
        // Glyphs start at code 32, so 'A', code 65, is entry 33. A byte outside 32 to 127 takes
        // the metrics of the space.
        const auto& g = m.glyphs[ch >= 32 && ch <= 127 ? ch - 32 : 0];
        if (ch != ' ')
            right = std::max(right, pen + g.width);
        pen += g.advance;
    }
    // A last glyph may be wider than its advance: two glyphs 12 wide that advance 10 each leave
    // the pen at 20 but reach 22, and 22 is returned.
    return std::max(right, pen);
}

TEST(ResourceTree, FontsParseAndTheirGlyphsSitInTheirCells)
{
    for (const ResourceEntry& e : Resgen::ResourceTable()) {
        if (e.kind != ResourceKind::Font)
            continue;
        SCOPED_TRACE(std::string(e.path));
        const FontMetrics m = LoadFont(e.path);
        ASSERT_EQ(m.glyphs.size(), 96u);
        const Picture sheet = Load(std::string(e.path) + ".png");
        ASSERT_NE(sheet.pixels, nullptr);
        EXPECT_EQ(sheet.width, sheet.height) << "glyph sheets are square";
        // At ten to a row, 96 glyphs take ten rows, so a square sheet as wide as ten cells has
        // room for them all.
        ASSERT_GE(sheet.width, 10 * m.cellSize);
        EXPECT_EQ(m.baselineOffset + m.glyphOffset, m.cellSize);
        EXPECT_GT(m.lineHeight, 0);
        for (int i = 0; i < 96; ++i) {
            const auto& g = m.glyphs[static_cast<size_t>(i)];
            EXPECT_EQ(g.code, 32 + i);
            EXPECT_GT(g.advance, 0) << "code " << 32 + i;
            EXPECT_LE(g.width, m.cellSize);
            EXPECT_LE(g.yOffset + g.height, m.cellSize + 1);
            EXPECT_EQ(g.spacing, 0);
            // The space and code 127 need not draw anything, so only their metrics are checked.
            if (i == 0 || i == 95)
                continue;
            int ink = 0;
            int inkOnTheEdge = 0;
            // Code 65 is i = 33, which lies in column 3 of row 3, both counted from 0.
            const int x0 = (i % 10) * m.cellSize, y0 = (i / 10) * m.cellSize;
            for (int y = y0; y < y0 + m.cellSize; ++y)
                for (int x = x0; x < x0 + m.cellSize; ++x) {
                    const bool edge = x == x0 || y == y0 || x == x0 + m.cellSize - 1 || y == y0 + m.cellSize - 1;
                    ink += sheet.Alpha(x, y) > 0;
                    inkOnTheEdge += edge && sheet.Alpha(x, y) > 0;
                }
            EXPECT_GT(ink, 0) << "no glyph drawn for code " << 32 + i;
            // A text filtered off whole pixels reads a texel beyond the cell.
            EXPECT_EQ(inkOnTheEdge, 0) << "code " << 32 + i << " reaches the edge of its cell";
        }
    }
}

TEST(ResourceTree, TextsFitWhereTheContentPlacesThem)
{
    // Pop-ups over the archer stay narrow.
    EXPECT_LT(TextWidth(LoadFont("Fonts/Font3/Font3"), "HP MAXED!!"), 150);
    EXPECT_LT(TextWidth(LoadFont("Fonts/Font3/Font3"), "Life +1 !!"), 150);
    EXPECT_LT(TextWidth(LoadFont("Fonts/Font2/Font2"), "HP +1 !!"), 150);
    // The 26-line help text starts at x -456, y 276 on a 1024 x 768 view.
    const FontMetrics instruction = LoadFont("Fonts/Instruction/Instruction");
    // The view reaches from x -512 to 512, so a line starting at -456 has 512 + 456 = 968 units
    // left.
    EXPECT_LT(TextWidth(instruction, "Hold down the left mouse down to increase the power of your arrow."), 968);
    // The view's lower edge is at y -384, which leaves 660 units below the start; 26 lines fit
    // with a line height of up to 25, as 26 * 25 = 650.
    EXPECT_LT(26 * instruction.lineHeight, 276 + 384);
    // The credits hint starts at x 308 and ends inside the view.
    EXPECT_LE(TextWidth(instruction, "Press spacebar to return."), 512 - 308);
    // Shop prices sit under their 200-wide buttons.
    EXPECT_LT(TextWidth(LoadFont("Fonts/Font20/Font20"), ": 15 Gold"), 200);
}

TEST(ResourceTree, SoundsAreSixteenBitPcmWaves)
{
    for (const ResourceEntry& e : Resgen::ResourceTable()) {
        if (e.kind != ResourceKind::Sound)
            continue;
        SCOPED_TRACE(std::string(e.path));
        const std::vector<std::uint8_t> b = Read(std::string(e.path));
        ASSERT_GE(b.size(), 44u);
        EXPECT_EQ(Tag(b, 0), "RIFF");
        EXPECT_EQ(U32(b, 4), b.size() - 8);
        EXPECT_EQ(Tag(b, 8), "WAVE");
        EXPECT_EQ(Tag(b, 12), "fmt ");
        // Fatal, because the fixed offsets used below, such as the data tag at 36 and the samples
        // at 44, hold only after a format chunk of 16 bytes.
        ASSERT_EQ(U32(b, 16), 16u);
        EXPECT_EQ(U16(b, 20), 1) << "plain PCM";
        const std::uint16_t channels = U16(b, 22), blockAlign = U16(b, 32), bits = U16(b, 34);
        const std::uint32_t rate = U32(b, 24);
        EXPECT_EQ(bits, 16);
        EXPECT_EQ(blockAlign, channels * 2);
        EXPECT_EQ(U32(b, 28), rate * blockAlign);
        EXPECT_EQ(Tag(b, 36), "data");
        const std::uint32_t data = U32(b, 40);
        EXPECT_EQ(data, b.size() - 44);
        EXPECT_EQ(data % blockAlign, 0u);
        if (e.role == Resgen::SoundRole::Music) {
            EXPECT_GE(data, 262144u);
        }
        // Audible, and a loop ends close to where it starts (no click at the seam).
        int loudest = 0;
        // Goes through the samples of all channels. Each is widened to int before abs, so that
        // -32768 becomes 32768 without overflow.
        for (size_t at = 44; at + 1 < b.size(); at += 2)
            loudest = std::max(loudest, std::abs(static_cast<int>(static_cast<std::int16_t>(U16(b, at)))));
        EXPECT_GT(loudest, 8000);
        if (e.role != Resgen::SoundRole::Effect) {
            const int first = static_cast<std::int16_t>(U16(b, 44));
            // One block back from the end is the first channel of the last frame, so both ends are
            // compared on the same channel.
            const int last = static_cast<std::int16_t>(U16(b, b.size() - blockAlign));
            EXPECT_LT(std::abs(first - last), 6000);
        }
    }
}

TEST(ResourceTree, ScreenCollisionFilesHoldNoShapes)
{
    for (const ResourceEntry& e : Resgen::ResourceTable()) {
        if (e.kind != ResourceKind::StaticCollision || e.art != "empty")
            continue;
        const std::vector<std::uint8_t> b = Read(std::string(e.path));
        std::istringstream in(std::string(b.begin(), b.end()));
        std::string label1, label2, rest;
        int segments = -1, circles = -1;
        // Reads the two counts with the labels before them, as in LineSegments 0 and Circles 0.
        // The labels' wording is not compared, and the last read below must fail, so that only
        // white space may follow.
        ASSERT_TRUE(in >> label1 >> segments >> label2 >> circles) << e.path;
        EXPECT_EQ(segments, 0) << e.path;
        EXPECT_EQ(circles, 0) << e.path;
        EXPECT_FALSE(in >> rest) << e.path;
    }
}

TEST(ResourceTree, GuiSkinStatesLieInsideTheirPictures)
{
    int skins = 0;
    for (const ResourceEntry& e : Resgen::ResourceTable()) {
        if (e.kind != ResourceKind::Skin)
            continue;
        ++skins;
        SCOPED_TRACE(std::string(e.path));
        const std::vector<std::uint8_t> b = Read(std::string(e.path) + ".gui");
        ASSERT_GE(b.size(), 4u);
        const std::int32_t count = I32(b, 0);
        ASSERT_GE(count, 5) << "buttons use states 0 to 4";
        // Each state is eight floats, 32 bytes, after the 4-byte count. The exact size keeps the
        // copies below inside the buffer.
        ASSERT_EQ(b.size(), 4u + 32u * static_cast<size_t>(count));
        const Picture p = Load(std::string(e.path) + ".png");
        ASSERT_NE(p.pixels, nullptr);
        for (std::int32_t k = 0; k < count; ++k) {
            float v[8];
            std::memcpy(v, b.data() + 4 + 32 * k, sizeof v);
            EXPECT_GE(v[0], 0);
            EXPECT_GE(v[1], 0);
            EXPECT_LE(v[0] + v[2], p.width);
            EXPECT_LE(v[1] + v[3], p.height);
            EXPECT_LT(v[4], v[5]) << "inner left before inner right";
            // The inner edges are measured within the state, so they are held against its own
            // width and height and not against the picture's.
            EXPECT_LE(v[5], v[2]);
            EXPECT_LT(v[6], v[7]) << "inner bottom below inner top";
            EXPECT_LE(v[7], v[3]);
        }
    }
    // Also catches a table without skins, for which the loop would check nothing. Adding a skin to
    // the table means raising this number.
    EXPECT_EQ(skins, 3);
}

TEST(ResourceTree, WindowIconHoldsOnePngImage)
{
    const std::vector<std::uint8_t> b = Read("GameIcon/GameIcon.ico");
    // A 6-byte header and one 16-byte directory entry come to 22 bytes; the further 8 are the
    // length of a PNG signature.
    ASSERT_GE(b.size(), 22u + 8u);
    EXPECT_EQ(U16(b, 0), 0);
    EXPECT_EQ(U16(b, 2), 1) << "icon type";
    ASSERT_EQ(U16(b, 4), 1) << "image count";
    const int side = b[6];
    EXPECT_TRUE(side == 32 || side == 48);
    EXPECT_EQ(U32(b, 14), b.size() - 22);
    // The image has to begin right after the directory entry, because the slice below is cut at
    // byte 22.
    ASSERT_EQ(U32(b, 18), 22u);
    const std::vector<std::uint8_t> png(b.begin() + 22, b.end());
    EXPECT_EQ(png[1], 'P');
    const Picture p = Decode(png);
    ASSERT_NE(p.pixels, nullptr);
    // The size stated in the directory entry must agree with the picture really stored.
    EXPECT_EQ(p.width, side);
    EXPECT_EQ(p.height, side);
}

}  // namespace
