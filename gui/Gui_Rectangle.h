#pragma once

// The toolkit's rectangles, in GUI pixels (origin at the bottom left, y up).
// NRectangle is {left, bottom, width, height}; TRectangle adds the texture
// coordinates of its four corners (0 bottom left, 1 bottom right, 2 top
// right, 3 top left) and a clip that keeps the picture in place when the
// rectangle is cut. Both are plain values.

#include "Math_Vector2D.h"

namespace Core
{
class File;
}

namespace GUI
{
    struct NRectangle
    {
        float left = 0.0f;
        float bottom = 0.0f;
        float width = 0.0f;
        float height = 0.0f;

        constexpr NRectangle() = default;
        constexpr NRectangle(float l, float b, float w, float h) : left(l), bottom(b), width(w), height(h) {}

        float GetLeft() const { return left; }
        float GetBottom() const { return bottom; }
        float GetWidth() const { return width; }
        float GetHeight() const { return height; }
        float GetRight() const { return left + width; }
        float GetTop() const { return bottom + height; }
        void SetLeft(float value) { left = value; }
        void SetBottom(float value) { bottom = value; }
        void SetWidth(float value) { width = value; }
        void SetHeight(float value) { height = value; }
        void SetPosition(const Math::Point2D& point)
        {
            left = point.x;
            bottom = point.y;
        }
        Math::Point2D GetPosition() const { return Math::Point2D(left, bottom); }

        // Edges included.
        bool Contains(float x, float y) const { return left <= x && x <= GetRight() && bottom <= y && y <= GetTop(); }
        // At least one pixel wide and high.
        bool IsValid() const { return width >= 1.0f && height >= 1.0f; }

        // out := the overlap of a and b, written even when they do not
        // overlap (its width or height is then 0 or negative); true when the
        // overlap is valid.
        static bool Intersect(NRectangle& out, const NRectangle& a, const NRectangle& b);

        bool operator==(const NRectangle& o) const
        {
            return left == o.left && bottom == o.bottom && width == o.width && height == o.height;
        }
        bool operator!=(const NRectangle& o) const { return !(*this == o); }
    };

    struct TRectangle : NRectangle
    {
        // (u, v) of corners 0 .. 3.
        Math::Vector2D texCoords[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};

        constexpr TRectangle() = default;
        constexpr TRectangle(float l, float b, float w, float h) : NRectangle(l, b, w, h) {}
        constexpr explicit TRectangle(const NRectangle& rectangle) : NRectangle(rectangle) {}

        void SetTexCoord(int corner, const Math::Vector2D& uv) { texCoords[corner] = uv; }
        const Math::Vector2D& GetTexCoord(int corner) const { return texCoords[corner]; }

        // out := t cut to c, each corner's texture coordinates moved in
        // proportion to what was cut from its sides (u runs along x, v along
        // y). False, and out untouched, when the overlap is not valid.
        static bool Clip(TRectangle& out, const TRectangle& t, const NRectangle& c);
    };

    // Stream forms: four float32 (left, bottom, width, height); a TRectangle
    // adds u, v of its four corners.
    void WriteNRectangle(Core::File& file, const NRectangle& rectangle);
    void ReadNRectangle(Core::File& file, NRectangle& rectangle);
    void WriteTRectangle(Core::File& file, const TRectangle& rectangle);
    void ReadTRectangle(Core::File& file, TRectangle& rectangle);
}
