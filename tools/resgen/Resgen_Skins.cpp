#include "Resgen_Skins.h"

#include "Resgen_Files.h"

namespace Resgen {

namespace {

const Color kOutline = Rgb(20, 20, 24);

// Forms: caption, left, right and bottom border are light, since the form
// tints them with its active or inactive colour; then the close button's
// normal, pressed and hover looks.
void PaintFormState(Canvas& c, int k, float h)
{
    if (k <= 3) {
        const Color face = k == 0 ? Rgb(236, 240, 248) : Rgb(205, 210, 220);
        c.FillRect(-h, -h, h, h, kOutline);
        c.FillRect(-h + 1, -h + 1, h - 1, h - 1, face);
        if (k == 0)
            c.FillRect(-h + 1, 0, h - 1, h - 1, Rgb(255, 255, 255, 0.35f));
        return;
    }
    const Color close[3] = {Rgb(150, 156, 168), Rgb(110, 40, 40), Rgb(210, 70, 60)};
    c.FillRoundRect(-h, -h, h, h, 5, kOutline);
    c.FillRoundRect(-h + 2, -h + 2, h - 2, h - 2, 4, close[k - 4]);
    const float arm = h * 0.45f;
    c.Line(-arm, -arm, arm, arm, 3, Rgb(250, 250, 250));
    c.Line(-arm, arm, arm, -arm, 3, Rgb(250, 250, 250));
}

// Buttons: normal, pressed, hover, focused, disabled.
void PaintButtonState(Canvas& c, int k, float h)
{
    const Color face[5] = {Rgb(80, 86, 100), Rgb(50, 54, 64), Rgb(110, 120, 140), Rgb(70, 110, 170),
                           Rgb(120, 120, 124)};
    c.FillRoundRect(-h, -h, h, h, 6, kOutline);
    c.FillRoundRect(-h + 2, -h + 2, h - 2, h - 2, 5, face[k]);
    c.FillRoundRect(-h + 2, 0, h - 2, h - 2, 5, Rgb(255, 255, 255, 0.15f));
}

// Radio buttons: focused, normal, disabled, hover and pressed, unchecked
// (0 to 4) and checked (5 to 9).
void PaintRadioState(Canvas& c, int k, float h)
{
    const Color ring[5] = {Rgb(70, 110, 170), Rgb(80, 86, 100), Rgb(150, 150, 154), Rgb(110, 120, 140),
                           Rgb(50, 54, 64)};
    const bool checked = k >= 5;
    c.FillCircle(0, 0, h - 0.5f, kOutline);
    c.FillCircle(0, 0, h - 1.5f, ring[k % 5]);
    c.FillCircle(0, 0, h - 3.0f, Rgb(236, 238, 242));
    if (checked)
        c.FillCircle(0, 0, h - 4.5f, k % 5 == 2 ? Rgb(150, 150, 154) : Rgb(40, 150, 70));
}

}  // namespace

Canvas MakeSkin(const ResourceEntry& e, std::vector<std::uint8_t>& states)
{
    const int side = e.cellWidth, count = e.columns;
    Canvas c(side * count, side);
    const bool radio = e.art == "skin:radio";
    // Radio buttons are drawn at their cell size: the centre slice is one pixel.
    const float border = radio ? static_cast<float>(side / 2) : side / 4.0f;
    const float inner = radio ? static_cast<float>(side - side / 2) : side - border;
    ByteWriter w;
    w.I32(count);
    for (int k = 0; k < count; ++k) {
        const float x = static_cast<float>(k * side);
        c.SetClip(k * side, 0, (k + 1) * side, side);
        c.SetFrame(x + side / 2.0f, side / 2.0f, true);
        const float h = side / 2.0f;
        if (e.art == "skin:form")
            PaintFormState(c, k, h);
        else if (radio)
            PaintRadioState(c, k, h);
        else
            PaintButtonState(c, k, h);
        w.F32(x);
        w.F32(0);
        w.F32(static_cast<float>(side));
        w.F32(static_cast<float>(side));
        w.F32(border);
        w.F32(inner);
        w.F32(border);
        w.F32(inner);
    }
    c.ResetClip();
    c.ResetFrame();
    states = std::move(w.bytes);
    return c;
}

bool WriteSkin(const ResourceEntry& e, const std::string& basePath, Canvas* picture)
{
    std::vector<std::uint8_t> states;
    Canvas c = MakeSkin(e, states);
    const bool ok = WriteFileAtomically(basePath + ".gui", states) && WritePng(basePath + ".png", c);
    if (picture)
        *picture = std::move(c);
    return ok;
}

}  // namespace Resgen
