#pragma once
// An RGBA picture with anti-aliased drawing primitives. Pixels are kept as
// premultiplied floats so that shapes composite with the usual "over" rule.
// Drawing coordinates go through a small transform (origin, scale, y-up),
// so sprite art can be written in the object's own frame: origin at the
// sprite's centre, x to the right and y upwards.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Resgen {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

Color Rgb(int r, int g, int b, float a = 1.0f);
Color Mix(Color a, Color b, float t);
Color WithAlpha(Color c, float a);
Color Scale(Color c, float k);  // darker (k < 1) or lighter (k > 1), alpha kept

struct Point {
    float x = 0, y = 0;
};

class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }

    // Transform: a drawing point p lands on pixel (ox + sx * p.x, oy - sy * p.y)
    // in y-up mode, or (ox + sx * p.x, oy + sy * p.y) in y-down mode.
    void SetFrame(float originX, float originY, bool yUp, float scaleX = 1.0f, float scaleY = 1.0f);
    void ResetFrame() { SetFrame(0, 0, false); }
    // Restricts drawing to a pixel rectangle (the cell being painted).
    void SetClip(int x0, int y0, int x1, int y1);
    void ResetClip() { SetClip(0, 0, width, height); }

    void Clear(Color c);
    void FillRect(float x0, float y0, float x1, float y1, Color c);
    void FillRoundRect(float x0, float y0, float x1, float y1, float radius, Color c);
    void FillCircle(float cx, float cy, float r, Color c);
    void FillEllipse(float cx, float cy, float rx, float ry, Color c);
    void Ring(float cx, float cy, float r, float thickness, Color c);
    void Line(float x0, float y0, float x1, float y1, float thickness, Color c);
    void Polyline(const std::vector<Point>& pts, float thickness, Color c);
    void Arc(float cx, float cy, float r, float degFrom, float degTo, float thickness, Color c);
    void FillPolygon(const std::vector<Point>& pts, Color c);
    // Soft round glow: alpha falls from the centre to the rim.
    void Glow(float cx, float cy, float r, Color c, float power = 2.0f);
    // Vertical gradient over a rectangle (top colour at the larger y in y-up mode).
    void GradientRect(float x0, float y0, float x1, float y1, Color top, Color bottom);
    // Per-pixel shader over the clip rectangle, in pixel coordinates.
    void Shade(const std::function<Color(int x, int y, Color current)>& shader);

    // Composites a premultiplied colour with coverage onto a pixel (pixel coordinates).
    void Blend(int x, int y, Color c, float coverage);
    Color At(int x, int y) const;  // premultiplied
    void Set(int x, int y, Color premultiplied);

    // Replaces the pixels under src, placed with its top-left pixel at (x, y).
    void Paste(const Canvas& src, int x, int y);
    // Copies another canvas scaled to fit the pixel rectangle (box filtered).
    void DrawScaled(const Canvas& src, int x, int y, int w, int h);

    // Straight-alpha 8-bit RGBA, rows top first.
    std::vector<std::uint8_t> ToRgba8() const;

    // Pixel-space helpers of the transform.
    float PX(float x) const { return ox + sx * x; }
    float PY(float y) const { return yUp ? oy - sy * y : oy + sy * y; }
    float PR(float r) const { return r * (sx < 0 ? -sx : sx); }

private:
    struct Box {
        int x0, y0, x1, y1;
        bool Empty() const { return x0 >= x1 || y0 >= y1; }
    };
    Box Bounds(float x0, float y0, float x1, float y1) const;
    void FillByDistance(Box box, Color c, const std::function<float(float, float)>& signedDistance);

    int width, height;
    std::vector<Color> pixels;
    float ox = 0, oy = 0, sx = 1, sy = 1;
    bool yUp = false;
    int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;
};

// Deterministic pseudo-random numbers, so every run paints the same pictures.
class Random {
public:
    explicit Random(std::uint32_t seed) : state(seed * 2654435761u + 12345u) {}
    std::uint32_t Next();
    float Unit();                       // [0, 1)
    float Range(float lo, float hi);   // [lo, hi)
private:
    std::uint32_t state;
};

}  // namespace Resgen
