// The skin state file reader: any bytes give a clear result, and what an
// accepted file holds is written back to the same bytes.

#include "Core_File.h"
#include "FuzzVerdict.h"
#include "Gui_SkinFile.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
    bool IsFinite(const GUI::GuiImageState& s)
    {
        const float values[8] = {s.x, s.y, s.width, s.height, s.innerLeft, s.innerRight, s.innerBottom, s.innerTop};
        for (float value : values)
        {
            if (!std::isfinite(value))
                return false;
        }
        return true;
    }

    // The reader's promise: an accepted file has at least one state, each
    // of finite numbers; a refused one leaves the states alone.
    void CheckStates(GUI::SkinLoadResult result, const std::vector<GUI::GuiImageState>& states, std::size_t before)
    {
        if (result != GUI::SkinLoadResult::Ok)
        {
            if (states.size() != before)
                std::abort();
            return;
        }
        if (states.empty())
            std::abort();
        for (const GUI::GuiImageState& s : states)
        {
            if (!IsFinite(s))
                std::abort();
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Core::MemoryFile file(data, size);
    std::vector<GUI::GuiImageState> states(3);
    const GUI::SkinLoadResult result = GUI::ReadSkinStates(file, states);
    CheckStates(result, states, 3);
    if (result == GUI::SkinLoadResult::Ok)
    {
        // What was read is written back to the same bytes.
        Core::MemoryFile again;
        GUI::WriteSkinStates(again, states);
        const std::size_t written = again.GetSize();
        if (written > size || std::memcmp(again.GetData(), data, written) != 0)
            std::abort();
    }
    return FuzzSupport::Verdict(result == GUI::SkinLoadResult::Ok);
}
