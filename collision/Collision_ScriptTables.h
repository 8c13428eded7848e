#pragma once

// The binding tables of the collision classes and the script-side helpers
// they share. Nothing here runs unless a script state registers the tables.

#include "Core_ScriptBinding.h"
#include "Math_Circle2D.h"
#include "Math_LineSegment2D.h"

namespace Collision2D
{
struct BRECT_C;
class CIR_C;
class LNS_C;
class DGEO_C;
class TMAP_C;
struct TMAP_DATA;
struct TMAP_DATA_BASE;
class MarrowRect;
class CollisionFrame;
class CollisionAnimation;
class CollisionActor;
class DynamicCollisionLineSegment;
class DynamicCollisionCircle;
class DynamicCollisionHotSpot;
class StaticCollisionCircle;
class StaticCollisionLineSegment;
class DynamicObject;
class CollisionEngine;
class CollisionLayer;
class TileMap;
class Tile;
class Cell;
} // namespace Collision2D

namespace Collision2D::Script
{

extern const LuaBinding::Table<DynamicObject> kDynamicObjectBinding;
extern const LuaBinding::Table<CollisionEngine> kCollisionEngineBinding;
extern const LuaBinding::Table<CollisionLayer> kCollisionLayerBinding;
extern const LuaBinding::Table<MarrowRect> kMarrowRectBinding;
extern const LuaBinding::Table<CollisionFrame> kCollisionFrameBinding;
extern const LuaBinding::Table<CollisionAnimation> kCollisionAnimationBinding;
extern const LuaBinding::Table<CollisionActor> kCollisionActorBinding;
extern const LuaBinding::Table<DynamicCollisionLineSegment> kDynamicCollisionLineSegmentBinding;
extern const LuaBinding::Table<DynamicCollisionCircle> kDynamicCollisionCircleBinding;
extern const LuaBinding::Table<DynamicCollisionHotSpot> kDynamicCollisionHotSpotBinding;
extern const LuaBinding::Table<StaticCollisionCircle> kStaticCollisionCircleBinding;
extern const LuaBinding::Table<StaticCollisionLineSegment> kStaticCollisionLineSegmentBinding;
extern const LuaBinding::Table<TileMap> kTileMapBinding;
extern const LuaBinding::Table<Tile> kTileBinding;
extern const LuaBinding::Table<Cell> kCellBinding;
extern const LuaBinding::Table<Math::LineSegment2D> kLineSegment2DBinding;
extern const LuaBinding::Table<Math::Circle2D> kCircle2DBinding;

// Registers every table above in the script's registry.
void RegisterCollisionBindings(lua_State* state);

// A segment or circle a collision object owns, pushed by address
// ("LineSegment2D", "Circle2D") as the userdata of its face: the script's
// calls change the shape in place, and the userdata holds nothing once the
// owner is gone or has replaced the shape.
int PushLineSegment(lua_State* state, Math::LineSegment2D* segment, const LuaBinding::FaceMark& face);
int PushCircle(lua_State* state, Math::Circle2D* circle, const LuaBinding::FaceMark& face);
// Copies that live as long as the script value holds them.
int PushRectangleCopy(lua_State* state, const MarrowRect& rectangle);
int PushLineSegmentCopy(lua_State* state, const Math::LineSegment2D& segment);
int PushCircleCopy(lua_State* state, const Math::Circle2D& circle);

// Property accessors shared by the shape classes: push the member object
// (through its face), or copy the segment or circle held by the userdata at
// index 3 into it.
int GetLineSegmentProperty(lua_State* state, Math::LineSegment2D* member, const LuaBinding::FaceMark& face);
int SetLineSegmentProperty(lua_State* state, Math::LineSegment2D* member);
int GetCircleProperty(lua_State* state, Math::Circle2D* member, const LuaBinding::FaceMark& face);
int SetCircleProperty(lua_State* state, Math::Circle2D* member);

// A number argument truncated toward zero to a 32-bit integer (checked).
int CheckInt(lua_State* state, int index);

} // namespace Collision2D::Script

namespace Collision2D
{

// Hit records as script tables made by the game's global constructors; each
// returns the stack index of the table, or -1 (nothing pushed) for null.
int CreateBRECT_CTable(lua_State* state, const BRECT_C* record);
int CreateCIR_CTable(lua_State* state, const CIR_C* record);
int CreateLNS_CTable(lua_State* state, const LNS_C* record);
int CreateDGEO_CTable(lua_State* state, const DGEO_C* record);
int CreateTMAP_CTable(lua_State* state, const TMAP_C* record);
int CreateTMAP_DATATable(lua_State* state, const TMAP_DATA* record);
int CreateTMAP_DATA_BASETable(lua_State* state, const TMAP_DATA_BASE* record);
int CreateRectangleTable(lua_State* state, const MarrowRect& rectangle);

} // namespace Collision2D
