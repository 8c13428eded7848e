#pragma once

// The benchmark's two scenes, small: circles in a box and a pyramid of
// boxes, for the tests that pin their exact results.

#include "../../bench/physics/bench_scenes.h"

namespace PhysicsTest
{

inline void FillCircles(BenchScenes::Scene& scene)
{
    scene.AddWall(Math::Point2D(0.0f, 0.0f), Math::Vector2D(0.0f, 1.0f));
    scene.AddWall(Math::Point2D(-4.0f, 0.0f), Math::Vector2D(1.0f, 0.0f));
    scene.AddWall(Math::Point2D(4.0f, 0.0f), Math::Vector2D(-1.0f, 0.0f));
    for (int i = 0; i < 36; ++i)
    {
        const int column = i % 6;
        const int row = i / 6;
        scene.AddCircle(-3.0f + 1.1f * static_cast<float>(column) + 0.05f * static_cast<float>(row % 3),
                        0.6f + 1.1f * static_cast<float>(row), 0.5f);
    }
}

inline void FillPyramid(BenchScenes::Scene& scene)
{
    scene.AddWall(Math::Point2D(0.0f, 0.0f), Math::Vector2D(0.0f, 1.0f));
    for (int row = 0; row < 5; ++row)
    {
        const int count = 5 - row;
        for (int i = 0; i < count; ++i)
            scene.AddBox(-0.5f * static_cast<float>(count - 1) + static_cast<float>(i),
                         0.5f + static_cast<float>(row), 0.5f, 0.5f);
    }
}

} // namespace PhysicsTest
