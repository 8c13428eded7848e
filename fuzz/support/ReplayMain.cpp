// Feeds files to a fuzz target once each, without libFuzzer:
//   fuzz_replay TARGET [--seeds FOLDER]... [PATH]...
// where every FOLDER and PATH is a file or a folder whose files (in name
// order) are fed. A crash or a sanitizer report ends the program. A FOLDER
// or PATH that does not exist fails the replay before anything runs: a
// corpus folder renamed or gone must not pass as one without inputs.
//
// The files of a --seeds folder are a target's kept corpus: its seeds, which
// the target must take (FuzzSupport::Verdict), and the inputs libFuzzer
// found and kept, which it names by the SHA-1 of their bytes and which may
// be refused. A seed the target refuses fails the replay, so that a seed
// written by an older writer shows. Inputs given as a PATH (the inputs that
// once crashed) may be refused. It prints how many ran and were taken.
//
// Exit status: 0 when every input was read and every seed taken, 1 when a
// seed was refused or an input could not be read, 2 for a command line
// that names no known target or a path that does not exist.

#include "FuzzTargets.h"
#include "FuzzVerdict.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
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
        std::fprintf(stderr, "usage: fuzz_replay TARGET [--seeds FOLDER]... [PATH]...\ntargets:");
        for (size_t i = 0; i < fuzzTargetCount; ++i)
            std::fprintf(stderr, " %s", fuzzTargets[i].name);
        std::fprintf(stderr, "\n");
    }

    struct Input
    {
        std::filesystem::path path;
        bool mustBeTaken = false;
    };

    // The name libFuzzer gives an input it keeps: the 40 hexadecimal digits
    // of its SHA-1.
    bool IsFoundInputName(const std::string& name)
    {
        return name.size() == 40 &&
               std::all_of(name.begin(), name.end(), [](char c) { return std::strchr("0123456789abcdef", c) != nullptr; });
    }

    // False, after a line naming it, when the path does not exist.
    bool AddInputs(const std::filesystem::path& path, bool seeds, std::vector<Input>& inputs)
    {
        std::vector<std::filesystem::path> found;
        if (std::filesystem::is_directory(path))
        {
            for (const auto& entry : std::filesystem::directory_iterator(path))
            {
                if (entry.is_regular_file())
                    found.push_back(entry.path());
            }
            std::sort(found.begin(), found.end());
        }
        else if (std::filesystem::exists(path))
        {
            found.push_back(path);
        }
        else
        {
            std::fprintf(stderr, "no such file or folder: %s\n", path.c_str());
            return false;
        }
        for (const auto& file : found)
            inputs.push_back({file, seeds && !IsFoundInputName(file.filename().string())});
        return true;
    }

    // False when the file cannot be read; taken says whether the target took it.
    bool Feed(const FuzzTarget& target, const std::filesystem::path& path, bool& taken)
    {
        std::ifstream stream(path, std::ios::binary);
        if (!stream)
            return false;
        const std::vector<char> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        FuzzSupport::lastInputTaken = false;
        target.testOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        taken = FuzzSupport::lastInputTaken;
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
    std::vector<Input> inputs;
    bool allFound = true;
    for (int i = 2; i < argc; ++i)
    {
        const bool seeds = std::strcmp(argv[i], "--seeds") == 0;
        if (seeds && ++i == argc)
        {
            PrintUsage();
            return 2;
        }
        allFound = AddInputs(argv[i], seeds, inputs) && allFound;
    }
    if (!allFound)
        return 2;
    int unreadable = 0;
    int refusedSeeds = 0;
    int taken = 0;
    for (const Input& input : inputs)
    {
        bool wasTaken = false;
        if (!Feed(*target, input.path, wasTaken))
        {
            std::fprintf(stderr, "cannot read %s\n", input.path.c_str());
            ++unreadable;
            continue;
        }
        taken += wasTaken ? 1 : 0;
        if (input.mustBeTaken && !wasTaken)
        {
            std::fprintf(stderr,
                         "the seed %s is refused by its target: a seed must be an input the target takes "
                         "(make_fuzz_seeds writes the record seeds again)\n",
                         input.path.c_str());
            ++refusedSeeds;
        }
    }
    std::printf("%zu ran, %d taken, %d refused seeds, %d unreadable\n", inputs.size() - static_cast<std::size_t>(unreadable),
                taken, refusedSeeds, unreadable);
    return unreadable == 0 && refusedSeeds == 0 ? 0 : 1;
}
