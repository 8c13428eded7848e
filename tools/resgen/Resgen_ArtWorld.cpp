// Backdrops, terrain tiles, scenery and platforms. Backdrop tiles repeat
// 1500 apart in x, so everything on them is periodic in x with that period.
#include <cmath>

#include "Resgen_Art.h"

namespace Resgen {

namespace {

// Paints the level's surroundings from back to front, in coordinates centred on the cell with y
// upwards. The backdrops build on helpers for ridges, clouds and pines, and use fixed random seeds
// so their scatter does not depend on the run. Their neighbours must match: sky, forest and night
// tiles share edge colours, and ridges repeat with the tile's width. The smaller pieces are ink
// outlines with coloured faces on top, some with frames for lamps or moving stripes. In the
// backdrops w and h are the full cell size, but in platform, grass and scrap they are halves.
constexpr float kTau = 6.2831853f;
const Color kInk = Rgb(25, 22, 20);
const Color kSkyLow = Rgb(178, 222, 246);
const Color kSkyHigh = Rgb(120, 186, 236);
const Color kNight = Rgb(18, 22, 48);

// Smooth periodic noise: a few sines whose periods divide the tile's width.
float Ridge(float x, float width, int seed)
{
    float v = 0;
    const int harmonics[4] = {2, 3, 5, 9};
    for (int i = 0; i < 4; ++i)
        v += std::sin(kTau * harmonics[i] * x / width + seed * 1.7f + i * 2.1f) / (i + 1.5f);
    return v;
}

// The puffs sit on a flat ellipse. With scale s the cloud reaches 60 s to either side, 50 s up and
// 22 s down from (x, y).
void Cloud(Canvas& c, float x, float y, float s, Color col)
{
    c.FillEllipse(x, y, 60 * s, 22 * s, col);
    c.FillCircle(x - 25 * s, y + 12 * s, 24 * s, col);
    c.FillCircle(x + 12 * s, y + 20 * s, 30 * s, col);
    c.FillCircle(x + 40 * s, y + 6 * s, 20 * s, col);
}

// Samples the ridge at 151 points, including both edges, so that the outline meets the next tile
// at the same height. Heights stay within 1.58 amplitudes of baseY: for 60 and 70 that is about
// -50 to 170.
void Hills(Canvas& c, float w, float baseY, float amplitude, int seed, Color col)
{
    std::vector<Point> pts;
    for (int i = 0; i <= 150; ++i) {
        const float x = -w / 2 + i * w / 150;
        pts.push_back({x, baseY + amplitude * Ridge(x + w / 2, w, seed)});
    }
    // Closes the shape far below the picture; the tile's bottom has to stay above y -1000 for the
    // hill to fill down to it.
    pts.push_back({w / 2, -1000});
    pts.push_back({-w / 2, -1000});
    c.FillPolygon(pts, col);
}

// Three tiers, each higher and narrower, overlap one another and the trunk's top. The last starts
// at 0.7 h and is 0.4 h tall, so the tree ends at 1.1 h: one of 180 stands 198 high.
void PineTree(Canvas& c, float x, float groundY, float h, Color col)
{
    c.FillRect(x - h * 0.04f, groundY, x + h * 0.04f, groundY + h * 0.3f, Scale(col, 0.6f));
    for (int i = 0; i < 3; ++i) {
        const float base = groundY + h * (0.2f + i * 0.25f), half = h * (0.32f - i * 0.08f);
        c.FillPolygon({{x - half, base}, {x, base + h * 0.4f}, {x + half, base}}, col);
    }
}

}  // namespace

// The bottom colour, a 0.65 mix, is also the top colour of PaintForest, so the two have to change
// together.
void PaintSky(Canvas& c, const ArtContext& ctx)
{
    const float w = ctx.width, h = ctx.height;
    // Near-uniform so that sky tiles stacked above each other join unseen.
    c.GradientRect(-w / 2, h / 2, w / 2, -h / 2, Mix(kSkyHigh, kSkyLow, 0.35f), Mix(kSkyHigh, kSkyLow, 0.65f));
    Random rng(7);
    for (int i = 0; i < 7; ++i) {
        // Even steps with a jitter of up to 40 keep the clouds from bunching: on a 1500 wide tile
        // they stand 210 apart before the jitter.
        const float x = -w / 2 + 120 + i * (w - 240) / 6 + rng.Range(-40, 40);
        // The margin of 150 keeps clouds whole at the top and bottom, as the largest, at scale
        // 2.2, rises 110 above its centre.
        Cloud(c, x, rng.Range(-h / 2 + 150, h / 2 - 150), rng.Range(1.0f, 2.2f), Rgb(255, 255, 255, 0.85f));
    }
}

void PaintForest(Canvas& c, const ArtContext& ctx)
{
    const float w = ctx.width, h = ctx.height;
    // The tile's top joins the sky tiles above; the ground of the level lies
    // about 270 below the tile's centre.
    c.GradientRect(-w / 2, h / 2, w / 2, -h / 2, Mix(kSkyHigh, kSkyLow, 0.65f), kSkyLow);
    Cloud(c, -420, 420, 1.6f, Rgb(255, 255, 255, 0.8f));
    Cloud(c, 380, 360, 1.2f, Rgb(255, 255, 255, 0.8f));
    // Ridges go from pale and bluish to dark green, which reads as distance; each needs its own
    // seed or they would run in parallel.
    Hills(c, w, 60, 70, 1, Rgb(150, 190, 200));
    Hills(c, w, -40, 55, 2, Rgb(104, 160, 120));
    for (int i = 0; i < 30; ++i) {
        const float x = -w / 2 + 25 + i * w / 30;
        // The feet follow a ridge of their own and the heights a sine of the index, so the row
        // looks irregular without random numbers.
        PineTree(c, x, -120 + 30 * Ridge(x + w / 2, w, 3), 180 + 40 * std::sin(i * 2.3f), Rgb(46, 104, 70));
    }
    Hills(c, w, -170, 30, 4, Rgb(60, 126, 56));
    for (int i = 0; i < 40; ++i) {
        const float x = -w / 2 + 18 + i * w / 40;
        // These feet stay between about -292 and -228, just above the soil that starts at -300, so
        // the strip drawn next does not cut the trees.
        PineTree(c, x, -260 + 20 * Ridge(x + w / 2, w, 5), 140 + 30 * std::cos(i * 1.7f), Rgb(30, 82, 44));
    }
    c.GradientRect(-w / 2, -300, w / 2, -h / 2, Rgb(70, 120, 50), Rgb(60, 44, 30));
}

void PaintNightSky(Canvas& c, const ArtContext& ctx)
{
    const float w = ctx.width, h = ctx.height;
    // One flat colour, the same as the top of PaintJunkyard, lets this tile join itself and that
    // one on any side.
    c.Clear(kNight);
    Random rng(11);
    for (int i = 0; i < 260; ++i) {
        const float r = rng.Range(0.6f, 2.2f);
        c.FillCircle(rng.Range(-w / 2, w / 2), rng.Range(-h / 2, h / 2), r, Rgb(255, 255, 230, rng.Range(0.4f, 1.0f)));
    }
    // The moon follows the stars so that it hides those behind it.
    c.Glow(420, 330, 140, Rgb(200, 210, 255, 0.35f), 1.5f);
    c.FillCircle(420, 330, 60, Rgb(240, 240, 220));
    c.FillCircle(400, 345, 12, Rgb(215, 215, 200));
    c.FillCircle(445, 310, 8, Rgb(215, 215, 200));
}

void PaintJunkyard(Canvas& c, const ArtContext& ctx)
{
    const float w = ctx.width, h = ctx.height;
    c.GradientRect(-w / 2, h / 2, w / 2, -h / 2, kNight, Rgb(60, 50, 70));
    Random rng(5);
    for (int i = 0; i < 120; ++i)
        c.FillCircle(rng.Range(-w / 2, w / 2), rng.Range(150, h / 2), rng.Range(0.6f, 1.8f), Rgb(255, 255, 230, 0.7f));
    // Factory chimneys far away.
    for (int i = 0; i < 5; ++i) {
        // Five chimneys 300 apart fill exactly 1500, so the spacing carries on into the next tile.
        // The steps of 300, 50 and 25 in this picture are fixed and fit only that width, while
        // hills and heaps scale with w.
        const float x = -w / 2 + 150 + i * 300.0f;
        c.FillRect(x - 20, -100, x + 20, 240 + (i % 2) * 60.0f, Rgb(50, 44, 60));
        c.Glow(x, 260 + (i % 2) * 60.0f, 60, Rgb(120, 110, 120, 0.5f), 1.2f);
    }
    Hills(c, w, -60, 60, 6, Rgb(70, 60, 70));
    // Heaps of scrap: car bodies, tyres and girders in silhouette.
    for (int i = 0; i < 14; ++i) {
        // On a 1500 wide tile the heaps are about 107 apart but their lowest bodies 120 wide, so
        // they merge into one bank.
        const float x = -w / 2 + 60 + i * w / 14, y = -160 + 30 * Ridge(x + w / 2, w, 7);
        c.FillRoundRect(x - 60, y, x + 60, y + 40, 12, Rgb(92, 70, 64));
        c.FillRoundRect(x - 35, y + 30, x + 30, y + 60, 10, Rgb(84, 64, 60));
        c.Ring(x - 30, y, 14, 7, Rgb(40, 36, 40));
        c.Ring(x + 32, y, 14, 7, Rgb(40, 36, 40));
        c.Line(x - 70, y + 70, x + 50, y + 110, 6, Rgb(120, 70, 40));
    }
    // Chain-link fence.
    c.GradientRect(-w / 2, -200, w / 2, -h / 2, Rgb(60, 50, 50), Rgb(36, 30, 30));
    // Posts stand on both edges, 0 and 30 alike, so each tile draws its half of the post it shares
    // with its neighbour.
    for (int i = 0; i <= 30; ++i)
        c.Line(-w / 2 + i * 50.0f, -200, -w / 2 + i * 50.0f, -380, 3, Rgb(110, 110, 120, 0.8f));
    for (int i = 0; i < 60; ++i) {
        const float x = -w / 2 + i * 25.0f;
        // Two crossing wires per 25 units; the last pair ends at 1500, where the next tile's first
        // begins.
        c.Line(x, -200, x + 25, -240, 1.2f, Rgb(140, 140, 150, 0.6f));
        c.Line(x + 25, -200, x, -240, 1.2f, Rgb(140, 140, 150, 0.6f));
    }
}

void PaintDeathScreen(Canvas& c, const ArtContext& ctx)
{
    // Translucent, so the scene stays dimly visible behind the text.
    c.Clear(Rgb(30, 0, 0, 0.85f));
    c.Glow(0, 0, 700, Rgb(140, 0, 0, 0.6f), 1.0f);
    CenteredText(c, ctx, Face::SerifBold, 120, "YOU DIED", 0, 60, Rgb(230, 40, 30), 4, Rgb(0, 0, 0));
    CenteredText(c, ctx, Face::Sans, 36, "The forest will wait for you...", 0, -60, Rgb(230, 200, 190));
}

void PaintSign(Canvas& c, const ArtContext&)
{
    const Color wood = Rgb(170, 110, 60);
    // The post ends at y 20, behind the board that covers it from 0 up. Its foot at -75 is level
    // with that of the danger sign.
    c.FillRect(-8, -75, 8, 20, kInk);
    c.FillRect(-5, -75, 5, 20, Scale(wood, 0.7f));
    c.FillPolygon({{-62, 0}, {40, 0}, {70, 30}, {40, 60}, {-62, 60}}, kInk);
    c.FillPolygon({{-58, 4}, {38, 4}, {64, 30}, {38, 56}, {-58, 56}}, wood);
    c.Line(-50, 30, 30, 30, 8, Rgb(60, 36, 20));
    // The arrow's head begins at x 26, 4 before the shaft ends, so no gap shows between them.
    c.FillPolygon({{48, 30}, {26, 46}, {26, 14}}, Rgb(60, 36, 20));
}

void PaintDanger(Canvas& c, const ArtContext& ctx)
{
    c.FillRect(-6, -75, 6, 0, Rgb(90, 90, 100));
    c.FillPolygon({{0, 70}, {66, -40}, {-66, -40}}, kInk);
    c.FillPolygon({{0, 60}, {57, -34}, {-57, -34}}, Rgb(250, 200, 30));
    // Placed below the middle of the triangle's height, where it is wide enough for the mark.
    CenteredText(c, ctx, Face::SansBold, 64, "!", 0, 2, kInk);
}

void PaintPlatform(Canvas& c, const ArtContext& ctx)
{
    const float w = ctx.width / 2, h = ctx.height / 2;
    // A slab of mossy stone, grass on top.
    c.FillRoundRect(-w + 1, -h + 1, w - 1, h - 6, 6, kInk);
    c.FillRoundRect(-w + 2, -h + 2, w - 2, h - 7, 5, Rgb(128, 118, 108));
    c.FillRect(-w + 2, -h + 2, w - 2, -h + 8, Rgb(96, 88, 80));
    c.Line(-w + 14, -2, -w + 30, -6, 1.5f, Rgb(90, 84, 76));
    c.Line(w - 20, 2, w - 10, -4, 1.5f, Rgb(90, 84, 76));
    // The turf hides the slab's upper edge, and its blades end exactly at the cell's top, h.
    c.FillRoundRect(-w, h - 14, w, h - 1, 5, Rgb(40, 110, 40));
    for (int i = 0; i < 9; ++i) {
        // The step spreads nine blades so that the outer ones end flush with the sides: for a half
        // width of 100 it is 24 and they stand at -96 to 96.
        const float x = -w + 4 + i * (2 * w - 8) / 8;
        c.FillPolygon({{x - 4, h - 10}, {x, h}, {x + 4, h - 10}}, Rgb(70, 160, 60));
    }
}

void PaintGrass(Canvas& c, const ArtContext& ctx)
{
    const float w = ctx.width / 2, h = ctx.height / 2;
    c.GradientRect(-w, h - 12, w, -h, Rgb(120, 84, 50), Rgb(90, 60, 36));
    Random rng(3);
    for (int i = 0; i < 6; ++i)
        c.FillEllipse(rng.Range(-w + 4, w - 4), rng.Range(-h + 4, h - 18), 3, 2, Rgb(150, 120, 90));
    c.FillRect(-w, h - 14, w, h - 4, Rgb(60, 150, 50));
    for (int i = 0; i < 10; ++i) {
        // Ten blades 5 apart span 50, with half a step left at each end, so on a cell that wide
        // the row continues evenly into the next tile.
        const float x = -w + 2.5f + i * 5.0f;
        c.FillPolygon({{x - 3, h - 6}, {x, h}, {x + 3, h - 6}}, Rgb(80, 175, 60));
    }
}

void PaintHolder(Canvas& c, const ArtContext&)
{
    // A small wooden crate that holds things up.
    c.FillRect(-30, -30, 30, 30, kInk);
    c.FillRect(-27, -27, 27, 27, Rgb(176, 122, 66));
    c.Line(-25, -25, 25, 25, 6, Rgb(130, 86, 44));
    c.Line(-25, 25, 25, -25, 6, Rgb(130, 86, 44));
    // The boards come after the braces to cover their ends.
    c.FillRect(-27, -27, 27, -21, Rgb(150, 100, 52));
    c.FillRect(-27, 21, 27, 27, Rgb(150, 100, 52));
}

namespace {

void ScrapTile(Canvas& c, const ArtContext& ctx, int seed, Color base)
{
    // A pile of scrap whose flat top edge lies 35 pixels below the cell's
    // top (y 65 of a 200-pixel cell): the level's ground line stands there.
    const float w = ctx.width / 2, h = ctx.height / 2;
    const float top = h - ctx.height * 0.175f;
    // The clip counts pixels down from the cell's top, unlike the drawing coordinates: with h 100
    // and top 65 it starts at row 35. Without it, plates centred near the top edge would stick out
    // above the ground line.
    c.SetClip(0, static_cast<int>(h - top), static_cast<int>(ctx.width), static_cast<int>(ctx.height));
    c.FillRect(-w, -h, w, top, Scale(base, 0.55f));
    // One generator feeds plates, shades and rust in turn, so an extra draw anywhere changes
    // everything after it.
    Random rng(static_cast<std::uint32_t>(seed));
    for (int i = 0; i < 9; ++i) {
        const float x = rng.Range(-w, w), y = rng.Range(-h, top), pw = rng.Range(30, 70), ph = rng.Range(20, 50);
        // The two corners are turned by separate angles and then mirrored through the centre,
        // which gives a skewed plate that is still a parallelogram. pw and ph are half sizes, so
        // plates are roughly 60 to 140 wide.
        const Point a = Rotate({-pw, -ph}, rng.Range(-25, 25)), b = Rotate({pw, -ph}, rng.Range(-25, 25));
        const std::vector<Point> plate{{x + a.x, y + a.y}, {x + b.x, y + b.y}, {x - a.x, y - a.y}, {x - b.x, y - b.y}};
        c.FillPolygon(plate, kInk);
        std::vector<Point> inner;
        for (Point p : plate)
            inner.push_back({x + (p.x - x) * 0.92f, y + (p.y - y) * 0.92f});
        c.FillPolygon(inner, Scale(base, rng.Range(0.75f, 1.15f)));
        c.FillCircle(x + a.x * 0.7f, y + a.y * 0.7f, 3, Scale(base, 0.5f));
        c.FillCircle(x - a.x * 0.7f, y - a.y * 0.7f, 3, Scale(base, 0.5f));
    }
    for (int i = 0; i < 5; ++i)
        c.FillEllipse(rng.Range(-w, w), rng.Range(-h, top), rng.Range(10, 26), rng.Range(6, 14), Rgb(150, 70, 30, 0.7f));
    // Painted over plates and rust, so the walkable edge stays a clean bright line.
    c.FillRect(-w, top - 6, w, top, Scale(base, 1.3f));
    // Opens the clip to the whole cell again, so that it does not limit later drawing on this
    // canvas.
    c.SetClip(0, 0, static_cast<int>(ctx.width), static_cast<int>(ctx.height));
}

}  // namespace

void PaintScrap(Canvas& c, const ArtContext& ctx) { ScrapTile(c, ctx, 21, Rgb(120, 110, 104)); }

// Another seed and a browner base give a second pile with a different layout but the same ground
// line.
void PaintScrap2(Canvas& c, const ArtContext& ctx) { ScrapTile(c, ctx, 42, Rgb(130, 96, 70)); }

void PaintWall(Canvas& c, const ArtContext&)
{
    // A tall riveted steel wall; its solid body spans x -73 to 77.
    c.FillRect(-75, -900, 79, 963, kInk);
    c.FillRect(-72, -897, 76, 960, Rgb(100, 106, 118));
    // Bands 98 apart: the last lies at y 867, and a twentieth would fall at 965, beyond the wall's
    // top at 960.
    for (int i = 0; i < 19; ++i) {
        const float y = -897 + i * 98.0f;
        c.FillRect(-72, y, 76, y + 4, Rgb(70, 76, 88));
        c.FillCircle(-60, y + 14, 4, Rgb(60, 64, 74));
        c.FillCircle(64, y + 14, 4, Rgb(60, 64, 74));
    }
    // Hazard triangles along the left edge only; the last spans y 896 to 918, still inside the
    // steel.
    for (int i = 0; i < 38; ++i) {
        const float y = -880 + i * 48.0f;
        c.FillPolygon({{-72, y}, {-50, y}, {-72, y + 22}}, Rgb(240, 190, 30));
    }
}

void PaintMovingPlatform(Canvas& c, const ArtContext&)
{
    c.FillRoundRect(-54, -16, 54, 16, 5, kInk);
    c.FillRoundRect(-52, -14, 52, 14, 4, Rgb(120, 128, 140));
    c.FillRect(-52, 8, 52, 14, Rgb(160, 168, 180));
    for (int i = 0; i < 5; ++i)
        c.FillCircle(-40 + i * 20.0f, -4, 3, Rgb(70, 76, 88));
    // The end caps come last and cover the outer halves of the bolts at x -40 and 40.
    c.FillRect(-52, -14, -40, 14, Rgb(240, 190, 30));
    c.FillRect(40, -14, 52, 14, Rgb(240, 190, 30));
}

void PaintIgnition(Canvas& c, const ArtContext& ctx)
{
    // Only frame 1 lights the nozzles and turns the lamp from red to green; the body is the same
    // in both states.
    const bool lit = ctx.frame == 1;
    c.FillRoundRect(-54, -16, 54, 16, 5, kInk);
    c.FillRoundRect(-52, -14, 52, 14, 4, Rgb(110, 90, 84));
    c.FillRect(-52, 8, 52, 14, Rgb(150, 130, 120));
    for (int i = 0; i < 3; ++i) {
        const float x = -30 + i * 30.0f;
        c.FillRoundRect(x - 8, -14, x + 8, -4, 2, Rgb(60, 50, 50));
        if (lit)
            c.Glow(x, -8, 14, Rgb(255, 150, 40, 0.9f), 1.2f);
    }
    c.FillCircle(44, 0, 5, lit ? Rgb(80, 255, 80) : Rgb(200, 40, 40));
}

void PaintTravelator(Canvas& c, const ArtContext& ctx)
{
    // A conveyor belt whose top surface lies at y 19; the stripes move on by
    // a third of their spacing from frame to frame.
    const float shift = (ctx.frame % 3) * 8.0f;
    c.FillRoundRect(-46, -6, 46, 22, 12, kInk);
    c.FillRoundRect(-44, -4, 44, 20, 10, Rgb(60, 60, 66));
    // In pixels of a 100 wide cell, columns 8 to 92 are x -42 to 42, which keeps the stripes off
    // the belt's rounded ends.
    c.SetClip(8, 0, 92, 100);
    // Starting left of the belt matters: at shift 16 the stripe for i = -1 spans x -52 to -36 and
    // partly shows. The surplus on both sides is clipped.
    for (int i = -2; i < 8; ++i) {
        const float x = -44 + i * 24.0f + shift;
        c.FillPolygon({{x, 19}, {x + 10, 19}, {x + 16, 11}, {x + 6, 11}}, Rgb(240, 190, 30));
    }
    c.SetClip(0, 0, 100, 100);
    c.FillCircle(-34, 4, 7, Rgb(150, 156, 168));
    c.FillCircle(34, 4, 7, Rgb(150, 156, 168));
    c.FillCircle(-34, 4, 2.5f, kInk);
    c.FillCircle(34, 4, 2.5f, kInk);
}

}  // namespace Resgen
