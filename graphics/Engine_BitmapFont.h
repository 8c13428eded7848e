#pragma once

// Bitmap fonts: 96 character cells in a picture with a metrics file, their
// glyph metrics and texture coordinates, and the cache that shares them by
// name.

#include "Core_Object.h"
#include "Core_SmartPtr.h"
#include "Core_String.h"
#include "Renderer_Texture.h"

#include <cstdint>
#include <map>

namespace Engine {

// The metrics of one character (codes 32 to 127).
struct GlyphRecord {
    uint16_t code = 0;
    int32_t width = 0;    // box width when measuring
    int32_t advance = 0;  // pen advance
    int32_t height = 0;   // box height when measuring
    int32_t value3 = 0;
    int32_t value4 = 0;
    float leftOffset = 0.0f;  // the quad is drawn this far left of the pen
    int32_t spacing = 0;      // added before a character that is not first on its line
    int32_t yOffset = 0;      // added to the top of the box when measuring
};

// The eight numbers of a font's metrics file.
struct FontMetrics {
    int32_t metric0 = 0;
    int32_t baselineOffset = 0;
    int32_t metric2 = 0;
    int32_t cellSize = 0;
    int32_t metric4 = 0;
    int32_t glyphOffset = 0;
    int32_t lineHeight = 0;
    int32_t metric7 = 0;
};

// A font of 96 character cells (codes 32 to 127) in a square sheet, 10 cells
// to a row, with a metrics file: N + ".fbf" and N + ".png". The empty name is
// the default font below the executable's folder. A missing or damaged
// metrics file leaves every metric and glyph at 0.
class BitmapFont : public Core::Object {
public:
    static constexpr int FirstCode = 32;
    static constexpr int GlyphCount = 96;
    static constexpr int CellsPerRow = 10;

    explicit BitmapFont(const Core::String& name);

    const Core::String& GetName() const { return name; }
    float GetLineHeight() const { return static_cast<float>(metrics.lineHeight); }
    int32_t GetCellSize() const { return metrics.cellSize; }
    const FontMetrics& GetMetrics() const { return metrics; }
    Core::SmartPtr<Renderer::ITexture> GetTexture() const { return texture; }
    // Whether the metrics file was read whole.
    bool IsLoaded() const { return loaded; }

    // Codes outside 32..127 (bytes of 128 and above included) give the record
    // of code 32; the same clamp holds for the corners and for layout.
    void GetGlyph(int code, GlyphRecord& out) const;
    // Corners bottom left, bottom right, top right, top left as (u, v) pairs.
    void GetGlyphTexCoords(int code, float out[8]) const;
    void MeasureString(const Core::String& text, float& width, float& height) const;

    // The glyph index (0..95) a code uses.
    static int GlyphIndex(int code);
    // The code a character of a text stands for (its byte, unsigned).
    static int CharacterCode(char c) { return static_cast<unsigned char>(c); }

    // The metrics file reader, exposed for tests: false (font untouched)
    // when the file is missing or shorter than its records.
    bool ReadMetrics(const Core::String& fileName);
    void BuildTexCoords();

private:
    GlyphRecord glyphs[GlyphCount];
    float texCoords[GlyphCount][8] = {};
    Core::String name;
    FontMetrics metrics;
    Core::SmartPtr<Renderer::ITexture> texture;
    bool loaded = false;
};

using FontCache = std::map<Core::String, Core::SmartPtr<BitmapFont>>;

// The cache GetBitmapFont fills (the rendering application's); null for none.
void SetFontCache(FontCache* cache);
FontCache* GetFontCache();

// The cached font of that name (exactly as passed), else a new font, cached
// when there is a cache.
Core::SmartPtr<BitmapFont> GetBitmapFont(const Core::String& name);

} // namespace Engine
