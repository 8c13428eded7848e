#include "Resgen_Fonts.h"

#include <algorithm>
#include <vector>

#include "Resgen_Files.h"

namespace Resgen {

namespace {

struct FontStyle {
    Face face;
    Color fill;
    int outline;  // pixels of dark rim around each glyph, for legibility over any backdrop
    Color rim;
};

FontStyle StyleOf(std::string_view art)
{
    if (art == "outlined")
        return {Face::Sans, Rgb(255, 255, 255), 1, Rgb(20, 20, 30, 0.9f)};
    if (art == "green")
        return {Face::SansBold, Rgb(120, 255, 120), 1, Rgb(10, 50, 10, 0.95f)};
    if (art == "gold")
        return {Face::SerifBold, Rgb(255, 214, 80), 1, Rgb(70, 40, 0, 0.95f)};
    return {Face::Sans, Rgb(255, 255, 255), 0, Rgb(0, 0, 0, 0)};
}

struct GlyphRecord {
    std::uint16_t code = 0;
    std::int32_t width = 0, advance = 0, height = 0, value3 = 0, value4 = 0;
    float leftOffset = 0;
    std::int32_t spacing = 0, yOffset = 0;
};

// Draws one glyph into its cell, clear of the cell's edges, and fills its
// record; false when it does not fit.
bool PlaceGlyph(Canvas& sheet, TextPainter& text, const ResourceEntry& e, const FontStyle& style, int index,
                int baselineRow, int spaceAdvance, GlyphRecord& r)
{
    const int code = 32 + index;
    r.code = static_cast<std::uint16_t>(code);
    if (code == 32 || code == 127) {
        r.advance = spaceAdvance;
        return true;
    }
    const GlyphImage g = text.Glyph(style.face, e.pixelSize, static_cast<char32_t>(code));
    const int o = style.outline;
    const int startX = g.left - o;
    // The ink stands at least the border into the cell; the left offset
    // takes the cell back by as much, so the ink stays where the pen puts it.
    const int shift = std::max(0, kGlyphBorder - startX);
    const int inkLeft = startX + shift, inkTop = baselineRow - g.top - o;
    if (inkLeft + g.width + 2 * o > e.cellSize - kGlyphBorder || inkTop < kGlyphBorder ||
        inkTop + g.rows + 2 * o > e.cellSize - kGlyphBorder)
        return false;
    const int cellX = (index % 10) * e.cellSize, cellY = (index / 10) * e.cellSize;
    const int originX = cellX + inkLeft + o, originY = cellY + baselineRow - g.top;

    sheet.SetClip(cellX, cellY, cellX + e.cellSize, cellY + e.cellSize);
    auto coverageAt = [&](int col, int row) -> float {
        if (col < 0 || row < 0 || col >= g.width || row >= g.rows)
            return 0.0f;
        return g.coverage[static_cast<size_t>(row) * g.width + col] / 255.0f;
    };
    for (int row = -o; row < g.rows + o; ++row)
        for (int col = -o; col < g.width + o; ++col) {
            float rim = 0;
            for (int dy = -o; dy <= o; ++dy)
                for (int dx = -o; dx <= o; ++dx)
                    rim = std::max(rim, coverageAt(col + dx, row + dy));
            if (o > 0)
                sheet.Blend(originX + col, originY + row, style.rim, rim);
            sheet.Blend(originX + col, originY + row, style.fill, coverageAt(col, row));
        }
    sheet.ResetClip();

    r.width = g.width + 2 * o;
    r.height = g.rows + 2 * o;
    // The rim shares the face's own side bearings: the pen advances as far
    // as the plain face does, so texts keep the width the content lays out
    // for them (the credits hint ends 204 pixels right of its start, at the
    // edge of the view).
    r.advance = g.advance;
    r.leftOffset = static_cast<float>(shift);
    r.yOffset = inkTop;
    return true;
}

}  // namespace

int FontSheetSide(const ResourceEntry& e)
{
    return e.cellSize * 10 > 256 ? 512 : 256;
}

bool BuildFont(const ResourceEntry& e, TextPainter& text, Canvas& sheet, std::vector<std::uint8_t>& metrics)
{
    if (e.cellSize <= 0 || e.cellSize * 10 > sheet.Width() || sheet.Width() != FontSheetSide(e))
        return false;
    const FontStyle style = StyleOf(e.art);
    const FaceMetrics m = text.Metrics(style.face, e.pixelSize);
    // The baseline sits as low as the descenders allow, but never so low that
    // the tallest glyph reaches the cell's clear top row.
    int tallest = 0;
    for (int code = 33; code < 127; ++code)
        tallest = std::max(tallest, text.Glyph(style.face, e.pixelSize, static_cast<char32_t>(code)).top);
    const int baselineRow =
        std::max(tallest + style.outline + kGlyphBorder, e.cellSize - m.descender - style.outline - 1);
    const int spaceAdvance = text.Glyph(style.face, e.pixelSize, U' ').advance;

    std::vector<GlyphRecord> glyphs(96);
    for (int i = 0; i < 96; ++i)
        if (!PlaceGlyph(sheet, text, e, style, i, baselineRow, spaceAdvance, glyphs[static_cast<size_t>(i)]))
            return false;

    ByteWriter w;
    const std::string family = text.FamilyName(style.face);
    w.U32(static_cast<std::uint32_t>(family.size()));
    for (unsigned char ch : family)
        w.U16(ch);
    w.I32(e.pixelSize);                 // not read by the engine
    w.I32(e.cellSize - baselineRow);    // baseline offset
    w.I32(0);
    w.I32(e.cellSize);
    w.I32(0);
    w.I32(baselineRow);                 // glyph offset
    w.I32(e.lineHeight);
    w.I32(0);
    for (const GlyphRecord& g : glyphs) {
        w.U16(g.code);
        w.I32(g.width);
        w.I32(g.advance);
        w.I32(g.height);
        w.I32(g.value3);
        w.I32(g.value4);
        w.F32(g.leftOffset);
        w.I32(g.spacing);
        w.I32(g.yOffset);
    }
    metrics = std::move(w.bytes);
    return true;
}

bool WriteFont(const ResourceEntry& e, const std::string& basePath, TextPainter& text, Canvas& sheet)
{
    std::vector<std::uint8_t> metrics;
    return BuildFont(e, text, sheet, metrics) && WriteFileAtomically(basePath + ".fbf", metrics) &&
           WritePng(basePath + ".png", sheet);
}

}  // namespace Resgen
