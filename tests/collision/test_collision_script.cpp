// The script interface of the collision classes, driven from a Lua 5.1 state
// the test creates with the game-side globals the entries rely on.

#include "Collision_CollisionEngine.h"
#include "Collision_CollisionLayer.h"
#include "Collision_DynamicObject.h"
#include "Collision_ScriptSupport.h"
#include "Collision_ScriptTables.h"
#include "Collision_StaticShapes.h"
#include "collision_script_fixture.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

using namespace Collision2D;

namespace
{

using CollisionScriptTesting::ScriptTest;

// Runs short Lua snippets against C++ collision objects and then checks those objects directly, or
// checks the values the script gets back. SetGlobal publishes an object to the script, Run yields
// the error text, which is empty on success, and Number evaluates an expression. The actor built
// here supplies frames with predictable contents and clears them when it goes out of scope. The
// last test skips the script entries and calls the table builders on the Lua stack itself.
struct Actor
{
    CollisionActor actor;
    // Segment s of a frame runs from (0,0) to (1,s), so the Y of its point B tells which segment a
    // script got.
    Actor(int animations, int frames, int segments)
    {
        for (int a = 0; a < animations; ++a)
        {
            auto* animation = new CollisionAnimation();
            for (int f = 0; f < frames; ++f)
            {
                auto* frame = new CollisionFrame();
                frame->SetBoundingRectangle(MarrowRect(10, -20, 30, -40), true);
                for (int s = 0; s < segments; ++s)
                    frame->AddCollisionData(Math::Point2D(0, 0), Math::Point2D(1, float(s)), -1, true);
                animation->AddCollisionFrame(frame);
            }
            actor.AddCollisionAnimation(animation);
        }
    }
    ~Actor() { actor.DestroyContents(); }
};

} // namespace

TEST_F(ScriptTest, DynamicObjectEntries)
{
    Actor actor(3, 4, 5);
    DynamicObject object;
    SetGlobal("object", &object);
    SetGlobal("actor", &actor.actor);

    // -1 is stored as 254, not as the 255 that a plain AND with 255 would give.
    EXPECT_EQ(Run("object:SetZCollision(-1)"), "");
    EXPECT_EQ(object.z, 254);
    EXPECT_EQ(Run("object:SetCanCollid(258)"), ""); // too few arguments: nothing
    EXPECT_EQ(object.canCollid[2], 0);
    EXPECT_EQ(Run("object:SetCanCollid(258, true)"), "");
    EXPECT_EQ(object.canCollid[2], 1);
    EXPECT_EQ(Number("object:GetCanCollid(2)"), 1);
    EXPECT_TRUE(IsNil("object:GetCanCollid()"));
    EXPECT_EQ(Run("object:SetPosition({ X = 3, Y = 4 })"), "");
    EXPECT_EQ(object.position.y, 4);

    EXPECT_EQ(Run("object:AddCollisionData(actor, 2, 3)"), "");
    EXPECT_EQ(object.currentFrame, actor.actor.GetFrame(2, 3));
    // Missing indices count as 0: without a frame number the first frame of animation 2 is taken,
    // and without either, frame 0 of animation 0.
    EXPECT_EQ(Run("object:AddCollisionData(actor, 2)"), "");
    EXPECT_EQ(object.currentFrame, actor.actor.GetFrame(2, 0));
    EXPECT_EQ(Run("object:AddCollisionData(actor)"), "");
    EXPECT_EQ(object.currentFrame, actor.actor.GetFrame(0, 0));
    EXPECT_EQ(Run("object:AddCollisionData(actor, 7, 7)"), ""); // out of range: no frame
    EXPECT_EQ(object.currentFrame, nullptr);

    EXPECT_EQ(Run("object:SetCurrentCollisionFrame(1, 1, false, false)"), "");
    object.AddCollisionData(&actor.actor, 0, 0);
    // The Current getters checked below return shapes moved by the position (3,4): segment 2 in
    // Lua ends at Y 1 + 4, and the rectangle's left edge is -20 + 3.
    object.UpdateMotion();
    EXPECT_EQ(Number("#object:GetCurrentLineSegments()"), 5);
    EXPECT_EQ(Number("#object:GetLineSegments()"), 5);
    // The user id -1 reaches the script as an unsigned 32-bit value, which a Lua number, a double,
    // holds exactly.
    EXPECT_EQ(Number("object:GetLineSegments()[1]:GetUserId()"), 4294967295.0);
    EXPECT_EQ(Number("object:GetCurrentLineSegments()[2]:GetPointB().Y"), 1 + 4);
    EXPECT_EQ(Number("object:GetCurrentBoundingRectangle().left"), -20 + 3);

    // The bounding rectangle of the current frame, with its flips.
    EXPECT_EQ(Run("r = object:GetBoundingRectangle(); r.left = -50; r.right = 550; r.top = 50; r.bottom = -550"), "");
    // Without the second argument the flips are built, so the mirrored left edge is -550; with
    // false below, it stays at -50.
    EXPECT_EQ(Run("object:SetBoundingRectangle(r)"), "");
    EXPECT_EQ(object.currentFrame->GetBoundingRectangle(kHFlip).left, -550);
    EXPECT_EQ(Run("object:SetBoundingRectangle(r, false)"), "");
    EXPECT_EQ(object.currentFrame->GetBoundingRectangle(kHFlip).left, -50);
}

TEST_F(ScriptTest, EngineEntries)
{
    CollisionEngine engine;
    engine.Clear();
    engine.AddLayer();
    Actor actor(1, 1, 1);
    auto* object = new DynamicObject();
    object->AddCollisionData(&actor.actor, 0, 0);
    object->SetCollisionType(1);
    const CollisionId id = engine.AddCollision(object, 0, Math::Point2D(0, 0));
    SetGlobal("engine", &engine);
    lua_pushnumber(state, id);
    lua_setglobal(state, "id");

    // The limit is static and shared by all objects, so it is saved here and restored before the
    // test goes on.
    const std::int32_t before = DynamicObject::GetMaximumInterpolationValue();
    EXPECT_EQ(Run("engine:SetMaximumInterpolationValue(1)"), "");
    EXPECT_EQ(Run("engine:SetMaximumInterpolationValue(0)"), "");
    EXPECT_EQ(DynamicObject::GetMaximumInterpolationValue(), before);
    EXPECT_EQ(Run("engine:SetMaximumInterpolationValue(8)"), "");
    EXPECT_EQ(Number("engine:GetMaximumInterpolationValue()"), 8);
    EXPECT_EQ(Run("engine:SetMaximumInterpolationValue(1e9)"), "");
    EXPECT_EQ(Number("engine:GetMaximumInterpolationValue()"), DynamicObject::InterpolationValueLimit);
    DynamicObject::SetMaximumInterpolationValue(before);

    // The Z value is part of the id, so changing it yields a new id. The old one still finds the
    // object, as the collision type query shows, but keeps its old Z byte.
    EXPECT_EQ(Run("newId = engine:SetObjectZCollision(id, 7)"), "");
    EXPECT_EQ(object->z, 7);
    EXPECT_EQ(Number("engine:GetObjectZCollision(id)"), 0); // the byte inside the id itself
    EXPECT_EQ(Number("engine:GetObjectZCollision(newId)"), 7);
    EXPECT_EQ(Run("result = engine:GetDynamicObjectCollisionType(id)"), "");
    lua_getglobal(state, "result");
    EXPECT_TRUE(lua_isboolean(state, -1) && lua_toboolean(state, -1));
    lua_pop(state, 1);
    EXPECT_TRUE(IsNil("engine:SetObjectZCollision(id)"));
    EXPECT_EQ(Number("engine:GetDynamicObjectCollisionThickness(535)"), 0);
    EXPECT_TRUE(IsNil("engine:GetDynamicObjectLineSegments(id + 5)"));

    auto* segment = new StaticCollisionLineSegment();
    segment->SetLineSegment(new Math::LineSegment2D(Math::Point2D(0, 0), Math::Point2D(10, 0)));
    engine.AddCollision(segment, 0, Math::Point2D(0, 0));
    EXPECT_EQ(Number("#engine:GetStaticLineSegments(0)"), 1);
    // This is the next free slot, not a count: slots start at 1, so one segment gives 2 and an
    // empty circle table gives 1.
    EXPECT_EQ(Number("engine:GetStaticLineSegmentsNumber(0)"), 2);
    EXPECT_EQ(Number("engine:GetStaticCirclesNumber(256)"), 1); // layer number taken AND 255
    EXPECT_TRUE(IsNil("engine:GetStaticCircles(5)"));
    // The script reaches the very segment the engine holds. 300 keeps its low byte, 300 - 256 =
    // 44.
    EXPECT_EQ(Run("s = engine:GetStaticLineSegments(0)[1]; s:SetZCollision(300)"), "");
    EXPECT_EQ(segment->GetZCollision(), 44);
    EXPECT_EQ(Number("s.lineSegment:GetPointB().X"), 10);
    EXPECT_EQ(Number("s:GetId()"), segment->GetId());
}

TEST_F(ScriptTest, FrameEntries)
{
    CollisionFrame frame;
    MarrowRect rectangle(50, -50, 550, -550);
    SetGlobal("frame", &frame);
    SetGlobal("rect", &rectangle);
    EXPECT_EQ(Run("frame:SetBoundingRectangle(rect, true, 3)"), "");
    EXPECT_EQ(Run("frame:SetBoundingRectangle(rect)"), "");
    EXPECT_EQ(frame.GetBoundingRectangle(kVFlip).top, 550);
    // Two points and a user id without the flip flag match no accepted form, so nothing is added
    // and no error is raised.
    EXPECT_EQ(Run("frame:AddCollisionData({X=1, Y=2}, {X=3, Y=4}, 5)"), "");
    EXPECT_TRUE(frame.lineSegments.empty());
    EXPECT_EQ(Run("frame:AddCollisionData({X=1, Y=2}, 6, 5, true)"), "");
    ASSERT_EQ(frame.circles.size(), 1u);
    EXPECT_EQ(frame.circles[0]->circleNoFlip->radius, 6);
    EXPECT_EQ(Run("frame:AddCollisionData({X=1, Y=2}, {X=3, Y=4}, 5, true)"), "");
    ASSERT_EQ(frame.lineSegments.size(), 1u);
    EXPECT_EQ(frame.lineSegments[0]->lineSegmentHFlip->pointA.x, -3);
    EXPECT_NE(Run("frame:AddCollisionData({X=1}, true)"), ""); // a missing field is a script error
}

TEST_F(ScriptTest, HitRecordBuilders)
{
    // A null record gives -1 and must push nothing, or the caller's stack would be out of balance.
    EXPECT_EQ(CreateDGEO_CTable(state, nullptr), -1);
    EXPECT_EQ(CreateBRECT_CTable(state, nullptr), -1);
    EXPECT_EQ(lua_gettop(state), 0);

    DGEO_C record;
    record.id = 9536;
    record.lineSegments[2].userId = 4294967295u;
    record.lineSegments[2].myLineSegmentUserId[1] = 3;
    // The result is the stack index of the new table, which is left on top for lua_setglobal to
    // pop.
    const int t = CreateDGEO_CTable(state, &record);
    EXPECT_EQ(t, lua_gettop(state));
    lua_setglobal(state, "record");
    // Nothing was added to the record, yet all five slots appear: the tables follow the array
    // size, not the count. Lua indices start at 1, so slot 2 is read as 3.
    EXPECT_EQ(Number("#record.lineSegments"), 5);
    EXPECT_EQ(Number("#record.circles"), 5);
    EXPECT_EQ(Number("record.id"), 9536);
    EXPECT_EQ(Number("record.lineSegments[3].userId"), 4294967295.0);
    EXPECT_EQ(Number("record.lineSegments[3].myLineSegmentUserId[2]"), 3);
    EXPECT_EQ(Number("#record.lineSegments[3].contactPoint"), 4);

    TMAP_C map;
    map.AddStaticEntry(200, 1, 2, 6, 0);
    CreateTMAP_CTable(state, &map);
    lua_setglobal(state, "map");
    EXPECT_EQ(Number("#map.staticEntries"), 20);
    EXPECT_EQ(Number("map.staticEntries[1].id"), 200);
    EXPECT_EQ(Number("map.currentStaticIdsNumber"), 1);

    BRECT_C box;
    box.rectangleIntersection = MarrowRect(1, 2, 3, 4);
    CreateBRECT_CTable(state, &box);
    lua_setglobal(state, "box");
    EXPECT_EQ(Number("box.rectangleIntersection.bottom"), 4);
}
