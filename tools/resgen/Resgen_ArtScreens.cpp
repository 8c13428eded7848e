// Screens and interface art: buttons with their captions, full-screen
// panels, the menu backdrop, the cursor, logos and the GUI toolkit's pictures.
#include <algorithm>
#include <cmath>
#include <string>

#include "Resgen_Art.h"

namespace Resgen {

namespace {

const Color kInk = Rgb(20, 18, 16);
const Color kGoldTrim = Rgb(230, 190, 80);

void Vignette(Canvas& c, const ArtContext& ctx, Color top, Color bottom)
{
    const float w = ctx.width / 2, h = ctx.height / 2;
    c.GradientRect(-w, h, w, -h, top, bottom);
    c.FillRoundRect(-w + 20, -h + 20, w - 20, h - 20, 30, Rgb(0, 0, 0, 0.15f));
    c.FillRect(-w + 40, h - 44, w - 40, h - 40, WithAlpha(kGoldTrim, 0.8f));
    c.FillRect(-w + 40, -h + 40, w - 40, -h + 44, WithAlpha(kGoldTrim, 0.8f));
}

void Title(Canvas& c, const ArtContext& ctx, std::string_view text, float y, int size, Color col, float x = 0)
{
    const int fitted = ctx.text.FitSize(Face::SerifBold, size, std::string(text), static_cast<int>(ctx.width) - 120);
    CenteredText(c, ctx, Face::SerifBold, fitted, text, x, y, col, 4, Rgb(0, 0, 0, 0.85f));
}

void Line(Canvas& c, const ArtContext& ctx, std::string_view text, float y, int size, Color col = Rgb(245, 240, 225),
          float x = 0)
{
    CenteredText(c, ctx, Face::Sans, size, text, x, y, col, 2, Rgb(0, 0, 0, 0.7f));
}

void Leaves(Canvas& c, float w, float h, int seed)
{
    Random rng(static_cast<std::uint32_t>(seed));
    for (int i = 0; i < 40; ++i) {
        const float x = rng.Range(-w, w), y = rng.Range(-h, h);
        const Point tip = Add({x, y}, Rotate({0, 14}, rng.Range(0, 360)));
        c.Line(x, y, tip.x, tip.y, 6, Rgb(60, 160, 70, 0.5f));
    }
}

// Leaves the rectangle x0..x1, y0..y1 of the cell transparent, its corner at
// (x0, y1) rounded with the radius and edged with a gold trim, so that what
// stands behind the picture shows through.
void CutOut(Canvas& c, float x0, float y0, float x1, float y1, float radius)
{
    const float cx = c.PX(x0 + radius), cy = c.PY(y1 - radius), r = c.PR(radius);
    const float left = c.PX(x0), right = c.PX(x1), top = c.PY(y1), bottom = c.PY(y0);
    c.Shade([&](int px, int py, Color current) {
        const float x = px + 0.5f, y = py + 0.5f;
        // Signed distance to the cut's edge, negative inside.
        float inside = std::max({left - x, x - right, top - y, y - bottom});
        if (x < cx && y < cy)
            inside = std::max(inside, std::hypot(x - cx, y - cy) - r);
        const float keep = std::clamp(inside + 0.5f, 0.0f, 1.0f);
        return Color{current.r * keep, current.g * keep, current.b * keep, current.a * keep};
    });
    const Color trim = WithAlpha(kGoldTrim, 0.8f);
    c.Line(x0 + radius, y1, x1, y1, 3, trim);
    c.Line(x0, y0, x0, y1 - radius, 3, trim);
    c.Arc(x0 + radius, y1 - radius, radius, 90, 180, 3, trim);
}

}  // namespace

void PaintButton(Canvas& c, const ArtContext& ctx)
{
    const bool hover = ctx.frame == 1;
    const std::string caption(ctx.caption);
    if (hover)
        c.Glow(0, 0, 110, Rgb(255, 230, 120, 0.45f), 1.2f);
    const Color trim = hover ? Rgb(255, 230, 120) : kGoldTrim;
    // A gold-rimmed green plaque with a glossy upper half.
    c.FillRoundRect(-97, -45, 97, 45, 20, kInk);
    c.FillRoundRect(-94, -42, 94, 42, 18, trim);
    c.FillRoundRect(-89, -37, 89, 37, 14, hover ? Rgb(60, 150, 66) : Rgb(36, 96, 44));
    c.FillRoundRect(-89, 0, 89, 37, 14, Rgb(255, 255, 255, hover ? 0.22f : 0.12f));
    c.FillRect(-70, -37, 70, -33, Rgb(0, 0, 0, 0.2f));
    const int size = ctx.text.FitSize(Face::SansBold, 34, caption, 164);
    CenteredText(c, ctx, Face::SansBold, size, caption, 0, 0, hover ? Rgb(255, 240, 140) : Rgb(250, 250, 245), 2.5f,
                 Rgb(10, 30, 10));
}

void PaintKeyboardIn(Canvas& c, const ArtContext&)
{
    // The keyboard highlight: a bright golden sparkle.
    c.Glow(0, 0, 32, Rgb(255, 220, 80, 0.7f), 1.3f);
    c.FillPolygon({{0, 30}, {6, 6}, {30, 0}, {6, -6}, {0, -30}, {-6, -6}, {-30, 0}, {-6, 6}}, Rgb(255, 236, 140));
    c.FillCircle(0, 0, 6, Rgb(255, 255, 240));
}

void PaintCursor(Canvas& c, const ArtContext& ctx)
{
    // An aiming reticle; its centre is the pointer's spot. While the mouse
    // button is held the frames turn it and draw its ring in as the charge grows.
    const float t = static_cast<float>(ctx.frame) / (ctx.frameCount - 1);
    const float ring = 24 - 10 * t;
    const Color col = Mix(Rgb(255, 255, 255), Rgb(255, 70, 50), t);
    c.Ring(0, 0, ring, 4.5f, Rgb(0, 0, 0, 0.6f));
    c.Ring(0, 0, ring, 2.5f, col);
    for (int i = 0; i < 4; ++i) {
        const Point a = Rotate({ring - 6, 0}, t * 90 + i * 90.0f), b = Rotate({ring + 8, 0}, t * 90 + i * 90.0f);
        c.Line(a.x, a.y, b.x, b.y, 4.5f, Rgb(0, 0, 0, 0.6f));
        c.Line(a.x, a.y, b.x, b.y, 2.5f, col);
    }
    c.FillCircle(0, 0, 3, Rgb(0, 0, 0, 0.6f));
    c.FillCircle(0, 0, 1.8f, col);
}

void PaintKey(Canvas& c, const ArtContext& ctx)
{
    c.FillRoundRect(-23, -23, 23, 23, 7, kInk);
    c.FillRoundRect(-21, -19, 21, 21, 6, Rgb(210, 210, 215));
    c.FillRoundRect(-17, -12, 17, 19, 5, Rgb(245, 245, 248));
    CenteredText(c, ctx, Face::SansBold, 24, ctx.caption, 0, 3, Rgb(30, 30, 40));
}

void PaintMenu(Canvas& c, const ArtContext& ctx)
{
    const float w = ctx.width / 2, h = ctx.height / 2;
    c.GradientRect(-w, h, w, -h, Rgb(90, 160, 220), Rgb(200, 230, 240));
    c.Glow(-420, 250, 200, Rgb(255, 250, 200, 0.8f), 1.4f);
    // Rolling hills and a forest along the bottom.
    for (int layer = 0; layer < 3; ++layer) {
        std::vector<Point> hill;
        for (int i = 0; i <= 64; ++i) {
            const float x = -w + i * 2 * w / 64;
            hill.push_back({x, -150.0f - layer * 80 + 50 * std::sin(x / (170.0f - layer * 30) + layer)});
        }
        hill.push_back({w, -h});
        hill.push_back({-w, -h});
        c.FillPolygon(hill, layer == 0 ? Rgb(120, 170, 140) : layer == 1 ? Rgb(70, 140, 80) : Rgb(40, 100, 50));
    }
    for (int i = 0; i < 22; ++i) {
        const float x = -w + 30 + i * 60.0f, base = -300 + 20 * std::sin(i * 1.3f);
        c.FillRect(x - 5, base, x + 5, base + 40, Rgb(70, 50, 30));
        c.FillPolygon({{x - 34, base + 30}, {x, base + 140}, {x + 34, base + 30}}, Rgb(26, 80, 40));
    }
    Leaves(c, w, h, 3);
    // The menu shows this picture centred at (-113, 53), between its two rows
    // of buttons; the how-to screen (under its help text, which fills the
    // left two thirds) and the shop (under its items and HUD, at the top and
    // the bottom right) at (0, 0). The title keeps to the right of the middle,
    // where it is free on all three.
    const float titleX = 330;
    const int size = ctx.text.FitSize(Face::SerifBold, 84, "BREVONIA", 320);
    CenteredText(c, ctx, Face::SerifBold, size, "BREVONIA", titleX, 40, Rgb(255, 236, 150), 4, Rgb(0, 0, 0, 0.85f));
    Line(c, ctx, "The last rainforest", -20, 26, Rgb(245, 240, 225), titleX);
    Line(c, ctx, "needs its archer", -52, 26, Rgb(245, 240, 225), titleX);
}

void PaintPanel(Canvas& c, const ArtContext& ctx)
{
    const std::string_view kind = ctx.entry.art;
    if (kind == "gameover") {
        Vignette(c, ctx, Rgb(60, 10, 14), Rgb(16, 4, 6));
        Title(c, ctx, "GAME OVER", 60, 130, Rgb(235, 60, 50));
        Line(c, ctx, "The forest falls silent... try again.", -60, 32);
    } else if (kind == "levelclear") {
        Vignette(c, ctx, Rgb(40, 110, 60), Rgb(14, 50, 26));
        Leaves(c, ctx.width / 2, ctx.height / 2, 8);
        Title(c, ctx, "LEVEL CLEAR!", 60, 120, Rgb(255, 230, 120));
        Line(c, ctx, "Onward to the shop, archer.", -60, 32);
    } else if (kind == "gameclear") {
        Vignette(c, ctx, Rgb(250, 210, 100), Rgb(120, 70, 20));
        c.Glow(0, 40, 500, Rgb(255, 255, 220, 0.6f), 1.2f);
        Title(c, ctx, "GAME CLEAR!", 80, 120, Rgb(255, 250, 230));
        Line(c, ctx, "You saved the last rainforest.", -30, 36);
        Line(c, ctx, "Thank you for playing Brevonia!", -90, 28);
    } else if (kind == "credits") {
        Vignette(c, ctx, Rgb(24, 50, 40), Rgb(8, 20, 16));
        Leaves(c, ctx.width / 2, ctx.height / 2, 9);
        Title(c, ctx, "CREDITS", 280, 90, Rgb(255, 230, 140));
        const char* lines[] = {"BREVONIA", "Game design, code and art: the Brevonia team",
                               "Engine: Marrowgate", "Published by Corvask", "Fonts: DejaVu",
                               "Thank you for playing!"};
        float y = 170;
        for (const char* l : lines) {
            Line(c, ctx, l, y, l == lines[0] ? 40 : 30);
            y -= 70;
        }
        // The credits screen writes its hint "Press spacebar to return." at
        // (308, -345), beside this picture and at its depth: its corner stays
        // open.
        CutOut(c, 290, -ctx.height / 2 - 1, ctx.width / 2 + 1, -312, 16);
    } else {  // pause
        // The buttons and the how-to text stand around the middle and up to
        // 370 above it: the title goes to the bottom.
        c.Clear(Rgb(10, 14, 24, 0.9f));
        c.FillRoundRect(-600, -360, 600, 360, 30, Rgb(30, 40, 60, 0.9f));
        c.FillRect(-560, -226, 560, -222, WithAlpha(kGoldTrim, 0.8f));
        Title(c, ctx, "PAUSED", -290, 80, Rgb(255, 255, 255));
    }
}

void PaintWhite(Canvas& c, const ArtContext&) { c.Clear(Rgb(255, 255, 255)); }

void PaintLogoMarrowgate(Canvas& c, const ArtContext& ctx)
{
    // The engine's logo: a gate of two bone-white pillars under an arch, and the name.
    // The gate stands low enough for its arch to fit the 180 pixels.
    const Color bone = Rgb(60, 56, 70), accent = Rgb(190, 50, 60);
    c.FillRect(-380, -82, -350, 20, bone);
    c.FillRect(-270, -82, -240, 20, bone);
    c.Arc(-310, 20, 55, 0, 180, 16, bone);
    c.FillRect(-395, -90, -225, -76, bone);
    c.FillPolygon({{-310, 54}, {-298, 30}, {-310, 6}, {-322, 30}}, accent);
    const int size = ctx.text.FitSize(Face::SerifBold, 120, "Marrowgate", 560);
    ctx.text.Draw(c, Face::SerifBold, size, "Marrowgate", c.PX(-200), c.PY(-30), bone);
    ctx.text.Draw(c, Face::SansBold, 28, "2D GAME ENGINE", c.PX(-190), c.PY(-72), accent);
}

void PaintLogoCorvask(Canvas& c, const ArtContext& ctx)
{
    // The maker's logo: a raven's head in a ring, and the name.
    const Color ink = Rgb(24, 24, 32), accent = Rgb(40, 120, 200);
    c.Ring(-560, 0, 170, 18, accent);
    c.FillCircle(-570, 20, 110, ink);
    c.FillPolygon({{-480, 50}, {-360, 0}, {-480, -10}}, ink);  // beak
    c.FillPolygon({{-660, 60}, {-720, -120}, {-560, -90}}, ink);
    c.FillCircle(-530, 50, 16, Rgb(255, 255, 255));
    c.FillCircle(-526, 50, 8, ink);
    const int size = ctx.text.FitSize(Face::SansBold, 300, "Corvask", 980);
    ctx.text.Draw(c, Face::SansBold, size, "Corvask", c.PX(-330), c.PY(-60), ink);
    ctx.text.Draw(c, Face::Sans, 64, "G A M E S", c.PX(-320), c.PY(-170), accent);
}

void PaintGui(Canvas& c, const ArtContext& ctx)
{
    const std::string_view kind = ctx.entry.art;
    const float w = ctx.width / 2, h = ctx.height / 2;
    if (kind == "guiWhite") {
        c.Clear(Rgb(255, 255, 255));
    } else if (kind == "guiGray") {
        c.Clear(Rgb(128, 128, 132));
        c.GradientRect(-w, h, w, -h, Rgb(150, 150, 156), Rgb(110, 110, 116));
    } else if (kind == "guiComboDown" || kind == "guiComboDownDisabled") {
        const Color col = kind == "guiComboDown" ? Rgb(30, 30, 36) : Rgb(150, 150, 156);
        c.FillPolygon({{-6, 3}, {6, 3}, {0, -4}}, col);
    } else {  // guiArrow: the default pointer, its tip at the picture's top left
        const std::vector<Point> arrow{{-16, 16}, {-16, -8}, {-10, -3}, {-5, -13}, {-1, -11}, {-6, -1}, {2, -1}};
        c.FillPolygon(arrow, Rgb(0, 0, 0));
        std::vector<Point> inner;
        for (Point p : arrow)
            inner.push_back({-14.5f + (p.x + 16) * 0.85f, 14 + (p.y - 16) * 0.85f});
        c.FillPolygon(inner, Rgb(255, 255, 255));
    }
}

}  // namespace Resgen
