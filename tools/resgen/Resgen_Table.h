#pragma once
// The manifest of the generated resource tree: every file the game, the
// engine's defaults and the GUI toolkit read below "Resources", with the
// values its generator needs. Paths are relative to the Resources folder and
// use "/" (the engine maps its backslash paths onto them when it opens files).
#include <string_view>
#include <vector>

namespace Resgen {

enum class ResourceKind {
    Image,            // a PNG sprite sheet or picture: columns x rows cells of cellWidth x cellHeight
    Font,             // a bitmap font: path + ".fbf" and path + ".png"
    Sound,            // a RIFF WAVE file, 16-bit PCM
    StaticCollision,  // a static collision text file
    Icon,             // a Windows icon file holding one PNG image
    Skin,             // a GUI skin: path + ".gui" (state records) and path + ".png" (columns states side by side)
};

enum class SoundRole { Effect, Loop, Music };

struct ResourceEntry {
    ResourceKind kind = ResourceKind::Image;
    std::string_view path;  // below Resources/; fonts without extension
    std::string_view art;   // key of the painter, synthesiser or font face
    int columns = 1, rows = 1;
    int cellWidth = 0, cellHeight = 0;  // images and icons (icon: its side)
    int pixelSize = 0, cellSize = 0, lineHeight = 0;  // fonts
    SoundRole role = SoundRole::Effect;                // sounds
    double seconds = 0;                                // sounds
    int variant = 0;  // small differences between files made by the same painter or synthesiser
};

const std::vector<ResourceEntry>& ResourceTable();

// Top-left pixel, rows counted from the top of the file, of the cell an
// image entry's frame is played from. The engine counts a sheet's rows of
// cells from the bottom of the picture (its texture coordinate 0 is the
// picture's bottom row) and plays the cells along a row, left to right, then
// on to the row above: frame 0 is the bottom-left cell.
struct CellPlace {
    int x = 0, y = 0;
};
CellPlace FramePlace(const ResourceEntry& entry, int frame);

// Sample rate and channel count of every generated sound.
constexpr int kSampleRate = 22050;
constexpr int kChannels = 2;

}  // namespace Resgen
