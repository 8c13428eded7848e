#include "Resgen_Skins.h"

#include "Resgen_Files.h"

namespace Resgen {

namespace {

// The face colour of state k of each skin.
Color StateColor(std::string_view art, int k)
{
    if (art == "skin:form") {
        const Color form[6] = {Rgb(40, 90, 170), Rgb(60, 64, 74), Rgb(60, 64, 74), Rgb(60, 64, 74), Rgb(90, 96, 110),
                               Rgb(90, 96, 110)};
        return form[k % 6];
    }
    // normal, pressed, hover, focused, disabled, checked
    const Color control[6] = {Rgb(80, 86, 100), Rgb(50, 54, 64), Rgb(110, 120, 140), Rgb(70, 110, 170),
                              Rgb(120, 120, 124), Rgb(60, 140, 80)};
    return control[k % 6];
}

}  // namespace

Canvas MakeSkin(const ResourceEntry& e, std::vector<std::uint8_t>& states)
{
    const int side = e.cellWidth, count = e.columns;
    Canvas c(side * count, side);
    const bool round = e.art == "skin:radio";
    ByteWriter w;
    w.I32(count);
    const float border = side / 4.0f;
    for (int k = 0; k < count; ++k) {
        const float x = static_cast<float>(k * side);
        c.SetClip(k * side, 0, (k + 1) * side, side);
        c.SetFrame(x + side / 2.0f, side / 2.0f, true);
        const Color face = StateColor(e.art, k);
        const float h = side / 2.0f;
        if (round) {
            c.FillCircle(0, 0, h - 1, Rgb(20, 20, 24));
            c.FillCircle(0, 0, h - 3, face);
            c.FillCircle(0, 0, h / 3, k == 5 ? Rgb(240, 240, 240) : Scale(face, 0.7f));
        } else {
            c.FillRoundRect(-h, -h, h, h, 6, Rgb(20, 20, 24));
            c.FillRoundRect(-h + 2, -h + 2, h - 2, h - 2, 5, face);
            c.FillRoundRect(-h + 2, 0, h - 2, h - 2, 5, Rgb(255, 255, 255, 0.15f));
        }
        w.F32(x);
        w.F32(0);
        w.F32(static_cast<float>(side));
        w.F32(static_cast<float>(side));
        w.F32(border);
        w.F32(side - border);
        w.F32(border);
        w.F32(side - border);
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
