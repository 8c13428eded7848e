#pragma once
// Procedural art: one painter per kind of picture. A painter draws one cell
// of a sheet; the canvas frame is set so that (0, 0) is the cell's centre,
// x grows to the right and y upwards, in pixels of the cell (the same units
// as the collision shapes of the sprite kind).
#include <string_view>

#include "Resgen_Canvas.h"
#include "Resgen_Table.h"
#include "Resgen_Text.h"

namespace Resgen {

struct ArtContext {
    const ResourceEntry& entry;
    std::string_view caption;  // the art key's part after ':' ("PLAY" of "button:PLAY")
    int frame = 0;             // the frame's index in the order the engine plays the cells
    int frameCount = 1;
    float width = 0, height = 0;  // of the cell
    TextPainter& text;
};

using Painter = void (*)(Canvas&, const ArtContext&);

// Paints the whole sheet of an image entry, each frame's cell where the
// engine plays that frame from (FramePlace); false for an unknown art key.
bool PaintSheet(const ResourceEntry& entry, TextPainter& text, Canvas& sheet);
// One frame of an image entry alone, on a canvas of one cell: exactly the
// pixels its cell of the sheet holds. Transparent for an unknown art key.
Canvas PaintFrame(const ResourceEntry& entry, TextPainter& text, int frame);
bool HasPainter(std::string_view art);

// Painters, grouped by file.
void PaintArcher(Canvas&, const ArtContext&);
void PaintArrow(Canvas&, const ArtContext&);

void PaintEnemy(Canvas&, const ArtContext&);
void PaintFlyingEnemy(Canvas&, const ArtContext&);
void PaintTotem(Canvas&, const ArtContext&);
void PaintBoss(Canvas&, const ArtContext&);
void PaintBossLeft(Canvas&, const ArtContext&);
void PaintBossRight(Canvas&, const ArtContext&);
void PaintFireball(Canvas&, const ArtContext&);
void PaintAuraSphere(Canvas&, const ArtContext&);
void PaintSaw(Canvas&, const ArtContext&);

void PaintForest(Canvas&, const ArtContext&);
void PaintSky(Canvas&, const ArtContext&);
void PaintNightSky(Canvas&, const ArtContext&);
void PaintJunkyard(Canvas&, const ArtContext&);
void PaintDeathScreen(Canvas&, const ArtContext&);
void PaintSign(Canvas&, const ArtContext&);
void PaintDanger(Canvas&, const ArtContext&);
void PaintPlatform(Canvas&, const ArtContext&);
void PaintGrass(Canvas&, const ArtContext&);
void PaintHolder(Canvas&, const ArtContext&);
void PaintScrap(Canvas&, const ArtContext&);
void PaintScrap2(Canvas&, const ArtContext&);
void PaintWall(Canvas&, const ArtContext&);
void PaintMovingPlatform(Canvas&, const ArtContext&);
void PaintIgnition(Canvas&, const ArtContext&);
void PaintTravelator(Canvas&, const ArtContext&);

void PaintHerb(Canvas&, const ArtContext&);
void PaintRedHerb(Canvas&, const ArtContext&);
void PaintGold(Canvas&, const ArtContext&);
void PaintGoldChunk(Canvas&, const ArtContext&);
void PaintQuiver(Canvas&, const ArtContext&);
void PaintPrayer(Canvas&, const ArtContext&);
void PaintCheckpoint(Canvas&, const ArtContext&);
void PaintFlag(Canvas&, const ArtContext&);
void PaintTeleport(Canvas&, const ArtContext&);
void PaintLives(Canvas&, const ArtContext&);
void PaintLivesUp(Canvas&, const ArtContext&);
void PaintHp(Canvas&, const ArtContext&);
void PaintHudBar(Canvas&, const ArtContext&);
void PaintParticle(Canvas&, const ArtContext&);

void PaintButton(Canvas&, const ArtContext&);
void PaintKeyboardIn(Canvas&, const ArtContext&);
void PaintCursor(Canvas&, const ArtContext&);
void PaintKey(Canvas&, const ArtContext&);
void PaintMenu(Canvas&, const ArtContext&);
void PaintPanel(Canvas&, const ArtContext&);
void PaintWhite(Canvas&, const ArtContext&);
void PaintLogoMarrowgate(Canvas&, const ArtContext&);
void PaintLogoCorvask(Canvas&, const ArtContext&);
void PaintGui(Canvas&, const ArtContext&);

// Shared drawing helpers.
Point Rotate(Point p, float degrees);
Point Add(Point a, Point b);
// Text centred on a point of the cell frame (y up), baseline placed so the
// capitals sit centred on the point.
void CenteredText(Canvas& c, const ArtContext& ctx, Face face, int size, std::string_view text, float x, float y,
                  Color color, float outline = 0, Color outlineColor = Color{0, 0, 0, 1});

}  // namespace Resgen
