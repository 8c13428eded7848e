#pragma once

// The names of a replacement's own files in a folder, and names a user's
// file may have that look like the temporary of a file being replaced
// (".marrow.", twelve letters or digits, ".tmp") and are not one: each is a
// file like any other, listed, written and left alone by the writes beside it.

#include "PAL_ReplacementFiles.h"

#include <filesystem>
#include <set>
#include <string>

namespace TestSupport
{
    // The names in the folder of a replacement's own files (temporaries,
    // old versions kept aside, records of sets being placed).
    inline std::set<std::string> ReplacementFilesIn(const std::filesystem::path& folder)
    {
        std::set<std::string> names;
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder))
        {
            const std::string name = entry.path().filename().string();
            if (PAL::IsTemporaryFileName(name.c_str()))
                names.insert(name);
        }
        return names;
    }

    // A name of a temporary's form.
    inline constexpr const char* TemporaryFormName = ".marrow.AbCdEf012345.tmp";

    struct NearTemporaryName
    {
        const char* what;
        const char* name;
    };

    inline constexpr NearTemporaryName NearTemporaryNames[] = {
        {"one character short", ".marrow.AbCdEf01234.tmp"},
        {"one character long", ".marrow.AbCdEf0123456.tmp"},
        {"a wrong first character", ".marrow.-bCdEf012345.tmp"},
        {"a wrong last character", ".marrow.AbCdEf01234-.tmp"},
        {"another prefix", ".marrox.AbCdEf012345.tmp"},
        {"another suffix", ".marrow.AbCdEf012345.tmq"},
    };
}
