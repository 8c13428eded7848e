#pragma once

// A segment between two points A and B. Its direction B - A is computed by
// every operation. Outputs are written only in the cases the result names.

#include "Math_ResultCodes.h"
#include "Math_Vector2D.h"

namespace Core { class File; }

struct lua_State;
class LuaScript;

namespace Math
{
    class Circle2D;
    class Ray2D;
    class Line2D;

    class LineSegment2D final
    {
    public:
        Point2D pointA;
        Point2D pointB;

        LineSegment2D() = default;
        LineSegment2D(const Point2D& a, const Point2D& b) : pointA(a), pointB(b) {}

        // Script operations: no script of its own; pushed as a userdata holding
        // its address with the metatable "LineSegment2D".
        virtual LuaScript* GetScript() const { return nullptr; }
        virtual void PushToScript(lua_State* state);

        // 0 (point), 1, 19 (overlap), 20 or 21.
        int ClassifyToLineSegment(const LineSegment2D& other, Point2D& point, LineSegment2D& overlap) const;
        // The same cases without outputs; collinear only when exactly so.
        static int Classify(const LineSegment2D& a, const LineSegment2D& b);
        // 1, 13, 14 or 15.
        int ClassifyToCircle(const Circle2D& circle, Point2D points[2]) const;
        // 0 (point), 1, 19 (overlap), 20 or 21.
        int ClassifyToRay(const Ray2D& ray, Point2D& point, LineSegment2D& overlap) const;
        // 0 (point), 1, 19 or 20.
        int ClassifyToLine(const Line2D& line, Point2D& point) const;

        bool Perpendicular(const LineSegment2D& other) const;
        bool Parallel(const LineSegment2D& other) const;
        bool Alligned(const LineSegment2D& other) const;
        float AngleBetween(const LineSegment2D& other) const;  // radians
        bool Tangent(const Circle2D& circle, Point2D& point) const;

        // A.x, A.y, B.x, B.y (16 bytes).
        void Save(Core::File& file) const;
        void Load(Core::File& file);
    };
}
