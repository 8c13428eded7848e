#pragma once

// The GUI record seeds: GUI roots of the GUI record target's own display
// (FuzzSupport::GuiWorld), each written as a saved game writes its root.

#include "Core_File.h"

#include <functional>

namespace FuzzSeeds
{
    using PutSeed = std::function<void(const char* name, Core::MemoryFile& record)>;

    // Puts "empty.bin", "form.bin" and "modal.bin". False, and nothing put,
    // when no window can be made.
    bool WriteGuiRecordSeeds(const PutSeed& put);
}
