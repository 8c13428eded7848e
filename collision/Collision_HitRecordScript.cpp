// Hit records as script tables, made by the game's global constructors
// ("CreateBRECT_C", "CreateCIR_C", ...). Each builder leaves exactly one table
// on the stack and returns its index; intermediate tables are passed straight
// to the array helpers, so the stack stays small for records of any size.
//
// The constructors are scripts, and a script may let go of the object whose
// record is being read (a game object's RemoveCollision frees its results)
// or fail half way: a builder reads a copy of the record that the script
// state owns, made before the first script runs and freed by the collector.

#include "Collision_CollisionResults.h"
#include "Collision_ScriptSupport.h"
#include "Collision_ScriptTables.h"

#include <lua.hpp>

#include <new>

namespace Collision2D
{

namespace
{

template <class Record>
int DestroyRecordCopy(lua_State* state)
{
    static_cast<Record*>(lua_touserdata(state, 1))->~Record();
    return 0;
}

// Pushes a userdata holding a copy of the record, destroyed when the
// collector frees the userdata, and returns the copy.
template <class Record>
const Record& PushRecordCopy(lua_State* state, const Record& record)
{
    static_assert(alignof(Record) <= alignof(double), "a userdata is aligned for doubles and pointers");
    Record* copy = new (lua_newuserdata(state, sizeof(Record))) Record(record);
    lua_createtable(state, 0, 1);
    lua_pushcfunction(state, &DestroyRecordCopy<Record>);
    lua_setfield(state, -2, "__gc");
    lua_setmetatable(state, -2);
    return *copy;
}

// Builds the table of a copy of the record: the copy lies below the table
// while it is built and leaves the stack after.
template <class Record>
int BuildFromCopy(lua_State* state, const Record* record, int (*build)(lua_State*, const Record&))
{
    if (record == nullptr)
        return -1;
    lua_checkstack(state, 4);
    const int copyIndex = lua_gettop(state) + 1;
    const Record& copy = PushRecordCopy(state, *record);
    const int t = build(state, copy);
    lua_remove(state, copyIndex);
    return t - 1;
}

// Room for a few more values; the builders need only a handful at a time.
bool Reserve(lua_State* state, int count)
{
    return lua_checkstack(state, count) != 0;
}

int Construct(lua_State* state, const char* constructor)
{
    lua_getglobal(state, constructor);
    lua_call(state, 0, 1);
    return lua_gettop(state);
}

void SetNumber(lua_State* state, int table, const char* name, lua_Number value)
{
    lua_pushnumber(state, value);
    lua_setfield(state, table, name);
}

void SetPoint(lua_State* state, int table, const char* name, const Math::Point2D& point)
{
    Script::PushPoint(state, point);
    lua_setfield(state, table, name);
}

void SetVector(lua_State* state, int table, const char* name, const Math::Vector2D& vector)
{
    Script::PushVector(state, vector);
    lua_setfield(state, table, name);
}

// A field holding four values, stored through the global "CreateArrayTable".
template <class Push>
void SetFour(lua_State* state, int table, const char* name, Push push)
{
    Reserve(state, 8);
    lua_newtable(state);
    const int array = lua_gettop(state);
    lua_getglobal(state, "CreateArrayTable");
    lua_pushvalue(state, array);
    for (int k = 0; k < 4; ++k)
        push(k);
    lua_call(state, 5, 0);
    lua_setfield(state, table, name); // the array table, still on top
}

// A field holding one table per record, stored through "CreateArrayTableVar".
template <class Record, class Build>
void SetRecords(lua_State* state, int table, const char* name, const Core::PooledVector<Record>& records, Build build)
{
    Reserve(state, static_cast<int>(records.size()) + 8);
    lua_newtable(state);
    const int array = lua_gettop(state);
    lua_getglobal(state, "CreateArrayTableVar");
    lua_pushvalue(state, array);
    for (const Record& record : records)
        build(state, &record);
    lua_call(state, static_cast<int>(records.size()) + 1, 0);
    lua_setfield(state, table, name);
}

void SetBase(lua_State* state, int t, const COLLISION_C& record)
{
    SetNumber(state, t, "id", record.id);
    SetPoint(state, t, "contactPosition", record.contactPosition);
    SetNumber(state, t, "contactOrientation", record.contactOrientation);
    SetNumber(state, t, "penetrationDistance", record.penetrationDistance);
}

int BuildShapeTable(lua_State* state, const SHAPE_C& record, const char* constructor)
{
    Reserve(state, 8);
    const int t = Construct(state, constructor);
    SetBase(state, t, record);
    SetFour(state, t, "contactPoint", [&](int k) { Script::PushPoint(state, record.contactPoint[k]); });
    SetFour(state, t, "normal", [&](int k) { Script::PushVector(state, record.normal[k]); });
    SetNumber(state, t, "numberOfIntersectedPoints", record.numberOfIntersectedPoints);
    SetNumber(state, t, "userId", static_cast<lua_Number>(record.userId));
    SetFour(state, t, "myLineSegmentUserId", [&](int k) { lua_pushnumber(state, record.myLineSegmentUserId[k]); });
    SetFour(state, t, "myCircleUserId", [&](int k) { lua_pushnumber(state, record.myCircleUserId[k]); });
    return t;
}

int BuildCIR_C(lua_State* state, const CIR_C& record)
{
    return BuildShapeTable(state, record, "CreateCIR_C");
}

int BuildLNS_C(lua_State* state, const LNS_C& record)
{
    return BuildShapeTable(state, record, "CreateLNS_C");
}

int BuildBRECT_C(lua_State* state, const BRECT_C& record)
{
    Reserve(state, 8);
    const int t = Construct(state, "CreateBRECT_C");
    SetNumber(state, t, "id", record.id);
    CreateRectangleTable(state, record.rectangleIntersection);
    lua_setfield(state, t, "rectangleIntersection");
    SetPoint(state, t, "contactPosition", record.contactPosition);
    SetNumber(state, t, "contactOrientation", record.contactOrientation);
    return t;
}

int BuildDGEO_C(lua_State* state, const DGEO_C& record)
{
    Reserve(state, 8);
    const int t = Construct(state, "CreateDGEO_C");
    SetBase(state, t, record);
    SetRecords(state, t, "lineSegments", record.lineSegments,
               [](lua_State* s, const LNS_C* entry) { BuildLNS_C(s, *entry); });
    SetRecords(state, t, "circles", record.circles, [](lua_State* s, const CIR_C* entry) { BuildCIR_C(s, *entry); });
    SetNumber(state, t, "currentLineSegmentsNumber", record.currentLineSegmentsNumber);
    SetNumber(state, t, "currentCirclesNumber", record.currentCirclesNumber);
    SetNumber(state, t, "deltaBuffer", record.deltaBuffer);
    SetNumber(state, t, "buffer_LineSegments", record.buffer_LineSegments);
    SetNumber(state, t, "buffer_Circles", record.buffer_Circles);
    return t;
}

void SetTileBase(lua_State* state, int t, const TMAP_DATA_BASE& record)
{
    SetNumber(state, t, "id", record.id);
    SetNumber(state, t, "cellX", record.cellX);
    SetNumber(state, t, "cellY", record.cellY);
    SetNumber(state, t, "collisionSide", record.collisionSide);
    SetNumber(state, t, "hotSpotIndex", record.hotSpotIndex);
}

int BuildTMAP_DATA_BASE(lua_State* state, const TMAP_DATA_BASE& record)
{
    Reserve(state, 4);
    const int t = Construct(state, "CreateTMAP_DATA_BASE");
    SetTileBase(state, t, record);
    return t;
}

int BuildTMAP_DATA(lua_State* state, const TMAP_DATA& record)
{
    Reserve(state, 6);
    const int t = Construct(state, "CreateTMAP_DATA");
    SetTileBase(state, t, record);
    SetPoint(state, t, "position", record.position);
    SetVector(state, t, "normal", record.normal);
    SetNumber(state, t, "zAngle", record.zAngle);
    return t;
}

int BuildTMAP_C(lua_State* state, const TMAP_C& record)
{
    Reserve(state, 8);
    const int t = Construct(state, "CreateTMAP_C");
    SetBase(state, t, record);
    SetNumber(state, t, "deltaBuffer", record.deltaBuffer);
    SetNumber(state, t, "currentNewIdsNumber", record.currentNewIdsNumber);
    SetNumber(state, t, "currentStaticIdsNumber", record.currentStaticIdsNumber);
    SetNumber(state, t, "buffer_NewIds", record.buffer_NewIds);
    SetNumber(state, t, "buffer_StaticIds", record.buffer_StaticIds);
    SetRecords(state, t, "newEntries", record.newEntries,
               [](lua_State* s, const TMAP_DATA* entry) { BuildTMAP_DATA(s, *entry); });
    SetRecords(state, t, "staticEntries", record.staticEntries,
               [](lua_State* s, const TMAP_DATA_BASE* entry) { BuildTMAP_DATA_BASE(s, *entry); });
    return t;
}

} // namespace

int CreateRectangleTable(lua_State* state, const MarrowRect& rectangle)
{
    Reserve(state, 4);
    lua_newtable(state);
    const int t = lua_gettop(state);
    SetNumber(state, t, "top", rectangle.top);
    SetNumber(state, t, "left", rectangle.left);
    SetNumber(state, t, "right", rectangle.right);
    SetNumber(state, t, "bottom", rectangle.bottom);
    return t;
}

int CreateBRECT_CTable(lua_State* state, const BRECT_C* record)
{
    return BuildFromCopy(state, record, &BuildBRECT_C);
}

int CreateCIR_CTable(lua_State* state, const CIR_C* record)
{
    return BuildFromCopy(state, record, &BuildCIR_C);
}

int CreateLNS_CTable(lua_State* state, const LNS_C* record)
{
    return BuildFromCopy(state, record, &BuildLNS_C);
}

int CreateDGEO_CTable(lua_State* state, const DGEO_C* record)
{
    return BuildFromCopy(state, record, &BuildDGEO_C);
}

int CreateTMAP_DATA_BASETable(lua_State* state, const TMAP_DATA_BASE* record)
{
    return BuildFromCopy(state, record, &BuildTMAP_DATA_BASE);
}

int CreateTMAP_DATATable(lua_State* state, const TMAP_DATA* record)
{
    return BuildFromCopy(state, record, &BuildTMAP_DATA);
}

int CreateTMAP_CTable(lua_State* state, const TMAP_C* record)
{
    return BuildFromCopy(state, record, &BuildTMAP_C);
}

} // namespace Collision2D
