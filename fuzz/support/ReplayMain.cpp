// Feeds files to a fuzz target once each, without libFuzzer:
//   fuzz_replay TARGET [--seeds FOLDER]... [PATH]...
// where every FOLDER and PATH is a file or a folder whose files (in name
// order) are fed; the folders inside a folder are not walked. At least one
// FOLDER or PATH must be given. A crash or a sanitizer report ends the
// program. Nothing runs when a FOLDER or PATH cannot be replayed whole: one
// that does not exist (or a link to nothing inside a folder), a folder
// inside a folder, a --seeds folder that holds no seed, or a folder or path
// that cannot be read. A corpus folder renamed, emptied or gone must not
// pass as one without inputs.
//
// The files of a --seeds folder are a target's kept corpus: its seeds, which
// the target must take (FuzzSupport::Verdict), and the inputs libFuzzer
// found and kept, which it names by the SHA-1 of their bytes and which may
// be refused. A seed the target refuses fails the replay, so that a seed
// written by an older writer shows. Inputs given as a PATH (the inputs that
// once crashed) may be refused. It prints how many ran and were taken.
// A target that runs its inputs in a window (the game's, the GUI's) and has
// no display stops the replay at its first input, with a line that says so.
//
// Exit status: 0 when every input was read and every seed taken, 1 when a
// seed was refused or an input (a file, a folder's list) could not be read,
// 2 for a command line that names no known target or no input, a path that
// does not exist, a folder inside a folder or a --seeds folder without a
// seed, 3 when the target needs a display and there is none.

#include "FuzzTargets.h"
#include "FuzzVerdict.h"
#include "PAL_Video.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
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

    // The exit statuses of the faults found before anything runs.
    constexpr int ReadFailure = 1;
    constexpr int CommandLineFault = 2;
    // Not a fault of the inputs: the target could not run them.
    constexpr int NoDisplay = 3;

    int Missing(const std::filesystem::path& path)
    {
        std::fprintf(stderr, "no such file or folder: %s\n", path.c_str());
        return CommandLineFault;
    }

    int CannotRead(const std::filesystem::path& path, const std::error_code& error)
    {
        std::fprintf(stderr, "cannot read %s: %s\n", path.c_str(), error.message().c_str());
        return ReadFailure;
    }

    // The type of what the path names (a link followed); a path that does
    // not exist or cannot be looked at gets its line and its exit status.
    int Inspect(const std::filesystem::path& path, std::filesystem::file_type& type)
    {
        std::error_code error;
        type = std::filesystem::status(path, error).type();
        if (type == std::filesystem::file_type::not_found)
            return Missing(path);
        if (error)
            return CannotRead(path, error);
        return 0;
    }

    // One entry of a folder given: a file is found; a link to nothing and a
    // folder, which would otherwise be passed over without a word, are
    // faults. Returns the entry's exit status, 0 when it is an input.
    int AddFolderEntry(const std::filesystem::path& path, std::vector<std::filesystem::path>& found)
    {
        std::filesystem::file_type type{};
        if (const int fault = Inspect(path, type); fault != 0)
            return fault;
        if (type == std::filesystem::file_type::directory)
        {
            std::fprintf(stderr, "a folder inside a folder of inputs is not replayed: %s\n", path.c_str());
            return CommandLineFault;
        }
        found.push_back(path);
        return 0;
    }

    // The files of a folder, in name order; the worst exit status of its
    // entries, 0 when all are inputs.
    int AddFolder(const std::filesystem::path& folder, std::vector<std::filesystem::path>& found)
    {
        std::error_code error;
        int status = 0;
        for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
             entry.increment(error))
            status = std::max(status, AddFolderEntry(entry->path(), found));
        if (error)
            return CannotRead(folder, error);
        std::sort(found.begin(), found.end());
        return status;
    }

    // Adds the inputs of a FOLDER or PATH of the command line; returns the
    // exit status of what keeps it from being replayed whole, after a line
    // naming it, or 0.
    int AddInputs(const std::filesystem::path& path, bool seeds, std::vector<Input>& inputs)
    {
        std::filesystem::file_type type{};
        if (const int fault = Inspect(path, type); fault != 0)
            return fault;
        std::vector<std::filesystem::path> found;
        if (type != std::filesystem::file_type::directory)
            found.push_back(path);
        else if (const int status = AddFolder(path, found); status != 0)
            return status;
        bool holdsSeed = false;
        for (const auto& file : found)
        {
            const bool mustBeTaken = seeds && !IsFoundInputName(file.filename().string());
            inputs.push_back({file, mustBeTaken});
            holdsSeed = holdsSeed || mustBeTaken;
        }
        if (seeds && type == std::filesystem::file_type::directory && !holdsSeed)
        {
            std::fprintf(stderr, "the seeds folder %s holds no seed (a file not named by libFuzzer's SHA-1)\n",
                         path.c_str());
            return CommandLineFault;
        }
        return 0;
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
        return CommandLineFault;
    }
    if (argc == 2)
    {
        std::fprintf(stderr, "fuzz_replay: nothing to replay: name a --seeds FOLDER or a PATH\n");
        return CommandLineFault;
    }
    std::vector<Input> inputs;
    int worst = 0;
    for (int i = 2; i < argc; ++i)
    {
        const bool seeds = std::strcmp(argv[i], "--seeds") == 0;
        if (seeds && ++i == argc)
        {
            std::fprintf(stderr, "fuzz_replay: --seeds names no folder\n");
            return CommandLineFault;
        }
        worst = std::max(worst, AddInputs(argv[i], seeds, inputs));
    }
    if (worst != 0)
        return worst;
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
        if (FuzzSupport::displayMissing)
        {
            std::fprintf(stderr,
                         "fuzz_replay: the target %s needs a display and there is none; run it under xvfb-run. %s\n",
                         target->name, PAL::GetVideoFailure());
            return NoDisplay;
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
