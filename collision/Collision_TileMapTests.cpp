// The tests of one dynamic object against one tile map, and the map's queries
// for the cells around a point or along an object's rectangle.

#include "Collision_DynamicObject.h"
#include "Collision_TileMap.h"
#include "Math_Truncate.h"

#include <algorithm>

namespace Collision2D
{

namespace
{

// Finds the grid cells that one dynamic object touches or has just entered, and looks up cell ids
// around a point or along a rectangle. TestCollision picks the rectangle or the hot-spot test;
// both compare the object's old and current place in cells and fill the pending record from
// NextTileMap. A change of cell gives a new entry with side, normal and the object's position at
// the boundary, while contact without such a change gives a static entry. AddTileMap must come
// last, once an entry was added. The id queries leave the object's results alone.
constexpr std::int32_t kSideNone = 0;
constexpr std::int32_t kSideRight = 1;
constexpr std::int32_t kSideLeft = 2;
constexpr std::int32_t kSideTop = 3;
// The vertical sides are multiples of three, so adding a horizontal side of 0, 1 or 2 gives a
// distinct code from 0 to 8: right and bottom make 7.
constexpr std::int32_t kSideBottom = 6;

// Columns and rows of a rectangle's edges.
struct Span
{
    // Cell indices, both ends included and not clamped to the grid. Rows grow with y, so walks run
    // from bottom up to top.
    std::int32_t left, right, bottom, top;
};

// Cells outside the grid give no entries, so a walk over a range of columns
// or rows may skip them: this keeps a far-away rectangle from walking
// billions of empty cells.
std::int32_t First(std::int32_t from)
{
    return from < 0 ? 0 : from;
}

std::int32_t Last(std::int32_t to, std::int32_t count)
{
    // With 10 columns, a range from -5 to 12 is cut to 0 to 9. A range wholly outside, such as -5
    // to -2, becomes 0 to -2, and the loop does not run.
    return to > count - 1 ? count - 1 : to;
}

} // namespace

std::int32_t TileMap::ColumnOf(float x) const
{
    // With origin.x 100 and dimension 32, x = 170 gives 70 / 32 = 2.19, so column 2. Truncation
    // also puts x = 90 in column 0. The division needs a nonzero dimension, which callers check
    // first.
    return Math::TruncateToInt32((x - origin.x) / static_cast<float>(dimension));
}

std::int32_t TileMap::RowOf(float y) const
{
    return Math::TruncateToInt32((y - origin.y) / static_cast<float>(dimension));
}

void TileMap::AddStaticIfUsed(TMAP_C& record, std::int32_t column, std::int32_t row, std::int32_t side,
                              std::int32_t hotSpot, bool& found)
{
    // This check has to come before CellAt, which does not test its arguments: with 10 rows,
    // column 3 and row -1 would land on index 29, a cell of column 2.
    if (!GetCellUsed(column, row))
        return;
    record.AddStaticEntry(CellAt(column, row).GetId(), column, row, side, hotSpot);
    // The flag is set but never cleared here, so one flag can gather the outcome of many calls.
    found = true;
}

void TileMap::AddNewIfUsed(TMAP_C& record, std::int32_t column, std::int32_t row, const TMAP_DATA& entry, bool& found)
{
    if (!GetCellUsed(column, row))
        return;
    // The caller's entry serves a whole strip of cells, so the cell's own id and place go into a
    // copy.
    TMAP_DATA filled = entry;
    filled.id = CellAt(column, row).GetId();
    filled.cellX = column;
    filled.cellY = row;
    record.AddNewEntry(filled);
    found = true;
}

void TileMap::TestCollision(DynamicObject* object, std::uint8_t layer)
{
    CollisionResults& results = object->results;
    // The owner goes into the pending record before the tests. Without a hit the function returns
    // before AddTileMap, so the record is not added.
    results.NextTileMap().owner = owner;
    const bool found = object->boundingRectangleCheckingTileMap ? TestBoundingRectangle(object) : TestHotSpots(object);
    if (!found)
        return;
    results.NextTileMap().id =
        static_cast<std::int32_t>(EncodeCollisionId(static_cast<std::uint32_t>(id) + kTileMapBase, layer, z));
    results.AddTileMap();
}

void TileMap::TestRectangleSide(DynamicObject* object, std::int32_t side, bool& found)
{
    TMAP_C& record = object->results.NextTileMap();
    const MarrowRect& r1 = object->currentBoundingRectangle;
    // Static contact depends on the current rectangle alone; the old one plays no part here.
    const Span s{ColumnOf(r1.left), ColumnOf(r1.right), RowOf(r1.bottom), RowOf(r1.top)};
    switch (side)
    {
    case kSideRight:
        // The rows are clipped but the column is not: if the edge lies outside the grid,
        // GetCellUsed turns each cell down.
        for (std::int32_t r = First(s.bottom); r <= Last(s.top, rows); ++r)
            AddStaticIfUsed(record, s.right, r, side, 0, found);
        break;
    case kSideLeft:
        for (std::int32_t r = First(s.bottom); r <= Last(s.top, rows); ++r)
            AddStaticIfUsed(record, s.left, r, side, 0, found);
        break;
    case kSideTop:
        for (std::int32_t c = First(s.left); c <= Last(s.right, columns); ++c)
            AddStaticIfUsed(record, c, s.top, side, 0, found);
        break;
    case kSideBottom:
        for (std::int32_t c = First(s.left); c <= Last(s.right, columns); ++c)
            AddStaticIfUsed(record, c, s.bottom, side, 0, found);
        break;
    default: break;
    }
}

bool TileMap::TestBoundingRectangle(DynamicObject* object)
{
    // Must precede ColumnOf and RowOf, which divide by dimension.
    if (dimension <= 0 || cells.empty())
        return false;
    const MarrowRect& r0 = object->oldBoundingRectangle;
    const MarrowRect& r1 = object->currentBoundingRectangle;
    const Span s0{ColumnOf(r0.left), ColumnOf(r0.right), RowOf(r0.bottom), RowOf(r0.top)};
    const Span s1{ColumnOf(r1.left), ColumnOf(r1.right), RowOf(r1.bottom), RowOf(r1.top)};
    // The comparison is in cells, so motion inside one cell counts as none. The right edge is
    // asked first: a rectangle that grows into new columns on both sides counts as moving right.
    const std::int32_t horizontal = s0.right < s1.right ? 1 : (s1.left < s0.left ? 2 : 0);
    const std::int32_t vertical = s0.top < s1.top ? 3 : (s1.bottom < s0.bottom ? 6 : 0);
    const std::int32_t code = horizontal + vertical;
    const bool diagonal = horizontal != 0 && vertical != 0;
    const float px = object->position.x;
    const float py = object->position.y;
    const float dim = static_cast<float>(dimension);
    bool found = false;
    TMAP_C& record = object->results.NextTileMap();

    const auto enterColumn = [&](std::int32_t side) {
        TMAP_DATA entry;
        entry.collisionSide = side;
        const std::int32_t column = side == kSideRight ? s1.right : s1.left;
        entry.normal = Math::Vector2D(side == kSideRight ? -1.0f : 1.0f, 0.0f);
        // The object's position at which its edge just meets the column. With origin 0, dimension
        // 32, right edge 70 and px 60, column 2 starts at 64 and the result is 64 - 10 = 54.
        // Moving left uses the column's far border, hence column + 1.
        entry.position.x = side == kSideRight ? origin.x + static_cast<float>(column) * dim - (r1.right - px)
                                              : origin.x + static_cast<float>(column + 1) * dim - (r1.left - px);
        entry.position.y = py;
        // On a diagonal move the column is walked over the old rows, and the row below over the
        // old columns. With the current span both strips would hold the corner cell and report it
        // twice.
        const Span& rowsOf = diagonal ? s0 : s1;
        for (std::int32_t r = First(rowsOf.bottom); r <= Last(rowsOf.top, rows); ++r)
            AddNewIfUsed(record, column, r, entry, found);
    };
    const auto enterRow = [&](std::int32_t side) {
        TMAP_DATA entry;
        entry.collisionSide = side;
        const std::int32_t row = side == kSideTop ? s1.top : s1.bottom;
        entry.normal = Math::Vector2D(0.0f, side == kSideTop ? -1.0f : 1.0f);
        entry.position.x = px;
        // The same as in enterColumn, for y: the row's lower border when moving up, its upper
        // border when moving down.
        entry.position.y = side == kSideTop ? origin.y + static_cast<float>(row) * dim - (r1.top - py)
                                            : origin.y + static_cast<float>(row + 1) * dim - (r1.bottom - py);
        const Span& columnsOf = diagonal ? s0 : s1;
        for (std::int32_t c = First(columnsOf.left); c <= Last(columnsOf.right, columns); ++c)
            AddNewIfUsed(record, c, row, entry, found);
    };

    if (horizontal == 1)
        enterColumn(kSideRight);
    else if (horizontal == 2)
        enterColumn(kSideLeft);
    if (vertical == 3)
        enterRow(kSideTop);
    else if (vertical == 6)
        enterRow(kSideBottom);

    // Indexed by code, each row lists the sides that were not just entered, padded with 0. Code 0
    // tests all four sides; code 4, right and top, leaves left (2) and bottom (6). This keeps an
    // entered side from being reported as static as well.
    static const std::int32_t staticSides[9][4] = {
        {6, 3, 2, 1}, {3, 2, 6, 0}, {3, 1, 6, 0}, {1, 2, 6, 0}, {2, 6, 0, 0},
        {1, 6, 0, 0}, {3, 2, 1, 0}, {3, 2, 0, 0}, {3, 1, 0, 0},
    };
    for (std::int32_t side : staticSides[code])
    {
        if (side != 0)
            TestRectangleSide(object, side, found);
    }
    return found;
}

void TileMap::TestHotSpotCell(DynamicObject* object, std::int32_t hotSpot, bool& found)
{
    const Math::Point2D& h1 = object->currentHotSpots[static_cast<std::size_t>(hotSpot)];
    // A hot spot beyond the grid is tested against the nearest border cell; with 10 columns,
    // column 12 becomes 9.
    std::int32_t c1 = std::max(std::min(ColumnOf(h1.x), columns - 1), 0);
    std::int32_t r1 = std::max(std::min(RowOf(h1.y), rows - 1), 0);
    AddStaticIfUsed(object->results.NextTileMap(), c1, r1, kSideNone, hotSpot, found);
}

bool TileMap::TestHotSpots(DynamicObject* object)
{
    // Besides the division by dimension, the clamping below needs at least one column and one row
    // to give a valid cell.
    if (dimension <= 0 || columns < 1 || rows < 1)
        return false;
    // The old, current and frame lists may differ in length, so only indices valid in all of them
    // are visited.
    std::size_t count = std::min(object->oldHotSpots.size(), object->currentHotSpots.size());
    if (object->currentFrame != nullptr)
        count = std::min(count, object->currentFrame->hotSpots.size());
    const float px = object->position.x;
    const float py = object->position.y;
    const float opx = object->oldPosition.x;
    const float opy = object->oldPosition.y;
    const float dim = static_cast<float>(dimension);
    bool found = false;
    TMAP_C& record = object->results.NextTileMap();

    for (std::size_t i = 0; i < count; ++i)
    {
        const std::int32_t hotSpot = static_cast<std::int32_t>(i);
        const Math::Point2D h0 = object->oldHotSpots[i];
        const Math::Point2D h1 = object->currentHotSpots[i];
        // The hot spot's offset from the object; subtracting it from a boundary turns a hot-spot
        // position into an object position.
        const Math::Vector2D rel = h1 - Math::Point2D(px, py);
        const auto clampColumn = [&](std::int32_t c) { return std::max(std::min(c, columns - 1), 0); };
        const auto clampRow = [&](std::int32_t r) { return std::max(std::min(r, rows - 1), 0); };
        // Both ends are clamped before they are compared, so a move from column 11 to 12 in a grid
        // of 10 is no change of cell and ends in the static test.
        const std::int32_t c0 = clampColumn(ColumnOf(h0.x));
        const std::int32_t r0 = clampRow(RowOf(h0.y));
        const std::int32_t c1 = clampColumn(ColumnOf(h1.x));
        const std::int32_t r1 = clampRow(RowOf(h1.y));
        const std::int32_t horizontal = c0 < c1 ? 1 : (c1 < c0 ? 2 : 0);
        const std::int32_t vertical = r0 < r1 ? 3 : (r1 < r0 ? 6 : 0);

        if (horizontal == 0 && vertical == 0)
        {
            TestHotSpotCell(object, hotSpot, found);
            continue;
        }

        // Object positions at which the hot spot lies on the boundaries it crosses.
        const float boundaryX = horizontal == 1 ? origin.x + static_cast<float>(c1) * dim - rel.x
                                                : origin.x + static_cast<float>(c1 + 1) * dim - rel.x;
        // With origin 0, dimension 32 and rel.y 5, moving up into row 3 gives 96 - 5 = 91, and
        // moving down into it gives 128 - 5 = 123. On an axis without a crossing the value is not
        // used.
        const float boundaryY = vertical == 3 ? origin.y + static_cast<float>(r1) * dim - rel.y
                                              : origin.y + static_cast<float>(r1 + 1) * dim - rel.y;
        // Holds what the entries of this hot spot share; the diagonal cases below start from
        // copies of it.
        TMAP_DATA entry;
        entry.hotSpotIndex = hotSpot;
        entry.zAngle = object->oldOrientation;

        if (horizontal == 0 || vertical == 0)
        {
            // One of the two is 0 here, so the sum is simply the side that was crossed.
            entry.collisionSide = horizontal + vertical;
            if (horizontal != 0)
            {
                entry.normal = Math::Vector2D(horizontal == 1 ? -1.0f : 1.0f, 0.0f);
                // Only the crossed axis is set back to the boundary; the other keeps the object's
                // current coordinate.
                entry.position = Math::Point2D(boundaryX, py);
            }
            else
            {
                entry.normal = Math::Vector2D(0.0f, vertical == 3 ? -1.0f : 1.0f);
                entry.position = Math::Point2D(px, boundaryY);
            }
            AddNewIfUsed(record, c1, r1, entry, found);
            continue;
        }

        // Diagonal: which grid line through the corner the hot spot's path
        // reaches first. The corner is taken in world coordinates.
        const float cornerX = origin.x + static_cast<float>(horizontal == 1 ? c1 : c1 + 1) * dim;
        const float cornerY = origin.y + static_cast<float>(vertical == 3 ? r1 : r1 + 1) * dim;
        // The fraction of the hot spot's path at which it meets the line. From x = 40 to 72 with
        // the line at 64, tx is 24 / 32 = 0.75; if ty is 0.25, the row line is reached first.
        const float tx = h1.x != h0.x ? (cornerX - h0.x) / (h1.x - h0.x) : 0.0f;
        const float ty = h1.y != h0.y ? (cornerY - h0.y) / (h1.y - h0.y) : 0.0f;
        // The object's position on its path where it crosses each boundary.
        // Without horizontal (or vertical) motion the slope is of no use; the
        // hot spot's own path then gives the point.
        const bool slopeUsable = px != opx && py != opy;
        // Both axes must have moved: px != opx keeps this division valid, and py != opy keeps the
        // slope from being 0, by which xAtBoundaryY divides.
        const float slope = slopeUsable ? (py - opy) / (px - opx) : 0.0f;
        // For an object going from (0, 0) to (20, 10) the slope is 0.5: a boundaryX of 12 gives y
        // = 6, and a boundaryY of 4 gives x = 8.
        const float yAtBoundaryX = slopeUsable ? opy + slope * (boundaryX - opx) : opy + (py - opy) * tx;
        const float xAtBoundaryY = slopeUsable ? opx + (boundaryY - opy) / slope : opx + (px - opx) * ty;
        // Named after the grid line crossed: a vertical line gives a right or left side and a
        // normal along x, a horizontal line a top or bottom side and a normal along y.
        TMAP_DATA vertical1 = entry;
        vertical1.collisionSide = horizontal;
        vertical1.normal = Math::Vector2D(horizontal == 1 ? -1.0f : 1.0f, 0.0f);
        TMAP_DATA horizontal1 = entry;
        horizontal1.collisionSide = vertical;
        horizontal1.normal = Math::Vector2D(0.0f, vertical == 3 ? -1.0f : 1.0f);
        // The column line comes first, so the path runs through (c1, r0) before it ends in (c1,
        // r1). The entries are added in that order, each if its cell is used.
        if (tx < ty)
        {
            vertical1.position = Math::Point2D(boundaryX, yAtBoundaryX);
            AddNewIfUsed(record, c1, r0, vertical1, found);
            horizontal1.position = Math::Point2D(xAtBoundaryY, boundaryY);
            AddNewIfUsed(record, c1, r1, horizontal1, found);
        }
        else if (ty < tx)
        {
            // The row line comes first, so the cell in between is (c0, r1), and the column
            // crossing then leads into (c1, r1).
            horizontal1.position = Math::Point2D(xAtBoundaryY, boundaryY);
            AddNewIfUsed(record, c0, r1, horizontal1, found);
            vertical1.position = Math::Point2D(boundaryX, yAtBoundaryX);
            AddNewIfUsed(record, c1, r1, vertical1, found);
        }
        else
        {
            // The path goes exactly through the corner and touches no cell in between, so one
            // entry carries both sides, such as 1 + 3 = 4, and a normal with both components set,
            // which is not of unit length.
            TMAP_DATA corner = entry;
            corner.collisionSide = horizontal + vertical;
            corner.normal = Math::Vector2D(horizontal == 1 ? -1.0f : 1.0f, vertical == 3 ? -1.0f : 1.0f);
            corner.position = Math::Point2D(boundaryX, boundaryY);
            AddNewIfUsed(record, c1, r1, corner, found);
        }
    }
    return found;
}

std::uint8_t TileMap::GetCollidedCellId(const Math::Point2D& point, std::int32_t direction) const
{
    if (dimension <= 0)
        return 255;
    std::int32_t c = ColumnOf(point.x);
    std::int32_t r = RowOf(point.y);
    // Directions are 1 up, 2 down, 3 left, 4 right, 5 right-up, 6 right-down, 7 left-up and 8
    // left-down. They are not the side codes above, where 1 is right. Index 0 is filler.
    static const std::int32_t dc[9] = {0, 0, 0, -1, 1, 1, 1, -1, -1};
    static const std::int32_t dr[9] = {0, 1, -1, 0, 0, 1, -1, 1, -1};
    // Has to stand before the offsets are read, since direction indexes both arrays.
    if (direction < 1 || direction > 8)
        return 255;
    c += dc[direction];
    r += dr[direction];
    if (!GetCellUsed(c, r))
        return 255;
    return CellAt(c, r).GetId();
}

void TileMap::GetCollidedCellsIDWithHotSpots(DynamicObject* object, std::int32_t direction,
                                             std::vector<std::uint8_t>& list) const
{
    list.clear();
    for (const Math::Point2D& hotSpot : object->currentHotSpots)
    {
        const std::uint8_t cellId = GetCollidedCellId(hotSpot, direction);
        // Drops hot spots without a hit, and also used cells without a tile, whose id is 255 too.
        // Two hot spots that lead to the same cell list its id twice.
        if (cellId != 255)
            list.push_back(cellId);
    }
}

void TileMap::GetCollidedCellsIDWithBoundingRectangle(const DynamicObject* object, std::int32_t direction,
                                                      std::vector<std::uint8_t>& list) const
{
    // Cleared before the dimension check, so the caller never sees ids from an earlier query.
    list.clear();
    if (dimension <= 0)
        return;
    const MarrowRect& r = object->currentBoundingRectangle;
    // The cells under the rectangle's own edge are listed, not the neighbours one step further as
    // in GetCollidedCellId.
    const Span s{ColumnOf(r.left), ColumnOf(r.right), RowOf(r.bottom), RowOf(r.top)};
    const auto add = [&](std::int32_t c, std::int32_t row) {
        // Unlike the hot-spot query, this keeps an id of 255 from a used cell without a tile.
        if (GetCellUsed(c, row))
            list.push_back(CellAt(c, row).GetId());
    };
    const auto addRow = [&](std::int32_t row) {
        for (std::int32_t c = First(s.left); c <= Last(s.right, columns); ++c)
            add(c, row);
    };
    const auto addColumn = [&](std::int32_t c) {
        for (std::int32_t row = First(s.bottom); row <= Last(s.top, rows); ++row)
            add(c, row);
    };
    switch (direction)
    {
    case 1: addRow(s.top); break;
    case 2: addRow(s.bottom); break;
    case 3: addColumn(s.left); break;
    case 4: addColumn(s.right); break;
    // A diagonal joins a row and a column and then adds the cell where they meet, so the id of a
    // used corner cell can occur three times.
    case 5: addRow(s.top); addColumn(s.right); add(s.right, s.top); break;
    case 6: addRow(s.bottom); addColumn(s.right); add(s.right, s.bottom); break;
    case 7: addRow(s.top); addColumn(s.left); add(s.left, s.top); break;
    case 8: addRow(s.bottom); addColumn(s.left); add(s.left, s.bottom); break;
    default: break;
    }
}

} // namespace Collision2D
