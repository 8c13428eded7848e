/*
 * Loads and stores skin state records as a count followed by the raw structs. ReadSkinFile opens
 * the path and hands over to ReadSkinStates, which checks the count, reads into a local vector and
 * tests the values before it replaces the caller's list.
 */
#include "Gui_SkinFile.h"

#include "Core_File.h"

#include <cmath>

namespace GUI
{
    namespace
    {
        bool IsFinite(const GuiImageState& state)
        {
            // A field added to GuiImageState has to be listed here too, or its value goes
            // unchecked.
            const float values[8] = {state.x,          state.y,          state.width,       state.height,
                                     state.innerLeft, state.innerRight, state.innerBottom, state.innerTop};
            for (float value : values)
            {
                if (!std::isfinite(value))
                    return false;
            }
            return true;
        }
    }

    SkinLoadResult ReadSkinStates(Core::File& file, std::vector<GuiImageState>& states)
    {
        int32_t count = 0;
        if (!file.ReadValue(count) || count == 0)
            return SkinLoadResult::Empty;
        // The sign test comes before the cast, which would turn -1 into a huge count. The 64-bit
        // product cannot overflow, and a count of 3 needs 96 bytes left. Testing before the vector
        // is sized keeps a corrupt count from causing a large allocation.
        if (count < 0 || static_cast<uint64_t>(count) * sizeof(GuiImageState) > file.GetRemaining())
            return SkinLoadResult::Malformed;
        std::vector<GuiImageState> read(static_cast<std::size_t>(count));
        if (!file.Read(read.data(), read.size() * sizeof(GuiImageState)))
            return SkinLoadResult::Malformed;
        for (const GuiImageState& state : read)
        {
            if (!IsFinite(state))
                return SkinLoadResult::Malformed;
        }
        states = std::move(read);
        return SkinLoadResult::Ok;
    }

    SkinLoadResult ReadSkinFile(const Core::String& path, std::vector<GuiImageState>& states)
    {
        Core::DiskFile file(path, Core::DiskFile::ReadMode);
        if (!file.IsOpen())
            return SkinLoadResult::Missing;
        return ReadSkinStates(file, states);
    }

    void WriteSkinStates(Core::File& file, const std::vector<GuiImageState>& states)
    {
        // An empty list still writes its count of 0, which ReadSkinStates reports as Empty.
        file.WriteValue(static_cast<int32_t>(states.size()));
        if (!states.empty())
            file.Write(states.data(), states.size() * sizeof(GuiImageState));
    }
}
