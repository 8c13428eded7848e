#pragma once

// Names a user's file may have that look like the temporary of a file being
// replaced (".marrow.", twelve letters or digits, ".tmp") and are not one:
// each is a file like any other, listed, written and left alone by the
// writes beside it.

namespace TestSupport
{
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
