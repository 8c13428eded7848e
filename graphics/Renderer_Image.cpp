/*
 * Turns the bytes of a PNG, BMP or JPEG into ArgbImage pixels, resamples them, and rewrites them
 * as the bottom-first RGBA of a Surface. Decoding passes checks of rising cost: signature, header
 * size, whether the file is long enough for what it claims, and only then the full stb decode.
 * DecodeImageMemory relies on that order, because the length check needs the positive width and
 * height that ReadImageSize lets through. Sizes, decoded pictures and resized pictures reach the
 * caller's variables only after their step has succeeded.
 */
#include "Renderer_Image.h"

#include "Core_ByteOrder.h"
#include "PAL_FileSystem.h"
#include "Renderer_Surface.h"

#include <stb_image.h>
#include <stb_image_resize.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace Renderer {

bool IsImageFileName(const Core::String& fileName)
{
    // Without this, size() - 4 would wrap around for a shorter name. Just the last four characters
    // count, so "a.jpeg" compares "JPEG" and is refused.
    if (fileName.size() < 4)
        return false;
    Core::String ending = fileName.substr(fileName.size() - 4);
    // toupper is undefined for negative values, which a plain char above 127 may be, hence the
    // cast to unsigned char.
    for (char& c : ending)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ending == ".PNG" || ending == ".BMP" || ending == ".JPG";
}

// Learns the length by seeking to the end, then reads it all in one go. An empty file succeeds
// with an empty vector. After a failed read the vector may already be resized, so its contents
// count only when the result is true.
bool ReadWholeFile(const Core::String& fileName, std::vector<uint8_t>& bytes)
{
    std::FILE* file = PAL::OpenRegularFileToRead(fileName.c_str());
    if (!file)
        return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    ok = size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(size));
        ok = bytes.empty() || std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    return ok;
}

namespace {

bool StartsWith(const uint8_t* data, size_t size, const uint8_t* signature, size_t length)
{
    return size >= length && std::memcmp(data, signature, length) == 0;
}

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
const uint8_t kBmpSignature[2] = {'B', 'M'};
const uint8_t kJpegSignature[3] = {0xff, 0xd8, 0xff};

// The formats the program reads (see IsImageFileName). stb would also take
// formats without a signature, such as TGA, and a few bytes of garbage then
// pass for a picture of millions of pixels.
bool IsReadableFormat(const uint8_t* data, size_t size)
{
    return StartsWith(data, size, kPngSignature, sizeof kPngSignature) ||
           StartsWith(data, size, kBmpSignature, sizeof kBmpSignature) ||
           StartsWith(data, size, kJpegSignature, sizeof kJpegSignature);
}

using Core::ReadBigEndian32;
using Core::ReadLittleEndian16;
using Core::ReadLittleEndian32;

// stb sets aside room for a PNG chunk's declared length before it reads the
// chunk, so a few hundred bytes that claim a gigabyte of pixel data would cost
// a gigabyte. A chunk can never hold more bytes than the file has left.
bool PngChunksFitTheFile(const uint8_t* data, size_t size)
{
    size_t offset = sizeof kPngSignature;
    // The signature matched, so size is at least 8, and each step below moves offset by no more
    // than what is left. The subtraction therefore cannot wrap.
    while (size - offset >= 8) {
        const uint32_t length = ReadBigEndian32(data + offset);
        const bool last = std::memcmp(data + offset + 4, "IEND", 4) == 0;
        offset += 8;
        // In a 100-byte file whose first chunk declares 1000 bytes, offset is 16 here and 84 bytes
        // remain, so the picture is refused.
        if (length > size - offset)
            return false;
        if (last)
            break;
        offset += length;
        // Skips the chunk's 4-byte checksum, or what is left of it in a cut file; offset then
        // equals size and the loop ends.
        offset += std::min<size_t>(4, size - offset);
    }
    return true;
}

// stb reads the rows of a BMP past the end of a short file as zeros, so a
// header alone would pass for a picture of any size. The rows the program
// reads are stored uncompressed: they must all be in the file.
bool BmpRowsFitTheFile(const uint8_t* data, size_t size, int32_t width, int32_t height)
{
    // The furthest field read below is the two bytes at offset 28.
    if (size < 30)
        return false;
    // The 12-byte header stores width and height in 16 bits each, so its bit count sits four bytes
    // earlier than in later headers.
    const bool oldHeader = ReadLittleEndian32(data + 14) == 12;
    const uint64_t bitsPerPixel = ReadLittleEndian16(data + (oldHeader ? 24 : 28));
    // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
    // gives 4 units, so 16 bytes.
    const uint64_t rowBytes = (uint64_t(width) * bitsPerPixel + 31) / 32 * 4;
    return rowBytes * uint64_t(height) <= size;
}

bool ClaimsFitTheFile(const uint8_t* data, size_t size, int32_t width, int32_t height)
{
    if (StartsWith(data, size, kPngSignature, sizeof kPngSignature))
        return PngChunksFitTheFile(data, size);
    if (StartsWith(data, size, kBmpSignature, sizeof kBmpSignature))
        return BmpRowsFitTheFile(data, size, width, height);
    return true;
}

} // namespace

bool ReadImageSize(const uint8_t* data, size_t size, int32_t& width, int32_t& height)
{
    // stb takes the length as an int, so larger buffers are turned away before the cast below.
    if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX) || !IsReadableFormat(data, size))
        return false;
    int w = 0;
    int h = 0;
    int channels = 0;
    if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &channels))
        return false;
    // The product is taken in 64 bits: 65536 x 65536 would overflow an int. 8192 x 8192 is exactly
    // the limit and still passes.
    if (w < 1 || h < 1 || static_cast<int64_t>(w) * h > MaxImagePixels)
        return false;
    width = w;
    height = h;
    return true;
}

bool DecodeImageMemory(const uint8_t* data, size_t size, ArgbImage& image)
{
    int32_t width = 0;
    int32_t height = 0;
    if (!ReadImageSize(data, size, width, height) || !ClaimsFitTheFile(data, size, width, height))
        return false;
    const int length = static_cast<int>(size);
    int channels = 0;
    // Rows come top first: nothing in the program asks stb to flip them.
    stbi_uc* rgba = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (!rgba)
        return false;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height * 4);
    // stb delivers red, green, blue, alpha; red and blue change places, so 10, 20, 30, 255 is
    // stored as 30, 20, 10, 255.
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i + 0] = rgba[i + 2];
        image.pixels[i + 1] = rgba[i + 1];
        image.pixels[i + 2] = rgba[i + 0];
        image.pixels[i + 3] = rgba[i + 3];
    }
    stbi_image_free(rgba);
    return true;
}

bool DecodeImageFile(const Core::String& fileName, ArgbImage& image)
{
    std::vector<uint8_t> bytes;
    return ReadWholeFile(fileName, bytes) && DecodeImageMemory(bytes.data(), bytes.size(), image);
}

bool ResizeImage(const ArgbImage& source, int32_t width, int32_t height, ArgbImage& result)
{
    if (width < 1 || height < 1 || source.width < 1 || source.height < 1)
        return false;
    // Scaling into a local picture leaves result untouched on failure and lets source and result
    // be the same object.
    ArgbImage scaled;
    scaled.width = width;
    scaled.height = height;
    scaled.pixels.resize(static_cast<size_t>(width) * height * 4);
    // The 4, 3, 0 are four channels, alpha at index 3, and no flags: stb then takes the colours as
    // not premultiplied and weights them by alpha, so transparent pixels don't bleed into visible
    // ones.
    const int ok = stbir_resize_uint8_generic(source.pixels.data(), source.width, source.height, source.width * 4,
                                              scaled.pixels.data(), width, height, width * 4, 4, 3, 0,
                                              STBIR_EDGE_CLAMP, STBIR_FILTER_DEFAULT, STBIR_COLORSPACE_LINEAR,
                                              nullptr);
    if (!ok)
        return false;
    result = std::move(scaled);
    return true;
}

void FillTransparentPixel(const ArgbImage& image, int32_t x, int32_t y, uint8_t rgb[3])
{
    int sum[3] = {0, 0, 0};
    int count = 0;
    for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            const int32_t nx = x + dx;
            const int32_t ny = y + dy;
            // Positions outside the picture are skipped rather than clamped, so a corner pixel has
            // three neighbours at most.
            if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= image.width || ny >= image.height)
                continue;
            const uint8_t* p = image.At(nx, ny);
            if (p[3] == 0)
                continue;
            sum[0] += p[2];
            sum[1] += p[1];
            sum[2] += p[0];
            ++count;
        }
    }
    const uint8_t* own = image.At(x, y);
    if (count == 0) {
        rgb[0] = own[2];
        rgb[1] = own[1];
        rgb[2] = own[0];
        return;
    }
    // Integer division truncates: two neighbours with reds 10 and 15 give 25 / 2 = 12.
    for (int c = 0; c < 3; ++c)
        rgb[c] = static_cast<uint8_t>(sum[c] / count);
}

void ImageToSurface(const ArgbImage& image, Surface& surface)
{
    surface.format = 0;
    surface.width = image.width;
    surface.height = image.height;
    surface.pitch = image.width * 4;
    surface.bytes.resize(static_cast<size_t>(image.width) * image.height * 4);
    uint8_t* out = surface.bytes.data();
    // The output pointer only moves forward while y runs from the last row up, which turns the
    // picture over.
    for (int32_t y = image.height - 1; y >= 0; --y) {
        for (int32_t x = 0; x < image.width; ++x, out += 4) {
            const uint8_t* p = image.At(x, y);
            out[3] = p[3];
            if (p[3] == 0) {
                // Writes three bytes, so the alpha stored above stays 0. It samples the source
                // picture, not the output, so filled colours never spread from one transparent
                // pixel to the next.
                FillTransparentPixel(image, x, y, out);
                continue;
            }
            out[0] = p[2];
            out[1] = p[1];
            out[2] = p[0];
        }
    }
}

} // namespace Renderer
