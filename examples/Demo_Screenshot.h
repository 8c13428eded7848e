#pragma once

// The demos' "--screenshot FILE" option: the file named on the command line,
// and the back buffer written to it as a PNG.

#include "Renderer_IRenderer.h"

#include <stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Demo
{
    // The text after "--screenshot " up to the end of the line, trailing
    // blanks removed; empty when the option is not given.
    inline std::string ScreenshotArgument(const char* commandLine)
    {
        const std::string line = commandLine != nullptr ? commandLine : "";
        const std::string flag = "--screenshot ";
        const std::size_t at = line.find(flag);
        if (at == std::string::npos)
            return {};
        std::string file = line.substr(at + flag.size());
        while (!file.empty() && file.back() == ' ')
            file.pop_back();
        return file;
    }

    inline bool SaveScreenshot(Renderer::IRenderer& renderer, int width, int height, const std::string& file)
    {
        std::vector<uint8_t> rgb;
        renderer.ReadPixels(rgb);
        const int stride = (width * 3 + 3) & ~3;
        if (rgb.size() < static_cast<std::size_t>(stride) * static_cast<std::size_t>(height))
            return false;
        // The buffer is bottom row first; the PNG is top row first.
        stbi_flip_vertically_on_write(1);
        return stbi_write_png(file.c_str(), width, height, 3, rgb.data(), stride) != 0;
    }

    // The command line rebuilt from main's arguments, for Engine::Main.
    inline std::string CommandLine(int argc, char** argv)
    {
        std::string line;
        for (int i = 1; i < argc; ++i)
        {
            if (i > 1)
                line += ' ';
            line += argv[i];
        }
        return line;
    }
}
