#pragma once
// Bitmap fonts: a ".fbf" metrics file and a ".png" glyph sheet of 96 cells
// (codes 32 to 127, ten to a row, top row first) in a square picture.
#include <cstdint>
#include <string>
#include <vector>

#include "Resgen_Canvas.h"
#include "Resgen_Table.h"
#include "Resgen_Text.h"

namespace Resgen {

constexpr int kFontSheetSide = 256;

// Draws the glyph sheet (kFontSheetSide square) and encodes the metrics file.
bool BuildFont(const ResourceEntry& entry, TextPainter& text, Canvas& sheet, std::vector<std::uint8_t>& metrics);
// Writes path + ".fbf" and path + ".png"; fills the sheet for the contact sheet.
bool WriteFont(const ResourceEntry& entry, const std::string& basePath, TextPainter& text, Canvas& sheet);

}  // namespace Resgen
