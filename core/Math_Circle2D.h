#pragma once

// A circle: centre and radius (1 by default).

#include "Math_Vector2D.h"

namespace Core { class File; }

struct lua_State;
class LuaScript;

namespace Math
{
    class LineSegment2D;

    class Circle2D final
    {
    public:
        Point2D center;
        float radius = 1.0f;

        Circle2D() = default;
        Circle2D(const Point2D& centerPoint, float radiusValue) : center(centerPoint), radius(radiusValue) {}

        // Script operations: no script of its own; pushed as a userdata holding
        // its address with the metatable "Circle2D".
        virtual LuaScript* GetScript() const { return nullptr; }
        virtual void PushToScript(lua_State* state);

        // 2, 3, 15, 19, 26, 27 or 28 (Math_ResultCodes.h); points are written
        // only where the code says so.
        int ClassifyToCircle(const Circle2D& other, Point2D points[2]) const;
        // The segment's own test against this circle.
        int ClassifyToLineSegment(const LineSegment2D& segment, Point2D points[2]) const;

        // Centre x, centre y, radius (12 bytes).
        void Save(Core::File& file) const;
        void Load(Core::File& file);
    };
}
