/*
 * Paints anti-aliased shapes into a buffer of premultiplied float colours. A shape method maps its
 * coordinates to pixels through the frame, takes a clipped box from Bounds, works out how much of
 * each pixel is covered and hands that to Blend. Rectangles, ellipses and strokes do so through
 * FillByDistance; polygons, glows and gradients compute coverage themselves. Frame and clip stay
 * until changed, so set them before drawing. Shapes take straight colours, while At, Set and Shade
 * deal in premultiplied ones.
 */
#include "Resgen_Canvas.h"

#include <algorithm>
#include <cmath>

namespace Resgen {

namespace {

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Projects the point onto the line and clamps t, so beyond either end the distance is to that end
// point. A zero-length segment gives the distance to a, which Polyline uses for a single dot.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by)
{
    const float dx = bx - ax, dy = by - ay;
    const float len2 = dx * dx + dy * dy;
    float t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0f;
    t = Clamp01(t);
    const float qx = ax + t * dx - px, qy = ay + t * dy - py;
    return std::sqrt(qx * qx + qy * qy);
}

}  // namespace

Color Rgb(int r, int g, int b, float a) { return Color{r / 255.0f, g / 255.0f, b / 255.0f, a}; }

Color Mix(Color a, Color b, float t)
{
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color WithAlpha(Color c, float a) { return Color{c.r, c.g, c.b, a}; }

Color Scale(Color c, float k)
{
    return Color{Clamp01(c.r * k), Clamp01(c.g * k), Clamp01(c.b * k), c.a};
}

Canvas::Canvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, Color{0, 0, 0, 0})
{
    ResetClip();
}

void Canvas::SetFrame(float originX, float originY, bool up, float scaleX, float scaleY)
{
    ox = originX;
    oy = originY;
    yUp = up;
    sx = scaleX;
    sy = scaleY;
}

// Clamping to the canvas lets Clear, Shade and Blend index pixels after checking the clip alone.
// The right and bottom edges are exclusive.
void Canvas::SetClip(int x0, int y0, int x1, int y1)
{
    clipX0 = std::clamp(x0, 0, width);
    clipY0 = std::clamp(y0, 0, height);
    clipX1 = std::clamp(x1, 0, width);
    clipY1 = std::clamp(y1, 0, height);
}

// Takes the corners in either order, as a y-up frame swaps them. The extra pixel per side leaves
// room for the soft edge: 2.5 to 5.5 gives columns 1 to 6 before clipping.
Canvas::Box Canvas::Bounds(float x0, float y0, float x1, float y1) const
{
    Box b;
    b.x0 = std::max(clipX0, static_cast<int>(std::floor(std::min(x0, x1))) - 1);
    b.y0 = std::max(clipY0, static_cast<int>(std::floor(std::min(y0, y1))) - 1);
    b.x1 = std::min(clipX1, static_cast<int>(std::ceil(std::max(x0, x1))) + 1);
    b.y1 = std::min(clipY1, static_cast<int>(std::ceil(std::max(y0, y1))) + 1);
    return b;
}

void Canvas::Blend(int x, int y, Color c, float coverage)
{
    if (x < clipX0 || y < clipY0 || x >= clipX1 || y >= clipY1 || coverage <= 0.0f)
        return;
    // c is straight and the stored pixel premultiplied, so only c is multiplied by a. White at
    // alpha 0.5 over a clear pixel stores 0.5 in all four channels.
    const float a = Clamp01(c.a * coverage);
    Color& d = pixels[static_cast<size_t>(y) * width + x];
    d.r = c.r * a + d.r * (1 - a);
    d.g = c.g * a + d.g * (1 - a);
    d.b = c.b * a + d.b * (1 - a);
    d.a = a + d.a * (1 - a);
}

Color Canvas::At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }

void Canvas::Set(int x, int y, Color premultiplied)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    pixels[static_cast<size_t>(y) * width + x] = premultiplied;
}

// Distances are in pixels, negative inside the shape, and taken at the pixel centre. A centre on
// the edge gets coverage 0.5, half a pixel inside gives 1 and half a pixel outside gives 0.
void Canvas::FillByDistance(Box box, Color c, const std::function<float(float, float)>& signedDistance)
{
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            const float d = signedDistance(x + 0.5f, y + 0.5f);
            const float coverage = Clamp01(0.5f - d);
            if (coverage > 0)
                Blend(x, y, c, coverage);
        }
}

void Canvas::Clear(Color c)
{
    // The buffer is overwritten, not blended, so a transparent colour erases.
    const Color p{c.r * c.a, c.g * c.a, c.b * c.a, c.a};
    for (int y = clipY0; y < clipY1; ++y)
        for (int x = clipX0; x < clipX1; ++x)
            pixels[static_cast<size_t>(y) * width + x] = p;
}

void Canvas::FillRect(float x0, float y0, float x1, float y1, Color c)
{
    FillRoundRect(x0, y0, x1, y1, 0.0f, c);
}

void Canvas::FillRoundRect(float x0, float y0, float x1, float y1, float radius, Color c)
{
    const float ax = PX(x0), bx = PX(x1), ay = PY(y0), by = PY(y1);
    const float cx = (ax + bx) / 2, cy = (ay + by) / 2;
    const float hx = std::fabs(bx - ax) / 2, hy = std::fabs(by - ay) / 2;
    // A radius above half the shorter side would turn the inner box inside out. A 10 by 4
    // rectangle with radius 5 gets r = 2.
    const float r = std::min(PR(radius), std::min(hx, hy));
    FillByDistance(Bounds(ax, ay, bx, by), c, [=](float px, float py) {
        const float qx = std::fabs(px - cx) - (hx - r), qy = std::fabs(py - cy) - (hy - r);
        const float ox2 = std::max(qx, 0.0f), oy2 = std::max(qy, 0.0f);
        // The root measures the distance outside a box shrunk by r, the min term covers points
        // within it, and subtracting r rounds the corners.
        return std::sqrt(ox2 * ox2 + oy2 * oy2) + std::min(std::max(qx, qy), 0.0f) - r;
    });
}

void Canvas::FillCircle(float cx, float cy, float r, Color c) { FillEllipse(cx, cy, r, r, c); }

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, Color c)
{
    const float px0 = PX(cx), py0 = PY(cy);
    const float ax = std::fabs(rx * sx), ay = std::fabs(ry * sy);
    if (ax <= 0 || ay <= 0)
        return;
    // Scaling the unit-circle distance by the smaller radius turns it into pixels. This is exact
    // for a circle and an approximation for other ellipses.
    const float m = std::min(ax, ay);
    FillByDistance(Bounds(px0 - ax, py0 - ay, px0 + ax, py0 + ay), c, [=](float px, float py) {
        const float u = (px - px0) / ax, v = (py - py0) / ay;
        return (std::sqrt(u * u + v * v) - 1.0f) * m;
    });
}

// The band straddles r: at scale 1, radius 10 and thickness 4 cover distances 8 to 12.
void Canvas::Ring(float cx, float cy, float r, float thickness, Color c)
{
    const float px0 = PX(cx), py0 = PY(cy), pr = PR(r), ht = PR(thickness) / 2;
    FillByDistance(Bounds(px0 - pr - ht, py0 - pr - ht, px0 + pr + ht, py0 + pr + ht), c, [=](float px, float py) {
        const float d = std::sqrt((px - px0) * (px - px0) + (py - py0) * (py - py0));
        return std::fabs(d - pr) - ht;
    });
}

void Canvas::Line(float x0, float y0, float x1, float y1, float thickness, Color c)
{
    Polyline({{x0, y0}, {x1, y1}}, thickness, c);
}

void Canvas::Polyline(const std::vector<Point>& pts, float thickness, Color c)
{
    if (pts.empty())
        return;
    std::vector<Point> p;
    p.reserve(pts.size());
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (Point q : pts) {
        p.push_back({PX(q.x), PY(q.y)});
        minX = std::min(minX, p.back().x);
        maxX = std::max(maxX, p.back().x);
        minY = std::min(minY, p.back().y);
        maxY = std::max(maxY, p.back().y);
    }
    const float ht = PR(thickness) / 2;
    // Taking the nearest segment blends each pixel once, so a translucent line does not build up
    // at its joints, and joints and ends come out round.
    FillByDistance(Bounds(minX - ht, minY - ht, maxX + ht, maxY + ht), c, [&](float px, float py) {
        float best = 1e9f;
        if (p.size() == 1)
            best = SegmentDistance(px, py, p[0].x, p[0].y, p[0].x, p[0].y);
        for (size_t i = 1; i < p.size(); ++i)
            best = std::min(best, SegmentDistance(px, py, p[i - 1].x, p[i - 1].y, p[i].x, p[i].y));
        return best - ht;
    });
}

void Canvas::Arc(float cx, float cy, float r, float degFrom, float degTo, float thickness, Color c)
{
    std::vector<Point> pts;
    // One chord per 4 degrees, at least four: a 90 degree arc gets 22 chords and 23 points.
    const int steps = std::max(4, static_cast<int>(std::fabs(degTo - degFrom) / 4.0f));
    for (int i = 0; i <= steps; ++i) {
        const float a = (degFrom + (degTo - degFrom) * i / steps) * 3.14159265f / 180.0f;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    Polyline(pts, thickness, c);
}

// Fills by the nonzero winding rule, with the last point joined back to the first. Coverage is
// summed over a whole pixel row first, so each pixel is blended once.
void Canvas::FillPolygon(const std::vector<Point>& pts, Color c)
{
    if (pts.size() < 3)
        return;
    std::vector<Point> p;
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (Point q : pts) {
        p.push_back({PX(q.x), PY(q.y)});
        minX = std::min(minX, p.back().x);
        maxX = std::max(maxX, p.back().x);
        minY = std::min(minY, p.back().y);
        maxY = std::max(maxY, p.back().y);
    }
    const Box box = Bounds(minX, minY, maxX, maxY);
    // A reversed box has a negative width, which would become a huge size for the vector below.
    if (box.Empty())
        return;
    constexpr int kSubRows = 4;
    std::vector<float> coverage(static_cast<size_t>(box.x1 - box.x0));
    std::vector<std::pair<float, int>> crossings;
    for (int y = box.y0; y < box.y1; ++y) {
        std::fill(coverage.begin(), coverage.end(), 0.0f);
        for (int s = 0; s < kSubRows; ++s) {
            const float sy2 = y + (s + 0.5f) / kSubRows;
            crossings.clear();
            for (size_t i = 0; i < p.size(); ++i) {
                const Point a = p[i], b = p[(i + 1) % p.size()];
                // The half-open test counts a vertex shared by two edges running the same way just
                // once, and skips horizontal edges, which would divide by zero below.
                if ((a.y <= sy2) == (b.y <= sy2))
                    continue;
                const float t = (sy2 - a.y) / (b.y - a.y);
                crossings.push_back({a.x + t * (b.x - a.x), b.y > a.y ? 1 : -1});
            }
            std::sort(crossings.begin(), crossings.end());
            int winding = 0;
            for (size_t i = 0; i + 1 < crossings.size(); ++i) {
                winding += crossings[i].second;
                if (winding == 0)
                    continue;
                const float xa = std::max(crossings[i].first, static_cast<float>(box.x0));
                const float xb = std::min(crossings[i + 1].first, static_cast<float>(box.x1));
                // A span from 2.25 to 4.5 adds 0.75, 1 and 0.5 to pixels 2, 3 and 4, each divided
                // by the four sub-rows.
                for (int x = static_cast<int>(std::floor(xa)); x < xb; ++x) {
                    const float overlap = std::min(xb, x + 1.0f) - std::max(xa, static_cast<float>(x));
                    if (overlap > 0 && x >= box.x0 && x < box.x1)
                        coverage[static_cast<size_t>(x - box.x0)] += overlap / kSubRows;
                }
            }
        }
        for (int x = box.x0; x < box.x1; ++x)
            Blend(x, y, c, coverage[static_cast<size_t>(x - box.x0)]);
    }
}

// Coverage is (1 - d) to the given power, with d the distance as a share of the radius: halfway
// out, a power of 2 gives 0.25.
void Canvas::Glow(float cx, float cy, float r, Color c, float power)
{
    const float px0 = PX(cx), py0 = PY(cy), pr = PR(r);
    if (pr <= 0)
        return;
    const Box box = Bounds(px0 - pr, py0 - pr, px0 + pr, py0 + pr);
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            const float d = std::sqrt((x + 0.5f - px0) * (x + 0.5f - px0) + (y + 0.5f - py0) * (y + 0.5f - py0)) / pr;
            if (d < 1)
                Blend(x, y, c, std::pow(1 - d, power));
        }
}

void Canvas::GradientRect(float x0, float y0, float x1, float y1, Color top, Color bottom)
{
    const float ax = PX(x0), bx = PX(x1), ay = PY(y0), by = PY(y1);
    const float topY = std::min(ay, by), botY = std::max(ay, by);
    const Box box = Bounds(ax, ay, bx, by);
    for (int y = box.y0; y < box.y1; ++y) {
        const float t = botY > topY ? Clamp01((y + 0.5f - topY) / (botY - topY)) : 0.0f;
        const Color c = Mix(top, bottom, t);
        for (int x = box.x0; x < box.x1; ++x) {
            // Coverage is the overlapped width times the overlapped height: with a left edge at
            // 2.25, column 2 of a wide rectangle gets 0.75.
            const float cov = Clamp01(std::min(x + 1.0f, std::max(ax, bx)) - std::max(static_cast<float>(x), std::min(ax, bx))) *
                              Clamp01(std::min(y + 1.0f, botY) - std::max(static_cast<float>(y), topY));
            Blend(x, y, c, cov);
        }
    }
}

// The shader's result is stored unchecked, so it must return a premultiplied colour, like the one
// it receives.
void Canvas::Shade(const std::function<Color(int, int, Color)>& shader)
{
    for (int y = clipY0; y < clipY1; ++y)
        for (int x = clipX0; x < clipX1; ++x) {
            Color& p = pixels[static_cast<size_t>(y) * width + x];
            p = shader(x, y, p);
        }
}

// Goes through Set, so the canvas edges limit it but the clip does not, and transparent source
// pixels replace what was there.
void Canvas::Paste(const Canvas& src, int x, int y)
{
    for (int j = 0; j < src.height; ++j)
        for (int i = 0; i < src.width; ++i)
            Set(x + i, y + j, src.At(i, j));
}

void Canvas::DrawScaled(const Canvas& src, int x, int y, int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    const float fx = static_cast<float>(src.width) / w, fy = static_cast<float>(src.height) / h;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // Each target pixel averages its own block: 10 source columns into 4 use 0-1, 2-4, 5-6
            // and 7-9. A block has at least one pixel, so n is never zero.
            const int sx0 = static_cast<int>(i * fx), sy0 = static_cast<int>(j * fy);
            const int sx1 = std::max(sx0 + 1, std::min(src.width, static_cast<int>((i + 1) * fx)));
            const int sy1 = std::max(sy0 + 1, std::min(src.height, static_cast<int>((j + 1) * fy)));
            Color sum{0, 0, 0, 0};
            for (int v = sy0; v < sy1; ++v)
                for (int u = sx0; u < sx1; ++u) {
                    const Color s = src.At(std::min(u, src.width - 1), std::min(v, src.height - 1));
                    sum.r += s.r;
                    sum.g += s.g;
                    sum.b += s.b;
                    sum.a += s.a;
                }
            const float n = static_cast<float>((sx1 - sx0) * (sy1 - sy0));
            const Color avg{sum.r / n, sum.g / n, sum.b / n, sum.a / n};
            if (avg.a <= 0)
                continue;
            // avg is premultiplied; Blend takes straight colour.
            Blend(x + i, y + j, Color{avg.r / avg.a, avg.g / avg.a, avg.b / avg.a, avg.a}, 1.0f);
        }
}

// Divides alpha back out of the colour, giving zero where alpha is zero: 0.5 stored in all four
// channels becomes 255, 255, 255, 128.
std::vector<std::uint8_t> Canvas::ToRgba8() const
{
    std::vector<std::uint8_t> out(pixels.size() * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const Color p = pixels[i];
        const float a = Clamp01(p.a);
        const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
        out[i * 4 + 0] = a > 0 ? byte(p.r / a) : 0;
        out[i * 4 + 1] = a > 0 ? byte(p.g / a) : 0;
        out[i * 4 + 2] = a > 0 ? byte(p.b / a) : 0;
        out[i * 4 + 3] = byte(a);
    }
    return out;
}

// The shifts and their order fix the sequence, so changing them changes what a given seed paints.
std::uint32_t Random::Next()
{
    // xorshift32
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216, below 1.
float Random::Unit() { return (Next() >> 8) * (1.0f / 16777216.0f); }

float Random::Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

}  // namespace Resgen
