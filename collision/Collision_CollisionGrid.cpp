/*
 * Divides an area into square cells and records in each the table indices of the dynamic objects
 * and static shapes there. The lists live in two pools: the dynamic one is emptied and refilled
 * again and again, the static one lasts until the cells are released. SetGrid or Read must come
 * first, since they create the cells; the Enter methods then spread statics over them, and
 * AddDynamicObject places dynamic indices and notes the cell as occupied, so that clearing visits
 * only such cells. Write and Read use the same column-by-column order.
 */
#include "Collision_CollisionGrid.h"

#include "Collision_Stream.h"
#include "Math_Truncate.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace Collision2D
{

using Math::TruncateToInt32;

namespace
{

// Sanity bounds for a grid read from a stream.
constexpr std::int64_t kMaximumLoadedCells = 1 << 22;
// Bounds a list's capacity and thereby its count, which may not exceed the capacity.
constexpr std::int32_t kMaximumLoadedList = 1 << 20;
// More list entries than any grid needs (1 GB); keeps offsets in range.
constexpr std::size_t kMaximumPoolEntries = std::size_t{1} << 28;

// The grids a saved game can carry: each side is bounded too, since with the
// other side 0 there is no cell, yet the loops walk every column; cells need
// a size to lie in.
bool GridFits(std::int64_t rows, std::int64_t columns, float cellSize)
{
    // The callers pass 32-bit values, whose product fits in 64 bits. The product alone isn't
    // enough: -3 rows by -4 columns would give a plausible 12, hence the sign tests.
    const std::int64_t cellCount = rows * columns;
    return rows >= 0 && columns >= 0 && rows <= kMaximumLoadedCells && columns <= kMaximumLoadedCells &&
           cellCount <= kMaximumLoadedCells && (cellSize > 0.0f || cellCount == 0);
}

} // namespace

// ---------------------------------------------------------------- lists

bool CellEntryPool::Reserve(std::int32_t size, std::int32_t& offset)
{
    // The limit keeps every offset within the 32 bits of CellIndexList::offset. A size of 0 is
    // allowed and gives an empty block.
    if (size < 0 || used + static_cast<std::size_t>(size) > kMaximumPoolEntries)
        return false;
    const std::size_t end = used + static_cast<std::size_t>(size);
    // Growing at least twofold keeps reallocations rare: with 100 entries, 95 used and 10 wanted,
    // the end is 105 and the array grows to 200. Spans taken earlier are invalid after this. Only
    // new storage is zeroed; a block reused after Clear still holds old values.
    if (end > entries.size())
        entries.resize(std::max(end, entries.size() * 2), 0);
    offset = static_cast<std::int32_t>(used);
    used = end;
    return true;
}

void CellEntryPool::Append(CellIndexList& list, std::int32_t value, std::int32_t step)
{
    // Also the way a new list with capacity 0 gets its first block. A full list of 10 with step 10
    // in a pool with 30 used moves to a block of 20 at offset 30; the new value lands at 40 and
    // the old block lies idle.
    if (list.count == list.capacity)
    {
        std::int32_t offset = 0;
        if (!Reserve(list.capacity + step, offset))
            throw std::bad_alloc();
        // The iterators are taken after Reserve, which may have moved the array. Lists hold
        // offsets, not pointers, so the other lists survive the move.
        std::copy_n(entries.begin() + list.offset, list.count, entries.begin() + offset);
        list.capacity += step;
        list.offset = offset;
    }
    entries[static_cast<std::size_t>(list.offset + list.count)] = value;
    ++list.count;
}

bool CellEntryPool::Contains(const CellIndexList& list, std::int32_t value) const
{
    const std::span<const std::int32_t> listed = Entries(list);
    return std::find(listed.begin(), listed.end(), value) != listed.end();
}

void CellEntryPool::Release()
{
    // Clearing alone would keep the memory. Lists with offsets into this pool must be dropped
    // along with it, as ReleaseCells does.
    entries.clear();
    entries.shrink_to_fit();
    used = 0;
}

bool CollisionGrid::WriteList(Core::File& file, const CellIndexList& list, const CellEntryPool& pool) const
{
    // The capacity is stored though only count entries follow, so that a loaded list grows at the
    // same points. The offset is left out, because ReadList assigns a new block.
    bool ok = WriteValue(file, list.capacity);
    ok = WriteValue(file, list.count) && ok;
    for (std::int32_t value : pool.Entries(list))
        ok = WriteValue(file, value) && ok;
    return ok;
}

bool CollisionGrid::ReadList(Core::File& file, CellIndexList& list, CellEntryPool& pool)
{
    std::int32_t capacity = 0;
    std::int32_t count = 0;
    if (!ReadValue(file, capacity) || !ReadValue(file, count))
        return false;
    std::int32_t offset = 0;
    // Reserve stands last because it alone changes the pool: a list refused by an earlier test
    // takes no space.
    if (capacity < 0 || capacity > kMaximumLoadedList || count < 0 || count > capacity ||
        !CountFits(file, count, 4) || !pool.Reserve(capacity, offset))
    {
        file.SetReadError();
        return false;
    }
    // The count stays 0 until every entry has been read, so a list cut short never claims entries
    // it lacks.
    list = CellIndexList{capacity, 0, offset};
    std::span<std::int32_t> block = pool.Block(list);
    for (std::int32_t i = 0; i < count; ++i)
    {
        if (!ReadValue(file, block[static_cast<std::size_t>(i)]))
            return false;
    }
    list.count = count;
    return true;
}

bool CollisionGrid::WriteCell(Core::File& file, std::int32_t column, std::int32_t row) const
{
    const CollisionGridCell& cell = Cell(column, row);
    // ReadCell expects this order: dynamic objects, circles, line segments, then the borders.
    bool ok = WriteList(file, cell.dynamicObjects, dynamicPool);
    ok = WriteList(file, cell.staticCircles, staticPool) && ok;
    ok = WriteList(file, cell.staticLineSegments, staticPool) && ok;
    for (const Math::LineSegment2D& border : CellBorders(column, row))
    {
        ok = WriteVector(file, border.pointA) && ok;
        ok = WriteVector(file, border.pointB) && ok;
    }
    return ok;
}

bool CollisionGrid::ReadCell(Core::File& file, std::int32_t column, std::int32_t row)
{
    CollisionGridCell& cell = Cell(column, row);
    if (!ReadList(file, cell.dynamicObjects, dynamicPool) || !ReadList(file, cell.staticCircles, staticPool) ||
        !ReadList(file, cell.staticLineSegments, staticPool))
        return false;
    // The edges follow from the cell's place; the stored copy is skipped.
    Math::Point2D ignored;
    // Four borders with two end points each make eight points. They must be read past, or the next
    // cell would start in the wrong place.
    for (int k = 0; k < 8; ++k)
    {
        if (!ReadVector(file, ignored))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- grid

bool CollisionGrid::SetGrid(const Math::Point2D& newOrigin, std::int32_t newWidth, std::int32_t newHeight,
                            std::int32_t newRows, std::int32_t newColumns, std::int32_t newCellSize)
{
    // Negative counts become 0, which gives a valid grid without cells, whatever the cell size.
    const std::int32_t keptRows = newRows > 0 ? newRows : 0;
    const std::int32_t keptColumns = newColumns > 0 ? newColumns : 0;
    // A grid no saved game could carry back is refused whole: it keeps the
    // cells it has and the statics entered into them.
    if (!GridFits(keptRows, keptColumns, static_cast<float>(newCellSize)))
        return false;
    // Cells, pools and occupied list go together: the lists point into the pools, and the cell
    // numbers depend on the old row count. Statics have to be entered again afterwards.
    ReleaseCells();
    origin = newOrigin;
    width = newWidth;
    height = newHeight;
    rows = keptRows;
    columns = keptColumns;
    cellSize = static_cast<float>(newCellSize);
    cells.Reset(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
    return true;
}

std::array<Math::LineSegment2D, 4> CollisionGrid::CellBorders(std::int32_t column, std::int32_t row) const
{
    // Column 2, row 1 with size 50 spans x 100 to 150 and y 50 to 100. Neighbours compute their
    // common edge from the same product, so no gap opens between them. EnterStaticLineSegment
    // relies on the order of the four borders.
    const float s = cellSize;
    const float x0 = static_cast<float>(column) * s;
    const float x1 = static_cast<float>(column + 1) * s;
    const float y0 = static_cast<float>(row) * s;
    const float y1 = static_cast<float>(row + 1) * s;
    return {Math::LineSegment2D(Math::Point2D(x0, y1), Math::Point2D(x1, y1)),
            Math::LineSegment2D(Math::Point2D(x0, y0), Math::Point2D(x0, y1)),
            Math::LineSegment2D(Math::Point2D(x1, y1), Math::Point2D(x1, y0)),
            Math::LineSegment2D(Math::Point2D(x1, y0), Math::Point2D(x0, y0))};
}

void CollisionGrid::ReleaseCells()
{
    cells.Release();
    dynamicPool.Release();
    staticPool.Release();
    occupiedCells.clear();
    occupiedSorted = true;
}

void CollisionGrid::ClampCell(std::int32_t& column, std::int32_t& row) const
{
    // The lower bound is tested last, so a grid without columns gives 0 rather than -1. That cell
    // doesn't exist, so callers must make sure that there are cells.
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
    // With origin 0, cell size 50 and 10 columns, x = 130 gives column 2, and x = 1000 gives 20,
    // clamped to 9.
    column = TruncateToInt32((x - origin.x) / cellSize);
    row = TruncateToInt32((y - origin.y) / cellSize);
    ClampCell(column, row);
}

void CollisionGrid::ClearDynamicObjects(std::int32_t column, std::int32_t row)
{
    // The cell stays in occupiedCells, so a walk over that list may meet a cell without entries.
    Cell(column, row).dynamicObjects.count = 0;
}

void CollisionGrid::ClearAllDynamicObjects()
{
    // Must run before occupiedCells is emptied, as it is the only record of which counts to reset.
    // The capacities stay, so each list can reserve its full former size at its next use.
    for (std::int32_t cell : occupiedCells)
        cells[static_cast<std::size_t>(cell)].dynamicObjects.count = 0;
    dynamicPool.Clear();
    occupiedCells.clear();
    occupiedSorted = true;
}

void CollisionGrid::AddDynamicObject(std::int32_t column, std::int32_t row, std::int32_t index)
{
    CellIndexList& list = Cell(column, row).dynamicObjects;
    if (list.count == 0)
    {
        // The same column-major number that Cell computes: with 16 rows, column 2 and row 3 give
        // 35.
        occupiedCells.push_back(column * rows + row);
        occupiedSorted = false;
        // The list's block of an earlier step may have been handed on.
        if (!dynamicPool.Reserve(list.capacity, list.offset))
            throw std::bad_alloc();
    }
    // On a cell's very first use the block reserved above is empty and Append enlarges it to 10;
    // after a clearing, those 10 are reserved at once and nothing has to move.
    dynamicPool.Append(list, index, kListGrowth);
}

const std::vector<std::int32_t>& CollisionGrid::GetOccupiedCells()
{
    if (!occupiedSorted)
    {
        // A cell cleared on its own and filled again is listed twice.
        std::sort(occupiedCells.begin(), occupiedCells.end());
        // unique drops only neighbouring duplicates, so it needs the sorted order: 35, 7, 35
        // becomes 7, 35.
        occupiedCells.erase(std::unique(occupiedCells.begin(), occupiedCells.end()), occupiedCells.end());
        occupiedSorted = true;
    }
    // A reference to the member itself: adding or clearing dynamic objects while walking it
    // changes the list underfoot.
    return occupiedCells;
}

void CollisionGrid::FindOccupiedCells()
{
    // Rebuilds the list by visiting each cell, for a grid whose cells were filled from a file. The
    // ascending walk leaves it sorted and free of duplicates.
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
    // Tested before clamping, which would otherwise yield cell 0, 0 of an empty grid.
    if (cells.empty())
        return;
    ClampCell(column, row);
    AddStatic(Cell(column, row).staticCircles, index);
}

void CollisionGrid::AddStaticLineSegment(std::int32_t column, std::int32_t row, std::int32_t index)
{
    if (cells.empty())
        return;
    ClampCell(column, row);
    AddStatic(Cell(column, row).staticLineSegments, index);
}

void CollisionGrid::AddStatic(CellIndexList& list, std::int32_t index)
{
    // Repeats are normal: a circle's outline returns to its starting cell, and clamping folds many
    // outside places onto one border cell.
    if (!staticPool.Contains(list, index))
        staticPool.Append(list, index, kListGrowth);
}

void CollisionGrid::EnterStaticCircle(const Math::Point2D& centre, float radius, std::int32_t slot)
{
    // Only the outline is walked, so cells wholly inside aren't listed: with cell size 50, radius
    // 200 and a local centre of (500, 500), the centre's own cell is left out. Successive points
    // lie about radius * 0.01745 apart, some 1.75 units for radius 100.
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
        const std::int32_t column = TruncateToInt32(static_cast<float>(TruncateToInt32(x + 0.5)) / cellSize);
        // At cell size 50, y = 99.6 is rounded to 100 and falls into row 2, where 99.6 / 50 alone
        // would give 1.
        const std::int32_t row = TruncateToInt32(static_cast<float>(TruncateToInt32(y + 0.5)) / cellSize);
        // Many successive points share a cell; skipping them saves the search for duplicates in
        // AddStatic.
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
    // The cells of the two ends span the box of candidates. Columns and rows are swapped
    // independently below, since only the box matters and not the segment's direction.
    std::int32_t c0 = TruncateToInt32(a.x / cellSize);
    std::int32_t r0 = TruncateToInt32(a.y / cellSize);
    std::int32_t c1 = TruncateToInt32(b.x / cellSize);
    std::int32_t r1 = TruncateToInt32(b.y / cellSize);
    if (c0 > c1)
        std::swap(c0, c1);
    if (r0 > r1)
        std::swap(r0, r1);
    // Cut to the grid, not clamped as circle points are: with 10 columns, a segment over columns
    // 12 to 15 gives the range 12 to 9, and the loop never runs.
    c0 = std::max(c0, 0);
    r0 = std::max(r0, 0);
    c1 = std::min(c1, columns - 1);
    r1 = std::min(r1, rows - 1);
    const Math::LineSegment2D segment(a, b);
    for (std::int32_t c = c0; c <= c1; ++c)
    {
        for (std::int32_t r = r0; r <= r1; ++r)
        {
            const std::array<Math::LineSegment2D, 4> borders = CellBorders(c, r);
            const float leftX = borders[1].pointA.x;
            const float rightX = borders[2].pointA.x;
            const float bottomY = borders[3].pointA.y;
            const float topY = borders[0].pointA.y;
            // Both bounds are inclusive, so an end on a common edge counts for either cell,
            // provided the cell is among the candidates.
            const auto inside = [&](const Math::Point2D& p) {
                return leftX <= p.x && p.x <= rightX && bottomY <= p.y && p.y <= topY;
            };
            // The borders matter only when neither end lies in the cell, as with a segment that
            // passes right through it.
            bool touches = inside(a) || inside(b);
            for (int k = 0; k < 4 && !touches; ++k)
            {
                const int code = Math::LineSegment2D::Classify(segment, borders[static_cast<std::size_t>(k)]);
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
    // Columns outside and rows inside, which is also the order of the cells array; Read walks the
    // same way.
    for (std::int32_t c = 0; c < columns; ++c)
    {
        for (std::int32_t r = 0; r < rows; ++r)
            ok = WriteCell(file, c, r) && ok;
    }
    return ok;
}

bool CollisionGrid::Read(Core::File& file)
{
    // Everything is read into a separate grid and moved over at the end, so a failure midway
    // leaves this one as it was.
    CollisionGrid loaded;
    if (!ReadVector(file, loaded.origin) || !ReadValue(file, loaded.width) || !ReadValue(file, loaded.height) ||
        !ReadValue(file, loaded.rows) || !ReadValue(file, loaded.columns) || !ReadValue(file, loaded.cellSize))
        return false;
    // Widened before multiplying, since the two counts come unchecked from the file and a 32-bit
    // product could overflow.
    const std::int64_t cellCount = static_cast<std::int64_t>(loaded.rows) * loaded.columns;
    // A cell record takes at least 24 + 64 bytes.
    if (!GridFits(loaded.rows, loaded.columns, loaded.cellSize) || !CountFits(file, cellCount, 88))
    {
        file.SetReadError();
        return false;
    }
    loaded.cells.Reset(static_cast<std::size_t>(cellCount));
    for (std::int32_t c = 0; c < loaded.columns; ++c)
    {
        for (std::int32_t r = 0; r < loaded.rows; ++r)
        {
            if (!loaded.ReadCell(file, c, r))
                return false;
        }
    }
    // The file doesn't hold the occupied list. Without it, ClearAllDynamicObjects would pass over
    // the loaded cells and leave them with counts into a pool already cleared.
    loaded.FindOccupiedCells();
    *this = std::move(loaded);
    return true;
}

} // namespace Collision2D
