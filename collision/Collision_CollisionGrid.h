#pragma once

#include "Math_LineSegment2D.h"
#include "Math_Vector2D.h"

#include <cstdint>
#include <vector>

namespace Core
{
class File;
}

namespace Collision2D
{

// A list of table indices with an explicit capacity that grows by a fixed
// step and never shrinks, so that a warm step allocates nothing.
struct CellIndexList
{
    std::int32_t capacity = 0;
    std::int32_t count = 0;
    std::vector<std::int32_t> entries; // holds capacity entries

    // Grows by step first when full, then appends.
    void Append(std::int32_t value, std::int32_t step);
    bool Contains(std::int32_t value) const;

    bool Write(Core::File& file) const;
    bool Read(Core::File& file);
};

// One square of the grid: the dynamic objects of this step, the statics that
// touch it, and its four edges in grid-local coordinates.
struct CollisionGridCell
{
    CellIndexList dynamicObjects;
    CellIndexList staticCircles;
    CellIndexList staticLineSegments;
    // Top (left to right), left (upwards), right (downwards), bottom (right to left).
    Math::LineSegment2D borders[4];

    bool Write(Core::File& file) const;
    bool Read(Core::File& file);
};

// Uniform grid of square cells over a layer's area, column-major. y points
// up, row 0 at the bottom. Points outside are clamped onto the border cells.
class CollisionGrid
{
public:
    static constexpr std::int32_t kListGrowth = 10;

    void SetGrid(const Math::Point2D& origin, std::int32_t width, std::int32_t height, std::int32_t rows,
                 std::int32_t columns, std::int32_t cellSize);
    void ReleaseCells();

    void PointToCell(float x, float y, std::int32_t& column, std::int32_t& row) const;

    void ClearDynamicObjects(std::int32_t column, std::int32_t row);
    // Clears only the cells that received objects since the last clear (all
    // cells once after the grid was set or read), so that a large grid with
    // few objects costs little per step.
    void ClearAllDynamicObjects();
    // Not clamped, not checked for duplicates.
    void AddDynamicObject(std::int32_t column, std::int32_t row, std::int32_t index);
    // The indexes into cells of the cells that received objects since the
    // last clear, in ascending order (the order of a walk over all cells).
    const std::vector<std::int32_t>& OccupiedCells();
    // Clamped into the grid; an index already listed is not added again.
    void AddStaticCircle(std::int32_t column, std::int32_t row, std::int32_t index);
    void AddStaticLineSegment(std::int32_t column, std::int32_t row, std::int32_t index);

    // Enters a static into every cell its perimeter (circle) or its line
    // (segment) touches. Coordinates are world coordinates.
    void EnterStaticCircle(const Math::Point2D& centre, float radius, std::int32_t slot);
    void EnterStaticLineSegment(const Math::Point2D& a, const Math::Point2D& b, std::int32_t slot);

    CollisionGridCell& Cell(std::int32_t column, std::int32_t row)
    {
        return cells[static_cast<std::size_t>(column) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(row)];
    }
    const CollisionGridCell& Cell(std::int32_t column, std::int32_t row) const
    {
        return cells[static_cast<std::size_t>(column) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(row)];
    }
    bool HasCells() const { return !cells.empty(); }

    bool Write(Core::File& file) const;
    // Expects a grid without cells; fails (grid left without cells) on
    // dimensions or lists that the data cannot hold.
    bool Read(Core::File& file);

    Math::Point2D origin;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    float cellSize = 0.0f;
    std::vector<CollisionGridCell> cells;

private:
    void ClampCell(std::int32_t& column, std::int32_t& row) const;

    std::vector<std::int32_t> occupiedCells;
    bool occupiedSorted = true;
    // Cells set or read hold lists that no step has listed as occupied.
    bool everyCellDirty = true;
};

} // namespace Collision2D
