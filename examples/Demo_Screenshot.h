#pragma once

// The demos' command line, "[--screenshot FILE]", and the back buffer
// written to FILE as a PNG. A demo asked for a screenshot ends with a
// failure status when it could not write it.

#include "Engine_Application.h"
#include "Renderer_IRenderer.h"

#include <stb_image_write.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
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

    // What became of the screenshot the command line asked for.
    enum class Screenshot
    {
        NotAsked,
        Asked,
        Saved,
        Failed
    };

    inline Screenshot& ScreenshotState()
    {
        static Screenshot state = Screenshot::NotAsked;
        return state;
    }

    // Says whether the screenshot was written; a demo that could not write
    // it ends with a failure status.
    inline void ReportScreenshot(bool saved, const std::string& file)
    {
        if (saved)
            std::printf("saved %s\n", file.c_str());
        else
            std::fprintf(stderr, "could not save %s\n", file.c_str());
        ScreenshotState() = saved ? Screenshot::Saved : Screenshot::Failed;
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

    // Why the command line is not one a demo takes; empty when it is:
    // nothing, or "--screenshot FILE".
    inline std::string RefusedArguments(int argc, char** argv)
    {
        // A file whose name starts with a dash is written "./-name".
        const auto isFile = [](const char* text) { return text[0] != '\0' && text[0] != '-'; };
        if (argc <= 1 || (argc == 3 && std::strcmp(argv[1], "--screenshot") == 0 && isFile(argv[2])))
            return {};
        if (argc <= 3 && std::strcmp(argv[1], "--screenshot") == 0)
            return "--screenshot needs the name of a file";
        return "unknown arguments: " + CommandLine(argc, argv);
    }

    // A demo's main. A command line it does not take (an option it does not
    // know, --screenshot without its file) is told in a line, with the
    // usage, and the demo does not start: exit status 2 (--help prints the
    // usage alone: 0). A screenshot asked for and not written (the file
    // could not be, or the demo ended first) ends it with status 1.
    inline int Run(int argc, char** argv)
    {
        const char* slash = argc > 0 ? std::strrchr(argv[0], '/') : nullptr;
        const char* name = slash != nullptr ? slash + 1 : argc > 0 ? argv[0] : "demo";
        if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
        {
            std::printf("usage: %s [--screenshot FILE]\n", name);
            return 0;
        }
        const std::string refused = RefusedArguments(argc, argv);
        if (!refused.empty())
        {
            std::fprintf(stderr, "%s: %s\nusage: %s [--screenshot FILE]\n", name, refused.c_str(), name);
            return 2;
        }
        if (argc == 3)
            ScreenshotState() = Screenshot::Asked;
        const int status = Engine::Main(CommandLine(argc, argv).c_str());
        if (status != 0)
            return status;
        if (ScreenshotState() == Screenshot::Asked)
            std::fprintf(stderr, "%s: no screenshot saved: the demo ended before its frame was drawn\n", name);
        return ScreenshotState() == Screenshot::Asked || ScreenshotState() == Screenshot::Failed ? 1 : 0;
    }
}
