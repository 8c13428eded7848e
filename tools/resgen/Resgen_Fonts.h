#pragma once
// Bitmap fonts: a ".fbf" metrics file and a ".png" glyph sheet of 96 cells
// (codes 32 to 127, ten to a row, top row first) in a square picture.
//
// A text draws each glyph as its whole cell, filtered: drawn off whole
// pixels, the filter reads one texel beyond the cell. So every cell keeps its
// outermost rows and columns clear, and no glyph shows a stroke of its
// neighbour in the sheet. The glyph moves within its cell for that, never on
// the screen: its left offset grows with it.
#include <cstdint>
#include <string>
#include <vector>

#include "Resgen_Canvas.h"
#include "Resgen_Table.h"
#include "Resgen_Text.h"

namespace Resgen {

// Clear texels between a glyph's ink and each edge of its cell.
constexpr int kGlyphBorder = 1;

// The side of the square sheet: 256, or 512 when ten cells do not fit.
int FontSheetSide(const ResourceEntry& entry);

// Draws the glyph sheet (FontSheetSide square) and encodes the metrics file;
// false when a glyph does not fit its cell with the clear border.
bool BuildFont(const ResourceEntry& entry, TextPainter& text, Canvas& sheet, std::vector<std::uint8_t>& metrics);
// Writes path + ".fbf" and path + ".png"; fills the sheet for the contact sheet.
bool WriteFont(const ResourceEntry& entry, const std::string& basePath, TextPainter& text, Canvas& sheet);

}  // namespace Resgen
