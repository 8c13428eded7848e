#pragma once

// The platform layer's reader of ".ico" files, for the window's icon.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace PAL {

// An icon picture: RGBA, 8 bits per channel, top row first.
struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// Decodes an ".ico" file held in memory: the largest picture it holds (the
// deepest colour among equals), stored as PNG or as a device-independent
// bitmap with its transparency mask. False for anything malformed; the image
// is then left as it was.
bool DecodeIconFile(const uint8_t* data, std::size_t size, IconImage& image);

// Reads and decodes an ".ico" file by its engine path.
bool LoadIconFile(const char* fileName, IconImage& image);

} // namespace PAL
