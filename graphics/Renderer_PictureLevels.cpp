#include "Renderer_PictureLevels.h"

#include "Renderer_ImageWorkers.h"
#include "Renderer_PowerOfTwo.h"

#include <algorithm>
#include <cmath>

namespace Renderer {

std::vector<LevelSize> ComputeLevelSizes(int32_t imageWidth, int32_t imageHeight, bool mipmaps, bool nonPowerOfTwo,
                                         int32_t maxSize)
{
    int32_t targetWidth = nonPowerOfTwo ? imageWidth : NearestPowerOfTwo(imageWidth);
    int32_t targetHeight = nonPowerOfTwo ? imageHeight : NearestPowerOfTwo(imageHeight);
    targetWidth = std::max(1, std::min(targetWidth, maxSize));
    targetHeight = std::max(1, std::min(targetHeight, maxSize));
    std::vector<LevelSize> sizes;
    for (int level = 0;; ++level) {
        const float scale = std::ldexp(1.0f, -level);
        const int32_t w = std::max(1, static_cast<int32_t>(std::floor(static_cast<float>(targetWidth) * scale)));
        const int32_t h = std::max(1, static_cast<int32_t>(std::floor(static_cast<float>(targetHeight) * scale)));
        sizes.emplace_back(w, h);
        if (!mipmaps || (w == 1 && h == 1))
            break;
    }
    return sizes;
}

// Level `first` of the chain, then every second level after it. Level 0,
// 1 and 2 are redrawn with a high-quality filter from the picture, a later
// one from the level four times its size (the filter's reach then stays
// small and the look is the same), so the chains from 0, 1 and 2 need
// nothing from each other.
static bool MakeLevelChain(const ArgbImage& image, size_t first, const std::vector<LevelSize>& sizes,
                           std::vector<Surface>& levels)
{
    ArgbImage larger;
    for (size_t i = first; i < sizes.size(); i += 2) {
        const auto [w, h] = sizes[i];
        const ArgbImage& source = i >= 3 ? larger : image;
        const bool sameSize = w == source.width && h == source.height;
        ArgbImage scaled;
        if (!sameSize && !ResizeImage(source, w, h, scaled))
            return false;
        ImageToSurface(sameSize ? source : scaled, levels[i]);
        if (first == 0)
            break;
        if (sameSize)
            larger = source;
        else
            larger = std::move(scaled);
    }
    return true;
}

bool MakeLevels(const ArgbImage& image, bool mipmaps, bool nonPowerOfTwo, int32_t maxSize, DecodedPicture& picture,
                ImageWorkers* helpers)
{
    picture.width = image.width;
    picture.height = image.height;
    picture.sizes = ComputeLevelSizes(image.width, image.height, mipmaps, nonPowerOfTwo, maxSize);
    picture.levels.clear();
    picture.levels.resize(picture.sizes.size());

    // The chains from levels 1 and 2 go to the helpers, level 0 is made here.
    bool made[3] = {true, true, true};
    ImageWorkers::JobPtr jobs[3];
    for (size_t first = 1; first < 3 && first < picture.sizes.size(); ++first) {
        auto work = [&, first] { made[first] = MakeLevelChain(image, first, picture.sizes, picture.levels); };
        if (helpers)
            jobs[first] = helpers->Submit(work);
        else
            work();
    }
    made[0] = MakeLevelChain(image, 0, picture.sizes, picture.levels);
    for (const ImageWorkers::JobPtr& job : jobs)
        if (job)
            helpers->Wait(job);
    return made[0] && made[1] && made[2];
}

bool DecodeLevels(const std::vector<uint8_t>& file, bool mipmaps, bool nonPowerOfTwo, int32_t maxSize,
                  DecodedPicture& picture, ImageWorkers* helpers)
{
    ArgbImage image;
    return DecodeImageMemory(file.data(), file.size(), image) &&
           MakeLevels(image, mipmaps, nonPowerOfTwo, maxSize, picture, helpers);
}

} // namespace Renderer
