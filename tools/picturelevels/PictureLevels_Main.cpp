// Writes the levels file of every picture under a folder (the build's
// resource tree): the levels a mipmapped texture of the picture is uploaded
// with where the driver takes any size, made by the engine's own code, so
// that the game reads them instead of decoding and resampling. A non-
// mipmapped texture reads the first of them. An entry still good for its
// picture is kept. Usage: picture_levels FOLDER
// Exits 0 when it read every folder and picture under FOLDER and wrote every
// levels file it had to; 1, after a line for each, when a folder or a
// picture could not be read or a levels file could not be written (the
// others are made all the same); 2 for a command line it does not take.

#include "Renderer_ImageWorkers.h"
#include "Renderer_LevelsFile.h"
#include "Renderer_PictureLevels.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr bool NonPowerOfTwo = true;
constexpr int32_t NoSizeLimit = std::numeric_limits<int32_t>::max();

enum class Outcome { Kept, Written, NoPicture, Unreadable, Failed };

Outcome MakeEntry(const std::string& pictureName, Renderer::ImageWorkers& workers)
{
    const Core::String name = pictureName.c_str();
    const Core::String levelsName = Renderer::LevelsFileName(name);
    std::vector<uint8_t> file;
    int32_t width = 0;
    int32_t height = 0;
    if (!Renderer::ReadWholeFile(name, file))
        return Outcome::Unreadable;
    if (!Renderer::ReadImageSize(file.data(), file.size(), width, height))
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

// Every picture under folder, in the folders inside it too (a link to a
// folder is not followed). A folder that cannot be read is named on the
// error stream and the walk goes on without it: false when any could not.
bool FindPictures(const fs::path& folder, std::vector<std::string>& pictures)
{
    std::error_code error;
    fs::directory_iterator it(folder, error);
    bool whole = true;
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
        // An entry gone since the folder was read, or a link to nothing, is
        // no picture.
        std::error_code gone;
        const fs::directory_entry& entry = *it;
        if (entry.is_directory(gone) && !entry.is_symlink(gone))
            whole = FindPictures(entry.path(), pictures) && whole;
        else if (entry.is_regular_file(gone) && Renderer::IsImageFileName(entry.path().filename().string().c_str()))
            pictures.push_back(entry.path().string());
    }
    if (error) {
        std::fprintf(stderr, "picture_levels: cannot read %s: %s\n", folder.c_str(), error.message().c_str());
        return false;
    }
    return whole;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("usage: picture_levels FOLDER\n");
        return 0;
    }
    // An option it does not know is no folder's name (a folder whose name
    // starts with a dash is written "./-name").
    if (argc == 2 && argv[1][0] == '-')
        std::fprintf(stderr, "picture_levels: unknown option %s\n", argv[1]);
    if (argc != 2 || argv[1][0] == '-' || argv[1][0] == '\0') {
        std::fprintf(stderr, "usage: picture_levels FOLDER\n");
        return 2;
    }
    std::vector<std::string> pictures;
    const bool walked = FindPictures(argv[1], pictures);
    Renderer::ImageWorkers workers(Renderer::ImageWorkers::DefaultWorkerCount());
    std::atomic<int> counts[5] = {};
    std::vector<Renderer::ImageWorkers::JobPtr> jobs;
    for (const std::string& picture : pictures) {
        jobs.push_back(workers.Submit([&, picture] {
            const Outcome outcome = MakeEntry(picture, workers);
            if (outcome == Outcome::Unreadable)
                std::fprintf(stderr, "picture_levels: cannot read %s\n", picture.c_str());
            if (outcome == Outcome::Failed)
                std::fprintf(stderr, "picture_levels: cannot write the levels of %s\n", picture.c_str());
            ++counts[static_cast<int>(outcome)];
        }));
    }
    for (const Renderer::ImageWorkers::JobPtr& job : jobs)
        workers.Wait(job);
    std::printf("picture_levels: %d pictures, %d kept, %d written, %d not pictures\n",
                static_cast<int>(pictures.size()), counts[0].load(), counts[1].load(), counts[2].load());
    // A folder or a picture left unread is work not done, as a file not
    // written is.
    const bool allRead = walked && counts[static_cast<int>(Outcome::Unreadable)] == 0;
    return allRead && counts[static_cast<int>(Outcome::Failed)] == 0 ? 0 : 1;
}
