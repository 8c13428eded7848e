/*
 * Turns an ".ico" file into one RGBA picture, trying the pictures it holds from the most to the
 * least preferred until one decodes. LoadIconFile reads the whole file into memory; DecodeIconFile
 * checks the header, sorts the directory and hands each entry to DecodeEntry, which picks the PNG
 * or the bitmap decoder by the first bytes. Offsets and sizes from the file are checked against
 * the bytes present before anything is read through them. The views passed between these functions
 * point into the caller's buffer and own nothing. The caller's image is written only after a
 * picture has decoded whole.
 */
#include "PAL_IconFile.h"

#include "Core_ByteOrder.h"
#include "PAL_FileSystem.h"

#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace PAL {
namespace {

constexpr std::size_t DirectorySize = 6;
constexpr std::size_t EntrySize = 16;
constexpr std::size_t MinimumBitmapHeaderSize = 40;
constexpr int MaximumSide = 1024;  // larger pictures are no window icon
constexpr long MaximumFileSize = 16L * 1024 * 1024;
constexpr uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

using Core::ReadLittleEndian16;
using Core::ReadLittleEndian32;
using Core::ReadLittleEndianInt32;

// What the directory says of a picture. Width, height and bitCount only rank the entries; the
// decoders take the real size and depth from the picture's own data.
struct Entry {
    int width;
    int height;
    int bitCount;
    uint32_t size;
    uint32_t offset;
};

// The bytes of one picture, once checked to lie inside the file.
struct Span {
    const uint8_t* data;
    std::size_t size;
};

bool DecodePng(Span span, IconImage& image)
{
    // stb_image takes the length as an int, so a larger span could not be passed on whole.
    if (span.size > static_cast<std::size_t>(INT32_MAX))
        return false;
    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument asks for four channels, so the pixels come back as RGBA whatever the file
    // stores; channels receives the file's own count.
    stbi_uc* pixels = stbi_load_from_memory(span.data, static_cast<int>(span.size), &width, &height, &channels, 4);
    if (pixels == nullptr)
        return false;
    const bool fits = width > 0 && height > 0 && width <= MaximumSide && height <= MaximumSide;
    if (fits) {
        image.width = width;
        image.height = height;
        image.pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    }
    // Reached for refused sizes too, so the library's buffer is released on both ways out.
    stbi_image_free(pixels);
    return fits;
}

// Rows are padded to whole 32-bit words. 17 pixels of 24 bits are 408 bits, which round up to 13
// words, or 52 bytes; a mask row of the same width takes 4.
std::size_t RowStride(int width, int bitCount)
{
    return ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;
}

// The layout of a checked bitmap. The pointers lead into the span it was read from, so they last
// only as long as those bytes; mask is null when the file holds no complete mask.
struct Bitmap {
    int width = 0;
    int height = 0;      // of the picture, half the stored height
    bool bottomUp = true;
    int bitCount = 0;
    const uint8_t* palette = nullptr;
    std::size_t paletteCount = 0;
    const uint8_t* colour = nullptr;
    const uint8_t* mask = nullptr;
};

bool ReadBitmapLayout(Span span, Bitmap& bitmap)
{
    if (span.size < MinimumBitmapHeaderSize)
        return false;
    const uint32_t headerSize = ReadLittleEndian32(span.data);
    const int32_t width = ReadLittleEndianInt32(span.data + 4);
    const int32_t storedHeight = ReadLittleEndianInt32(span.data + 8);
    const int bitCount = ReadLittleEndian16(span.data + 14);
    const uint32_t compression = ReadLittleEndian32(span.data + 16);
    const uint32_t coloursUsed = ReadLittleEndian32(span.data + 32);
    if (headerSize < MinimumBitmapHeaderSize || headerSize > span.size)
        return false;
    // The one value whose absolute value does not fit an int, so it must go before the call to
    // abs.
    if (storedHeight == INT32_MIN)
        return false;
    // The stored height counts the colour rows and the mask rows together: 64 stands for a picture
    // 32 high. A negative one marks rows stored top first.
    const int height = std::abs(storedHeight) / 2;
    if (width <= 0 || height <= 0 || width > MaximumSide || height > MaximumSide)
        return false;
    const bool plain = compression == 0 || (compression == 3 && bitCount == 32);
    if (!plain)
        return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        return false;

    std::size_t paletteCount = 0;
    if (bitCount <= 8) {
        const std::size_t full = std::size_t{1} << bitCount;
        // A count of zero means a full palette; one above what the depth can index is cut to that.
        paletteCount = coloursUsed == 0 ? full : std::min<std::size_t>(coloursUsed, full);
    }
    // Bit fields (three masks) follow a 40-byte header; the colours are then
    // in the usual BGRA order, which is all we accept.
    const std::size_t masks = (compression == 3 && headerSize == MinimumBitmapHeaderSize) ? 12 : 0;
    const std::size_t paletteStart = headerSize + masks;
    const std::size_t colourStart = paletteStart + paletteCount * 4;
    // With 32 by 32 pixels of 4 bits and a 40-byte header, the palette starts at 40, the colours
    // at 104, the mask at 616, and the end is 744. The limits on the sides keep these sums small
    // enough not to overflow a 64-bit size.
    const std::size_t maskStart = colourStart + RowStride(width, bitCount) * height;
    const std::size_t end = maskStart + RowStride(width, 1) * height;
    if (colourStart > span.size || maskStart > span.size)
        return false;

    bitmap.width = width;
    bitmap.height = height;
    bitmap.bottomUp = storedHeight > 0;
    bitmap.bitCount = bitCount;
    bitmap.palette = span.data + paletteStart;
    bitmap.paletteCount = paletteCount;
    bitmap.colour = span.data + colourStart;
    // Some writers leave the mask out of 32-bit pictures: they carry alpha.
    bitmap.mask = end <= span.size ? span.data + maskStart : nullptr;
    return bitmap.mask != nullptr || bitCount == 32;
}

// The colour of one stored pixel as RGBA (alpha from the pixel for 32 bits).
void ReadPixel(const Bitmap& bitmap, const uint8_t* row, int x, uint8_t* out)
{
    if (bitmap.bitCount >= 24) {
        const uint8_t* p = row + static_cast<std::size_t>(x) * (bitmap.bitCount / 8);
        out[0] = p[2];
        out[1] = p[1];
        out[2] = p[0];
        out[3] = bitmap.bitCount == 32 ? p[3] : 255;
        return;
    }
    const int perByte = 8 / bitmap.bitCount;
    // The leftmost pixel sits in the highest bits. At 4 bits, pixel 2 is read from byte 1 with a
    // shift of 4, and pixel 3 from the same byte with a shift of 0.
    const int shift = 8 - bitmap.bitCount * (x % perByte + 1);
    const std::size_t index = (row[x / perByte] >> shift) & ((1 << bitmap.bitCount) - 1);
    // A shortened palette may not cover every index the pixels can hold: with 10 colours at 4
    // bits, index 12 gives black instead of a read past the palette.
    if (index >= bitmap.paletteCount) {
        out[0] = out[1] = out[2] = 0;
    } else {
        const uint8_t* entry = bitmap.palette + index * 4;
        out[0] = entry[2];
        out[1] = entry[1];
        out[2] = entry[0];
    }
    out[3] = 255;
}

// A set bit means transparent. The mask must not be null, and its rows run in the same order as
// the colour rows, so the caller passes the stored row. Pixel 10 is bit 5 of byte 1.
bool IsMasked(const Bitmap& bitmap, int storedRow, int x)
{
    const uint8_t* row = bitmap.mask + RowStride(bitmap.width, 1) * storedRow;
    return (row[x / 8] >> (7 - x % 8)) & 1;
}

bool DecodeBitmap(Span span, IconImage& image)
{
    Bitmap bitmap;
    if (!ReadBitmapLayout(span, bitmap))
        return false;
    std::vector<uint8_t> pixels(static_cast<std::size_t>(bitmap.width) * bitmap.height * 4);
    bool anyAlpha = false;
    const std::size_t stride = RowStride(bitmap.width, bitmap.bitCount);
    for (int y = 0; y < bitmap.height; ++y) {
        // The output runs top first: in a bottom-up picture 32 high, output row 0 comes from
        // stored row 31.
        const int storedRow = bitmap.bottomUp ? bitmap.height - 1 - y : y;
        const uint8_t* row = bitmap.colour + stride * storedRow;
        for (int x = 0; x < bitmap.width; ++x) {
            uint8_t* out = &pixels[(static_cast<std::size_t>(y) * bitmap.width + x) * 4];
            ReadPixel(bitmap, row, x, out);
            anyAlpha = anyAlpha || out[3] != 0;
        }
    }
    // A 32-bit picture with any alpha uses it; all others take the mask.
    const bool useMask = bitmap.bitCount != 32 || !anyAlpha;
    for (int y = 0; useMask && y < bitmap.height; ++y) {
        const int storedRow = bitmap.bottomUp ? bitmap.height - 1 - y : y;
        for (int x = 0; x < bitmap.width; ++x) {
            // A 32-bit picture with neither alpha nor a mask comes out fully opaque; its zero
            // alpha would otherwise leave it invisible.
            const bool transparent = bitmap.mask != nullptr && IsMasked(bitmap, storedRow, x);
            pixels[(static_cast<std::size_t>(y) * bitmap.width + x) * 4 + 3] = transparent ? 0 : 255;
        }
    }
    image.width = bitmap.width;
    image.height = bitmap.height;
    image.pixels = std::move(pixels);
    return true;
}

bool DecodeEntry(const uint8_t* data, std::size_t size, const Entry& entry, IconImage& image)
{
    // Written as a subtraction because offset plus size could wrap in 32 bits and pass. The first
    // test guarantees that the subtraction does not go below zero.
    if (entry.offset > size || entry.size > size - entry.offset)
        return false;
    const Span span{data + entry.offset, entry.size};
    if (span.size >= sizeof(PngSignature) && std::memcmp(span.data, PngSignature, sizeof(PngSignature)) == 0)
        return DecodePng(span, image);
    return DecodeBitmap(span, image);
}

// A 256 by 256 picture of 8 bits goes before a 48 by 48 one of 32. Equal entries compare false
// both ways, as sorting requires, and the stable sort keeps them in file order.
bool IsPreferred(const Entry& a, const Entry& b)
{
    const long areaA = static_cast<long>(a.width) * a.height;
    const long areaB = static_cast<long>(b.width) * b.height;
    if (areaA != areaB)
        return areaA > areaB;
    return a.bitCount > b.bitCount;
}

} // namespace

bool DecodeIconFile(const uint8_t* data, std::size_t size, IconImage& image)
{
    if (data == nullptr || size < DirectorySize)
        return false;
    if (ReadLittleEndian16(data) != 0 || ReadLittleEndian16(data + 2) != 1)
        return false;
    const std::size_t count = ReadLittleEndian16(data + 4);
    // Every directory entry must lie inside the data: 38 bytes have room for two entries after the
    // 6-byte header, so a count of 3 is refused.
    if (count == 0 || count > (size - DirectorySize) / EntrySize)
        return false;

    std::vector<Entry> entries;
    for (std::size_t i = 0; i < count; ++i) {
        const uint8_t* p = data + DirectorySize + i * EntrySize;
        // A side of 256 does not fit a byte and is stored as 0.
        entries.push_back({p[0] == 0 ? 256 : p[0], p[1] == 0 ? 256 : p[1], ReadLittleEndian16(p + 6), ReadLittleEndian32(p + 8),
                           ReadLittleEndian32(p + 12)});
    }
    std::stable_sort(entries.begin(), entries.end(), IsPreferred);
    for (const Entry& entry : entries) {
        // Decoded into a local first, so a failed attempt leaves the caller's image alone and the
        // next entry starts fresh.
        IconImage decoded;
        if (DecodeEntry(data, size, entry, decoded)) {
            image = std::move(decoded);
            return true;
        }
    }
    return false;
}


bool LoadIconFile(const char* fileName, IconImage& image)
{
    if (fileName == nullptr || fileName[0] == '\0')
        return false;
    std::FILE* file = OpenRegularFileToRead(fileName);
    if (file == nullptr)
        return false;
    std::vector<uint8_t> bytes;
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        length = std::ftell(file);
    // The length is limited before memory is taken for it; a failed seek or tell leaves it at -1
    // and ends here too.
    if (length > 0 && length <= MaximumFileSize && std::fseek(file, 0, SEEK_SET) == 0) {
        bytes.resize(static_cast<std::size_t>(length));
        // A short read counts as a failure: the emptied buffer makes the return below false, after
        // the file has been closed.
        if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
            bytes.clear();
    }
    std::fclose(file);
    return !bytes.empty() && DecodeIconFile(bytes.data(), bytes.size(), image);
}

} // namespace PAL
