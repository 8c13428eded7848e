// Enemies, bosses, hazards and their shots. Each creature faces left (towards
// an archer coming from the left); bodies fill the collision shapes of their kind.
#include <cmath>

#include "Resgen_Art.h"

namespace Resgen {

namespace {

const Color kInk = Rgb(25, 20, 25);

void Eye(Canvas& c, float x, float y, float r, Color iris)
{
    c.FillCircle(x, y, r + 1.2f, kInk);
    c.FillCircle(x, y, r, Rgb(255, 250, 235));
    c.FillCircle(x - r * 0.35f, y - r * 0.1f, r * 0.5f, iris);
    c.FillCircle(x - r * 0.35f, y - r * 0.1f, r * 0.22f, kInk);
}

}  // namespace

// A walking logger-beast of the paper company: a boar-like brute in an orange
// work harness, three steps of a walk.
void PaintEnemy(Canvas& c, const ArtContext& ctx)
{
    const float step = std::sin(ctx.frame * 2.0944f);  // three phases of one stride
    const Color hide = Rgb(110, 74, 52), hideDark = Rgb(78, 50, 34), harness = Rgb(235, 120, 20);
    // Legs (four stumps), their swing alternating with the step.
    const float legX[4] = {-55, -25, 20, 50};
    for (int i = 0; i < 4; ++i) {
        const float swing = (i % 2 == 0 ? step : -step) * 10;
        c.Line(legX[i], -30, legX[i] + swing, -60, 17, kInk);
        c.Line(legX[i], -30, legX[i] + swing, -60, 13, i < 2 ? hideDark : hide);
        c.FillRoundRect(legX[i] + swing - 9, -66, legX[i] + swing + 9, -57, 3, Rgb(40, 30, 25));
    }
    // Body.
    c.FillEllipse(0, -18, 76, 34, kInk);
    c.FillEllipse(0, -18, 73, 31, hide);
    c.FillEllipse(8, -30, 55, 14, Scale(hide, 1.15f));
    // Bristles along the back.
    for (int i = 0; i < 9; ++i) {
        const float x = -50 + i * 12.0f;
        c.FillPolygon({{x - 6, 8}, {x + 2, 20 + (i % 2) * 4.0f}, {x + 6, 8}}, hideDark);
    }
    // Harness strap with a saw-blade badge.
    c.FillRect(5, -45, 19, 11, harness);
    c.FillCircle(12, -16, 9, Rgb(190, 190, 200));
    c.Ring(12, -16, 9, 1.5f, kInk);
    // Head at the front (left), with tusks.
    c.FillEllipse(-72, -10, 26, 22, kInk);
    c.FillEllipse(-72, -10, 24, 20, hide);
    c.FillEllipse(-90, -16, 11, 9, Rgb(200, 130, 120));
    c.FillCircle(-93, -15, 2, kInk);
    c.FillCircle(-87, -15, 2, kInk);
    c.FillPolygon({{-82, -24}, {-90, -40}, {-76, -27}}, Rgb(250, 245, 225));
    Eye(c, -70, 0, 6, Rgb(200, 40, 20));
    c.Line(-80, 8, -62, 4, 3, kInk);  // angry brow
    c.FillPolygon({{-60, 10}, {-52, 26}, {-48, 8}}, hideDark);  // ear
}

// A flying drone-bat: leathery wings flapping over three frames.
void PaintFlyingEnemy(Canvas& c, const ArtContext& ctx)
{
    const float flap[3] = {30, 0, -25};
    const float f = flap[ctx.frame % 3];
    const Color wing = Rgb(90, 40, 110), wingDark = Rgb(60, 24, 76), body = Rgb(120, 60, 140);
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        std::vector<Point> w{{s * 12, 10}, {s * 40, 10 + f}, {s * 68, 22 + f * 1.3f}, {s * 58, 2 + f * 0.7f},
                             {s * 48, -4 + f * 0.5f}, {s * 36, -2 + f * 0.3f}, {s * 24, -10}, {s * 12, -6}};
        std::vector<Point> rim = w;
        c.FillPolygon(rim, kInk);
        for (Point& p : w)
            p = {p.x * 0.94f, p.y * 0.94f + 1};
        c.FillPolygon(w, side < 0 ? wing : wingDark);
        c.Line(s * 12, 8, s * 66, 20 + f * 1.3f, 2, kInk);
    }
    c.FillEllipse(3, 5, 26, 30, kInk);
    c.FillEllipse(3, 5, 24, 28, body);
    c.FillPolygon({{-12, 28}, {-8, 46}, {-2, 30}}, body);
    c.FillPolygon({{8, 30}, {14, 46}, {18, 28}}, body);
    Eye(c, -7, 12, 6, Rgb(255, 210, 40));
    Eye(c, 10, 12, 6, Rgb(255, 210, 40));
    c.FillPolygon({{-8, -6}, {-4, -14}, {0, -6}, {4, -14}, {8, -6}}, Rgb(250, 250, 240));
    c.Line(-10, -6, 10, -6, 2, kInk);
    // Little claws hanging below.
    c.Line(-6, -24, -9, -32, 3, kInk);
    c.Line(10, -24, 13, -32, 3, kInk);
}

// A carved totem pole with a fierce top face that spits fire.
void PaintTotem(Canvas& c, const ArtContext&)
{
    const Color wood = Rgb(150, 96, 52), woodDark = Rgb(110, 66, 34), paint = Rgb(40, 140, 150);
    c.FillRoundRect(-48, -60, 48, 52, 6, kInk);
    c.FillRoundRect(-45, -58, 45, 49, 5, wood);
    for (int band = 0; band < 3; ++band) {
        const float y = -58 + band * 36.0f;
        c.FillRect(-45, y + 33, 45, y + 36, woodDark);
    }
    // Top face.
    Eye(c, -18, 34, 7, Rgb(230, 40, 30));
    Eye(c, 14, 34, 7, Rgb(230, 40, 30));
    c.FillRect(-36, 42, 36, 46, paint);
    c.FillPolygon({{-4, 30}, {4, 30}, {0, 20}}, woodDark);
    // Middle face with an open mouth.
    c.FillEllipse(-2, -4, 22, 12, kInk);
    c.FillEllipse(-2, -4, 18, 8, Rgb(200, 40, 30));
    for (int i = 0; i < 4; ++i)
        c.FillPolygon({{-16 + i * 9.0f, 4}, {-12 + i * 9.0f, -2}, {-8 + i * 9.0f, 4}}, Rgb(250, 245, 230));
    // Bottom: painted zigzag.
    std::vector<Point> zig;
    for (int i = 0; i <= 8; ++i)
        zig.push_back({-44 + i * 11.0f, i % 2 == 0 ? -40.0f : -28.0f});
    c.Polyline(zig, 4, paint);
    // Wings at the top.
    c.FillPolygon({{-45, 40}, {-72, 58}, {-66, 30}, {-45, 24}}, paint);
    c.FillPolygon({{45, 40}, {72, 58}, {66, 30}, {45, 24}}, paint);
}

// The boss of level0: a huge horned forest ogre in the company's colours.
void PaintBoss(Canvas& c, const ArtContext&)
{
    const Color skin = Rgb(120, 40, 40), skinLight = Rgb(160, 60, 50), armour = Rgb(70, 74, 84);
    c.FillEllipse(-16, -10, 108, 118, kInk);
    c.FillEllipse(-16, -10, 104, 114, skin);
    c.FillEllipse(-30, 10, 70, 70, skinLight);
    // Armour plate and belt.
    c.FillRoundRect(-90, -95, 58, -50, 14, kInk);
    c.FillRoundRect(-86, -92, 54, -54, 12, armour);
    for (int i = 0; i < 5; ++i)
        c.FillCircle(-70 + i * 28.0f, -73, 4, Rgb(200, 200, 210));
    // Horns.
    c.FillPolygon({{-90, 70}, {-128, 132}, {-70, 92}}, Rgb(235, 225, 200));
    c.FillPolygon({{40, 80}, {70, 140}, {58, 76}}, Rgb(235, 225, 200));
    // Face, looking left.
    Eye(c, -62, 40, 14, Rgb(255, 200, 0));
    Eye(c, -10, 44, 12, Rgb(255, 200, 0));
    c.Line(-84, 62, -44, 52, 6, kInk);
    c.Line(-26, 58, 6, 62, 6, kInk);
    c.FillRoundRect(-86, -30, -6, 6, 14, kInk);
    for (int i = 0; i < 5; ++i) {
        const float x = -80 + i * 15.0f;
        c.FillPolygon({{x, 6}, {x + 7, -12}, {x + 14, 6}}, Rgb(250, 245, 225));
        c.FillPolygon({{x + 4, -30}, {x + 10, -14}, {x + 16, -30}}, Rgb(250, 245, 225));
    }
    // Fists.
    c.FillCircle(-118, -60, 22, kInk);
    c.FillCircle(-118, -60, 19, skinLight);
    c.FillCircle(86, -60, 22, kInk);
    c.FillCircle(86, -60, 19, skinLight);
}

namespace {

// One half of the final boss, a two-part harvesting machine. Each half
// carries its saw on the inner side (the left half at x + 120, the right half
// at x - 120), where its body reaches furthest: side -1 draws the left half,
// +1 the right half, whose inner side is at -x.
void BossHalf(Canvas& c, float side)
{
    const Color steel = Rgb(96, 104, 118), steelDark = Rgb(60, 66, 78), rust = Rgb(150, 80, 40);
    const Color hazard = Rgb(240, 190, 30);
    auto X = [side](float x) { return side * x; };
    // Hull: flat where the saw is mounted, sloped on the outside.
    c.FillPolygon({{X(-132), -82}, {X(-132), 34}, {X(-92), 60}, {X(40), 64}, {X(80), 40}, {X(80), -82}}, kInk);
    c.FillPolygon({{X(-129), -79}, {X(-129), 32}, {X(-90), 57}, {X(38), 61}, {X(77), 38}, {X(77), -79}}, steel);
    // Hazard stripes along the bottom.
    for (int i = 0; i < 10; ++i) {
        const float x0 = -129 + i * 21.0f;
        c.FillPolygon({{X(x0), -79}, {X(x0 + 10), -79}, {X(x0 + 20), -62}, {X(x0 + 10), -62}}, hazard);
    }
    c.FillRect(X(-129), -62, X(77), -58, steelDark);
    // Rivets, rust and a vent.
    for (int i = 0; i < 7; ++i)
        c.FillCircle(X(-115 + i * 30.0f), 28, 3, steelDark);
    c.FillEllipse(X(-20), -30, 22, 12, rust);
    for (int i = 0; i < 4; ++i)
        c.FillRect(X(-110), -40 + i * 9.0f, X(-70), -36 + i * 9.0f, steelDark);
    // The glaring eye of this half, and the exhaust stack with smoke.
    c.FillCircle(X(20), 10, 26, kInk);
    c.FillCircle(X(20), 10, 22, Rgb(40, 10, 10));
    c.Glow(X(20), 10, 30, Rgb(255, 60, 20, 0.8f), 1.5f);
    c.FillCircle(X(20), 10, 10, Rgb(255, 120, 40));
    c.FillCircle(X(20), 10, 4, Rgb(255, 240, 200));
    c.FillRect(X(-60), 60, X(-36), 112, kInk);
    c.FillRect(X(-57), 60, X(-39), 110, steelDark);
    c.FillCircle(X(-50), 122, 12, Rgb(90, 90, 90, 0.7f));
    c.FillCircle(X(-40), 134, 9, Rgb(110, 110, 110, 0.5f));
    // The saw mount on the inner side.
    c.FillRect(X(-140), -30, X(-129), 10, kInk);
    c.FillCircle(X(-134), -10, 7, Rgb(220, 170, 30));
}

}  // namespace

void PaintBossLeft(Canvas& c, const ArtContext&) { BossHalf(c, -1); }

void PaintBossRight(Canvas& c, const ArtContext&) { BossHalf(c, 1); }

// A fireball: a white-hot core in layered flame, its body on the shot's circle.
void PaintFireball(Canvas& c, const ArtContext&)
{
    const float cx = -9, cy = -6;
    c.Glow(cx, cy, 60, Rgb(255, 120, 20, 0.6f), 1.5f);
    // Flame tongues trailing to the right and up.
    for (int i = 0; i < 7; ++i) {
        const float a = -60 + i * 20.0f;
        const Point tip = Add({cx, cy}, Rotate({58, 0}, a * 0.6f));
        const Point l = Add({cx, cy}, Rotate({0, 20}, a * 0.6f)), r = Add({cx, cy}, Rotate({0, -20}, a * 0.6f));
        c.FillPolygon({l, tip, r}, Rgb(255, 90 + i * 10, 20, 0.85f));
    }
    c.FillCircle(cx, cy, 37, Rgb(230, 60, 10));
    c.FillCircle(cx - 3, cy, 29, Rgb(255, 140, 20));
    c.FillCircle(cx - 6, cy + 1, 19, Rgb(255, 220, 80));
    c.FillCircle(cx - 8, cy + 2, 9, Rgb(255, 255, 220));
}

// The aura sphere: a pulsing ball of violet energy over four frames.
void PaintAuraSphere(Canvas& c, const ArtContext& ctx)
{
    const float pulse = std::sin(ctx.frame * 1.5708f);
    const float r = 44 + pulse * 3;
    c.Glow(-3, 1, r + 16, Rgb(190, 110, 255, 0.7f), 1.6f);
    c.FillCircle(-3, 1, r, Rgb(120, 50, 200, 0.85f));
    c.FillCircle(-3, 1, r * 0.72f, Rgb(170, 100, 250, 0.9f));
    c.Glow(-3, 1, r * 0.6f, Rgb(255, 240, 255, 0.95f), 1.2f);
    for (int i = 0; i < 3; ++i) {
        const float a = ctx.frame * 30.0f + i * 120.0f;
        c.Arc(-3, 1, r * 0.85f, a, a + 70, 3, Rgb(240, 220, 255, 0.9f));
    }
    c.FillCircle(-18, 16, 7, Rgb(255, 255, 255, 0.8f));
}

// A circular saw blade turning through four frames, a sixteenth of a turn a
// frame: after the fourth, the four cut-outs and the teeth stand where they
// stood in the first.
void PaintSaw(Canvas& c, const ArtContext& ctx)
{
    const float turn = ctx.frame * 22.5f;
    const int teeth = 24;
    std::vector<Point> blade;
    for (int i = 0; i < teeth; ++i) {
        const float a = turn + i * 360.0f / teeth;
        blade.push_back(Rotate({150, 0}, a));
        blade.push_back(Rotate({172, 0}, a + 9));
        blade.push_back(Rotate({150, 0}, a + 15));
    }
    c.FillPolygon(blade, kInk);
    std::vector<Point> inner;
    for (Point p : blade)
        inner.push_back({p.x * 0.975f, p.y * 0.975f});
    c.FillPolygon(inner, Rgb(190, 195, 205));
    c.FillCircle(0, 0, 140, Rgb(160, 166, 178));
    c.Ring(0, 0, 110, 3, Rgb(130, 136, 148));
    // Cut-outs that show the rotation.
    for (int i = 0; i < 4; ++i) {
        const Point p = Rotate({75, 0}, turn + i * 90.0f);
        c.FillCircle(p.x, p.y, 18, Rgb(70, 74, 84));
    }
    c.FillCircle(0, 0, 34, kInk);
    c.FillCircle(0, 0, 30, Rgb(220, 170, 30));
    c.FillCircle(0, 0, 10, kInk);
    c.Glow(-50, 60, 50, Rgb(255, 255, 255, 0.35f), 1.5f);
}

}  // namespace Resgen
