// Tile maps: the text file, tile animation, the saved record, and the tests of
// a dynamic object against the map by rectangle and by hot spots.

#include "Collision_DynamicObject.h"
#include "Collision_TileMap.h"
#include "Core_File.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <utility>

using namespace Collision2D;

namespace
{

// Two columns, three rows of 32 units; two tiles; three used-cell lines, the
// last naming cell (1, 2) a second time.
const char* const kMapFile =
    "co=2\n"
    "ro=3\n"
    "dime=32\n"
    "tile count: 2\n"
    "\n"
    "tile zero\n"
    "fram=2\n"
    "durations: 0.1 0.2\n"
    "images:      4 5\n"
    "ids 7 8\n"
    "\n"
    "tile one\n"
    "fram=1\n"
    "durations: 0.5\n"
    "images:      9\n"
    "ids 300\n"
    "\n"
    "used cells: 3\n"
    "(0,0,0)\n"
    "(1,2,1)\n"
    "(1,2,0)\n";

// Puts a carriage return before each newline, so the map text that is written with bare newlines
// can also be parsed as a file with two-character line ends.
std::string WithCarriageReturns(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Swaps only the first occurrence of the pattern. A pattern that is not in the text makes find
// return npos and replace throw std::out_of_range, so a bad-file case that no longer matches
// kMapFile stops the test instead of quietly parsing the good text.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

// A 10 x 10 map of 10-unit cells at the origin, every listed cell on tile 0
// (one frame, id 5).
void FillMap(TileMap& map, std::initializer_list<std::pair<int, int>> used)
{
    std::string text = "co=10\nro=10\ndime=10\ntile count: 1\n\nt\nfram=1\ndurations: 1\nimages:      0\nids 5\n\n";
    // Appended piece by piece: g++ 12 at -O3 warns falsely about "(" + string.
    text += "used cells: ";
    text += std::to_string(used.size());
    text += '\n';
    for (const auto& cell : used)
    {
        text += '(';
        text += std::to_string(cell.first);
        text += ',';
        text += std::to_string(cell.second);
        text += ",0)\n";
    }
    // ASSERT_TRUE returns from this helper only. The calling test goes on with the map it has, but
    // is still marked as failed.
    ASSERT_TRUE(map.ReadInformationFromText(text));
    map.SetBoundingRectangle(MarrowRect(100, 0, 100, 0));
    // An update with no elapsed time leaves the tile on its frame and brings
    // currentBoundingRectangle in line with the rectangle just set, so the map covers 0 to 100 on
    // both axes.
    map.Update(0.0f);
}

// A dynamic object driven by hand, without an engine: an 8 x 8 rectangle around its position and
// one hot spot exactly on it. At (15, 15) the rectangle covers 11 to 19, which lies wholly inside
// cell (1, 1) of a FillMap grid. The object is given a pointer to actor, and being declared after
// it, is destroyed before it.
struct TileMapMover
{
    CollisionActor actor;
    DynamicObject object;

    TileMapMover()
    {
        auto* animation = new CollisionAnimation();
        auto* frame = new CollisionFrame();
        frame->SetBoundingRectangle(MarrowRect(4, -4, 4, -4), true);
        frame->AddCollisionData(Math::Point2D(0, 0), true);
        animation->AddCollisionFrame(frame);
        actor.AddCollisionAnimation(animation);
        object.AddCollisionData(&actor, 0, 0);
    }
    ~TileMapMover() { actor.DestroyContents(); }

    // Gives the object both ends of one step, then derives its motion from them. Equal points make
    // a still object, which the tests use to get static entries without new ones.
    void Move(Math::Point2D from, Math::Point2D to)
    {
        object.SetOldPosition(from);
        object.SetPosition(to);
        object.UpdateMotion();
    }
};

} // namespace

TEST(TileMapFile, ReadsTheLayoutWithEitherLineEnds)
{
    for (const std::string& text : {std::string(kMapFile), WithCarriageReturns(kMapFile)})
    {
        TileMap map;
        ASSERT_TRUE(map.ReadInformationFromText(text));
        EXPECT_EQ(map.columns, 2);
        EXPECT_EQ(map.rows, 3);
        // Width and height are in units, not cells: 2 columns x 32 = 64 and 3 rows x 32 = 96.
        EXPECT_EQ(map.width, 64);
        EXPECT_EQ(map.height, 96);
        ASSERT_EQ(map.tiles.size(), 2u);
        EXPECT_EQ(map.tiles[0].frameCount, 2);
        EXPECT_FLOAT_EQ(map.tiles[0].durations[1], 0.2f);
        EXPECT_EQ(map.tiles[0].images[1], 5);
        // Ids are kept in one byte, so the 300 in the file is stored as 44.
        EXPECT_EQ(map.tiles[1].ids[0], 300 & 0xFF);
        EXPECT_TRUE(map.GetCellUsed(0, 0));
        EXPECT_FALSE(map.GetCellUsed(1, 0));
        EXPECT_FALSE(map.GetCellUsed(5, 0));
        EXPECT_EQ(map.GetCell(1, 2)->myTileIndex, 0); // listed twice: the last one holds
        EXPECT_EQ(map.GetCell(1, 2)->GetId(), 7);
        // A cell that no line lists has no tile, and 255 is the id that stands for that.
        EXPECT_EQ(map.GetCell(1, 0)->GetId(), 255);
    }

    // The same through a file on disk.
    const std::string path = "collision_test_map.txt";
    {
        // Binary mode keeps the newlines as written on every platform. The inner block closes the
        // stream, so the text is flushed to disk before ReadInformation opens the file.
        std::ofstream out(path, std::ios::binary);
        out << kMapFile;
    }
    TileMap fromDisk;
    EXPECT_TRUE(fromDisk.ReadInformation(path));
    EXPECT_EQ(fromDisk.height, 96);
    std::remove(path.c_str());
    EXPECT_FALSE(fromDisk.ReadInformation("no such map.txt"));
    EXPECT_EQ(fromDisk.height, 96);
}

// Each case spoils one thing in a file that otherwise parses. The map reads the good text first,
// so the checks after the refused read show that the earlier layout survived, which an empty map
// could not show.
TEST(TileMapFile, BadFilesFailAndLeaveTheMapUnchanged)
{
    const std::string good = kMapFile;
    const struct
    {
        const char* name;
        std::string text;
    } cases[] = {
        {"column outside", Replace(good, "(1,2,1)", "(2,2,1)")},
        {"negative row", Replace(good, "(1,2,1)", "(1,-1,1)")},
        {"tile index outside", Replace(good, "(1,2,1)", "(1,2,2)")},
        {"more cells than listed", Replace(good, "used cells: 3", "used cells: 9")},
        {"more tiles than written", Replace(good, "tile count: 2", "tile count: 5")},
        {"more frames than written", Replace(good, "fram=1", "fram=4")},
        {"fewer durations than frames", Replace(good, "durations: 0.1 0.2", "durations: 0.1")},
        {"more ids than frames", Replace(good, "ids 7 8", "ids 7 8 9")},
        {"huge map", Replace(good, "co=2", "co=2000000000")},
        {"zero rows", Replace(good, "ro=3", "ro=0")},
        {"not a number", Replace(good, "dime=32", "dime=xx")},
        {"truncated", good.substr(0, 60)},
        {"empty", ""},
    };
    for (const auto& c : cases)
    {
        TileMap map;
        ASSERT_TRUE(map.ReadInformationFromText(good));
        EXPECT_FALSE(map.ReadInformationFromText(c.text)) << c.name;
        EXPECT_EQ(map.columns, 2) << c.name;
        EXPECT_EQ(map.tiles.size(), 2u) << c.name;
        EXPECT_EQ(map.GetCell(1, 2)->GetId(), 7) << c.name;
    }
}

TEST(TileMap, TileAnimationAndPlacement)
{
    TileMap map;
    ASSERT_TRUE(map.ReadInformationFromText(kMapFile));
    // Tile 0 shows its first frame for 0.1 s and its second for 0.2 s. Had the excess 0.15 been
    // carried over, the next update of 0.1 would reach 0.25 and leave frame 1; with elapsed back
    // at 0 it stays there.
    map.Update(0.25f); // past 0.1 s: next frame, excess dropped
    EXPECT_EQ(map.tiles[0].currentFrame, 1);
    EXPECT_EQ(map.tiles[0].elapsed, 0.0f);
    map.Update(0.1f);
    EXPECT_EQ(map.tiles[0].currentFrame, 1);
    EXPECT_EQ(map.tiles[1].currentFrame, 0); // one frame never changes
    // The cell answers with the id of its tile's current frame, so the same cell that gave 7 on
    // frame 0 gives 8 on frame 1.
    EXPECT_EQ(map.GetCell(1, 2)->GetId(), 8);

    const float zero = 0.0f;
    const std::int32_t image = 0;
    const std::uint8_t ids[2] = {1, 2};
    const float durations[2] = {0.0f, 0.0f};
    const std::int32_t images[2] = {image, image};
    Tile quick;
    quick.SetFrames(2, images, durations, ids);
    // With a duration of 0 the frame is due as soon as elapsed equals it, even when no time
    // passes. The call moves one frame on and returns rather than looping through frames that take
    // no time.
    quick.Update(zero);
    EXPECT_EQ(quick.currentFrame, 1);

    map.SetPosition(Math::Point2D(100, 50));
    map.SetOffset(Math::Vector2D(10, 10));
    // The origin is the position minus the offset: 100 - 10 = 90 and 50 - 10 = 40. The rectangle
    // is relative to it, so after the update its top is 40 + 96 = 136 and its right side 90 + 64 =
    // 154.
    EXPECT_EQ(map.origin.x, 90);
    EXPECT_EQ(map.origin.y, 40);
    map.SetBoundingRectangle(MarrowRect(96, 0, 64, 0));
    map.Update(0.0f);
    EXPECT_EQ(map.currentBoundingRectangle.top, 136);
    EXPECT_EQ(map.currentBoundingRectangle.right, 154);
}

TEST(TileMap, SaveLoadRoundTripAndCopies)
{
    TileMap map;
    ASSERT_TRUE(map.ReadInformationFromText(kMapFile));
    map.SetPosition(Math::Point2D(3, 4));
    map.SetZCollision(9);
    // Moves tile 0 to its second frame, so that the current frame in the record differs from the
    // one a freshly read map starts on.
    map.Update(0.2f);
    Core::MemoryFile file;
    ASSERT_TRUE(map.Save(file));
    TileMap loaded;
    ASSERT_TRUE(loaded.Load(file));
    // Load has to consume exactly what Save wrote; bytes left over would mean that the two
    // disagree about the layout of the record.
    EXPECT_EQ(file.GetRemaining(), 0u);
    EXPECT_EQ(loaded.id, map.id);
    EXPECT_EQ(loaded.z, 9);
    EXPECT_EQ(loaded.origin.y, 4);
    // Cells point at their tiles, and a pointer into the saved map would be useless here, so
    // loading has to aim each one at the loaded map's own array and leave cells without a tile
    // null.
    EXPECT_EQ(loaded.GetCell(1, 2)->MyTile, &loaded.tiles[0]);
    EXPECT_EQ(loaded.GetCell(1, 0)->MyTile, nullptr);
    EXPECT_EQ(loaded.tiles[0].currentFrame, 1);

    TileMap* copy = map.Clone();
    // A loaded map keeps the id in its record, while a clone gets one of its own. The caller owns
    // the clone and deletes it.
    EXPECT_NE(copy->id, map.id);
    EXPECT_EQ(copy->GetCell(1, 2)->MyTile, &copy->tiles[0]); // its own tiles
    delete copy;
}

// A script writes any number into a cell's tile index: a copy still collides
// with the tiles its source does.
TEST(TileMap, ACopyTakesTheTilesItsSourceCollidesWithWhateverTheIndexSays)
{
    // One index that names a real tile but not the cell's own, then one below the range, one just
    // past the two tiles, one far past them, and the lowest value the type holds.
    for (const std::int32_t index : {1, -1, 2, 99, std::numeric_limits<std::int32_t>::min()})
    {
        SCOPED_TRACE(index);
        TileMap map;
        ASSERT_TRUE(map.ReadInformationFromText(kMapFile));
        // Writing the index leaves MyTile as it was. Cell (0, 0) therefore still collides with
        // tile 0 and cell (1, 0) with none, and Clone has to follow the pointer rather than the
        // index.
        map.GetCell(0, 0)->myTileIndex = index;
        map.GetCell(1, 0)->myTileIndex = index;
        const std::unique_ptr<TileMap> copy(map.Clone());
        for (const auto& [column, row] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{1, 2}})
        {
            const Tile* tile = map.GetCell(column, row)->MyTile;
            const Tile* copied = copy->GetCell(column, row)->MyTile;
            // The two maps hold separate tile arrays, so the pointers themselves can't be equal.
            // Their positions within each array are compared, with -1 for a cell without a tile.
            EXPECT_EQ(copied == nullptr ? -1 : copied - copy->tiles.data(),
                      tile == nullptr ? -1 : tile - map.tiles.data())
                << column << ", " << row;
        }
    }
}

// A record whose grid has one side 0 holds no cell, but the other side is
// still bounded: a save walks every column.
TEST(TileMap, LoadRefusesAnEmptyGridWithAHugeSide)
{
    // Either way round the product of the sides is 0, so a limit on the number of cells alone
    // would let 536870912 rows or columns through. Each side needs its own limit.
    const std::int32_t sides[][2] = {{0, 1 << 29}, {1 << 29, 0}};
    for (const auto& side : sides)
    {
        Core::MemoryFile file;
        const std::int32_t head[3] = {6, 1, 1};
        const float placement[6] = {0, 0, 0, 0, 0, 0};
        const std::uint8_t z = 0;
        const std::int32_t grid[6] = {32, 0, 0, side[0], side[1], 0};
        // The parts are written one by one because a struct holding the single byte z between
        // four-byte fields would normally gain padding that the record does not have.
        file.Write(head, sizeof head);
        file.Write(placement, sizeof placement);
        file.Write(&z, 1);
        file.Write(grid, sizeof grid);

        TileMap map;
        ASSERT_TRUE(map.ReadInformationFromText(kMapFile));
        EXPECT_FALSE(map.Load(file)) << side[0] << " rows";
        EXPECT_EQ(map.columns, 2);
        EXPECT_EQ(map.rows, 3);
    }
}

TEST(TileMapTests, BoundingRectangleEntries)
{
    TileMap map;
    FillMap(map, {{1, 1}});
    TileMapMover mover;
    mover.Move({15, 15}, {15, 15});
    ASSERT_TRUE(map.TestBoundingRectangle(&mover.object));
    // TestBoundingRectangle fills the next free record without counting it, so NextTileMap still
    // returns that same record. TestCollision is the call that adds it to currentTileMapsNumber.
    const TMAP_C& still = mover.object.results.NextTileMap();
    EXPECT_EQ(still.currentNewIdsNumber, 0u);
    ASSERT_EQ(still.currentStaticIdsNumber, 4u); // sides 6, 3, 2, 1 all on cell (1, 1)
    EXPECT_EQ(still.staticEntries[0].collisionSide, 6);
    EXPECT_EQ(still.staticEntries[3].collisionSide, 1);
    EXPECT_EQ(still.staticEntries[0].id, 5);

    TileMap right;
    FillMap(right, {{2, 1}});
    TileMapMover moving;
    // The right edge goes from 19 to 21 and crosses x = 20 into cell (2, 1). The entry holds the
    // object's position at contact, 20 - 4 = 16, not the end position 17, and its normal points
    // back against the movement.
    moving.Move({15, 15}, {17, 15});
    ASSERT_TRUE(right.TestBoundingRectangle(&moving.object));
    const TMAP_C& record = moving.object.results.NextTileMap();
    ASSERT_EQ(record.currentNewIdsNumber, 1u);
    EXPECT_EQ(record.newEntries[0].collisionSide, 1);
    EXPECT_EQ(record.newEntries[0].cellX, 2);
    EXPECT_FLOAT_EQ(record.newEntries[0].position.x, 16.0f); // right edge on x = 20
    EXPECT_FLOAT_EQ(record.newEntries[0].normal.x, -1.0f);
    EXPECT_EQ(record.currentStaticIdsNumber, 2u); // top and bottom rows reach (2, 1)

    // Moving right without the right edge reaching a new column: no new entry.
    TileMapMover small;
    // The right edge goes from 17 to 18 and stays in column 1.
    small.Move({13, 15}, {14, 15});
    right.TestBoundingRectangle(&small.object);
    EXPECT_EQ(small.object.results.NextTileMap().currentNewIdsNumber, 0u);

    // Up and right onto a used corner cell only: the diagonal ranges use the
    // old span, so the corner cell gives no new entry.
    TileMap corner;
    FillMap(corner, {{2, 2}});
    TileMapMover diagonal;
    // The right and top edges both go from 19 to 21, but the old span of 11 to 19 lies in column 1
    // and row 1 only, so neither edge looks at cell (2, 2).
    diagonal.Move({15, 15}, {17, 17});
    corner.TestBoundingRectangle(&diagonal.object);
    EXPECT_EQ(diagonal.object.results.NextTileMap().currentNewIdsNumber, 0u);

    // No used cell touched: TestCollision records nothing.
    TileMap empty;
    FillMap(empty, {{8, 8}});
    TileMapMover far;
    far.Move({15, 15}, {15, 15});
    empty.TestCollision(&far.object, 0);
    EXPECT_EQ(far.object.results.currentTileMapsNumber, 0);
}

TEST(TileMapTests, HotSpotEntries)
{
    TileMap map;
    FillMap(map, {{2, 1}, {2, 2}, {1, 1}});
    struct Case
    {
        const char* name;
        Math::Point2D from, to;
        std::uint32_t newCount, staticCount;
        std::int32_t side;
        Math::Point2D position;
        Math::Vector2D normal;
    };
    // The used cells meet at (20, 20). A path exactly through that point enters (2, 2) directly,
    // with one entry whose normal has both components at -1 and is not scaled to length 1. The
    // shallower path to (25, 23) reaches x = 20 at y = 19, so it enters (2, 1) first and (2, 2)
    // after it. The cell a moving hot spot ends in is reported as new and not as static again.
    const Case cases[] = {
        {"still", {15, 15}, {15, 15}, 0, 1, 0, {}, {}},
        {"right", {15, 15}, {25, 15}, 1, 0, 1, {20, 15}, {-1, 0}},
        {"through the corner", {15, 15}, {25, 25}, 1, 0, 4, {20, 20}, {-1, -1}},
        {"vertical line first", {15, 15}, {25, 23}, 2, 0, 1, {20, 19}, {-1, 0}},
    };
    for (const Case& c : cases)
    {
        TileMapMover mover;
        // Turns the rectangle test off, so that the entries counted below come from the hot spot
        // alone.
        mover.object.SetBoundingRectangleCheckingTileMap(0);
        mover.Move(c.from, c.to);
        map.TestCollision(&mover.object, 2);
        ASSERT_EQ(mover.object.results.currentTileMapsNumber, 1) << c.name;
        const TMAP_C& record = mover.object.results.tileMaps[0];
        // The id is built from the map's own id, raised by kTileMapBase, and the second argument
        // given to TestCollision, here 2.
        EXPECT_EQ(static_cast<std::uint32_t>(record.id), EncodeCollisionId(map.id + kTileMapBase, 2, 0)) << c.name;
        EXPECT_EQ(record.currentNewIdsNumber, c.newCount) << c.name;
        EXPECT_EQ(record.currentStaticIdsNumber, c.staticCount) << c.name;
        // The still case has no new entry, so its side, position and normal are only placeholders.
        if (c.newCount == 0)
            continue;
        EXPECT_EQ(record.newEntries[0].collisionSide, c.side) << c.name;
        EXPECT_FLOAT_EQ(record.newEntries[0].position.x, c.position.x) << c.name;
        EXPECT_FLOAT_EQ(record.newEntries[0].position.y, c.position.y) << c.name;
        EXPECT_EQ(record.newEntries[0].normal.x, c.normal.x) << c.name;
        EXPECT_EQ(record.newEntries[0].normal.y, c.normal.y) << c.name;
    }
    // The second entry of the diagonal: through the horizontal line into (2, 2).
    TileMapMover mover;
    mover.object.SetBoundingRectangleCheckingTileMap(0);
    mover.Move({15, 15}, {25, 23});
    map.TestCollision(&mover.object, 0);
    const TMAP_DATA& second = mover.object.results.tileMaps[0].newEntries[1];
    EXPECT_EQ(second.collisionSide, 3);
    EXPECT_EQ(second.cellY, 2);
    EXPECT_FLOAT_EQ(second.position.y, 20.0f);
    // The path climbs 8 units over 10, so it reaches y = 20 after 5/8 of the step, at x = 15 +
    // 6.25 = 21.25.
    EXPECT_FLOAT_EQ(second.position.x, 21.25f);

    // A hot spot beyond the grid is clamped onto the border cell.
    TileMap border;
    FillMap(border, {{9, 0}});
    TileMapMover outside;
    outside.object.SetBoundingRectangleCheckingTileMap(0);
    // Unclamped, both ends would be in row -2, in columns 15 and 16. Clamping puts both in (9, 0),
    // so the object counts as resting there and gets a static entry.
    outside.Move({150, -20}, {160, -20});
    border.TestCollision(&outside.object, 0);
    ASSERT_EQ(outside.object.results.currentTileMapsNumber, 1);
    EXPECT_EQ(outside.object.results.tileMaps[0].staticEntries[0].cellX, 9);
}

TEST(TileMapTests, CellQueries)
{
    TileMap map;
    FillMap(map, {{1, 1}, {1, 2}, {0, 0}});
    // The point lies in cell (1, 0), which is not used, so this 5 comes from another cell, chosen
    // by the second argument. Where no used cell answers, the result is 255, as for a cell without
    // a tile.
    EXPECT_EQ(map.GetCollidedCellId(Math::Point2D(15, 5), 1), 5);
    EXPECT_EQ(map.GetCollidedCellId(Math::Point2D(15, 5), 0), 255);
    EXPECT_EQ(map.GetCollidedCellId(Math::Point2D(15, 5), 9), 255);
    EXPECT_EQ(map.GetCollidedCellId(Math::Point2D(5, 5), 2), 255); // below the grid
    EXPECT_EQ(map.GetCollidedCellId(Math::Point2D(-5, 5), 0), 255);

    TileMapMover mover;
    mover.Move({15, 15}, {15, 15});
    std::vector<std::uint8_t> ids;
    map.GetCollidedCellsIDWithBoundingRectangle(&mover.object, 5, ids);
    // The fives in the list are the id of tile 0 and have nothing to do with the argument 5. Equal
    // ids are kept, not merged.
    EXPECT_EQ(ids, (std::vector<std::uint8_t>{5, 5, 5}));
    map.GetCollidedCellsIDWithBoundingRectangle(&mover.object, 0, ids);
    // The vector still held three ids from the call before, so an empty result also shows that the
    // query clears the list it is given.
    EXPECT_TRUE(ids.empty());
    map.GetCollidedCellsIDWithHotSpots(&mover.object, 1, ids);
    EXPECT_EQ(ids, (std::vector<std::uint8_t>{5}));

    // A rectangle spanning billions of cells only visits the grid's own.
    TileMapMover far;
    far.Move({-1e9f, -1e9f}, {1e9f, 1e9f});
    // Set by hand after Move, since the actor's own rectangle is only 8 units wide. At 10 units a
    // cell this one spans 200 million columns and as many rows, so a loop over its cells must be
    // cut down to the grid first.
    far.object.currentBoundingRectangle = MarrowRect(1e9f, -1e9f, 1e9f, -1e9f);
    map.GetCollidedCellsIDWithBoundingRectangle(&far.object, 1, ids);
    EXPECT_TRUE(ids.empty());
    // Nothing is checked on the result: the call only has to return, which it would not do in
    // reasonable time if it walked the whole rectangle.
    map.TestBoundingRectangle(&far.object);
}
