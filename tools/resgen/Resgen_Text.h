#pragma once
// Text drawn with FreeType from the DejaVu faces that Debian ships.
#include <map>
#include <string>
#include <vector>

#include "Resgen_Canvas.h"

namespace Resgen {

enum class Face { Sans, SansBold, SansCondensedBold, Serif, SerifBold, Mono };

// One rendered glyph: coverage bitmap and its metrics in whole pixels.
struct GlyphImage {
    int width = 0, rows = 0;
    int left = 0, top = 0;  // bearing from the pen: left, and up from the baseline
    int advance = 0;
    std::vector<unsigned char> coverage;  // width * rows, 0..255
};

struct FaceMetrics {
    int ascender = 0, descender = 0, lineHeight = 0;  // pixels; descender is positive downwards
};

enum class Align { Left, Center, Right };

class TextPainter {
public:
    TextPainter();
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    bool Ok() const { return library != nullptr && !faces.empty(); }

    GlyphImage Glyph(Face face, int pixelSize, char32_t code);
    FaceMetrics Metrics(Face face, int pixelSize);
    std::string FamilyName(Face face);
    int MeasureWidth(Face face, int pixelSize, const std::string& text);

    // Draws text with its baseline at pixel y (y down), aligned at pixel x.
    void Draw(Canvas& canvas, Face face, int pixelSize, const std::string& text, float x, float baselineY, Color c,
              Align align = Align::Left);
    // Largest pixel size (up to maxSize) at which the text fits into maxWidth.
    int FitSize(Face face, int maxSize, const std::string& text, int maxWidth);

private:
    void* FaceFor(Face face, int pixelSize);

    void* library = nullptr;
    std::map<Face, void*> faces;
};

}  // namespace Resgen
