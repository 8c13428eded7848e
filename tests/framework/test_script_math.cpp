/*
 * Checks the script entries of rays, lines and circles by pushing C++ objects to a script thread
 * as globals, running one script over them and comparing what it leaves behind. Results come back
 * two ways: as globals the script sets, and as changes in the C++ locals, since the pushed values
 * stand for those locals. The script runs to its end before anything is compared.
 */
#include "test_script_fixture.h"

#include "Lua_MathBindings.h"
#include "Math_Circle2D.h"
#include "Math_Line2D.h"
#include "Math_Ray2D.h"

using ScriptMath = ScriptFixture;

TEST_F(ScriptMath, RayAndLineEntries)
{
    luaL_newmetatable(master, "Circle2D");   // the collision module's table, bare
    // The registry keeps the new table; the pop only takes its copy off the stack.
    lua_pop(master, 1);
    Math::Ray2D ray(Math::Point2D(0.0f, 0.0f), Math::Vector2D(1.0f, 0.0f));
    Math::Ray2D across(Math::Point2D(3.0f, -2.0f), Math::Vector2D(0.0f, 1.0f));
    Math::Line2D line(Math::Point2D(0.0f, 2.0f), Math::Vector2D(1.0f, 0.0f));
    Math::Circle2D circle(Math::Point2D(5.0f, 0.0f), 1.0f);

    LuaScript* script = LuaScript::CreateScript();
    lua_State* thread = script->GetThread();
    ray.PushToScript(thread);
    lua_setglobal(thread, "ray");
    across.PushToScript(thread);
    lua_setglobal(thread, "across");
    line.PushToScript(thread);
    lua_setglobal(thread, "line");
    circle.PushToScript(thread);
    lua_setglobal(thread, "circle");

    ASSERT_TRUE(script->RunFile(WriteScript("rays.lua", R"(
        local code, p1, p2 = ray:ClassifyToCircle(circle)
        circleHit = code .. " " .. p1.X .. " " .. p2.X
        local c, p = ray:ClassifyToRay(across)
        crossing = c .. " " .. p.X .. " " .. p.Y
        perpendicular = ray:Perpendicular(across)
        angle = ray:AngleBetween(across)
        missing = select('#', ray:ClassifyToCircle())
        local lc = line:ClassifyToLine(line)
        sameLine = lc
        line:SetPoint({ X = 1, Y = 7 })
        line:SetDirection()
        ray:SetOrigin(CreatePoint())
        ray:SetDirection()
        origin = ray:GetOrigin().className
    )")));
    // The ray runs along y = 0 through the centre (5, 0) of a circle of radius 1, so it meets it
    // at x = 4 and x = 6.
    EXPECT_EQ(Global(script, "circleHit"), "15 4 6");
    // The second ray starts at (3, -2) and goes straight up, crossing y = 0 at (3, 0).
    EXPECT_EQ(Global(script, "crossing"), "0 3 0");
    EXPECT_EQ(Global(script, "perpendicular"), "true");
    EXPECT_EQ(Global(script, "angle"), "90");
    // select('#') counts results, so 0 means the entry returned nothing at all, not a nil.
    EXPECT_EQ(Global(script, "missing"), "0");
    EXPECT_EQ(Global(script, "sameLine"), "19");
    EXPECT_EQ(Global(script, "origin"), "Point2D");
    EXPECT_EQ(line.point.y, 7.0f);
    EXPECT_EQ(line.direction.x, 1.0f);   // a missing argument leaves the line's direction
    EXPECT_EQ(ray.direction.x, 0.0f);    // the ray's reads whatever argument 1 is
}
