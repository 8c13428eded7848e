/*
 * Binds the 2D ray and line to scripts as tables of small entry functions. A script call reaches
 * an entry through a row of rayRows or lineRows with the object already off the stack, so index 1
 * is the first real argument. Test entries fetch the other shape with ArgumentShape, run the C++
 * test into local outputs, then push the result and those outputs in the order the script receives
 * them. The entries share no state; setters change the bound shape itself. Register has to run on
 * a state before its scripts can use either table.
 */
#include "Lua_MathBindings.h"

#include "Lua_ScriptEngine.h"
#include "Math_Circle2D.h"
#include "Math_Script.h"

namespace LuaMath
{
    namespace
    {
        template <class Shape>
        const Shape* ArgumentShape(lua_State* state, const char* word)
        {
            // The word must be the one Shape was registered under, because ToAddress compares the
            // argument's metatable with the registry's entry for that word. The cast checks
            // nothing itself, so a word that does not fit Shape would read the object as the wrong
            // type.
            return static_cast<const Shape*>(LuaBinding::ToAddress(state, 1, {word}));
        }

        // The 1 stands for the single table PushPoint2D leaves on the stack; entries that push
        // several values return their own total instead.
        int PushPoint(lua_State* state, const Math::Point2D& point)
        {
            LuaScript::PushPoint2D(state, point.x, point.y);
            return 1;
        }

        int PushCode(lua_State* state, int code)
        {
            lua_pushinteger(state, code);
            return 1;
        }

        // The getter and setter pair of a shape's first point and of its
        // direction.
        template <class Shape, Math::Point2D Shape::*Member>
        int GetPoint(Shape& self, lua_State* state)
        {
            return PushPoint(state, self.*Member);
        }

        template <class Shape, Math::Point2D Shape::*Member>
        int SetPoint(Shape& self, lua_State* state)
        {
            // Without an argument the point stays as it is. An argument that is not a table reads
            // as (0, 0), so passing a number moves the point there.
            if (lua_gettop(state) >= 1)
                self.*Member = LuaScript::ReadPoint2D(state, 1);
            return 0;
        }

        template <class Shape>
        int GetDirection(Shape& self, lua_State* state)
        {
            LuaScript::PushVector2D(state, self.direction.x, self.direction.y);
            return 1;
        }

        // The ray takes argument 1 as it is: without one its direction
        // becomes (0, 0).
        int SetRayDirection(Math::Ray2D& self, lua_State* state)
        {
            self.direction = LuaScript::ReadVector2D(state, 1);
            return 0;
        }

        int SetLineDirection(Math::Line2D& self, lua_State* state)
        {
            // A call without arguments leaves the direction alone, but an explicit nil counts as
            // an argument and sets (0, 0).
            if (lua_gettop(state) >= 1)
                self.direction = LuaScript::ReadVector2D(state, 1);
            return 0;
        }

        template <class Shape>
        int Perpendicular(Shape& self, lua_State* state)
        {
            // Shape picks the word, so both shapes have to be of the same class: a ray handed a
            // line finds no match and the script gets no result.
            const Shape* other = ArgumentShape<Shape>(state, std::is_same_v<Shape, Math::Ray2D> ? "Ray2D" : "Line2D");
            if (other == nullptr)
                return 0;
            lua_pushboolean(state, self.Perpendicular(*other));
            return 1;
        }

        template <class Shape>
        int Parallel(Shape& self, lua_State* state)
        {
            const Shape* other = ArgumentShape<Shape>(state, std::is_same_v<Shape, Math::Ray2D> ? "Ray2D" : "Line2D");
            if (other == nullptr)
                return 0;
            lua_pushboolean(state, self.Parallel(*other));
            return 1;
        }

        template <class Shape>
        int AngleBetween(Shape& self, lua_State* state)
        {
            const Shape* other = ArgumentShape<Shape>(state, std::is_same_v<Shape, Math::Ray2D> ? "Ray2D" : "Line2D");
            if (other == nullptr)
                return 0;
            // Only the two directions enter the result; where the shapes lie has no part in it.
            lua_pushnumber(state, Math::AngleBetween(self.direction, other->direction));
            return 1;
        }

        template <class Shape>
        int ClassifyToCircle(Shape& self, lua_State* state)
        {
            const auto* circle = ArgumentShape<Math::Circle2D>(state, "Circle2D");
            if (circle == nullptr)
                return 0;
            Math::Point2D points[2];
            // The test writes into points, so it has to run before they are pushed. Both points
            // are pushed for every code, which keeps the count at 3.
            PushCode(state, self.ClassifyToCircle(*circle, points));
            PushPoint(state, points[0]);
            PushPoint(state, points[1]);
            return 3;
        }

        template <class Shape>
        int Tangent(Shape& self, lua_State* state)
        {
            const auto* circle = ArgumentShape<Math::Circle2D>(state, "Circle2D");
            if (circle == nullptr)
                return 0;
            Math::Point2D point;
            // The point follows the boolean even when that is false, so the script has to look at
            // the first result before using the second.
            lua_pushboolean(state, self.Tangent(*circle, point));
            PushPoint(state, point);
            return 2;
        }

        int RayClassifyToRay(Math::Ray2D& self, lua_State* state)
        {
            const auto* other = ArgumentShape<Math::Ray2D>(state, "Ray2D");
            if (other == nullptr)
                return 0;
            Math::Point2D point;
            Math::LineSegment2D segment;
            Math::Ray2D ray;
            // The script receives code, point, segment and ray, in that order and for every
            // outcome. The 4 returned is right only while both copy helpers leave exactly one
            // value each.
            PushCode(state, self.ClassifyToRay(*other, point, segment, ray));
            PushPoint(state, point);
            // The segment and the ray are locals that end with this call, so the script gets
            // copies; a userdata holding their addresses would outlive them.
            Math::PushLineSegmentCopyToScript(state, segment);
            Math::Ray2D::PushCopyToScript(state, ray);
            return 4;
        }

        int RayClassifyToLineSegment(Math::Ray2D& self, lua_State* state)
        {
            const auto* segment = ArgumentShape<Math::LineSegment2D>(state, "LineSegment2D");
            if (segment == nullptr)
                return 0;
            Math::Point2D point;
            Math::LineSegment2D overlap;
            PushCode(state, self.ClassifyToLineSegment(*segment, point, overlap));
            PushPoint(state, point);
            Math::PushLineSegmentCopyToScript(state, overlap);
            return 3;
        }

        int RayClassifyToLine(Math::Ray2D& self, lua_State* state)
        {
            const auto* line = ArgumentShape<Math::Line2D>(state, "Line2D");
            if (line == nullptr)
                return 0;
            Math::Point2D point;
            PushCode(state, self.ClassifyToLine(*line, point));
            PushPoint(state, point);
            return 2;
        }

        int LineClassifyToLine(Math::Line2D& self, lua_State* state)
        {
            const auto* other = ArgumentShape<Math::Line2D>(state, "Line2D");
            if (other == nullptr)
                return 0;
            Math::Point2D point;
            PushCode(state, self.ClassifyToLine(*other, point));
            PushPoint(state, point);
            return 2;
        }

        int LineClassifyToRay(Math::Line2D& self, lua_State* state)
        {
            const auto* ray = ArgumentShape<Math::Ray2D>(state, "Ray2D");
            if (ray == nullptr)
                return 0;
            Math::Point2D point;
            PushCode(state, self.ClassifyToRay(*ray, point));
            PushPoint(state, point);
            return 2;
        }

        int LineClassifyToLineSegment(Math::Line2D& self, lua_State* state)
        {
            const auto* segment = ArgumentShape<Math::LineSegment2D>(state, "LineSegment2D");
            if (segment == nullptr)
                return 0;
            Math::Point2D point;
            // Only a code and a point come back here, while the ray's test against a segment also
            // returns the overlap as a third result.
            PushCode(state, self.ClassifyToLineSegment(*segment, point));
            PushPoint(state, point);
            return 2;
        }

        using Ray = Math::Ray2D;
        using Line = Math::Line2D;

        // Registration keeps the address of each row in a closure, so the array has to stay in
        // place as long as a state uses it. The row with the null name ends the registration loop;
        // a row placed after it would not be registered.
        const LuaBinding::Row<Ray> rayRows[] = {
            {"GetOrigin", &GetPoint<Ray, &Ray::origin>},
            {"SetOrigin", &SetPoint<Ray, &Ray::origin>},
            {"GetDirection", &GetDirection<Ray>},
            {"SetDirection", &SetRayDirection},
            {"ClassifyToRay", &RayClassifyToRay},
            {"Perpendicular", &Perpendicular<Ray>},
            {"Parallel", &Parallel<Ray>},
            {"AngleBetween", &AngleBetween<Ray>},
            {"ClassifyToCircle", &ClassifyToCircle<Ray>},
            {"Tangent", &Tangent<Ray>},
            {"ClassifyToLineSegment", &RayClassifyToLineSegment},
            {"ClassifyToLine", &RayClassifyToLine},
            {nullptr, nullptr},
        };

        const LuaBinding::Row<Line> lineRows[] = {
            {"GetPoint", &GetPoint<Line, &Line::point>},
            {"SetPoint", &SetPoint<Line, &Line::point>},
            {"GetDirection", &GetDirection<Line>},
            {"SetDirection", &SetLineDirection},
            {"ClassifyToLine", &LineClassifyToLine},
            {"Perpendicular", &Perpendicular<Line>},
            {"Parallel", &Parallel<Line>},
            {"AngleBetween", &AngleBetween<Line>},
            {"ClassifyToCircle", &ClassifyToCircle<Line>},
            {"Tangent", &Tangent<Line>},
            {"ClassifyToRay", &LineClassifyToRay},
            {"ClassifyToLineSegment", &LineClassifyToLineSegment},
            {nullptr, nullptr},
        };
    }

    // The extern declarations in the header make these constants visible to other sources. The
    // word is also the registry key ArgumentShape looks up, so changing it here alone would leave
    // the tests without a match.
    const LuaBinding::Table<Math::Ray2D> Ray2DTable{"Ray2D", rayRows};
    const LuaBinding::Table<Math::Line2D> Line2DTable{"Line2D", lineRows};

    void Register(lua_State* state)
    {
        // A second call on the same state finds the existing metatable and replaces its method
        // table, so userdata already made keep working.
        LuaBinding::Register(state, Ray2DTable);
        LuaBinding::Register(state, Line2DTable);
    }
}
