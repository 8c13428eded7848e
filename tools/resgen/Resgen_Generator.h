#pragma once
// Making the files of the manifest.
#include <string>

#include "Resgen_Canvas.h"
#include "Resgen_Table.h"
#include "Resgen_Text.h"

namespace Resgen {

// The picture an entry shows (a sheet, a font's glyph sheet or the icon);
// an empty 1 x 1 canvas for entries without one.
Canvas MakePicture(const ResourceEntry& entry, TextPainter& text, bool& ok);

// Writes the entry's file(s) below outDir; false when anything failed.
// When picture is given it receives the entry's picture (for the contact sheet).
bool Generate(const ResourceEntry& entry, const std::string& outDir, TextPainter& text, Canvas* picture);

std::string StaticCollisionText(int segments, int circles);
std::vector<std::uint8_t> IconFile(const Canvas& image);

}  // namespace Resgen
