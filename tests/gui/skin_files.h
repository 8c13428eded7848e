#pragma once

// Skins written by the tests: a state file and a picture in a folder of
// the system's temporary directory.

#include "Core_File.h"
#include "Gui_SkinFile.h"
#include "ProcessFolders.h"

#include <stb_image_write.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace GuiTest
{
    inline Core::String EnginePath(const std::string& path) { return Core::String(path.c_str()); }

    // One folder per test process: ctest runs the tests side by side, and a
    // skin rewritten by one while another loads it would be read half-written.
    inline std::string TempFolder(const std::string& name)
    {
        const std::filesystem::path folder = TestSupport::ProcessFolder("gui_tests") / name;
        std::filesystem::create_directories(folder);
        return folder.string();
    }

    // A picture of solid colours: one column of width w per colour.
    inline bool WritePicture(const std::string& file, int w, int h, const std::vector<uint32_t>& colours)
    {
        const int width = w * static_cast<int>(colours.size());
        std::vector<uint8_t> rgba(static_cast<std::size_t>(width * h) * 4);
        for (int y = 0; y < h; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                const uint32_t c = colours[static_cast<std::size_t>(x / w)];
                uint8_t* p = &rgba[static_cast<std::size_t>(y * width + x) * 4];
                p[0] = static_cast<uint8_t>(c >> 24);
                p[1] = static_cast<uint8_t>(c >> 16);
                p[2] = static_cast<uint8_t>(c >> 8);
                p[3] = static_cast<uint8_t>(c);
            }
        }
        return stbi_write_png(file.c_str(), width, h, 4, rgba.data(), width * 4) != 0;
    }

    inline void WriteBytes(const std::string& file, const std::vector<uint8_t>& bytes)
    {
        std::FILE* out = std::fopen(file.c_str(), "wb");
        if (out == nullptr)
            return;
        if (!bytes.empty())
            std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }

    inline std::vector<uint8_t> StateBytes(const std::vector<GUI::GuiImageState>& states)
    {
        Core::MemoryFile file;
        GUI::WriteSkinStates(file, states);
        return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
    }

    // Regions of 32 by 32 side by side, borders 10 (left, right) and 8
    // (bottom, top).
    inline std::vector<GUI::GuiImageState> SideBySideStates(int count)
    {
        std::vector<GUI::GuiImageState> states;
        for (int k = 0; k < count; ++k)
            states.push_back({32.0f * static_cast<float>(k), 0, 32, 32, 10, 22, 8, 24});
        return states;
    }

    // The skin folder\name(.gui, .png) with count side-by-side states; the
    // path without extension.
    inline Core::String WriteSkin(const std::string& name, int count)
    {
        const std::string base = TempFolder("skins") + "/" + name;
        WriteBytes(base + ".gui", StateBytes(SideBySideStates(count)));
        std::vector<uint32_t> colours;
        for (int k = 0; k < count; ++k)
            colours.push_back(k % 2 == 0 ? 0xFF0000FFu : 0x00FF00FFu);
        WritePicture(base + ".png", 32, 32, colours);
        return Core::String(base.c_str());
    }
}
