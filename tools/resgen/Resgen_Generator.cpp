/*
 * Turns one manifest entry into its picture or its files, choosing the painter or writer by the
 * entry's kind. MakePicture only paints, while Generate also writes below outDir and can hand the
 * picture on to its caller. Images and icons are painted through MakePicture and then encoded;
 * fonts and skins go to writers that produce the files and the picture together. Sounds and static
 * collision text have no picture, so for them the caller's canvas keeps what it held.
 */
#include "Resgen_Generator.h"

#include "Resgen_Art.h"
#include "Resgen_Files.h"
#include "Resgen_Fonts.h"
#include "Resgen_Geometry.h"
#include "Resgen_Skins.h"
#include "Resgen_Sounds.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace Resgen {

namespace {

// The window icon: the archer's bow and an arrow on a round green badge.
Canvas PaintIcon(int side)
{
    Canvas c(side, side);
    const float s = side / 48.0f;
    // The origin moves to the centre and one unit becomes side / 48 pixels, so the shapes below
    // are laid out for a 48-pixel icon: at side 256 the outer radius of 23 becomes about 123
    // pixels.
    c.SetFrame(side / 2.0f, side / 2.0f, true, s, s);
    c.FillCircle(0, 0, 23, Rgb(20, 60, 24));
    c.FillCircle(0, 0, 21, Rgb(52, 140, 60));
    c.Arc(-6, 0, 17, -70, 70, 4, Rgb(120, 72, 30));
    c.Line(-0.2f, -16, -0.2f, 16, 1.2f, Rgb(240, 240, 225));
    c.Line(-14, 0, 14, 0, 2.5f, Rgb(220, 190, 130));
    c.FillPolygon({{20, 0}, {12, 5}, {12, -5}}, Rgb(220, 220, 230));
    c.FillPolygon({{-10, 0}, {-17, 6}, {-19, 6}, {-13, 0}, {-19, -6}, {-17, -6}}, Rgb(210, 50, 50));
    return c;
}

// The static collision text of a playable level's geometry source.
bool LevelGeometryText(std::string_view name, std::string& text)
{
    const std::string source = GeometryFolder() + "/" + std::string(name) + ".geo";
    std::ifstream in(source);
    std::stringstream content;
    content << in.rdbuf();
    std::string error;
    // Inserting rdbuf() leaves the state of in alone, so !in means the file did not open; error is
    // then still empty and the message falls back to "cannot be read".
    if (!in || !ConvertGeometry(content.str(), text, error)) {
        std::fprintf(stderr, "resgen: %s: %s\n", source.c_str(), error.empty() ? "cannot be read" : error.c_str());
        return false;
    }
    return true;
}

}  // namespace

// Gives the two count lines without any shapes, which is a complete file only for counts of 0.
std::string StaticCollisionText(int segments, int circles)
{
    return "LineSegments " + std::to_string(segments) + "\nCircles " + std::to_string(circles) + "\n";
}

std::vector<std::uint8_t> IconFile(const Canvas& image)
{
    // ICONDIR and one ICONDIRENTRY pointing at a PNG image.
    const std::vector<std::uint8_t> png = EncodePng(image);
    ByteWriter w;
    w.U16(0);
    w.U16(1);
    w.U16(1);
    // The size fields are one byte wide, and the icon format reads 0 as 256; a side of 48 is
    // stored as 48.
    w.U8(static_cast<std::uint8_t>(image.Width() >= 256 ? 0 : image.Width()));
    w.U8(static_cast<std::uint8_t>(image.Height() >= 256 ? 0 : image.Height()));
    w.U8(0);
    w.U8(0);
    w.U16(1);
    w.U16(32);
    w.U32(static_cast<std::uint32_t>(png.size()));
    // Offset of the picture data: the 6-byte header plus one 16-byte entry. A second entry would
    // move it by another 16.
    w.U32(6 + 16);
    w.Append(png);
    return w.bytes;
}

Canvas MakePicture(const ResourceEntry& e, TextPainter& text, bool& ok)
{
    // Only images and fonts can report a failure; the other kinds leave this value as it is.
    ok = true;
    switch (e.kind) {
    case ResourceKind::Image: {
        Canvas sheet(e.columns * e.cellWidth, e.rows * e.cellHeight);
        ok = PaintSheet(e, text, sheet);
        return sheet;
    }
    case ResourceKind::Icon:
        return PaintIcon(e.cellWidth);
    case ResourceKind::Font: {
        Canvas sheet(FontSheetSide(e), FontSheetSide(e));
        std::vector<std::uint8_t> metrics;
        ok = BuildFont(e, text, sheet, metrics);
        return sheet;
    }
    case ResourceKind::Skin: {
        std::vector<std::uint8_t> states;
        return MakeSkin(e, states);
    }
    default:
        return Canvas(1, 1);
    }
}

bool Generate(const ResourceEntry& e, const std::string& outDir, TextPainter& text, Canvas* picture)
{
    const std::string path = outDir + "/" + std::string(e.path);
    switch (e.kind) {
    case ResourceKind::Image:
    case ResourceKind::Icon: {
        bool ok = false;
        Canvas c = MakePicture(e, text, ok);
        if (!ok)
            return false;
        // From here ok stands for the writing. The canvas is moved out only afterwards, because
        // both encoders still read it, and the caller receives it even when the write failed.
        ok = e.kind == ResourceKind::Image ? WritePng(path, c) : WriteFileAtomically(path, IconFile(c));
        if (picture)
            *picture = std::move(c);
        return ok;
    }
    case ResourceKind::Font: {
        Canvas sheet(FontSheetSide(e), FontSheetSide(e));
        const bool ok = WriteFont(e, path, text, sheet);
        if (picture)
            *picture = std::move(sheet);
        return ok;
    }
    case ResourceKind::Skin:
        return WriteSkin(e, path, picture);
    case ResourceKind::Sound:
        return WriteSound(e, path);
    case ResourceKind::StaticCollision: {
        // The art "empty" keeps this text with no shapes; any other art names a geometry source
        // whose text replaces it, and a source that fails leaves the output file unwritten.
        std::string body = StaticCollisionText(0, 0);
        if (e.art != "empty" && !LevelGeometryText(e.art, body))
            return false;
        return WriteFileAtomically(path, std::vector<std::uint8_t>(body.begin(), body.end()));
    }
    }
    return false;
}

}  // namespace Resgen
