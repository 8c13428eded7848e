#pragma once

// The uniform grid over a collision layer: each cell lists the dynamic
// objects of the step and the statics that touch it, in pooled index lists.

#include "Math_LineSegment2D.h"
#include "Math_Vector2D.h"

#include "Collision_ZeroedArray.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace Core
{
class File;
}

namespace Collision2D
{

// A cell's list of table indices. Its entries lie in one of the grid's entry
// pools, capacity of them from offset on; the capacity grows by a fixed step
// and never shrinks (saved games hold it).
struct CellIndexList
{
    std::int32_t capacity = 0;
    std::int32_t count = 0;
    std::int32_t offset = 0;
};

// The blocks of many lists end to end in one array: the lists of neighbouring
// cells lie close together, and once the array is large enough filling lists
// allocates nothing. A list that outgrows its block moves to a new one at the
// end; the old block stays unused until the pool is cleared.
class CellEntryPool
{
public:
    // Moves a full list into a block step entries larger first, then appends.
    void Append(CellIndexList& list, std::int32_t value, std::int32_t step);
    // A new block of size entries at the end; false (pool unchanged) when the
    // pool cannot hold it.
    bool Reserve(std::int32_t size, std::int32_t& offset);
    std::span<const std::int32_t> Entries(const CellIndexList& list) const
    {
        return {entries.data() + list.offset, static_cast<std::size_t>(list.count)};
    }
    std::span<std::int32_t> Block(const CellIndexList& list)
    {
        return {entries.data() + list.offset, static_cast<std::size_t>(list.capacity)};
    }
    bool Contains(const CellIndexList& list, std::int32_t value) const;
    // Forgets every block and keeps the storage.
    void Clear() { used = 0; }
    void Release();

private:
    std::vector<std::int32_t> entries;
    std::size_t used = 0;
};

// One square of the grid: the dynamic objects of this step and the statics
// that touch it. Its edges follow from its column and row (CellBorders).
struct CollisionGridCell
{
    CellIndexList dynamicObjects;
    CellIndexList staticCircles;
    CellIndexList staticLineSegments;
};

// Uniform grid of square cells over a layer's area, column-major. y points
// up, row 0 at the bottom. Points outside are clamped onto the border cells.
class CollisionGrid
{
public:
    static constexpr std::int32_t kListGrowth = 10;

    // False, the grid unchanged, for one larger than a saved game carries
    // (more than 4,194,304 cells, or a side of more) or cells without size.
    bool SetGrid(const Math::Point2D& origin, std::int32_t width, std::int32_t height, std::int32_t rows,
                 std::int32_t columns, std::int32_t cellSize);
    void ReleaseCells();

    void PointToCell(float x, float y, std::int32_t& column, std::int32_t& row) const;

    void ClearDynamicObjects(std::int32_t column, std::int32_t row);
    // Clears only the cells that were given dynamic objects: a layer's grid
    // may have hundreds of thousands of cells and a few hundred in use.
    void ClearAllDynamicObjects();
    // Not clamped, not checked for duplicates.
    void AddDynamicObject(std::int32_t column, std::int32_t row, std::int32_t index);
    // The indices into cells of the cells holding dynamic objects, ascending
    // (the order of cells), each once.
    const std::vector<std::int32_t>& GetOccupiedCells();
    // Clamped into the grid; an index already listed is not added again.
    void AddStaticCircle(std::int32_t column, std::int32_t row, std::int32_t index);
    void AddStaticLineSegment(std::int32_t column, std::int32_t row, std::int32_t index);

    // Enters a static into every cell its perimeter (circle) or its line
    // (segment) touches. Coordinates are world coordinates.
    void EnterStaticCircle(const Math::Point2D& centre, float radius, std::int32_t slot);
    void EnterStaticLineSegment(const Math::Point2D& a, const Math::Point2D& b, std::int32_t slot);

    // Top (left to right), left (upwards), right (downwards), bottom (right
    // to left), in grid-local coordinates.
    std::array<Math::LineSegment2D, 4> CellBorders(std::int32_t column, std::int32_t row) const;

    std::span<const std::int32_t> DynamicEntries(const CollisionGridCell& cell) const
    {
        return dynamicPool.Entries(cell.dynamicObjects);
    }
    std::span<const std::int32_t> StaticCircleEntries(const CollisionGridCell& cell) const
    {
        return staticPool.Entries(cell.staticCircles);
    }
    std::span<const std::int32_t> StaticLineSegmentEntries(const CollisionGridCell& cell) const
    {
        return staticPool.Entries(cell.staticLineSegments);
    }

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
    ZeroedArray<CollisionGridCell> cells;

private:
    void ClampCell(std::int32_t& column, std::int32_t& row) const;
    void FindOccupiedCells();
    void AddStatic(CellIndexList& list, std::int32_t index);
    bool WriteList(Core::File& file, const CellIndexList& list, const CellEntryPool& pool) const;
    static bool ReadList(Core::File& file, CellIndexList& list, CellEntryPool& pool);
    bool WriteCell(Core::File& file, std::int32_t column, std::int32_t row) const;
    bool ReadCell(Core::File& file, std::int32_t column, std::int32_t row);

    // The dynamic lists' blocks are taken anew each step (a list's first
    // entry of the step takes a block of its capacity), the statics' kept.
    CellEntryPool dynamicPool;
    CellEntryPool staticPool;

    // Cells given a dynamic object since the last clearing, in the order
    // they were first given one; sorted when asked for.
    std::vector<std::int32_t> occupiedCells;
    bool occupiedSorted = true;
};

} // namespace Collision2D
