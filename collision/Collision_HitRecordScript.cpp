// Hit records as script tables, made by the game's global constructors
// ("CreateBRECT_C", "CreateCIR_C", ...). Each builder leaves exactly one table
// on the stack and returns its index; intermediate tables are passed straight
// to the array helpers, so the stack stays small for records of any size.

#include "Collision_CollisionResults.h"
#include "Collision_ScriptSupport.h"
#include "Collision_ScriptTables.h"

#include <lua.hpp>

namespace Collision2D
{

namespace
{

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

int CreateShapeTable(lua_State* state, const SHAPE_C* record, const char* constructor)
{
    if (record == nullptr)
        return -1;
    Reserve(state, 8);
    const int t = Construct(state, constructor);
    SetBase(state, t, *record);
    SetFour(state, t, "contactPoint", [&](int k) { Script::PushPoint(state, record->contactPoint[k]); });
    SetFour(state, t, "normal", [&](int k) { Script::PushVector(state, record->normal[k]); });
    SetNumber(state, t, "numberOfIntersectedPoints", record->numberOfIntersectedPoints);
    SetNumber(state, t, "userId", static_cast<lua_Number>(record->userId));
    SetFour(state, t, "myLineSegmentUserId", [&](int k) { lua_pushnumber(state, record->myLineSegmentUserId[k]); });
    SetFour(state, t, "myCircleUserId", [&](int k) { lua_pushnumber(state, record->myCircleUserId[k]); });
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
    if (record == nullptr)
        return -1;
    Reserve(state, 8);
    const int t = Construct(state, "CreateBRECT_C");
    SetNumber(state, t, "id", record->id);
    CreateRectangleTable(state, record->rectangleIntersection);
    lua_setfield(state, t, "rectangleIntersection");
    SetPoint(state, t, "contactPosition", record->contactPosition);
    SetNumber(state, t, "contactOrientation", record->contactOrientation);
    return t;
}

int CreateCIR_CTable(lua_State* state, const CIR_C* record)
{
    return CreateShapeTable(state, record, "CreateCIR_C");
}

int CreateLNS_CTable(lua_State* state, const LNS_C* record)
{
    return CreateShapeTable(state, record, "CreateLNS_C");
}

int CreateDGEO_CTable(lua_State* state, const DGEO_C* record)
{
    if (record == nullptr)
        return -1;
    Reserve(state, 8);
    const int t = Construct(state, "CreateDGEO_C");
    SetBase(state, t, *record);
    SetRecords(state, t, "lineSegments", record->lineSegments,
               [](lua_State* s, const LNS_C* entry) { CreateLNS_CTable(s, entry); });
    SetRecords(state, t, "circles", record->circles,
               [](lua_State* s, const CIR_C* entry) { CreateCIR_CTable(s, entry); });
    SetNumber(state, t, "currentLineSegmentsNumber", record->currentLineSegmentsNumber);
    SetNumber(state, t, "currentCirclesNumber", record->currentCirclesNumber);
    SetNumber(state, t, "deltaBuffer", record->deltaBuffer);
    SetNumber(state, t, "buffer_LineSegments", record->buffer_LineSegments);
    SetNumber(state, t, "buffer_Circles", record->buffer_Circles);
    return t;
}

int CreateTMAP_DATA_BASETable(lua_State* state, const TMAP_DATA_BASE* record)
{
    if (record == nullptr)
        return -1;
    Reserve(state, 4);
    const int t = Construct(state, "CreateTMAP_DATA_BASE");
    SetNumber(state, t, "id", record->id);
    SetNumber(state, t, "cellX", record->cellX);
    SetNumber(state, t, "cellY", record->cellY);
    SetNumber(state, t, "collisionSide", record->collisionSide);
    SetNumber(state, t, "hotSpotIndex", record->hotSpotIndex);
    return t;
}

int CreateTMAP_DATATable(lua_State* state, const TMAP_DATA* record)
{
    if (record == nullptr)
        return -1;
    Reserve(state, 6);
    const int t = Construct(state, "CreateTMAP_DATA");
    SetNumber(state, t, "id", record->id);
    SetNumber(state, t, "cellX", record->cellX);
    SetNumber(state, t, "cellY", record->cellY);
    SetNumber(state, t, "collisionSide", record->collisionSide);
    SetNumber(state, t, "hotSpotIndex", record->hotSpotIndex);
    SetPoint(state, t, "position", record->position);
    SetVector(state, t, "normal", record->normal);
    SetNumber(state, t, "zAngle", record->zAngle);
    return t;
}

int CreateTMAP_CTable(lua_State* state, const TMAP_C* record)
{
    if (record == nullptr)
        return -1;
    Reserve(state, 8);
    const int t = Construct(state, "CreateTMAP_C");
    SetBase(state, t, *record);
    SetNumber(state, t, "deltaBuffer", record->deltaBuffer);
    SetNumber(state, t, "currentNewIdsNumber", record->currentNewIdsNumber);
    SetNumber(state, t, "currentStaticIdsNumber", record->currentStaticIdsNumber);
    SetNumber(state, t, "buffer_NewIds", record->buffer_NewIds);
    SetNumber(state, t, "buffer_StaticIds", record->buffer_StaticIds);
    SetRecords(state, t, "newEntries", record->newEntries,
               [](lua_State* s, const TMAP_DATA* entry) { CreateTMAP_DATATable(s, entry); });
    SetRecords(state, t, "staticEntries", record->staticEntries,
               [](lua_State* s, const TMAP_DATA_BASE* entry) { CreateTMAP_DATA_BASETable(s, entry); });
    return t;
}

} // namespace Collision2D
