/*
 * Fills surfaces from picture files, raw files or a generated pattern, and writes them back in raw
 * form. The constructor from a file name tries these sources in that order and stops at the first
 * that works. Raw loading and saving share one layout, a 16-byte little-endian header followed by
 * the pixels, so a change to one must be made in the other.
 */
#include "Renderer_Surface.h"

#include "Core_ByteOrder.h"
#include "Core_File.h"
#include "PAL_FileSystem.h"
#include "Renderer_Image.h"

#include <cstdio>
#include <cstring>

namespace Renderer {

static constexpr size_t RawHeaderSize = 16;

Surface::Surface(const Core::String& fileName)
{
    if (LoadImageFile(fileName))
        return;
    if (LoadRawFile(fileName))
        return;
    MakeDefault();
}

Surface::Surface(int32_t surfaceWidth, int32_t surfaceHeight, int32_t surfaceFormat)
    : format(surfaceFormat), width(surfaceWidth > 0 ? surfaceWidth : 0), height(surfaceHeight > 0 ? surfaceHeight : 0)
{
    // Computed from the clamped width, so a negative size gives a pitch of 0 and no bytes.
    pitch = width * 4;
    bytes.assign(static_cast<size_t>(width) * height * 4, 0);
}

bool Surface::LoadImageFile(const Core::String& fileName)
{
    if (!IsImageFileName(fileName))
        return false;
    // Decoding goes into a local image, so a failed decode never touches the surface.
    ArgbImage image;
    if (!DecodeImageFile(fileName, image))
        return false;
    ImageToSurface(image, *this);
    return true;
}

static void WriteInt32(uint8_t* p, int32_t value)
{
    Core::WriteLittleEndian32(p, static_cast<uint32_t>(value));
}

bool Surface::LoadRawFile(const Core::String& fileName)
{
    if (fileName.empty())
        return false;
    std::FILE* file = PAL::OpenRegularFileToRead(fileName.c_str());
    if (!file)
        return false;
    uint8_t header[RawHeaderSize];
    long fileSize = -1;
    // A file shorter than the header fails here; otherwise the seek to the end lets ftell give the
    // size that the header is checked against.
    bool ok = std::fread(header, 1, RawHeaderSize, file) == RawHeaderSize && std::fseek(file, 0, SEEK_END) == 0;
    if (ok)
        fileSize = std::ftell(file);
    const int32_t rawWidth = Core::ReadLittleEndianInt32(header + 4);
    const int32_t rawHeight = Core::ReadLittleEndianInt32(header + 8);
    // The header is checked against the file before anything is allocated.
    ok = ok && fileSize >= static_cast<long>(RawHeaderSize) && rawWidth > 0 && rawHeight > 0 &&
         static_cast<int64_t>(rawWidth) * rawHeight <= MaxImagePixels &&
         static_cast<int64_t>(rawWidth) * rawHeight * 4 <= fileSize - static_cast<long>(RawHeaderSize);
    // Pixels are read into a local buffer and moved in only after the whole read succeeds, which
    // keeps the surface unchanged on failure. A 2 x 2 surface needs 16 bytes after the header, so
    // a file of at least 32; extra bytes at the end are ignored.
    std::vector<uint8_t> pixels;
    if (ok) {
        pixels.resize(static_cast<size_t>(rawWidth) * rawHeight * 4);
        // Measuring the size left the position at the end, so it goes back to the first pixel.
        ok = std::fseek(file, static_cast<long>(RawHeaderSize), SEEK_SET) == 0 &&
             std::fread(pixels.data(), 1, pixels.size(), file) == pixels.size();
    }
    std::fclose(file);
    if (!ok)
        return false;
    format = Core::ReadLittleEndianInt32(header);
    width = rawWidth;
    height = rawHeight;
    pitch = Core::ReadLittleEndianInt32(header + 12);
    bytes = std::move(pixels);
    return true;
}

void Surface::MakeDefault()
{
    format = 0;
    width = 256;
    height = 256;
    pitch = 1024;
    // The loops below write every byte, so earlier contents need no clearing.
    bytes.resize(256 * 256 * 4);
    for (int32_t y = 0; y < 256; ++y) {
        for (int32_t x = 0; x < 256; ++x) {
            uint8_t* p = &bytes[(static_cast<size_t>(y) * 256 + x) * 4];
            // Both coordinates are below 256, so the XOR fits a byte: x = 5 and y = 3 give 6.
            p[0] = p[1] = p[2] = static_cast<uint8_t>(x ^ y);
            p[3] = 255;
        }
    }
}

bool Surface::SaveRawFile(const Core::String& fileName) const
{
    return Core::WriteWholeDiskFile(fileName, [this](Core::File& file) {
        uint8_t header[RawHeaderSize];
        // The order and offsets must match what LoadRawFile reads.
        WriteInt32(header, format);
        WriteInt32(header + 4, width);
        WriteInt32(header + 8, height);
        WriteInt32(header + 12, pitch);
        file.Write(header, RawHeaderSize);
        file.Write(bytes.data(), bytes.size());
    });
}

} // namespace Renderer
