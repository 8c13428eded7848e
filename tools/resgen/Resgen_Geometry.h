#pragma once
// The playable levels' static geometry: a source the project keeps (one
// shape per line, "#" comments) turned into the engine's static collision
// text file.
#include <string>

namespace Resgen {

// Reads source (lines "segment x1 y1 x2 y2 z id" and "circle x y r z id") and
// writes the static collision text into text; false with a message in error
// for a line that is not a shape.
bool ConvertGeometry(const std::string& source, std::string& text, std::string& error);

// The folder of the geometry sources (set by the build).
std::string GeometryFolder();

}  // namespace Resgen
