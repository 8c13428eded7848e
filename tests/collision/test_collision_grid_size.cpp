// A grid of more cells than any level needs (a layer's collision properties
// come from scripts and programs) is refused and the layer keeps the grid it
// had: its cells would have taken more memory than the machine has.

#include "Collision_CollisionEngine.h"
#include "Collision_CollisionLayer.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
    using Collision2D::CollisionEngine;

    TEST(CollisionGridSize, AGridNoMachineHoldsIsRefusedAndTheOldOneKept)
    {
        const struct
        {
            int32_t width;
            int32_t height;
            int32_t cellSize;
            int32_t rows;      // of the grid afterwards
            int32_t columns;
        } cases[] = {
            {INT_MAX, INT_MAX, 100, 5, 7},
            {INT_MAX, INT_MAX, 50, 5, 7},
            {1000000000, 1000000000, 100, 5, 7},
            {204700, 204700, 100, 2048, 2048},   // 4194304 cells: the most taken
            {204800, 204700, 100, 5, 7},
            {INT_MAX, 0, 100, 5, 7},             // one row too long
            {419430300, 0, 100, 1, 4194304},     // one long row that fits
            {INT_MAX, 100, 100, 5, 7},
            {-INT_MAX, -INT_MAX, 100, 0, 0},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " in cells of " << c.cellSize);
            CollisionEngine engine;
            engine.Clear();
            ASSERT_EQ(engine.AddLayer(), 0);
            engine.SetGrid(0, Math::Point2D(0, 0), 640, 480, 100);
            engine.SetGrid(0, Math::Point2D(0, 0), c.width, c.height, c.cellSize);
            EXPECT_EQ(engine.GetLayer(0)->grid.rows, c.rows);
            EXPECT_EQ(engine.GetLayer(0)->grid.columns, c.columns);
        }
    }
}
