#pragma once

// The levels a picture is uploaded with: its own size (or the nearest powers
// of two, within the driver's limit) and, for a mipmapped texture, every
// half size down to 1 x 1, each redrawn with a high-quality filter. No
// OpenGL here: the levels are made on worker threads and by the build's
// picture tool.

#include "Renderer_Image.h"
#include "Renderer_Surface.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Renderer {

class ImageWorkers;

using LevelSize = std::pair<int32_t, int32_t>;

// The levels a picture is uploaded with, in upload order.
struct DecodedPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<LevelSize> sizes;
    std::vector<Surface> levels;
};

// The level sizes of a picture: its own size (with non-power-of-two
// support) or the nearest powers of two, limited to maxSize, then halved
// down to 1 x 1 when mipmaps are asked for.
std::vector<LevelSize> ComputeLevelSizes(int32_t imageWidth, int32_t imageHeight, bool mipmaps, bool nonPowerOfTwo,
                                         int32_t maxSize);

// Makes the levels of a decoded picture, with the help of the workers when
// given; false when a resize fails.
bool MakeLevels(const ArgbImage& image, bool mipmaps, bool nonPowerOfTwo, int32_t maxSize, DecodedPicture& picture,
                ImageWorkers* helpers);

// Decodes the picture file in memory and makes its levels; false when the
// bytes are no picture.
bool DecodeLevels(const std::vector<uint8_t>& file, bool mipmaps, bool nonPowerOfTwo, int32_t maxSize,
                  DecodedPicture& picture, ImageWorkers* helpers);

} // namespace Renderer
