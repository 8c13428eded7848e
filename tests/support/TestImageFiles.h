#pragma once

// Writes picture and raw surface fixtures into a per-process temporary
// folder, which goes when the process ends. Header-only.

#include "ProcessFolders.h"

#include <stb_image_write.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace TestSupport {

inline std::string TestFolder()
{
    return ProcessFolder("marrow_graphics").string();
}

inline std::string TestPath(const std::string& name)
{
    return TestFolder() + "/" + name;
}

// RGBA pixels, top row first, as a PNG; returns the path.
inline std::string WritePng(const std::string& name, int width, int height, const std::vector<uint8_t>& rgba)
{
    const std::string path = TestPath(name);
    stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4);
    return path;
}

inline std::string WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes)
{
    const std::string path = TestPath(name);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file) {
        if (!bytes.empty())
            std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    return path;
}

inline void PutInt32(std::vector<uint8_t>& bytes, int32_t value)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

} // namespace TestSupport
