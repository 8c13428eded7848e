#pragma once

// The animation sheets the level rows name: an image below
// "\Resources\Animations\", its grid, and one delay per frame (frames are
// taken from the grid in reading order; cells after the last delay are not
// shown). The animation is named after the image without its extension. Two
// objects that show one image with other delays use two sheets.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace Brevonia::Content
{
    struct AnimationSheet
    {
        static constexpr std::size_t MaxFrames = 32;

        constexpr AnimationSheet(const char* image, int32_t gridColumns, int32_t gridRows,
                                 std::initializer_list<float> frameDelays)
            : file(image), columns(gridColumns), rows(gridRows)
        {
            for (float delay : frameDelays)
            {
                if (frameCount < MaxFrames)
                    delays[frameCount++] = delay;
            }
        }

        // count frames of one delay.
        constexpr AnimationSheet(const char* image, int32_t gridColumns, int32_t gridRows, float delay,
                                 std::size_t count)
            : file(image), columns(gridColumns), rows(gridRows)
        {
            while (frameCount < count && frameCount < MaxFrames)
                delays[frameCount++] = delay;
        }

        const char* file;
        int32_t columns;
        int32_t rows;
        std::array<float, MaxFrames> delays{};
        std::size_t frameCount = 0;
    };

    // The opening screen.
    inline constexpr AnimationSheet Sheet_whitebg{"whitebg.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_Marrowgate{"Marrowgate.png", 1, 1, {1.0f}};
    inline constexpr AnimationSheet Sheet_Corvask{"Corvask.png", 1, 1, {1.0f}};
    // The credits screen.
    inline constexpr AnimationSheet Sheet_Credits{"Credits.png", 1, 1, {1.0f}};
}
