/*
 * Shrinks or enlarges pictures to fit a fixed box and lays them out as a labelled grid in one PNG.
 * MakeThumbnail prepares each picture first; WriteContactSheet then draws it at its own size, so
 * both need the same zoom.
 */
#include "Resgen_ContactSheet.h"

#include <algorithm>

#include "Resgen_Files.h"

namespace Resgen {

namespace {
constexpr int kMaxColumns = 8, kLabelHeight = 38, kGap = 10, kThumbWidth = 220, kThumbHeight = 160;
}

Thumbnail MakeThumbnail(const std::string& name, const std::string& details, const Canvas& full, int zoom)
{
    // The tightest limit wins: at zoom 1 an 880 by 320 picture takes 0.25 and becomes 220 by 80,
    // while small pictures grow no more than zoom times.
    const float k = std::min({static_cast<float>(zoom), static_cast<float>(kThumbWidth * zoom) / full.Width(),
                              static_cast<float>(kThumbHeight * zoom) / full.Height()});
    const int w = std::max(1, static_cast<int>(full.Width() * k)), h = std::max(1, static_cast<int>(full.Height() * k));
    Canvas small(w, h);
    if (k <= 1) {
        small.DrawScaled(full, 0, 0, w, h);
    } else {
        // Repeats the nearest source pixel, which keeps enlarged pixels sharp; the min guards At,
        // which does no range check.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                small.Set(x, y, full.At(std::min(full.Width() - 1, static_cast<int>(x / k)),
                                        std::min(full.Height() - 1, static_cast<int>(y / k))));
    }
    return Thumbnail{name, details, std::move(small)};
}

bool WriteContactSheet(const std::string& path, const std::vector<Thumbnail>& thumbs, TextPainter& text, int zoom)
{
    // At least one column keeps the divisions below valid for an empty list. Rows round up: 17
    // thumbnails in 8 columns take 3.
    const int kColumns = std::clamp(static_cast<int>(thumbs.size()), 1, kMaxColumns);
    const int thumbW = kThumbWidth * zoom, thumbH = kThumbHeight * zoom;
    const int cellW = thumbW + kGap, cellH = thumbH + kLabelHeight + kGap;
    const int rows = (static_cast<int>(thumbs.size()) + kColumns - 1) / kColumns;
    Canvas sheet(kColumns * cellW + kGap, std::max(1, rows) * cellH + kGap);
    sheet.Clear(Rgb(48, 48, 56));
    for (size_t i = 0; i < thumbs.size(); ++i) {
        const Thumbnail& t = thumbs[i];
        const int x = kGap + static_cast<int>(i % kColumns) * cellW, y = kGap + static_cast<int>(i / kColumns) * cellH;
        // A checkerboard behind the picture shows where it is transparent.
        for (int v = 0; v < thumbH; ++v)
            for (int u = 0; u < thumbW; ++u) {
                const bool dark = ((u / 10) + (v / 10)) % 2 == 0;
                sheet.Blend(x + u, y + v, dark ? Rgb(150, 150, 160) : Rgb(190, 190, 200), 1.0f);
            }
        const int px = x + (thumbW - t.picture.Width()) / 2, py = y + (thumbH - t.picture.Height()) / 2;
        sheet.DrawScaled(t.picture, px, py, t.picture.Width(), t.picture.Height());
        // The clip covers this cell's box and label strip while the text is drawn. It must be
        // reset before the next cell, whose checkerboard goes through it.
        sheet.SetClip(x, y, x + thumbW, y + thumbH + kLabelHeight);
        text.Draw(sheet, Face::SansBold, 11, t.name, static_cast<float>(x + 2), static_cast<float>(y + thumbH + 14),
                  Rgb(240, 240, 240));
        text.Draw(sheet, Face::Sans, 10, t.details, static_cast<float>(x + 2), static_cast<float>(y + thumbH + 30),
                  Rgb(190, 200, 210));
        sheet.ResetClip();
    }
    return WritePng(path, sheet);
}

}  // namespace Resgen
