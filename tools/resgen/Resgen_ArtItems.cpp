// Pickups, HUD icons, checkpoints, portals and particle textures.
#include <cmath>

#include "Resgen_Art.h"

namespace Resgen {

namespace {

// Painters that each draw one small picture around the origin in the cell's middle, with y growing
// upwards, by layering flat shapes and soft glows. Later shapes cover earlier ones, so an outlined
// part is an ink silhouette with a slightly smaller coloured copy laid over it. They share
// constant colours and a few helpers for hearts, plants and glows, and keep no state between
// calls. The context matters just where a picture has frames, text or kinds: checkpoint, flag and
// portal read the frame, the extra life needs it for its text, and particles read caption, variant
// and width.
const Color kInk = Rgb(25, 22, 20);
const Color kGold = Rgb(250, 200, 40);
const Color kGoldDark = Rgb(190, 130, 20);

// Two overlapping discs form the lobes and a four-cornered polygon the point; its top corner at
// 0.3 s lies inside the discs' overlap, so no gap opens between them. The shape is not centred on
// cy: it reaches 0.8 s above and 1.05 s below. With cy 2 and s 44 it spans y -44.2 to 37.2.
void Heart(Canvas& c, float cx, float cy, float s, Color col)
{
    c.FillCircle(cx - 0.5f * s, cy + 0.25f * s, 0.55f * s, col);
    c.FillCircle(cx + 0.5f * s, cy + 0.25f * s, 0.55f * s, col);
    c.FillPolygon({{cx - 1.02f * s, cy + 0.1f * s}, {cx, cy - 1.05f * s}, {cx + 1.02f * s, cy + 0.1f * s},
                   {cx, cy + 0.3f * s}},
                  col);
}

// A kite from base to tip, widest at 45% of its length. The corners are laid out for an upright
// leaf and then turned by the angle in degrees about the base, so width is half the leaf's full
// breadth.
void Leaf(Canvas& c, Point base, float angle, float length, float width, Color col, Color vein)
{
    const Point tip = Add(base, Rotate({0, length}, angle));
    const Point l = Add(base, Rotate({-width, length * 0.45f}, angle));
    const Point r = Add(base, Rotate({width, length * 0.45f}, angle));
    c.FillPolygon({base, l, tip, r}, col);
    c.Line(base.x, base.y, tip.x, tip.y, 1.5f, vein);
}

// Leaves go on from the bottom pair up, so each higher one overlaps those below; the lowest pair
// swaps leaf and vein colours to look shaded. The upright leaf runs from y -6 to 24 and its tip
// ends under the flower's middle.
void HerbPlant(Canvas& c, Color leaf, Color leafDark, Color flower)
{
    c.FillEllipse(0, -26, 18, 5, Rgb(90, 60, 30, 0.6f));
    c.Line(0, -26, 0, 8, 3, leafDark);
    Leaf(c, {0, -22}, 50, 30, 9, leafDark, leaf);
    Leaf(c, {0, -22}, -50, 30, 9, leafDark, leaf);
    Leaf(c, {0, -14}, 28, 32, 9, leaf, leafDark);
    Leaf(c, {0, -14}, -28, 32, 9, leaf, leafDark);
    Leaf(c, {0, -6}, 0, 30, 8, leaf, leafDark);
    for (int i = 0; i < 5; ++i) {
        // Five petals 72 degrees apart on a circle of 6. Neighbouring centres are about 7 apart
        // and the petals 8 across, so they just touch into one flower.
        const Point p = Add({0, 24}, Rotate({0, 6}, i * 72.0f));
        c.FillCircle(p.x, p.y, 4, flower);
    }
    c.FillCircle(0, 24, 3, Rgb(255, 240, 120));
}

// The wide outer glow must come first: the inner one covers 55% of its radius and would otherwise
// be tinted by it.
void Glow8(Canvas& c, float r, Color inner, Color outer)
{
    c.Glow(0, 0, r, outer, 1.3f);
    c.Glow(0, 0, r * 0.55f, inner, 1.6f);
}

}  // namespace

void PaintHerb(Canvas& c, const ArtContext&)
{
    HerbPlant(c, Rgb(90, 200, 80), Rgb(40, 120, 40), Rgb(250, 250, 255));
}

void PaintRedHerb(Canvas& c, const ArtContext&)
{
    HerbPlant(c, Rgb(230, 70, 70), Rgb(140, 30, 40), Rgb(255, 220, 90));
}

void PaintGold(Canvas& c, const ArtContext&)
{
    // A gold bar seen from the side: a trapezoid with a bright top.
    c.FillPolygon({{-19, -13}, {19, -13}, {14, 10}, {-14, 10}}, kInk);
    c.FillPolygon({{-17, -11}, {17, -11}, {12.5f, 8}, {-12.5f, 8}}, kGoldDark);
    // The bright strip starts where the dark face ends, at y 8, and reaches 2 above the ink's top
    // edge at 10, so the lit side has no dark rim.
    c.FillPolygon({{-12, 8}, {12, 8}, {9, 12}, {-9, 12}}, Rgb(255, 236, 130));
    c.FillPolygon({{-14, -9}, {-6, -9}, {-9, 6}}, Rgb(255, 230, 110, 0.8f));
}

void PaintGoldChunk(Canvas& c, const ArtContext&)
{
    const std::vector<Point> nugget{{-29, -16}, {-22, 12}, {-6, 24}, {14, 22}, {30, 6}, {26, -16}, {4, -22}};
    c.FillPolygon(nugget, kInk);
    std::vector<Point> inner;
    // Shrinking towards the origin works as an inset because the origin lies inside the nugget:
    // the corner (-29, -16) moves to (-26.7, -14.4). The rim is therefore wider at corners far
    // from the middle.
    for (Point p : nugget)
        inner.push_back({p.x * 0.92f, p.y * 0.9f});
    c.FillPolygon(inner, kGold);
    c.FillPolygon({{-18, 4}, {-6, 18}, {6, 10}, {-8, -2}}, Rgb(255, 240, 150));
    c.FillPolygon({{10, -14}, {24, -12}, {20, 2}}, kGoldDark);
    c.FillCircle(14, 12, 2.5f, Rgb(255, 255, 230));
}

void PaintQuiver(Canvas& c, const ArtContext&)
{
    // A leather quiver, tilted, full of red-fletched arrows.
    for (int i = 0; i < 4; ++i) {
        // All parts are laid out upright and turned by the same -20 degrees, so a change of tilt
        // has to reach every call here. The arrows' feet stand 6 apart and their tips 7, which
        // fans them out.
        const Point base = Rotate({-9.0f + i * 6, 8}, -20), tip = Rotate({-11.0f + i * 7, 30}, -20);
        c.Line(base.x, base.y, tip.x, tip.y, 2.2f, Rgb(200, 170, 120));
        c.FillPolygon({Add(tip, Rotate({-4, -6}, -20)), Add(tip, Rotate({0, 2}, -20)), Add(tip, Rotate({4, -6}, -20))},
                      Rgb(210, 40, 40));
    }
    const std::vector<Point> body{Rotate({-13, -28}, -20), Rotate({13, -28}, -20), Rotate({15, 14}, -20),
                                  Rotate({-15, 14}, -20)};
    // The body goes over the arrows: their feet at y 8 lie below its mouth at y 14 (both before
    // the turn), so the shafts seem to stick out of it.
    c.FillPolygon(body, kInk);
    std::vector<Point> inner;
    for (Point p : body)
        inner.push_back({p.x * 0.88f, p.y * 0.92f});
    c.FillPolygon(inner, Rgb(140, 84, 44));
    const Point b0 = Rotate({-14, 4}, -20), b1 = Rotate({14, 4}, -20);
    c.Line(b0.x, b0.y, b1.x, b1.y, 4, Rgb(90, 52, 26));
    const Point s0 = Rotate({-14, -18}, -20), s1 = Rotate({14, -18}, -20);
    c.Line(s0.x, s0.y, s1.x, s1.y, 4, Rgb(90, 52, 26));
}

void PaintPrayer(Canvas& c, const ArtContext&)
{
    // A small stone statue of a praying figure with a halo.
    const Color stone = Rgb(190, 190, 200), stoneDark = Rgb(130, 130, 144);
    // The glow has to come first, or it would wash over the stone.
    c.Glow(0, 20, 46, Rgb(255, 240, 160, 0.5f), 1.4f);
    c.FillRect(-32, -48, 32, -34, kInk);
    c.FillRect(-30, -46, 30, -36, stoneDark);
    c.FillPolygon({{-22, -34}, {22, -34}, {14, 14}, {-14, 14}}, kInk);
    // The robe reaches 1 below its own ink, onto the pedestal's outline, so that a thin dark line
    // remains between the two.
    c.FillPolygon({{-20, -35}, {20, -35}, {12, 12}, {-12, 12}}, stone);
    c.FillCircle(0, 24, 13, kInk);
    c.FillCircle(0, 24, 11, stone);
    // Drawn after the head and centred 6 above the head's centre, so the halo's lower part passes
    // in front of it.
    c.Ring(0, 30, 17, 3, Rgb(255, 220, 90));
    c.FillPolygon({{-3, -4}, {0, 12}, {3, -4}}, stoneDark);  // praying hands
    c.Line(-10, 4, 0, -4, 3, stoneDark);
    c.Line(10, 4, 0, -4, 3, stoneDark);
}

void PaintCheckpoint(Canvas& c, const ArtContext& ctx)
{
    // A lantern post: dark while unreached, a green flame once reached.
    const bool lit = ctx.frame == 1;
    c.FillRect(-6, -72, 6, 40, kInk);
    c.FillRect(-4, -72, 4, 40, Rgb(90, 70, 50));
    c.FillRect(-30, -74, 30, -64, Rgb(80, 80, 90));
    // The glow lies over the post but under the lantern, so it shines around the box without
    // fogging the pane. Every frame other than 1 counts as unlit.
    if (lit)
        c.Glow(0, 45, 70, Rgb(120, 255, 140, 0.55f), 1.3f);
    c.FillRoundRect(-20, 24, 20, 68, 6, kInk);
    c.FillRoundRect(-17, 27, 17, 65, 5, lit ? Rgb(180, 255, 190) : Rgb(70, 80, 90));
    if (lit) {
        c.FillPolygon({{-7, 30}, {0, 58}, {7, 30}}, Rgb(60, 220, 90));
        c.FillPolygon({{-3, 30}, {0, 46}, {3, 30}}, Rgb(230, 255, 230));
    }
    // The roof comes last to cover the box's rounded top, which reaches y 68, while the roof
    // starts at 66.
    c.FillPolygon({{-24, 66}, {0, 76}, {24, 66}}, kInk);
}

void PaintFlag(Canvas& c, const ArtContext& ctx)
{
    // The exit: a tall pole with a waving banner over a glowing base (three frames).
    const float phase = ctx.frame * 2.0944f;
    c.Glow(-18, -8, 90, Rgb(255, 240, 120, 0.35f), 1.4f);
    c.FillEllipse(-18, -12, 80, 10, Rgb(100, 90, 80));
    c.FillRect(-48, -10, -38, 110, kInk);
    c.FillRect(-46, -10, -40, 110, Rgb(220, 220, 230));
    c.FillCircle(-43, 114, 7, kGold);
    std::vector<Point> top, bottom;
    for (int i = 0; i <= 12; ++i) {
        // The factor i / 12 holds the cloth still at the pole and lets it swing by up to 6 at the
        // free end, x 56. Both edges get the same wave, so the banner stays 50 high throughout.
        const float x = -40 + i * 8.0f, wave = std::sin(phase + i * 0.6f) * 6 * (i / 12.0f);
        top.push_back({x, 106 + wave});
        bottom.push_back({x, 56 + wave});
    }
    std::vector<Point> banner = top;
    // The lower edge is added from right to left so that the outline runs once around the cloth;
    // in its stored order the sides would cross.
    for (auto it = bottom.rbegin(); it != bottom.rend(); ++it)
        banner.push_back(*it);
    c.FillPolygon(banner, Rgb(40, 150, 60));
    c.Polyline(top, 2, kInk);
    c.Polyline(bottom, 2, kInk);
    // Half the banner's height below its middle top point, so the emblem rides the wave. In frame
    // 0 the wave there is about -1.3, which puts the emblem at (8, 79.7).
    const Point mid = Add(top[6], {0, -25});
    c.FillCircle(mid.x, mid.y, 10, Rgb(250, 230, 120));
}

void PaintTeleport(Canvas& c, const ArtContext& ctx)
{
    // A swirling ring of light standing on a pad: two rings of three arcs
    // turn a third of their spacing a frame, so the third frame leads back
    // into the first.
    const float turn = ctx.frame * 40.0f;
    c.FillEllipse(-18, -14, 80, 12, kInk);
    c.FillEllipse(-18, -12, 76, 9, Rgb(90, 100, 120));
    c.Glow(-18, 60, 90, Rgb(80, 200, 255, 0.45f), 1.2f);
    c.FillEllipse(-18, 60, 52, 70, Rgb(40, 120, 200, 0.8f));
    for (int i = 0; i < 6; ++i) {
        const bool outer = i >= 3;
        // The first three arcs form the inner ring and the last three the outer, shifted by half a
        // spacing so its arcs straddle the inner ring's gaps. In frame 1 arc 0 starts at 40
        // degrees and arc 3 at 40 + 360 + 60, which is 100. Each arc covers 80 of its 120 degrees.
        const float a = turn + i * 120.0f + (outer ? 60.0f : 0.0f);
        c.Arc(-18, 60, outer ? 44.0f : 32.0f, a, a + 80, 4, Rgb(200, 240, 255, 0.85f));
    }
    c.Ring(-18, 60, 58, 6, Rgb(90, 90, 110));
    c.Glow(-18, 60, 22, Rgb(255, 255, 255, 0.9f), 1.2f);
}

void PaintLives(Canvas& c, const ArtContext&)
{
    // Both hearts need the same centre. The 4 units between their scales leave a rim of 4.2 at the
    // point and the sides and 3.2 above the lobes.
    Heart(c, 0, 2, 44, kInk);
    Heart(c, 0, 2, 40, Rgb(220, 40, 60));
    c.FillCircle(-18, 18, 8, Rgb(255, 160, 170));
}

void PaintLivesUp(Canvas& c, const ArtContext& ctx)
{
    // The heart sits up and to the left to make room for the badge, which is drawn later so that
    // its ink edge cuts into the heart.
    Heart(c, -6, 6, 38, kInk);
    Heart(c, -6, 6, 34, Rgb(220, 40, 60));
    c.FillCircle(-22, 20, 7, Rgb(255, 160, 170));
    c.FillCircle(26, -26, 20, kInk);
    c.FillCircle(26, -26, 18, Rgb(60, 190, 70));
    CenteredText(c, ctx, Face::SansBold, 22, "+1", 26, -26, Rgb(255, 255, 255));
}

void PaintHp(Canvas& c, const ArtContext&)
{
    // A red cross on a white badge: hit points.
    c.FillRoundRect(-19, -14, 19, 14, 5, kInk);
    c.FillRoundRect(-17, -12, 17, 12, 4, Rgb(250, 250, 250));
    c.FillRect(-4, -10, 4, 10, Rgb(220, 30, 40));
    c.FillRect(-12, -4, 12, 4, Rgb(220, 30, 40));
}

void PaintHudBar(Canvas& c, const ArtContext&)
{
    // A dark wooden strip framed in gold behind the HUD icons and texts.
    c.FillRoundRect(-500, -50, 500, 50, 18, Rgb(20, 16, 12, 0.8f));
    c.FillRoundRect(-494, -44, 494, 44, 14, Rgb(80, 54, 30, 0.85f));
    c.FillRect(-480, 34, 480, 38, Rgb(220, 180, 70, 0.9f));
    c.FillRect(-480, -38, 480, -34, Rgb(220, 180, 70, 0.9f));
}

// The caption picks the kind and the variant one of three tints, repeating after three. The
// variant must not be negative, since v % 3 would then index before the array. An unknown caption
// falls through to the spark. Sizes mostly follow r, half the cell's width.
void PaintParticle(Canvas& c, const ArtContext& ctx)
{
    const std::string_view kind = ctx.caption;
    const int v = ctx.entry.variant;
    const float r = ctx.width / 2;
    if (kind == "aura") {
        // Rapid-fire aura: golden, each file a slightly different hue.
        const Color tint[3] = {Rgb(255, 200, 60), Rgb(255, 160, 40), Rgb(255, 230, 110)};
        Glow8(c, r, Rgb(255, 255, 220, 0.9f), WithAlpha(tint[v % 3], 0.8f));
    } else if (kind == "prayer") {
        const Color tint[3] = {Rgb(140, 200, 255), Rgb(190, 170, 255), Rgb(170, 240, 255)};
        Glow8(c, r, Rgb(255, 255, 255, 0.95f), WithAlpha(tint[v % 3], 0.8f));
        c.Ring(0, 0, r * 0.6f, 2, Rgb(255, 255, 255, 0.6f));
    } else if (kind == "splinter") {
        const Color wood[3] = {Rgb(200, 160, 100), Rgb(180, 130, 80), Rgb(220, 190, 130)};
        c.Glow(0, 0, r, Rgb(255, 255, 255, 0.3f), 2.0f);
        // Only the length follows r; the thickness stays at about 7 whatever the cell's size.
        c.FillPolygon({{-r * 0.7f, -3}, {r * 0.7f, -1}, {r * 0.5f, 4}, {-r * 0.6f, 3}}, wood[v % 3]);
    } else if (kind == "flame") {
        const Color tint[3] = {Rgb(255, 120, 20), Rgb(255, 80, 30), Rgb(255, 160, 40)};
        c.Glow(0, 0, r, WithAlpha(tint[v % 3], 0.9f), 1.4f);
        // The hot core sits a tenth of r below the middle, leaving more of the tint above it.
        c.Glow(0, -r * 0.1f, r * 0.5f, Rgb(255, 240, 160, 0.95f), 1.5f);
    } else if (kind == "explosion") {
        const Color tint[3] = {Rgb(255, 150, 40), Rgb(255, 110, 30), Rgb(240, 180, 80)};
        c.Glow(0, 0, r, Rgb(80, 70, 70, 0.6f), 1.2f);
        // Seeding from the variant gives each one its own scatter of fire, 31 for variant 0 and 32
        // for variant 1.
        Random rng(static_cast<std::uint32_t>(31 + v));
        // Centres stray at most 0.3 r along each axis and the puffs have radius 0.5 r, so they end
        // at 0.8 r and are not cut off by the cell's edge.
        for (int i = 0; i < 6; ++i)
            c.Glow(rng.Range(-r * 0.3f, r * 0.3f), rng.Range(-r * 0.3f, r * 0.3f), r * 0.5f, WithAlpha(tint[v % 3], 0.8f),
                   1.4f);
        c.Glow(0, 0, r * 0.35f, Rgb(255, 250, 210, 0.95f), 1.5f);
    } else {  // "spark": a violet energy star
        c.Glow(0, 0, r, Rgb(190, 120, 255, 0.8f), 1.6f);
        for (int i = 0; i < 4; ++i) {
            // Each line runs through the centre to both sides, so four of them at 45 degree steps
            // make eight rays.
            const Point p = Rotate({r * 0.9f, 0}, i * 45.0f);
            c.Line(-p.x, -p.y, p.x, p.y, 2, Rgb(255, 230, 255, 0.8f));
        }
        c.Glow(0, 0, r * 0.3f, Rgb(255, 255, 255, 1.0f), 1.2f);
    }
}

}  // namespace Resgen
