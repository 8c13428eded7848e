#pragma once

// An infinite line: a point and a direction, both zero after construction.

#include "Math_LineSegment2D.h"
#include "Math_ResultCodes.h"
#include "Math_Vector2D.h"

struct lua_State;
class LuaScript;

namespace Math
{
    class Circle2D;
    class Ray2D;

    class Line2D final
    {
    public:
        Point2D point;
        Vector2D direction;

        Line2D() = default;
        Line2D(const Point2D& linePoint, const Vector2D& directionVector)
            : point(linePoint), direction(directionVector) {}

        // Script operations: no script of its own; pushed as a userdata holding
        // its address with the metatable "Line2D".
        virtual LuaScript* GetScript() const { return nullptr; }
        virtual void PushToScript(lua_State* state);

        // 0 (point), 19 or 20.
        int ClassifyToLine(const Line2D& other, Point2D& crossing) const;
        // 0 (point), 1, 19 or 20.
        int ClassifyToRay(const Ray2D& ray, Point2D& crossing) const;
        // 0 (two points), 1 or 13 (one point).
        int ClassifyToCircle(const Circle2D& circle, Point2D points[2]) const;
        bool Tangent(const Circle2D& circle, Point2D& touching) const;
        // The segment's test against this line.
        int ClassifyToLineSegment(const LineSegment2D& segment, Point2D& crossing) const;

        bool Parallel(const Line2D& other) const;
        bool Perpendicular(const Line2D& other) const;
        float AngleBetween(const Line2D& other) const;  // degrees
    };
}
