/*
 * Loads a bitmap font from a metrics file and a picture, and answers layout questions from them.
 * The constructor fetches the texture, reads the metrics and then derives the texture corners,
 * which depend on both. Glyph lookups and MeasureString go through GlyphIndex, so a code out of
 * range falls back to the first record. GetBitmapFont shares fonts through a cache that is set
 * from outside.
 */
#include "Engine_BitmapFont.h"

#include "PAL_FileSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Engine {

namespace {

// One record is a 2-byte code and eight 4-byte values: 2 + 8 * 4 = 34. It must match the reads in
// ReadMetrics.
constexpr size_t GlyphFileSize = 34;
constexpr size_t MetricsFileSize = 8 * 4;

// Borrowed, not owned: whoever sets it must reset it before the map is destroyed.
FontCache* fontCache = nullptr;

// A little-endian reader over the bytes of a whole file.
class ByteReader {
public:
    explicit ByteReader(const std::vector<uint8_t>& data) : bytes(data) {}

    size_t Remaining() const { return bytes.size() - position; }
    bool Skip(size_t count)
    {
        // Compared with what is left rather than added to the position, so a huge count cannot
        // wrap around. A refused skip leaves the position as it was.
        if (count > Remaining())
            return false;
        position += count;
        return true;
    }
    // The read functions do not check bounds; the caller must test Remaining first. The low byte
    // comes first: 2C 01 00 00 gives 0x12C = 300.
    uint32_t U32()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(bytes[position + i]) << (8 * i);
        position += 4;
        return value;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    uint16_t U16()
    {
        const uint16_t value = static_cast<uint16_t>(bytes[position] | bytes[position + 1] << 8);
        position += 2;
        return value;
    }
    float F32()
    {
        const uint32_t bits = U32();
        float value = 0.0f;
        // Copies the bit pattern; a cast would convert the integer's value instead.
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

private:
    // A reference, so the vector must outlive the reader.
    const std::vector<uint8_t>& bytes;
    size_t position = 0;
};

// Appends to bytes, and may leave part of the file there when it returns false.
bool ReadFile(const Core::String& fileName, std::vector<uint8_t>& bytes)
{
    std::FILE* file = PAL::OpenRegularFileToRead(fileName.c_str());
    if (!file)
        return false;
    uint8_t chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    // fread gives 0 both at the end and on an error; only ferror tells them apart.
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

} // namespace

BitmapFont::BitmapFont(const Core::String& fontName) : name(fontName)
{
    // GetName then returns this full path, while GetBitmapFont still caches the font under the
    // empty name.
    if (name.empty())
        name = Core::String(PAL::GetExecutableDirectory()) + "\\Resources\\Fonts\\DefaultFont\\DefaultFont";
    texture = Renderer::GetTexture(name + ".png", true);
    ReadMetrics(name + ".fbf");
    BuildTexCoords();
}

bool BitmapFont::ReadMetrics(const Core::String& fileName)
{
    std::vector<uint8_t> bytes;
    if (!ReadFile(fileName, bytes))
        return false;
    ByteReader reader(bytes);
    if (reader.Remaining() < 4)
        return false;
    // The face name's length is bounded by what the file holds.
    const uint32_t nameLength = reader.U32();
    // The name takes two bytes per character. Dividing what remains, instead of doubling the
    // length, keeps the test free of overflow.
    if (nameLength > reader.Remaining() / 2 || !reader.Skip(static_cast<size_t>(nameLength) * 2))
        return false;
    // This one check covers all the reads below, and it comes before any member changes, so a
    // short file leaves the font untouched.
    if (reader.Remaining() < MetricsFileSize + GlyphCount * GlyphFileSize)
        return false;

    FontMetrics read;
    read.metric0 = reader.I32();
    read.baselineOffset = reader.I32();
    read.metric2 = reader.I32();
    read.cellSize = reader.I32();
    read.metric4 = reader.I32();
    read.glyphOffset = reader.I32();
    read.lineHeight = reader.I32();
    read.metric7 = reader.I32();
    // Records are stored in file order and looked up by position; the code read here plays no part
    // in the lookup.
    for (GlyphRecord& glyph : glyphs) {
        glyph.code = reader.U16();
        glyph.width = reader.I32();
        glyph.advance = reader.I32();
        glyph.height = reader.I32();
        glyph.value3 = reader.I32();
        glyph.value4 = reader.I32();
        glyph.leftOffset = reader.F32();
        glyph.spacing = reader.I32();
        glyph.yOffset = reader.I32();
    }
    metrics = read;
    loaded = true;
    return true;
}

// Must run again after a later ReadMetrics, since the corners depend on the cell size.
void BitmapFont::BuildTexCoords()
{
    const float sheet = texture ? static_cast<float>(texture->GetWidth()) : 0.0f;
    const float cell = static_cast<float>(metrics.cellSize);
    for (int i = 0; i < GlyphCount; ++i) {
        float* corners = texCoords[i];
        // Without a sheet there is nothing to divide by, so all corners become 0.
        if (sheet <= 0.0f) {
            std::fill(corners, corners + 8, 0.0f);
            continue;
        }
        const float column = static_cast<float>(i % CellsPerRow);
        const float row = static_cast<float>(i / CellsPerRow);
        const float u0 = column * cell / sheet;
        const float u1 = (column * cell + cell) / sheet;
        // Sheets are square: the width serves for v as well.
        const float vTop = (sheet - row * cell) / sheet;
        const float vBottom = (sheet - row * cell - cell) / sheet;
        // v grows upward while rows count down from the top. With a sheet of 500 and cells of 50,
        // glyph 12 is in column 2, row 1: u runs from 0.2 to 0.3 and v from 0.8 to 0.9.
        const float values[8] = {u0, vBottom, u1, vBottom, u1, vTop, u0, vTop};
        std::copy(values, values + 8, corners);
    }
}

int BitmapFont::GlyphIndex(int code)
{
    if (code < FirstCode || code >= FirstCode + GlyphCount)
        return 0;
    return code - FirstCode;
}

void BitmapFont::GetGlyph(int code, GlyphRecord& out) const
{
    out = glyphs[GlyphIndex(code)];
}

void BitmapFont::GetGlyphTexCoords(int code, float out[8]) const
{
    std::copy(texCoords[GlyphIndex(code)], texCoords[GlyphIndex(code)] + 8, out);
}

namespace {

struct Box {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    bool started = false;

    // The first rectangle replaces the zeros, so the origin counts only if started was set
    // beforehand.
    void Join(float x, float y, float width, float height)
    {
        if (!started) {
            left = x;
            top = y;
            right = x + width;
            bottom = y + height;
            started = true;
            return;
        }
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + width);
        bottom = std::max(bottom, y + height);
    }
};

} // namespace

// Moves a pen through the text and joins one rectangle per character, y growing downward. The
// result is the size of the joined box, not the pen's final position.
void BitmapFont::MeasureString(const Core::String& text, float& width, float& height) const
{
    width = 0.0f;
    height = 0.0f;
    if (text.empty())
        return;
    const GlyphRecord& space = glyphs[0];
    const float baseline = static_cast<float>(metrics.baselineOffset);
    const float lineHeight = static_cast<float>(metrics.lineHeight);
    float x = 0.0f;
    float y = static_cast<float>(metrics.cellSize);
    Box box;
    // A carriage return first lets the box grow from the origin.
    if (text[0] == '\r')
        box.started = true;
    for (char c : text) {
        const int code = CharacterCode(c);
        if (c == '\r') {
            x = 0.0f;
            continue;
        }
        // Only moves the pen down; x goes back to 0 at a carriage return.
        if (c == '\n') {
            box.Join(x, y, 1.0f, lineHeight);
            y += lineHeight;
            continue;
        }
        const GlyphRecord& glyph = glyphs[GlyphIndex(code)];
        // x at 0 marks the start of a line, where no spacing is added. A tab uses the space's
        // record, as its code is below 32.
        if (x != 0.0f)
            x += static_cast<float>(glyph.spacing);
        if (c == ' ') {
            box.Join(x, y - baseline, static_cast<float>(space.advance), 1.0f);
            x += static_cast<float>(space.advance);
        } else if (c == '\t') {
            box.Join(x, y - baseline, 4.0f * static_cast<float>(space.advance), 1.0f);
            x += 4.0f * static_cast<float>(space.advance);
        } else {
            const float top = y - static_cast<float>(metrics.glyphOffset + metrics.baselineOffset) +
                              static_cast<float>(glyph.yOffset);
            box.Join(x, top, static_cast<float>(glyph.width), static_cast<float>(glyph.height));
            // Spacing is taken off here because the next character adds its own. With advance 20
            // and spacing 2 for both, the pen goes to 18, then to 20 before the second glyph.
            x += static_cast<float>(glyph.advance - glyph.spacing);
        }
    }
    width = box.right - box.left;
    height = box.bottom - box.top;
}

void SetFontCache(FontCache* cache)
{
    fontCache = cache;
}

FontCache* GetFontCache()
{
    return fontCache;
}

Core::SmartPtr<BitmapFont> GetBitmapFont(const Core::String& fontName)
{
    if (fontCache) {
        const auto found = fontCache->find(fontName);
        if (found != fontCache->end())
            return found->second;
    }
    // A font whose files failed to load is cached too, so later calls do not try again. Without a
    // cache, each call loads anew.
    Core::SmartPtr<BitmapFont> font(MARROW_NEW BitmapFont(fontName));
    if (fontCache)
        (*fontCache)[fontName] = font;
    return font;
}

} // namespace Engine
