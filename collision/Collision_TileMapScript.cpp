// Script entries of tile maps, their tiles and their cells.

#include "Collision_DynamicObject.h"
#include "Collision_ScriptSupport.h"
#include "Collision_ScriptTables.h"
#include "Collision_TileMap.h"

#include <vector>

namespace Collision2D::Script
{

namespace
{

// Exposes tile maps, their tiles and their cells to Lua as three binding tables. An entry gets the
// C++ object and the Lua state, reads its arguments, forwards to the object and returns how many
// results it pushed, so 0 means the script receives nothing. A script reaches a cell through a
// map's GetCell and a tile through that cell's MyTile, and works on the map's own objects along
// that path. Entries read their arguments from index 1, while property setters find the new value
// at index 3.
int PushIdList(lua_State* s, const std::vector<std::uint8_t>& ids)
{
    lua_createtable(s, 0, 0);
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        // Lua lists start at 1, so ids[0] goes to key 1. lua_settable pops the key and the value,
        // which leaves the table on top for the next round.
        lua_pushinteger(s, static_cast<lua_Integer>(i + 1));
        lua_pushinteger(s, ids[i]);
        lua_settable(s, -3);
    }
    return 1;
}

int ReadInformation(TileMap& map, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    const char* path = luaL_checkstring(s, 1);
    // Whether the file was read is not passed on to the script; after a failed read the map keeps
    // its previous contents.
    map.ReadInformation(path);
    return 0;
}

int SetPosition(TileMap& map, lua_State* s)
{
    // A point has to come as a table; anything else is ignored without an error and leaves the
    // origin as it was.
    if (Count(s) < 1 || !lua_istable(s, 1))
        return 0;
    map.SetPosition(ReadPoint(s, 1));
    return 0;
}

int SetZCollision(TileMap& map, lua_State* s)
{
    if (Count(s) < 1)
        return 0;
    // Only the low eight bits are kept: 257 becomes 1 and -1 becomes 255.
    map.SetZCollision(static_cast<std::uint8_t>(CheckInt(s, 1) & 0xFF));
    return 0;
}

// The field is a template argument, so each instance is a plain function that fits the entry table
// without a getter written per field.
template <std::int32_t TileMap::*Field>
int GetNumber(TileMap& map, lua_State* s)
{
    lua_pushnumber(s, map.*Field);
    return 1;
}

int SetBoundingRectangle(TileMap& map, lua_State* s)
{
    if (Count(s) < 4)
        return 0;
    // A value that is not a number raises a Lua error before the map is touched. This sets the
    // local rectangle; the current one is the business of TileMap::Update.
    map.SetBoundingRectangle(MarrowRect(static_cast<float>(luaL_checknumber(s, 1)),
                                        static_cast<float>(luaL_checknumber(s, 2)),
                                        static_cast<float>(luaL_checknumber(s, 3)),
                                        static_cast<float>(luaL_checknumber(s, 4))));
    return 0;
}

int GetBoundingRectangle(TileMap& map, lua_State* s)
{
    // The script gets a rectangle made from this local, so its edits reach the map only through
    // SetBoundingRectangle.
    MarrowRect rectangle;
    map.GetBoundingRectangle(rectangle);
    PushRectangleCopy(s, rectangle);
    return 1;
}

int GetCurrentBoundingRectangle(TileMap& map, lua_State* s)
{
    PushRectangleCopy(s, map.GetCurrentBoundingRectangle());
    return 1;
}

int GetCell(TileMap& map, lua_State* s)
{
    if (Count(s) < 2)
        return 0;
    // A cell outside the grid has no object to push.
    Cell* cell = map.GetCell(CheckInt(s, 1), CheckInt(s, 2));
    if (cell == nullptr)
        return 0;
    cell->PushToScript(s);
    return 1;
}

int GetCellUsed(TileMap& map, lua_State* s)
{
    if (Count(s) < 2)
        return 0;
    lua_pushboolean(s, map.GetCellUsed(CheckInt(s, 1), CheckInt(s, 2)));
    return 1;
}

int GetCollidedCellId(TileMap& map, lua_State* s)
{
    if (Count(s) < 2)
        return 0;
    const Math::Point2D point = ReadPoint(s, 1);
    // The answer is 255 when there is no used cell in that direction, so a script has to compare
    // with 255, not with nil.
    lua_pushinteger(s, map.GetCollidedCellId(point, CheckInt(s, 2)));
    return 1;
}

DynamicObject* ObjectArgument(lua_State* s)
{
    return LuaBinding::ToObject<DynamicObject>(s, 1, {"DynamicObject"});
}

// The ids of the cells that one of the map's cell queries finds for the
// object at index 1 in the direction at index 2, as a list.
template <auto Query>
int GetCollidedCellIds(TileMap& map, lua_State* s)
{
    if (Count(s) < 2)
        return 0;
    const std::int32_t direction = CheckInt(s, 2);
    DynamicObject* object = ObjectArgument(s);
    if (object == nullptr)
        return 0;
    // Query is an auto template argument because the two queries differ in type: one takes a const
    // object, the other a mutable one.
    std::vector<std::uint8_t> ids;
    (map.*Query)(object, direction, ids);
    // A query without hits still returns an empty table; nothing is returned only when arguments
    // are missing or the object is null.
    return PushIdList(s, ids);
}

// The row of null pointers ends the table, so new entries go before it.
const LuaBinding::Row<TileMap> kTileMapEntries[] = {
    {"ReadInformation", ReadInformation},
    {"SetPosition", SetPosition},
    {"SetZCollision", SetZCollision},
    {"Dimension", GetNumber<&TileMap::dimension>},
    {"Width", GetNumber<&TileMap::width>},
    {"Height", GetNumber<&TileMap::height>},
    {"NumberOfRows", GetNumber<&TileMap::rows>},
    {"NumberOfColumns", GetNumber<&TileMap::columns>},
    {"SetBoundingRectangle", SetBoundingRectangle},
    {"GetBoundingRectangle", GetBoundingRectangle},
    {"GetCurrentBoundingRectangle", GetCurrentBoundingRectangle},
    {"GetCell", GetCell},
    {"GetCellUsed", GetCellUsed},
    {"GetCollidedCellId", GetCollidedCellId},
    {"GetCollidedCellsIDWithBoundingRectangle",
     GetCollidedCellIds<&TileMap::GetCollidedCellsIDWithBoundingRectangle>},
    {"GetCollidedCellsIDWithHotSpots", GetCollidedCellIds<&TileMap::GetCollidedCellsIDWithHotSpots>},
    {nullptr, nullptr},
};

// A byte flag of a tile or a cell as a script boolean, and back.
template <class Owner, std::uint8_t Owner::*Flag>
int GetFlag(Owner& owner, lua_State* s)
{
    lua_pushboolean(s, owner.*Flag != 0);
    return 1;
}

template <class Owner, std::uint8_t Owner::*Flag>
int SetFlag(Owner& owner, lua_State* s)
{
    // Lua truth applies: nil and false store 0, while the number 0 counts as true and stores 1.
    owner.*Flag = lua_toboolean(s, 3) ? 1 : 0;
    return 0;
}

// ------------------------------------------------------------ tiles

int TileCurrentId(Tile& tile, lua_State* s)
{
    lua_pushinteger(s, tile.CurrentId());
    return 1;
}

int TileCurrentImage(Tile& tile, lua_State* s)
{
    lua_pushinteger(s, tile.CurrentImage());
    return 1;
}

const LuaBinding::Row<Tile> kTileEntries[] = {
    {"CurrentId", TileCurrentId},
    {"CurrentImage", TileCurrentImage},
    {nullptr, nullptr},
};

const LuaBinding::PropertyRow<Tile> kTileProperties[] = {
    {"isActivated", GetFlag<Tile, &Tile::isActivated>, SetFlag<Tile, &Tile::isActivated>},
    {nullptr, nullptr, nullptr},
};

// ------------------------------------------------------------ cells

int CellId(Cell& cell, lua_State* s)
{
    lua_pushinteger(s, cell.GetId());
    return 1;
}

int CellMyImage(Cell& cell, lua_State* s)
{
    // A cell without a tile reports image 0 here, whereas its Id is 255.
    lua_pushinteger(s, cell.MyTile != nullptr ? cell.MyTile->CurrentImage() : 0);
    return 1;
}

int CellGetTile(Cell& cell, lua_State* s)
{
    if (cell.MyTile == nullptr)
        return 0;
    cell.MyTile->PushToScript(s);
    return 1;
}

// Copies frames, current frame, elapsed time and activation of the given
// tile into the cell's own tile (a cell without a tile is left alone).
int CellSetTile(Cell& cell, lua_State* s)
{
    if (cell.MyTile == nullptr || lua_type(s, 3) != LUA_TUSERDATA)
        return 0;
    // The assignment overwrites the tile that MyTile points at and leaves the pointer alone, so
    // other cells pointing at the same tile change with it. A null result leaves the tile as it
    // is.
    if (const auto* given = LuaBinding::ToObject<Tile>(s, 3, {"Tile"}))
        *cell.MyTile = *given;
    return 0;
}

int CellGetTileIndex(Cell& cell, lua_State* s)
{
    lua_pushinteger(s, cell.myTileIndex);
    return 1;
}

// The index only names the tile; it cannot point the cell at another map's
// tile, so it is stored as given and read back.
int CellSetTileIndex(Cell& cell, lua_State* s)
{
    cell.myTileIndex = CheckInt(s, 3);
    return 0;
}

const LuaBinding::Row<Cell> kCellEntries[] = {
    {"Id", CellId},
    {"MyImage", CellMyImage},
    {nullptr, nullptr},
};

const LuaBinding::PropertyRow<Cell> kCellProperties[] = {
    {"MyTile", CellGetTile, CellSetTile},
    {"isUsed", GetFlag<Cell, &Cell::isUsed>, SetFlag<Cell, &Cell::isUsed>},
    {"myTileIndex", CellGetTileIndex, CellSetTileIndex},
    {nullptr, nullptr, nullptr},
};

} // namespace

// Tile maps offer no properties, hence the null; tiles and cells pass both tables.
const LuaBinding::Table<TileMap> kTileMapBinding{"CollisionTileMap", kTileMapEntries, nullptr};
const LuaBinding::Table<Tile> kTileBinding{"Tile", kTileEntries, kTileProperties};
const LuaBinding::Table<Cell> kCellBinding{"Cell", kCellEntries, kCellProperties};

} // namespace Collision2D::Script
