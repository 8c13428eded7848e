// A picture's levels file, read for the fixed picture of LevelsFileFixture.h.

#include "FuzzSupport.h"
#include "FuzzVerdict.h"
#include "LevelsFileFixture.h"
#include "Renderer_LevelsFile.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = FuzzSupport::TemporaryPath("picture.png.levels");
    // The same picture bytes and level sizes serve every input, since a levels file is accepted
    // only for the picture it was written from.
    static const std::vector<uint8_t> pictureFile = FuzzSupport::LevelsFixturePictureFile();
    static const std::vector<Renderer::LevelSize> sizes = FuzzSupport::LevelsFixtureSizes();
    if (!FuzzSupport::WriteFile(path, data, size))
        return 0;
    Renderer::DecodedPicture picture;
    const bool read = Renderer::ReadLevelsFile(path.c_str(), pictureFile, sizes, picture);
    if (read) {
        // Touches the last pixel of each level, so that a level with fewer pixels than its width
        // and height claim shows under a sanitizer.
        for (const Renderer::Surface& level : picture.levels)
            (void)*level.GetPixel(level.width - 1, level.height - 1);
    }
    std::remove(path.c_str());
    return FuzzSupport::Verdict(read);
}
