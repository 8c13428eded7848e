#pragma once
// GUI skins: a ".gui" file of state records (int32 count, then per state
// eight float32: x, y, width, height, inner left, inner right, inner bottom,
// inner top, with y counted up from the picture's bottom edge) and a ".png"
// picture holding the states side by side.
#include <cstdint>
#include <string>
#include <vector>

#include "Resgen_Canvas.h"
#include "Resgen_Table.h"

namespace Resgen {

// Paints the skin's states and encodes its state file.
Canvas MakeSkin(const ResourceEntry& entry, std::vector<std::uint8_t>& states);
bool WriteSkin(const ResourceEntry& entry, const std::string& basePath, Canvas* picture);

}  // namespace Resgen
