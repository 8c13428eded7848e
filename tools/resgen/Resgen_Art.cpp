/*
 * Turns an art key into pixels: the part before the first colon picks a painter from a fixed
 * table, and the rest reaches that painter as a caption. PaintSheet and PaintFrame both go through
 * PaintCell, which builds the context, centres the coordinate frame and resets the canvas
 * afterwards. Sheets with several cells are composed by pasting finished frames. The helpers at
 * the end give painters shared vector and text operations and keep no state.
 */
#include "Resgen_Art.h"

#include <cmath>
#include <string>
#include <utility>

namespace Resgen {

namespace {

struct PainterEntry {
    std::string_view key;
    Painter painter;
};

// Searched from the top for an exact match, so a repeated key would hide its later twin. Painters
// listed under several keys can still read the full art string through ctx.entry.
constexpr PainterEntry kPainters[] = {
    {"archer", PaintArcher},
    {"arrow", PaintArrow},
    {"enemy", PaintEnemy},
    {"flyingEnemy", PaintFlyingEnemy},
    {"totem", PaintTotem},
    {"boss", PaintBoss},
    {"bossLeft", PaintBossLeft},
    {"bossRight", PaintBossRight},
    {"fireball", PaintFireball},
    {"auraSphere", PaintAuraSphere},
    {"saw", PaintSaw},
    {"forest", PaintForest},
    {"sky", PaintSky},
    {"nightSky", PaintNightSky},
    {"junkyard", PaintJunkyard},
    {"deathscreen", PaintDeathScreen},
    {"sign", PaintSign},
    {"danger", PaintDanger},
    {"platform", PaintPlatform},
    {"grass", PaintGrass},
    {"holder", PaintHolder},
    {"scrap", PaintScrap},
    {"scrap2", PaintScrap2},
    {"wall", PaintWall},
    {"movingPlatform", PaintMovingPlatform},
    {"ignition", PaintIgnition},
    {"travelator", PaintTravelator},
    {"herb", PaintHerb},
    {"redHerb", PaintRedHerb},
    {"gold", PaintGold},
    {"goldChunk", PaintGoldChunk},
    {"quiver", PaintQuiver},
    {"prayer", PaintPrayer},
    {"checkpoint", PaintCheckpoint},
    {"flag", PaintFlag},
    {"teleport", PaintTeleport},
    {"lives", PaintLives},
    {"livesUp", PaintLivesUp},
    {"hp", PaintHp},
    {"hudBar", PaintHudBar},
    {"particle", PaintParticle},
    {"button", PaintButton},
    {"keyboardIn", PaintKeyboardIn},
    {"cursor", PaintCursor},
    {"key", PaintKey},
    {"menu", PaintMenu},
    {"gameover", PaintPanel},
    {"levelclear", PaintPanel},
    {"gameclear", PaintPanel},
    {"credits", PaintPanel},
    {"pause", PaintPanel},
    {"white", PaintWhite},
    {"logoMarrowgate", PaintLogoMarrowgate},
    {"logoCorvask", PaintLogoCorvask},
    {"guiWhite", PaintGui},
    {"guiGray", PaintGui},
    {"guiComboDown", PaintGui},
    {"guiComboDownDisabled", PaintGui},
    {"guiArrow", PaintGui},
};

// Both halves are views into art's characters, so they must not outlive it. Only the first colon
// splits: "a:b:c" gives "a" and "b:c".
std::pair<std::string_view, std::string_view> SplitArt(std::string_view art)
{
    const size_t colon = art.find(':');
    if (colon == std::string_view::npos)
        return {art, {}};
    return {art.substr(0, colon), art.substr(colon + 1)};
}

Painter Find(std::string_view key)
{
    for (const PainterEntry& p : kPainters)
        if (p.key == key)
            return p.painter;
    return nullptr;
}

// Paints one frame on a canvas the size of one cell.
void PaintCell(Canvas& cell, const ResourceEntry& entry, TextPainter& text, int frame)
{
    const auto [key, caption] = SplitArt(entry.art);
    const Painter painter = Find(key);
    if (!painter)
        return;
    // The context holds references and a view into the entry, so it is valid only during this
    // call.
    const ArtContext ctx{entry, caption, frame, entry.columns * entry.rows, static_cast<float>(entry.cellWidth),
                         static_cast<float>(entry.cellHeight), text};
    cell.SetFrame(entry.cellWidth / 2.0f, entry.cellHeight / 2.0f, true);
    painter(cell, ctx);
    // Undoes whatever clip the painter left and the centred frame, so the caller gets the canvas
    // back in its default coordinates.
    cell.ResetClip();
    cell.ResetFrame();
}

}  // namespace

bool HasPainter(std::string_view art) { return Find(SplitArt(art).first) != nullptr; }

Canvas PaintFrame(const ResourceEntry& entry, TextPainter& text, int frame)
{
    Canvas cell(entry.cellWidth, entry.cellHeight);
    PaintCell(cell, entry, text, frame);
    return cell;
}

// The sheet must already have its full size. An unknown key is rejected before anything is drawn,
// leaving the sheet untouched.
bool PaintSheet(const ResourceEntry& entry, TextPainter& text, Canvas& sheet)
{
    if (!HasPainter(entry.art))
        return false;
    const int cells = entry.columns * entry.rows;
    if (cells == 1) {
        // The large pictures: painted in place, without a second canvas.
        PaintCell(sheet, entry, text, 0);
        return true;
    }
    for (int frame = 0; frame < cells; ++frame) {
        // The frame index counts playing order, so the cell's position comes from FramePlace and
        // not from the loop counter.
        const CellPlace place = FramePlace(entry, frame);
        sheet.Paste(PaintFrame(entry, text, frame), place.x, place.y);
    }
    return true;
}

// With y upwards, positive degrees turn counterclockwise: {1, 0} by 90 becomes about {0, 1}.
Point Rotate(Point p, float degrees)
{
    const float a = degrees * 3.14159265f / 180.0f;
    return {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)};
}

Point Add(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }

void CenteredText(Canvas& c, const ArtContext& ctx, Face face, int size, std::string_view text, float x, float y,
                  Color color, float outline, Color outlineColor)
{
    const std::string s(text);
    // Measuring a capital H instead of the text keeps the baseline the same for every caption.
    // With a top of 20 and the point at pixel row 50, the baseline lands on row 60.
    const GlyphImage cap = ctx.text.Glyph(face, size, 'H');
    const float px = c.PX(x), baseline = c.PY(y) + cap.top / 2.0f;
    if (outline > 0) {
        // The outline is 16 copies of the text, 22.5 degrees apart on a circle of that radius,
        // drawn first so the fill covers their middle.
        for (int i = 0; i < 16; ++i) {
            const float a = i * 3.14159265f / 8;
            ctx.text.Draw(c, face, size, s, px + outline * std::cos(a), baseline + outline * std::sin(a), outlineColor,
                          Align::Center);
        }
    }
    ctx.text.Draw(c, face, size, s, px, baseline, color, Align::Center);
}

}  // namespace Resgen
