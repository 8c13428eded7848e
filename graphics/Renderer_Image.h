#pragma once

// Our small image layer: picture files (PNG, BMP, JPEG) decoded to 32-bit
// ARGB, high-quality scaling, and the conversion to a Renderer::Surface.

#include "Core_String.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Renderer {

class Surface;

// A decoded picture: 4 bytes per pixel in the memory order of 32-bit ARGB
// words (blue, green, red, alpha), not premultiplied, top row first.
struct ArgbImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;

    const uint8_t* At(int32_t x, int32_t y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Pictures larger than this many pixels are refused (a damaged header must
// not make us allocate gigabytes).
constexpr int64_t MaxImagePixels = int64_t{1} << 26;

// Whether the name ends in ".PNG", ".BMP" or ".JPG", in any case.
bool IsImageFileName(const Core::String& fileName);

// The size a picture in memory tells in its header, within the limits the
// decoder takes; false when the bytes are no picture it takes.
bool ReadImageSize(const uint8_t* data, size_t size, int32_t& width, int32_t& height);

// Decodes a picture file or a picture in memory; false on any failure.
bool DecodeImageFile(const Core::String& fileName, ArgbImage& image);
bool DecodeImageMemory(const uint8_t* data, size_t size, ArgbImage& image);

// The whole picture redrawn at the given size (both at least 1), alpha-aware.
bool ResizeImage(const ArgbImage& source, int32_t width, int32_t height, ArgbImage& result);

// RGBA, bottom row first; a fully transparent pixel takes the mean colour of
// its visible neighbours (alpha stays 0).
void ImageToSurface(const ArgbImage& image, Surface& surface);

// The colour a transparent pixel at (x, y) of the picture takes: the mean of
// the red, green and blue of its up to 8 neighbours whose alpha is not 0,
// truncated; its own colour when there is none. Writes red, green, blue.
void FillTransparentPixel(const ArgbImage& image, int32_t x, int32_t y, uint8_t rgb[3]);

// Reads a whole file through the platform layer; false when it cannot be read.
bool ReadWholeFile(const Core::String& fileName, std::vector<uint8_t>& bytes);

} // namespace Renderer
