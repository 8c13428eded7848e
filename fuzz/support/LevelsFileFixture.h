#pragma once

// The picture a levels file is read for in the fuzz target, and the levels
// its seed holds: a stand-in picture file (the reader checks its bytes'
// hash, not that it decodes) of a 5 x 3 picture, mipmapped.

#include "Renderer_PictureLevels.h"

#include <cstdint>
#include <vector>

namespace FuzzSupport
{
    inline std::vector<uint8_t> LevelsFixturePictureFile()
    {
        return {0x89, 'P', 'N', 'G', 5, 3, 1, 2, 3, 4};
    }

    inline std::vector<Renderer::LevelSize> LevelsFixtureSizes()
    {
        return Renderer::ComputeLevelSizes(5, 3, true, true, 1 << 14);
    }

    // The levels of a 5 x 3 picture with a transparent pixel.
    inline Renderer::DecodedPicture LevelsFixturePicture()
    {
        Renderer::ArgbImage image;
        image.width = 5;
        image.height = 3;
        for (int i = 0; i < 15; ++i)
        {
            const uint8_t alpha = i == 7 ? 0 : 255;
            image.pixels.insert(image.pixels.end(), {static_cast<uint8_t>(i * 16), static_cast<uint8_t>(i * 5),
                                                     static_cast<uint8_t>(200 - i), alpha});
        }
        Renderer::DecodedPicture picture;
        Renderer::MakeLevels(image, true, true, 1 << 14, picture, nullptr);
        return picture;
    }
}
