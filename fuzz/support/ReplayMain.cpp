// Feeds files to a fuzz target once each, without libFuzzer:
//   fuzz_replay TARGET PATH...
// where every PATH is a file or a folder whose files (in name order) are fed.
// A crash or a sanitizer report ends the program; otherwise it prints how
// many ran.

#include "FuzzTargets.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

namespace
{
    const FuzzTarget* FindTarget(std::string_view name)
    {
        for (size_t i = 0; i < fuzzTargetCount; ++i)
        {
            if (name == fuzzTargets[i].name)
                return &fuzzTargets[i];
        }
        return nullptr;
    }

    void PrintUsage()
    {
        std::fprintf(stderr, "usage: fuzz_replay TARGET PATH...\ntargets:");
        for (size_t i = 0; i < fuzzTargetCount; ++i)
            std::fprintf(stderr, " %s", fuzzTargets[i].name);
        std::fprintf(stderr, "\n");
    }

    bool Feed(const FuzzTarget& target, const std::filesystem::path& path)
    {
        std::ifstream stream(path, std::ios::binary);
        if (!stream)
        {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            return false;
        }
        const std::vector<char> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        target.testOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        return true;
    }
}

int main(int argc, char** argv)
{
    const FuzzTarget* target = argc > 1 ? FindTarget(argv[1]) : nullptr;
    if (target == nullptr)
    {
        PrintUsage();
        return 2;
    }
    std::vector<std::filesystem::path> files;
    for (int i = 2; i < argc; ++i)
    {
        const std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path))
        {
            std::vector<std::filesystem::path> found;
            for (const auto& entry : std::filesystem::directory_iterator(path))
            {
                if (entry.is_regular_file())
                    found.push_back(entry.path());
            }
            std::sort(found.begin(), found.end());
            files.insert(files.end(), found.begin(), found.end());
        }
        else if (std::filesystem::exists(path))
        {
            files.push_back(path);
        }
    }
    int failed = 0;
    for (const auto& file : files)
    {
        if (!Feed(*target, file))
            ++failed;
    }
    std::printf("%zu passed, %d failed\n", files.size() - static_cast<std::size_t>(failed), failed);
    return failed == 0 ? 0 : 1;
}
