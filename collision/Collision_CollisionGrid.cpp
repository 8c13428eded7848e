#include "Collision_CollisionGrid.h"

#include "Collision_Stream.h"

#include <algorithm>
#include <cmath>

namespace Collision2D
{

namespace
{

// Sanity bounds for a grid read from a stream.
constexpr std::int64_t kMaximumLoadedCells = 1 << 22;
constexpr std::int32_t kMaximumLoadedList = 1 << 20;

// Truncation toward zero of a float, saturated to the int range so that a
// coordinate far outside the grid clamps instead of overflowing.
std::int32_t TruncateToInt(double value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<std::int32_t>(value);
}

} // namespace

// ---------------------------------------------------------------- lists

void CellIndexList::Append(std::int32_t value, std::int32_t step)
{
    if (count == capacity)
    {
        capacity += step;
        entries.resize(static_cast<std::size_t>(capacity), 0);
    }
    entries[static_cast<std::size_t>(count)] = value;
    ++count;
}

bool CellIndexList::Contains(std::int32_t value) const
{
    for (std::int32_t i = 0; i < count; ++i)
    {
        if (entries[static_cast<std::size_t>(i)] == value)
            return true;
    }
    return false;
}

bool CellIndexList::Write(Core::File& file) const
{
    bool ok = WriteValue(file, capacity);
    ok = WriteValue(file, count) && ok;
    for (std::int32_t i = 0; i < count; ++i)
        ok = WriteValue(file, entries[static_cast<std::size_t>(i)]) && ok;
    return ok;
}

bool CellIndexList::Read(Core::File& file)
{
    std::int32_t newCapacity = 0;
    std::int32_t newCount = 0;
    if (!ReadValue(file, newCapacity) || !ReadValue(file, newCount))
        return false;
    if (newCapacity < 0 || newCapacity > kMaximumLoadedList || newCount < 0 || newCount > newCapacity ||
        !CountFits(file, newCount, 4))
    {
        file.SetReadError();
        return false;
    }
    std::vector<std::int32_t> newEntries(static_cast<std::size_t>(newCapacity), 0);
    for (std::int32_t i = 0; i < newCount; ++i)
    {
        if (!ReadValue(file, newEntries[static_cast<std::size_t>(i)]))
            return false;
    }
    capacity = newCapacity;
    count = newCount;
    entries = std::move(newEntries);
    return true;
}

bool CollisionGridCell::Write(Core::File& file) const
{
    bool ok = dynamicObjects.Write(file);
    ok = staticCircles.Write(file) && ok;
    ok = staticLineSegments.Write(file) && ok;
    for (const Math::LineSegment2D& border : borders)
    {
        ok = WriteVector(file, border.pointA) && ok;
        ok = WriteVector(file, border.pointB) && ok;
    }
    return ok;
}

bool CollisionGridCell::Read(Core::File& file)
{
    if (!dynamicObjects.Read(file) || !staticCircles.Read(file) || !staticLineSegments.Read(file))
        return false;
    for (Math::LineSegment2D& border : borders)
    {
        if (!ReadVector(file, border.pointA) || !ReadVector(file, border.pointB))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- grid

void CollisionGrid::SetGrid(const Math::Point2D& newOrigin, std::int32_t newWidth, std::int32_t newHeight,
                            std::int32_t newRows, std::int32_t newColumns, std::int32_t newCellSize)
{
    ReleaseCells();
    origin = newOrigin;
    width = newWidth;
    height = newHeight;
    rows = newRows > 0 ? newRows : 0;
    columns = newColumns > 0 ? newColumns : 0;
    cellSize = static_cast<float>(newCellSize);
    cells.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
    const float s = cellSize;
    for (std::int32_t c = 0; c < columns; ++c)
    {
        for (std::int32_t r = 0; r < rows; ++r)
        {
            const float x0 = static_cast<float>(c) * s;
            const float x1 = static_cast<float>(c + 1) * s;
            const float y0 = static_cast<float>(r) * s;
            const float y1 = static_cast<float>(r + 1) * s;
            Math::LineSegment2D* borders = Cell(c, r).borders;
            borders[0] = Math::LineSegment2D(Math::Point2D(x0, y1), Math::Point2D(x1, y1));
            borders[1] = Math::LineSegment2D(Math::Point2D(x0, y0), Math::Point2D(x0, y1));
            borders[2] = Math::LineSegment2D(Math::Point2D(x1, y1), Math::Point2D(x1, y0));
            borders[3] = Math::LineSegment2D(Math::Point2D(x1, y0), Math::Point2D(x0, y0));
        }
    }
}

void CollisionGrid::ReleaseCells()
{
    cells.clear();
    cells.shrink_to_fit();
    occupiedCells.clear();
    occupiedSorted = true;
}

void CollisionGrid::ClampCell(std::int32_t& column, std::int32_t& row) const
{
    if (column > columns - 1)
        column = columns - 1;
    if (column < 0)
        column = 0;
    if (row > rows - 1)
        row = rows - 1;
    if (row < 0)
        row = 0;
}

void CollisionGrid::PointToCell(float x, float y, std::int32_t& column, std::int32_t& row) const
{
    column = TruncateToInt((x - origin.x) / cellSize);
    row = TruncateToInt((y - origin.y) / cellSize);
    ClampCell(column, row);
}

void CollisionGrid::ClearDynamicObjects(std::int32_t column, std::int32_t row)
{
    Cell(column, row).dynamicObjects.count = 0;
}

void CollisionGrid::ClearAllDynamicObjects()
{
    for (std::int32_t cell : occupiedCells)
        cells[static_cast<std::size_t>(cell)].dynamicObjects.count = 0;
    occupiedCells.clear();
    occupiedSorted = true;
}

void CollisionGrid::AddDynamicObject(std::int32_t column, std::int32_t row, std::int32_t index)
{
    CellIndexList& list = Cell(column, row).dynamicObjects;
    if (list.count == 0)
    {
        occupiedCells.push_back(column * rows + row);
        occupiedSorted = false;
    }
    list.Append(index, kListGrowth);
}

const std::vector<std::int32_t>& CollisionGrid::GetOccupiedCells()
{
    if (!occupiedSorted)
    {
        // A cell cleared on its own and filled again is listed twice.
        std::sort(occupiedCells.begin(), occupiedCells.end());
        occupiedCells.erase(std::unique(occupiedCells.begin(), occupiedCells.end()), occupiedCells.end());
        occupiedSorted = true;
    }
    return occupiedCells;
}

void CollisionGrid::FindOccupiedCells()
{
    occupiedCells.clear();
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
        if (cells[i].dynamicObjects.count > 0)
            occupiedCells.push_back(static_cast<std::int32_t>(i));
    }
    occupiedSorted = true;
}

void CollisionGrid::AddStaticCircle(std::int32_t column, std::int32_t row, std::int32_t index)
{
    if (cells.empty())
        return;
    ClampCell(column, row);
    CellIndexList& list = Cell(column, row).staticCircles;
    if (!list.Contains(index))
        list.Append(index, kListGrowth);
}

void CollisionGrid::AddStaticLineSegment(std::int32_t column, std::int32_t row, std::int32_t index)
{
    if (cells.empty())
        return;
    ClampCell(column, row);
    CellIndexList& list = Cell(column, row).staticLineSegments;
    if (!list.Contains(index))
        list.Append(index, kListGrowth);
}

void CollisionGrid::EnterStaticCircle(const Math::Point2D& centre, float radius, std::int32_t slot)
{
    const Math::Point2D c = centre - origin;
    float angle = 0.0f;
    std::int32_t previousColumn = -1;
    std::int32_t previousRow = -1;
    // One step per degree, accumulated in single precision: 361 points.
    while (static_cast<double>(angle) < 6.283185307179586)
    {
        const double x = static_cast<double>(c.x) + static_cast<double>(radius) * std::cos(static_cast<double>(angle));
        const double y = static_cast<double>(c.y) + static_cast<double>(radius) * std::sin(static_cast<double>(angle));
        // Rounded to a whole number first, then divided by the cell size.
        const std::int32_t column = TruncateToInt(static_cast<float>(TruncateToInt(x + 0.5)) / cellSize);
        const std::int32_t row = TruncateToInt(static_cast<float>(TruncateToInt(y + 0.5)) / cellSize);
        if (column != previousColumn || row != previousRow)
        {
            AddStaticCircle(column, row, slot);
            previousColumn = column;
            previousRow = row;
        }
        angle = static_cast<float>(angle + 0.017453292f);
    }
}

void CollisionGrid::EnterStaticLineSegment(const Math::Point2D& pointA, const Math::Point2D& pointB,
                                           std::int32_t slot)
{
    if (cells.empty())
        return;
    const Math::Point2D a = pointA - origin;
    const Math::Point2D b = pointB - origin;
    std::int32_t c0 = TruncateToInt(a.x / cellSize);
    std::int32_t r0 = TruncateToInt(a.y / cellSize);
    std::int32_t c1 = TruncateToInt(b.x / cellSize);
    std::int32_t r1 = TruncateToInt(b.y / cellSize);
    if (c0 > c1)
        std::swap(c0, c1);
    if (r0 > r1)
        std::swap(r0, r1);
    c0 = std::max(c0, 0);
    r0 = std::max(r0, 0);
    c1 = std::min(c1, columns - 1);
    r1 = std::min(r1, rows - 1);
    const Math::LineSegment2D segment(a, b);
    for (std::int32_t c = c0; c <= c1; ++c)
    {
        for (std::int32_t r = r0; r <= r1; ++r)
        {
            const CollisionGridCell& cell = Cell(c, r);
            const float leftX = cell.borders[1].pointA.x;
            const float rightX = cell.borders[2].pointA.x;
            const float bottomY = cell.borders[3].pointA.y;
            const float topY = cell.borders[0].pointA.y;
            const auto inside = [&](const Math::Point2D& p) {
                return leftX <= p.x && p.x <= rightX && bottomY <= p.y && p.y <= topY;
            };
            bool touches = inside(a) || inside(b);
            for (int k = 0; k < 4 && !touches; ++k)
            {
                const int code = Math::LineSegment2D::Classify(segment, cell.borders[k]);
                touches = code == 0 || code == 19;
            }
            if (touches)
                AddStaticLineSegment(c, r, slot);
        }
    }
}

bool CollisionGrid::Write(Core::File& file) const
{
    bool ok = WriteVector(file, origin);
    ok = WriteValue(file, width) && ok;
    ok = WriteValue(file, height) && ok;
    ok = WriteValue(file, rows) && ok;
    ok = WriteValue(file, columns) && ok;
    ok = WriteValue(file, cellSize) && ok;
    for (std::int32_t c = 0; c < columns; ++c)
    {
        for (std::int32_t r = 0; r < rows; ++r)
            ok = Cell(c, r).Write(file) && ok;
    }
    return ok;
}

bool CollisionGrid::Read(Core::File& file)
{
    CollisionGrid loaded;
    if (!ReadVector(file, loaded.origin) || !ReadValue(file, loaded.width) || !ReadValue(file, loaded.height) ||
        !ReadValue(file, loaded.rows) || !ReadValue(file, loaded.columns) || !ReadValue(file, loaded.cellSize))
        return false;
    const std::int64_t cellCount = static_cast<std::int64_t>(loaded.rows) * loaded.columns;
    // A cell record takes at least 24 + 64 bytes. Each side is bounded too:
    // with the other side 0 there is no cell, yet the loops walk every column.
    if (loaded.rows < 0 || loaded.columns < 0 || loaded.rows > kMaximumLoadedCells ||
        loaded.columns > kMaximumLoadedCells || cellCount > kMaximumLoadedCells || !CountFits(file, cellCount, 88) ||
        !(loaded.cellSize > 0.0f || cellCount == 0))
    {
        file.SetReadError();
        return false;
    }
    loaded.cells.resize(static_cast<std::size_t>(cellCount));
    for (std::int32_t c = 0; c < loaded.columns; ++c)
    {
        for (std::int32_t r = 0; r < loaded.rows; ++r)
        {
            if (!loaded.Cell(c, r).Read(file))
                return false;
        }
    }
    loaded.FindOccupiedCells();
    *this = std::move(loaded);
    return true;
}

} // namespace Collision2D
