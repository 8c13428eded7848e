/*
 * Draws and measures text with FreeType and the DejaVu fonts. The constructor opens the faces
 * once; Glyph, Metrics and FamilyName then go through FaceFor, which picks a face and sets its
 * size. MeasureWidth and Draw are built on Glyph, so measured and drawn advances agree. The size
 * is state shared through the face, so a face from FaceFor is to be used before the next call
 * changes it.
 */
#include "Resgen_Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

namespace Resgen {

namespace {

const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

const char* FileOf(Face face)
{
    switch (face) {
    case Face::Sans: return "DejaVuSans.ttf";
    case Face::SansBold: return "DejaVuSans-Bold.ttf";
    case Face::SansCondensedBold: return "DejaVuSansCondensed-Bold.ttf";
    case Face::Serif: return "DejaVuSerif.ttf";
    case Face::SerifBold: return "DejaVuSerif-Bold.ttf";
    case Face::Mono: return "DejaVuSansMono-Bold.ttf";
    }
    return "DejaVuSans.ttf";
}

}  // namespace

TextPainter::TextPainter()
{
    FT_Library lib = nullptr;
    // On failure no face gets loaded, and the other methods return their empty results or
    // defaults.
    if (FT_Init_FreeType(&lib) != 0)
        return;
    library = lib;
    for (Face f : {Face::Sans, Face::SansBold, Face::SansCondensedBold, Face::Serif, Face::SerifBold, Face::Mono}) {
        FT_Face ftFace = nullptr;
        const std::string path = std::string(kFontDir) + FileOf(f);
        // A font that can't be opened is left out, and FaceFor puts another in its place.
        if (FT_New_Face(lib, path.c_str(), 0, &ftFace) == 0)
            faces[f] = ftFace;
    }
}

TextPainter::~TextPainter()
{
    // Faces belong to the library, so they are released before it.
    for (auto& [face, handle] : faces)
        FT_Done_Face(static_cast<FT_Face>(handle));
    if (library)
        FT_Done_FreeType(static_cast<FT_Library>(library));
}

void* TextPainter::FaceFor(Face face, int pixelSize)
{
    auto it = faces.find(face);
    // Any loaded face is better than no text; null is returned only when none could be opened.
    if (it == faces.end())
        it = faces.begin();
    if (it == faces.end())
        return nullptr;
    FT_Face f = static_cast<FT_Face>(it->second);
    FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize));
    return f;
}

std::string TextPainter::FamilyName(Face face)
{
    FT_Face f = static_cast<FT_Face>(FaceFor(face, 16));
    if (!f)
        return "DejaVu Sans";
    std::string name = f->family_name ? f->family_name : "DejaVu";
    // "Book" is DejaVu's regular style, so it is left out of the name.
    if (f->style_name && std::string(f->style_name) != "Book")
        name += std::string(" ") + f->style_name;
    return name;
}

GlyphImage TextPainter::Glyph(Face face, int pixelSize, char32_t code)
{
    GlyphImage g;
    FT_Face f = static_cast<FT_Face>(FaceFor(face, pixelSize));
    if (!f || FT_Load_Char(f, code, FT_LOAD_RENDER) != 0)
        return g;
    const FT_Bitmap& bm = f->glyph->bitmap;
    g.width = static_cast<int>(bm.width);
    g.rows = static_cast<int>(bm.rows);
    g.left = f->glyph->bitmap_left;
    g.top = f->glyph->bitmap_top;
    // FreeType gives advances in 1/64 pixel: 640 means 10 pixels.
    g.advance = static_cast<int>(std::lround(f->glyph->advance.x / 64.0));
    g.coverage.resize(static_cast<size_t>(g.width) * g.rows);
    // Copied out because the next loaded glyph overwrites the face's bitmap. Rows are pitch bytes
    // apart, which can be more than the width.
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.width; ++c)
            g.coverage[static_cast<size_t>(r) * g.width + c] = bm.buffer[r * bm.pitch + c];
    return g;
}

FaceMetrics TextPainter::Metrics(Face face, int pixelSize)
{
    FaceMetrics m;
    FT_Face f = static_cast<FT_Face>(FaceFor(face, pixelSize));
    if (!f)
        return m;
    m.ascender = static_cast<int>(std::lround(f->size->metrics.ascender / 64.0));
    // FreeType's descender is negative below the baseline; the sign is turned so that m.descender
    // is a positive depth.
    m.descender = static_cast<int>(std::lround(-f->size->metrics.descender / 64.0));
    m.lineHeight = static_cast<int>(std::lround(f->size->metrics.height / 64.0));
    return m;
}

int TextPainter::MeasureWidth(Face face, int pixelSize, const std::string& text)
{
    int w = 0;
    // Each byte counts as one character code, so a multi-byte UTF-8 character would count as
    // several glyphs.
    for (unsigned char ch : text)
        w += Glyph(face, pixelSize, ch).advance;
    return w;
}

void TextPainter::Draw(Canvas& canvas, Face face, int pixelSize, const std::string& text, float x, float baselineY,
                       Color c, Align align)
{
    const int width = MeasureWidth(face, pixelSize, text);
    float pen = x;
    if (align == Align::Center)
        pen = x - width / 2.0f;
    else if (align == Align::Right)
        pen = x - width;
    const int penY = static_cast<int>(std::lround(baselineY));
    for (unsigned char ch : text) {
        const GlyphImage g = Glyph(face, pixelSize, ch);
        // The glyph's top is measured upwards from the baseline while canvas rows grow downwards,
        // hence the subtraction.
        const int gx = static_cast<int>(std::lround(pen)) + g.left, gy = penY - g.top;
        for (int r = 0; r < g.rows; ++r)
            for (int col = 0; col < g.width; ++col) {
                const unsigned char cov = g.coverage[static_cast<size_t>(r) * g.width + col];
                if (cov)
                    canvas.Blend(gx + col, gy + r, c, cov / 255.0f);
            }
        pen += g.advance;
    }
}

int TextPainter::FitSize(Face face, int maxSize, const std::string& text, int maxWidth)
{
    int size = maxSize;
    // Stops at 6 even if the text is still too wide, so callers can get an overlong line.
    while (size > 6 && MeasureWidth(face, size, text) > maxWidth)
        --size;
    return size;
}

}  // namespace Resgen
