// Writes the levels file of every picture under a folder (the build's
// resource tree): the levels a mipmapped texture of the picture is uploaded
// with where the driver takes any size, made by the engine's own code, so
// that the game reads them instead of decoding and resampling. A non-
// mipmapped texture reads the first of them. An entry still good for its
// picture is kept. Usage: picture_levels FOLDER

#include "Renderer_ImageWorkers.h"
#include "Renderer_LevelsFile.h"
#include "Renderer_PictureLevels.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr bool NonPowerOfTwo = true;
constexpr int32_t NoSizeLimit = std::numeric_limits<int32_t>::max();

enum class Outcome { Kept, Written, NoPicture, Failed };

Outcome MakeEntry(const std::string& pictureName, Renderer::ImageWorkers& workers)
{
    const Core::String name = pictureName.c_str();
    const Core::String levelsName = Renderer::LevelsFileName(name);
    std::vector<uint8_t> file;
    int32_t width = 0;
    int32_t height = 0;
    if (!Renderer::ReadWholeFile(name, file) || !Renderer::ReadImageSize(file.data(), file.size(), width, height))
        return Outcome::NoPicture;
    const std::vector<Renderer::LevelSize> sizes =
        Renderer::ComputeLevelSizes(width, height, true, NonPowerOfTwo, NoSizeLimit);
    Renderer::DecodedPicture picture;
    if (Renderer::ReadLevelsFile(levelsName.c_str(), file, sizes, picture))
        return Outcome::Kept;
    if (!Renderer::DecodeLevels(file, true, NonPowerOfTwo, NoSizeLimit, picture, &workers))
        return Outcome::NoPicture;
    return Renderer::WriteLevelsFile(levelsName.c_str(), file, picture) ? Outcome::Written : Outcome::Failed;
}

std::vector<std::string> FindPictures(const fs::path& folder)
{
    std::vector<std::string> pictures;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file() && Renderer::IsImageFileName(it->path().filename().string().c_str()))
            pictures.push_back(it->path().string());
    }
    return pictures;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: picture_levels FOLDER\n");
        return 2;
    }
    const std::vector<std::string> pictures = FindPictures(argv[1]);
    Renderer::ImageWorkers workers(Renderer::ImageWorkers::DefaultWorkerCount());
    std::atomic<int> counts[4] = {};
    std::vector<Renderer::ImageWorkers::JobPtr> jobs;
    for (const std::string& picture : pictures) {
        jobs.push_back(workers.Submit([&, picture] {
            const Outcome outcome = MakeEntry(picture, workers);
            if (outcome == Outcome::Failed)
                std::fprintf(stderr, "picture_levels: cannot write the levels of %s\n", picture.c_str());
            ++counts[static_cast<int>(outcome)];
        }));
    }
    for (const Renderer::ImageWorkers::JobPtr& job : jobs)
        workers.Wait(job);
    std::printf("picture_levels: %d pictures, %d kept, %d written, %d not pictures\n",
                static_cast<int>(pictures.size()), counts[0].load(), counts[1].load(), counts[2].load());
    return counts[static_cast<int>(Outcome::Failed)] == 0 ? 0 : 1;
}
