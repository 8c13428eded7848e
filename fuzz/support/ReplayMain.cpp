// Feeds files to a fuzz target once each, without libFuzzer: every argument
// is a file or a folder whose files (in name order) are fed. A crash or a
// sanitizer report ends the program; otherwise it prints how many ran.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace
{
    bool Feed(const std::filesystem::path& path)
    {
        std::ifstream stream(path, std::ios::binary);
        if (!stream)
        {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            return false;
        }
        const std::vector<char> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        return true;
    }
}

int main(int argc, char** argv)
{
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i)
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
        if (!Feed(file))
            ++failed;
    }
    std::printf("%zu passed, %d failed\n", files.size() - static_cast<std::size_t>(failed), failed);
    return failed == 0 ? 0 : 1;
}
