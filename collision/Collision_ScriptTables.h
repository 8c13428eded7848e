#pragma once

// The binding tables of the collision classes and the script-side helpers
// they share. Nothing here runs unless a script state registers the tables.

#include "Collision_ScriptBinding.h"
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

extern const BindingTable<DynamicObject> kDynamicObjectBinding;
extern const BindingTable<CollisionEngine> kCollisionEngineBinding;
extern const BindingTable<CollisionLayer> kCollisionLayerBinding;
extern const BindingTable<MarrowRect> kMarrowRectBinding;
extern const BindingTable<CollisionFrame> kCollisionFrameBinding;
extern const BindingTable<CollisionAnimation> kCollisionAnimationBinding;
extern const BindingTable<CollisionActor> kCollisionActorBinding;
extern const BindingTable<DynamicCollisionLineSegment> kDynamicCollisionLineSegmentBinding;
extern const BindingTable<DynamicCollisionCircle> kDynamicCollisionCircleBinding;
extern const BindingTable<DynamicCollisionHotSpot> kDynamicCollisionHotSpotBinding;
extern const BindingTable<StaticCollisionCircle> kStaticCollisionCircleBinding;
extern const BindingTable<StaticCollisionLineSegment> kStaticCollisionLineSegmentBinding;
extern const BindingTable<TileMap> kTileMapBinding;
extern const BindingTable<Tile> kTileBinding;
extern const BindingTable<Cell> kCellBinding;
extern const BindingTable<Math::LineSegment2D> kLineSegment2DBinding;
extern const BindingTable<Math::Circle2D> kCircle2DBinding;

// Registers every table above in the script's registry.
void RegisterCollisionBindings(lua_State* state);

// Segments and circles pushed by address ("LineSegment2D", "Circle2D").
int PushLineSegment(lua_State* state, Math::LineSegment2D* segment);
int PushCircle(lua_State* state, Math::Circle2D* circle);
// Copies that live as long as the script value holds them.
int PushRectangleCopy(lua_State* state, const MarrowRect& rectangle);
int PushLineSegmentCopy(lua_State* state, const Math::LineSegment2D& segment);
int PushCircleCopy(lua_State* state, const Math::Circle2D& circle);

// Property accessors shared by the shape classes: push the member object, or
// copy the segment or circle held by the userdata at index 3 into it.
int GetLineSegmentProperty(lua_State* state, Math::LineSegment2D* member);
int SetLineSegmentProperty(lua_State* state, Math::LineSegment2D* member);
int GetCircleProperty(lua_State* state, Math::Circle2D* member);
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
