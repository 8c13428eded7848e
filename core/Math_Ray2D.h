#pragma once

// A ray: an origin and a direction, both zero after construction. The
// direction is not normalised; only the tests that say so assume unit length.

#include "Math_LineSegment2D.h"
#include "Math_ResultCodes.h"
#include "Math_Vector2D.h"

struct lua_State;
class LuaScript;

namespace Math
{
    class Circle2D;
    class Line2D;

    class Ray2D final
    {
    public:
        Point2D origin;
        Vector2D direction;

        Ray2D() = default;
        Ray2D(const Point2D& originPoint, const Vector2D& directionVector)
            : origin(originPoint), direction(directionVector) {}

        // Script operations: no script of its own; pushed as a userdata holding
        // its address with the metatable "Ray2D".
        virtual LuaScript* GetScript() const { return nullptr; }
        virtual void PushToScript(lua_State* state);
        // Pushes a copy the script owns (see Math_Script.h).
        static void PushCopyToScript(lua_State* state, const Ray2D& ray);

        // 1, 14 or 15.
        int ClassifyToCircle(const Circle2D& circle, Point2D points[2]) const;
        // True with the touching point when the ray touches the circle ahead.
        bool Tangent(const Circle2D& circle, Point2D& point) const;
        // 0 (point), 1, 20, 21, 22 (segment) or 23 (ray).
        int ClassifyToRay(const Ray2D& other, Point2D& point, LineSegment2D& segment, Ray2D& ray) const;
        // 0 (point), 1, 19 or 20: the line's test against this ray.
        int ClassifyToLine(const Line2D& line, Point2D& point) const;
        // The segment's test against this ray.
        int ClassifyToLineSegment(const LineSegment2D& segment, Point2D& point, LineSegment2D& overlap) const;

        bool Parallel(const Ray2D& other) const;
        bool Perpendicular(const Ray2D& other) const;
        float AngleBetween(const Ray2D& other) const;  // degrees
    };

    // Degrees between two directions, 0 to 180.
    float AngleBetween(const Vector2D& a, const Vector2D& b);
}
