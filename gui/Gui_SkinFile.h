#pragma once

// The skin state file (".gui"): an int32 count, then that many state
// records of eight float32, little-endian, no header. A state is a region of
// the skin's picture (y counted up from its bottom edge) and the inner edges
// that cut it into a nine-slice: three columns and three rows.

#include "Core_String.h"

#include <cstdint>
#include <vector>

namespace Core
{
class File;
}

namespace GUI
{
    struct GuiImageState
    {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        float innerLeft = 0.0f;    // from the region's left edge
        float innerRight = 0.0f;   // from the region's left edge
        float innerBottom = 0.0f;  // from the region's bottom edge
        float innerTop = 0.0f;     // from the region's bottom edge
    };
    static_assert(sizeof(GuiImageState) == 32);

    // How loading a skin went.
    enum class SkinLoadResult
    {
        Ok,
        Missing,            // the state file cannot be opened
        Empty,              // no count, or a count of 0
        Malformed,          // a negative count, fewer records than the count, or a value that is no number
        PictureUnreadable,  // the picture is missing or cannot be decoded
    };

    // The records of a state file: a count (int32), then the records. Ok
    // only with at least one whole record of finite values; states is
    // untouched otherwise. Bytes after the last record are ignored.
    SkinLoadResult ReadSkinStates(Core::File& file, std::vector<GuiImageState>& states);
    // The same from the file at path (an engine path).
    SkinLoadResult ReadSkinFile(const Core::String& path, std::vector<GuiImageState>& states);

    // The writer, for tests and tools: count, then the records.
    void WriteSkinStates(Core::File& file, const std::vector<GuiImageState>& states);
}
