#pragma once

// The static collision files the resource generator writes for the levels
// ("Resources/Layers Collisions/level<N>_layer<L>.txt", N the level index),
// read as the tests need them: the line segments in file order, and the
// number of circles.

#include "Marrowgate_Game.h"
#include "PAL_FileSystem.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace PlayTest
{
    struct StaticSegment
    {
        float x1, y1, x2, y2;
        uint32_t z, id;
    };

    struct StaticCollisionFile
    {
        bool opened = false;
        std::vector<StaticSegment> segments;
        std::size_t circles = 0;
    };

    inline StaticCollisionFile ReadStaticCollisionFile(uint32_t level, uint32_t layer)
    {
        const std::filesystem::path file =
            std::filesystem::path(PAL::ToHostPath(Marrowgate::Game::GetDirectory().c_str())) / "Resources" /
            "Layers Collisions" / ("level" + std::to_string(level) + "_layer" + std::to_string(layer) + ".txt");
        StaticCollisionFile read;
        std::ifstream in(file);
        read.opened = in.good();
        std::string label;
        std::size_t count = 0;
        if (!(in >> label >> count) || label != "LineSegments")
            return read;
        std::string line;
        std::getline(in, line);
        for (std::size_t i = 0; i < count && std::getline(in, line); ++i)
        {
            StaticSegment s{};
            if (std::sscanf(line.c_str(), "%f,%f,%f,%f,%u,%u", &s.x1, &s.y1, &s.x2, &s.y2, &s.z, &s.id) == 6)
                read.segments.push_back(s);
        }
        if (in >> label >> count && label == "Circles")
            read.circles = count;
        return read;
    }

    inline std::vector<StaticSegment> ReadStaticSegments(uint32_t level, uint32_t layer)
    {
        return ReadStaticCollisionFile(level, layer).segments;
    }
}
