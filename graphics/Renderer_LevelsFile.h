#pragma once

// A picture's levels, decoded and resampled, kept in a file beside it
// ("NAME.png.levels") by the build's picture tool, so that a level switch
// reads the pixels instead of decoding and resampling them. An entry counts
// only when it is whole and was made from exactly the picture's bytes by
// the level maker this program runs: a missing, short, damaged or stale
// entry, one of another maker or of other level sizes, reads as no entry
// and the picture is decoded as before.
//
// Layout, little-endian: "MGLV", format version (4 bytes), maker
// fingerprint, picture file size, picture file hash (8 bytes each), picture
// width and height, level count (4 bytes each); per level its width, height
// (4 bytes each) and the hash of its bytes (8); the hash of all that (8);
// then every level's RGBA rows, bottom first, as they are uploaded.

#include "Core_String.h"
#include "Renderer_PictureLevels.h"

#include <cstdint>
#include <vector>

namespace Renderer {

// The name of the levels file of a picture file.
Core::String LevelsFileName(const Core::String& pictureFileName);

// Writes the levels made from the picture file's bytes whole or not at all
// (Core::WriteWholeDiskFile), so that no reader sees half an entry; false on
// failure, an older levels file then as it was.
bool WriteLevelsFile(const char* levelsFileName, const std::vector<uint8_t>& pictureFile,
                     const DecodedPicture& picture);

// Reads the levels of the given sizes (all the stored ones or the first
// few) when the entry is good for that picture file; otherwise false, with
// the picture untouched. Takes nothing from the engine's pool: it runs on
// the picture workers, which may still be busy while the program ends.
bool ReadLevelsFile(const char* levelsFileName, const std::vector<uint8_t>& pictureFile,
                    const std::vector<LevelSize>& sizes, DecodedPicture& picture);

// Identifies the level maker: a hash of the levels it makes of a small
// fixed picture, so that entries made before a change of the filter, the
// transparent fill or the level sizes are stale.
uint64_t LevelMakerFingerprint();

} // namespace Renderer
