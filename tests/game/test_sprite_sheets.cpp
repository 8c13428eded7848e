// The generated sprite sheets against the game that plays them.
//
// Every sheet of several rows of cells, as the generated resource tree holds
// it, played through the game's own path: the level row's sprite animation
// cuts the picture into frames, the sprite shows one of them and the
// renderer draws it at one pixel per texel. The frame the player sees is the
// one the resource generator painted for that frame's number, at the start,
// in the middle and at the end of the sheet.
//
// And every sheet the levels name has the generator's grid, and the frames
// a level plays in a loop are one whole cycle of the painted movement.

#include "PlayTest.h"

#include "Gui_HUD.h"
#include "Marrowgate_Sprite.h"
#include "Resgen_Art.h"
#include "Resgen_Table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace
{
    using Brevonia::Content::AnimationSheet;

    constexpr std::string_view SheetFolder = "Animations/";

    struct GeneratedSheet
    {
        const Resgen::ResourceEntry* entry;
        std::string file;  // below the sheet folder
    };

    // The generator's own list: every picture of more than one row of cells.
    std::vector<GeneratedSheet> MultiRowSheets()
    {
        std::vector<GeneratedSheet> sheets;
        for (const Resgen::ResourceEntry& entry : Resgen::ResourceTable())
        {
            if (entry.kind == Resgen::ResourceKind::Image && entry.rows > 1)
                sheets.push_back({&entry, std::string(entry.path.substr(SheetFolder.size()))});
        }
        return sheets;
    }

    struct DrawnCell
    {
        std::vector<uint8_t> rgb;  // rows top first
        uint8_t background[3] = {};
    };

    // The cell-sized square at the middle of the frame, where a sprite at
    // the camera's spot is drawn, and the clear colour of a frame corner.
    DrawnCell ReadMiddleCell(PlayTest::Session& play, int width, int height)
    {
        DrawnCell cell;
        std::vector<uint8_t> frame;
        if (!play.ReadFrame(frame))
            return cell;
        const int frameWidth = static_cast<int>(play.Game().GetResolutionWidth());
        const int frameHeight = static_cast<int>(play.Game().GetResolutionHeight());
        const std::size_t stride = PlayTest::FrameStride(frameWidth);
        for (int k = 0; k < 3; ++k)
            cell.background[k] = frame[static_cast<std::size_t>(k)];
        const int left = frameWidth / 2 - width / 2;
        const int top = frameHeight / 2 + height / 2 - 1;  // counted from the bottom row
        for (int row = 0; row < height; ++row)
        {
            const std::size_t at = static_cast<std::size_t>(top - row) * stride + static_cast<std::size_t>(left) * 3;
            const auto first = frame.begin() + static_cast<std::ptrdiff_t>(at);
            cell.rgb.insert(cell.rgb.end(), first, first + width * 3);
        }
        return cell;
    }

    // The pixels of the drawn cell that differ by more than a rounding from
    // a painted frame laid over the drawn frame's clear colour.
    int OffPixels(const DrawnCell& drawn, const Resgen::Canvas& painted)
    {
        constexpr double Rounding = 8.0;
        const std::vector<uint8_t> rgba = painted.ToRgba8();
        int off = 0;
        for (std::size_t pixel = 0; pixel < rgba.size() / 4; ++pixel)
        {
            const double alpha = rgba[pixel * 4 + 3] / 255.0;
            bool differs = false;
            for (std::size_t k = 0; k < 3; ++k)
            {
                const double expected = rgba[pixel * 4 + k] * alpha + drawn.background[k] * (1.0 - alpha);
                differs = differs || std::abs(expected - drawn.rgb[pixel * 3 + k]) > Rounding;
            }
            off += differs ? 1 : 0;
        }
        return off;
    }

    // Mean difference per byte of two painted frames (colour and alpha).
    double PaintedDifference(const Resgen::Canvas& a, const Resgen::Canvas& b)
    {
        const std::vector<uint8_t> first = a.ToRgba8();
        const std::vector<uint8_t> second = b.ToRgba8();
        double sum = 0.0;
        for (std::size_t i = 0; i < first.size(); ++i)
            sum += std::abs(static_cast<int>(first[i]) - static_cast<int>(second[i]));
        return sum / static_cast<double>(first.size());
    }

    const Resgen::ResourceEntry* FindGeneratedSheet(const char* file)
    {
        for (const Resgen::ResourceEntry& entry : Resgen::ResourceTable())
        {
            if (entry.kind == Resgen::ResourceKind::Image && entry.path.substr(0, SheetFolder.size()) == SheetFolder &&
                entry.path.substr(SheetFolder.size()) == file)
                return &entry;
        }
        return nullptr;
    }

    // The painted frame the drawn cell looks most like.
    int NearestPainted(const DrawnCell& drawn, const std::vector<Resgen::Canvas>& painted)
    {
        int nearest = 0;
        for (std::size_t i = 1; i < painted.size(); ++i)
        {
            if (OffPixels(drawn, painted[i]) < OffPixels(drawn, painted[static_cast<std::size_t>(nearest)]))
                nearest = static_cast<int>(i);
        }
        return nearest;
    }
}

TEST_F(PlayTestFixture, EveryMultiRowSheetShowsTheFramePaintedForItsNumber)
{
    const std::vector<GeneratedSheet> generated = MultiRowSheets();
    ASSERT_FALSE(generated.empty());

    // One level with a stopped sprite of each sheet at the camera's spot,
    // every cell a frame; one is shown at a time.
    std::vector<AnimationSheet> sheets;
    sheets.reserve(generated.size());
    auto* factory = MARROW_NEW PlayTest::TestLevelFactory();
    PlayTest::TestLevelFactory::TestLevel level;
    for (const GeneratedSheet& sheet : generated)
    {
        ASSERT_EQ(sheet.entry->path.substr(0, SheetFolder.size()), SheetFolder);
        const Resgen::ResourceEntry& entry = *sheet.entry;
        sheets.emplace_back(sheet.file.c_str(), entry.columns, entry.rows, 1.0f,
                            static_cast<std::size_t>(entry.columns * entry.rows));
        level.rows[1].push_back(Brevonia::Content::SpriteRow{.name = sheet.file.c_str(),
                                                             .animations = {&sheets.back()}, .playing = false});
    }
    factory->AddLevel(level);
    PlayTest::Session play(factory, 0);
    // As the game's own pointer does: the GUI's pointer would be drawn over
    // the sprite.
    GUI::HUD::GetInstance()->ShowCursor(false);
    play.Step();

    Resgen::TextPainter text;
    ASSERT_TRUE(text.Ok());
    for (const GeneratedSheet& sheet : generated)
    {
        SCOPED_TRACE(sheet.file);
        const Resgen::ResourceEntry& entry = *sheet.entry;
        std::vector<Resgen::Canvas> painted;
        const int cells = entry.columns * entry.rows;
        for (int frame = 0; frame < cells; ++frame)
            painted.push_back(Resgen::PaintFrame(entry, text, frame));

        for (const GeneratedSheet& other : generated)
            play.Find(other.file.c_str())->SetVisible(&other == &sheet);
        auto* sprite = play.Find<Marrowgate::Sprite>(sheet.file.c_str());
        ASSERT_NE(sprite, nullptr);
        for (const int frame : {0, cells / 2, cells - 1})
        {
            sprite->SetCurrentFrameIndex(static_cast<uint32_t>(frame), true);
            play.Step();
            ASSERT_EQ(sprite->GetCurrentFrameIndex(), static_cast<uint32_t>(frame));
            const DrawnCell drawn = ReadMiddleCell(play, entry.cellWidth, entry.cellHeight);
            ASSERT_FALSE(drawn.rgb.empty());
            // A wrong frame differs in several hundred pixels even where
            // little moves; a hundredth of the cell leaves room for the
            // rasteriser's rounding.
            const int allowed = entry.cellWidth * entry.cellHeight / 100;
            EXPECT_LT(OffPixels(drawn, painted[static_cast<std::size_t>(frame)]), allowed)
                << "frame " << frame << " looks most like the painted frame " << NearestPainted(drawn, painted);
        }
    }
}

// A sprite that a level builds playing loops its frames: the frame the
// painter would paint after the last one shown is the first again, so the
// loop shows each phase of the movement once and turns back to its start
// without a jump. The pointer is the exception: its class plays its frames
// once while the button is held, whatever its row says.
TEST(SpriteSheets, LevelSheetsHaveTheGeneratedGridAndLoopedOnesAWholeCycle)
{
    Resgen::TextPainter text;
    ASSERT_TRUE(text.Ok());
    std::set<std::pair<const AnimationSheet*, bool>> seen;
    for (const Brevonia::Content::LayerTable* table : Brevonia::Content::GetLayerTables())
    {
        for (const Brevonia::Content::ContentRow& row : table->rows)
        {
            const auto* sprite = std::get_if<Brevonia::Content::SpriteRow>(&row);
            if (sprite == nullptr)
                continue;
            for (const AnimationSheet* sheet : sprite->animations)
            {
                if (sheet == nullptr || !seen.insert({sheet, sprite->playing}).second)
                    continue;
                SCOPED_TRACE(sheet->file);
                const Resgen::ResourceEntry* entry = FindGeneratedSheet(sheet->file);
                ASSERT_NE(entry, nullptr);
                EXPECT_EQ(entry->columns, sheet->columns);
                EXPECT_EQ(entry->rows, sheet->rows);
                EXPECT_LE(sheet->frameCount, static_cast<std::size_t>(entry->columns * entry->rows));
                const bool pointer = std::string_view(sprite->className) == "CursorClass";
                if (!sprite->playing || pointer || sheet->frameCount < 2)
                    continue;
                const Resgen::Canvas first = Resgen::PaintFrame(*entry, text, 0);
                const Resgen::Canvas afterLast = Resgen::PaintFrame(*entry, text, static_cast<int>(sheet->frameCount));
                EXPECT_LT(PaintedDifference(afterLast, first), 0.5)
                    << "the frame after the last of " << sheet->frameCount << " is not the first";
            }
        }
    }
}
