#pragma once
// One picture that shows every generated image small, with its name, so a
// person can look over all the art at once.
#include <string>
#include <vector>

#include "Resgen_Canvas.h"
#include "Resgen_Text.h"

namespace Resgen {

struct Thumbnail {
    std::string name;     // path below Resources
    std::string details;  // size and grid
    Canvas picture;       // already scaled down
};

// zoom enlarges the thumbnails' boxes (and small pictures with them).
Thumbnail MakeThumbnail(const std::string& name, const std::string& details, const Canvas& full, int zoom = 1);
bool WriteContactSheet(const std::string& path, const std::vector<Thumbnail>& thumbs, TextPainter& text,
                       int zoom = 1);

}  // namespace Resgen
