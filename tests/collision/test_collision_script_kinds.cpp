// Values of the wrong kind handed to the collision script entries: the call
// gets nothing done instead of reading one class as another.

#include "Collision_CollisionActor.h"
#include "Collision_DynamicObject.h"
#include "Collision_MarrowRect.h"
#include "Collision_ScriptTables.h"
#include "Collision_StaticShapes.h"
#include "Collision_TileMap.h"
#include "collision_script_fixture.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

using namespace Collision2D;

namespace
{

using ScriptKindsTest = CollisionScriptTesting::ScriptTest;

} // namespace

TEST_F(ScriptKindsTest, ArgumentsOfAnotherKindAreNotTaken)
{
    CollisionActor actor;
    auto* animation = new CollisionAnimation();
    auto* frame = new CollisionFrame();
    frame->SetBoundingRectangle(MarrowRect(1, 2, 3, 4), true);
    animation->AddCollisionFrame(frame);
    actor.AddCollisionAnimation(animation);
    DynamicObject object;
    object.AddCollisionData(&actor, 0, 0);
    CollisionFrame otherFrame;
    SetGlobal("object", &object);
    SetGlobal("actor", &actor);
    SetGlobal("frame", frame);
    SetGlobal("otherFrame", &otherFrame);

    // A frame is no actor and no rectangle; an object is no animation.
    EXPECT_EQ(Run("object:AddCollisionData(frame) object:SetCollisionActor(frame, 0, 0)"), "");
    EXPECT_EQ(object.currentFrame, frame);
    EXPECT_EQ(Run("otherFrame:SetBoundingRectangle(frame) object:SetBoundingRectangle(actor)"), "");
    EXPECT_EQ(frame->GetBoundingRectangle(kNoFlip).left, 2);
    EXPECT_EQ(Run("actor:AddCollisionAnimation(object)"), "");
    EXPECT_EQ(actor.GetFrame(1, 0), nullptr);

    // The right kind still works.
    EXPECT_EQ(Run("object:AddCollisionData(actor, 0, 0)"), "");
    EXPECT_EQ(object.currentFrame, frame);
    actor.DestroyContents();
}

TEST_F(ScriptKindsTest, SelfOfAnotherKindGetsNothingDone)
{
    MarrowRect rectangle(1, 2, 3, 4);
    CollisionFrame frame;
    SetGlobal("rect", &rectangle);
    SetGlobal("frame", &frame);

    // A method or property of one class used on a value of another.
    EXPECT_EQ(Number("select('#', frame.SetBoundingRectangle(rect, rect))"), 0);
    EXPECT_EQ(frame.GetBoundingRectangle(kNoFlip).left, 0);
    EXPECT_EQ(Run("getmetatable(rect).__newindex(frame, 'left', 99)"), "");
    EXPECT_EQ(Number("select('#', getmetatable(rect).__index(frame, 'left'))"), 0);
    EXPECT_EQ(Run("rect.left = 7"), "");
    EXPECT_EQ(rectangle.left, 7);
    EXPECT_EQ(Number("rect.left"), 7);
}
