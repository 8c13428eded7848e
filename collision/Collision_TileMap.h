#pragma once

// Tile maps: a grid of cells whose animated tiles give each used cell a
// collision id, read from the tile-map text file.

#include "Collision_CollisionResults.h"
#include "Collision_MainCollisionObject.h"
#include "Collision_MarrowRect.h"
#include "Core_ScriptFaces.h"
#include "Math_Vector2D.h"

#include <cstdint>
#include <string>
#include <vector>

struct lua_State;

namespace Core
{
class File;
}

namespace Collision2D
{

class CollisionLayer;
class DynamicObject;

// An animated tile: per frame an image index, a duration and a collision id.
class Tile
{
public:
    Tile() = default;
    virtual ~Tile() = default;

    virtual void* GetScript() { return nullptr; }
    virtual int PushToScript(lua_State* state);
    // Its userdata in scripts stop pointing at it when it is destroyed.
    const LuaBinding::FaceMark& GetFaceMark() const noexcept { return faceMark; }

    void SetFrames(std::int32_t count, const std::int32_t* frameImages, const float* frameDurations,
                   const std::uint8_t* frameIds);
    void Update(float dt);
    std::uint8_t CurrentId() const;
    std::int32_t CurrentImage() const;

    std::vector<std::int32_t> images;
    std::vector<float> durations;
    std::vector<std::uint8_t> ids;
    std::int32_t frameCount = 0;
    std::int32_t currentFrame = 0;
    float elapsed = 0.0f;
    std::uint8_t isActivated = 0;

private:
    LuaBinding::FaceMark faceMark;
};

class Cell
{
public:
    Cell() = default;
    virtual ~Cell() = default;

    virtual void* GetScript() { return nullptr; }
    virtual int PushToScript(lua_State* state);
    // Its userdata in scripts stop pointing at it when it is destroyed.
    const LuaBinding::FaceMark& GetFaceMark() const noexcept { return faceMark; }

    // The id of the current frame of the cell's tile, 255 without a tile.
    std::uint8_t GetId() const;

    Tile* MyTile = nullptr;
    std::uint8_t isUsed = 0;
    std::int32_t myTileIndex = -1;

private:
    LuaBinding::FaceMark faceMark;
};

// A grid of square cells whose used cells collide through the ids of their
// animated tiles. Cell (c, r) covers origin + [c, c+1) x [r, r+1) cells.
class TileMap : public MainCollisionObject
{
public:
    TileMap();
    // Same counts, settings and place; tiles and cells are copied too.
    TileMap(const TileMap& other);
    TileMap& operator=(const TileMap&) = delete;
    virtual ~TileMap();

    virtual void* GetScript() { return nullptr; }
    virtual int PushToScript(lua_State* state);
    // Its userdata in scripts stop pointing at it when it is destroyed.
    const LuaBinding::FaceMark& GetFaceMark() const noexcept { return faceMark; }

    TileMap* Clone() const;

    void SetPosition(const Math::Point2D& point) { origin = point - offset; }
    void SetOffset(const Math::Vector2D& newOffset);
    void SetZCollision(std::uint8_t value) { z = value; }
    bool IsCellInside(std::int32_t column, std::int32_t row) const;
    bool GetCellUsed(std::int32_t column, std::int32_t row) const;
    void GetBoundingRectangle(MarrowRect& rectangle) const { rectangle = localBoundingRectangle; }
    void SetBoundingRectangle(const MarrowRect& rectangle) { localBoundingRectangle = rectangle; }
    MarrowRect GetCurrentBoundingRectangle() const { return currentBoundingRectangle; }
    Cell* GetCell(std::int32_t column, std::int32_t row);

    // Animates the tiles and moves the current rectangle with the origin.
    void Update(float dt);

    // Reads the tile-map text file. A file that cannot be opened or does not
    // hold a consistent map leaves the map unchanged; returns whether it read.
    bool ReadInformation(const std::string& path);
    // The same from text already in memory.
    bool ReadInformationFromText(const std::string& text);

    // The tests of one dynamic object against the map, and the cell queries.
    void TestCollision(DynamicObject* object, std::uint8_t layer);
    bool TestBoundingRectangle(DynamicObject* object);
    bool TestHotSpots(DynamicObject* object);
    void TestRectangleSide(DynamicObject* object, std::int32_t side, bool& found);
    void TestHotSpotCell(DynamicObject* object, std::int32_t hotSpot, bool& found);
    std::uint8_t GetCollidedCellId(const Math::Point2D& point, std::int32_t direction) const;
    void GetCollidedCellsIDWithBoundingRectangle(const DynamicObject* object, std::int32_t direction,
                                                 std::vector<std::uint8_t>& list) const;
    void GetCollidedCellsIDWithHotSpots(DynamicObject* object, std::int32_t direction,
                                        std::vector<std::uint8_t>& list) const;

    // Column and row of a world point (truncated toward zero, not clamped).
    std::int32_t ColumnOf(float x) const;
    std::int32_t RowOf(float y) const;

    bool Save(Core::File& file) const;
    bool Load(Core::File& file);

    static void ResetIdCounter();
    static std::int32_t GetIdCounter();
    static void SetIdCounter(std::int32_t value);

    std::vector<Tile> tiles;
    MarrowRect currentBoundingRectangle{0.0f, 0.0f, 0.0f, 0.0f};
    std::int32_t id = 0;
    MarrowRect localBoundingRectangle{0.0f, 0.0f, 0.0f, 0.0f};
    Math::Point2D origin;
    Math::Vector2D offset;
    std::uint8_t z = 0;
    std::int32_t dimension = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    std::int32_t tileCount = 0;
    // cells[column * rows + row]
    std::vector<Cell> cells;
    // The layer whose table holds the map (none until one takes it).
    CollisionLayer* holder = nullptr;

private:
    Cell& CellAt(std::int32_t column, std::int32_t row)
    {
        return cells[static_cast<std::size_t>(column) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(row)];
    }
    const Cell& CellAt(std::int32_t column, std::int32_t row) const
    {
        return cells[static_cast<std::size_t>(column) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(row)];
    }
    void RelinkCells();
    std::int32_t TileIndexOf(const Cell& cell) const;
    void AddStaticIfUsed(TMAP_C& record, std::int32_t column, std::int32_t row, std::int32_t side,
                         std::int32_t hotSpot, bool& found);
    void AddNewIfUsed(TMAP_C& record, std::int32_t column, std::int32_t row, const TMAP_DATA& entry, bool& found);
    LuaBinding::FaceMark faceMark;
};

} // namespace Collision2D
