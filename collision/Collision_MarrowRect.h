#pragma once

// The collision system's axis-aligned rectangle (y up) and the overlap,
// intersection, union and rotation of rectangles.

struct lua_State;

namespace Core
{
class File;
}

namespace Collision2D
{

// Axis-aligned rectangle of the collision system. The y axis points up: in a
// well-formed rectangle top >= bottom and right >= left. The field order is
// part of the stream format and of the constructors.
class MarrowRect
{
public:
    MarrowRect() = default;
    MarrowRect(float top, float left, float right, float bottom);
    MarrowRect(const MarrowRect&) = default;
    MarrowRect& operator=(const MarrowRect&) = default;
    virtual ~MarrowRect() = default;

    virtual void* GetScript() { return nullptr; }
    virtual int PushToScript(lua_State* state);

    bool Save(Core::File& file) const;
    bool Load(Core::File& file);

    float top = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

// True when the rectangles meet, edges and corners included.
bool IsRectangleOverlapping(const MarrowRect& a, const MarrowRect& b);

// Writes the intersection into result in every case (inverted when disjoint);
// returns 1 when it is at least one unit wide and high, else 0.
int IntersectRectangles(const MarrowRect& a, const MarrowRect& b, MarrowRect& result);

// Smallest rectangle holding both.
void UniteRectangles(const MarrowRect& a, const MarrowRect& b, MarrowRect& result);

// Axis-aligned bounds of source rotated about the origin by angle degrees,
// then moved by (dx, dy). Source and destination may be the same rectangle.
void TransformRectangle(const MarrowRect& source, MarrowRect& destination, float dx, float dy, float angle);

} // namespace Collision2D
