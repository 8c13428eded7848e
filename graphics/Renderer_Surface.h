#pragma once

// Surfaces: blocks of RGBA pixels in memory, read from picture files or raw
// surface files.

#include "Core_Object.h"
#include "Core_String.h"

#include <cstdint>
#include <vector>

namespace Renderer {

// A block of pixels in memory: 4 bytes per pixel in the order red, green,
// blue, alpha; rows bottom-up (the first stored row is the picture's bottom).
class Surface : public Core::Object {
public:
    int32_t format = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;  // bytes per row: width x 4
    std::vector<uint8_t> bytes;

    Surface() = default;
    // From a file: a PNG, BMP or JPG picture (by the name's extension), else
    // a raw surface file; a missing or unusable file gives the default
    // 256 x 256 test pattern.
    explicit Surface(const Core::String& fileName);
    // All bytes 0. Negative sizes count as 0.
    Surface(int32_t width, int32_t height, int32_t format);

    // Decodes a picture file; false when the name is no picture name or the
    // file cannot be decoded (the surface is then unchanged).
    bool LoadImageFile(const Core::String& fileName);
    // Reads a raw surface file: four int32 (format, width, height, pitch),
    // then width x height x 4 bytes. False, surface unchanged, when the file
    // cannot be opened or its header does not fit the file.
    bool LoadRawFile(const Core::String& fileName);
    // The 256 x 256 grey pattern: red = green = blue = x XOR y, alpha 255.
    void MakeDefault();

    // Writes the raw surface file whole or not at all (Core::WriteWholeDiskFile);
    // false on failure, the file at fileName then as it was.
    bool SaveRawFile(const Core::String& fileName) const;

    const uint8_t* GetPixel(int32_t x, int32_t row) const { return &bytes[(static_cast<size_t>(row) * width + x) * 4]; }
};

} // namespace Renderer
