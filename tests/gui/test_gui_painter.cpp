/*
 * Checks what the painter writes into render contexts before they reach the queue: clipped and
 * mirrored images, laid-out text, colour, depth and effect, and the painter's own saved record.
 * The usual path is to set the painter's state, draw into a context and then inspect the context;
 * queueing is a separate step that skips contexts with nothing to show. The painter belongs to the
 * hud and keeps its state between draws, so each test starts from Reset() and changes only what it
 * needs.
 */
#include "gui_fixture.h"

#include "Core_File.h"
#include "Gui_Folders.h"
#include "Gui_Graphics.h"

#include <cmath>

namespace
{
    using GUI::NRectangle;
    using GUI::TRectangle;

    class GuiPainterTest : public GuiTest::GuiFixture
    {
    protected:
        void SetUp() override
        {
            GuiFixture::SetUp();
            // Borrowed from the hud, so the pointer is good only as long as the fixture's hud
            // lives.
            painter = &hud->GetGraphics();
            font = Engine::GetBitmapFont(GUI::GetFontPath("DefaultFont"));
            ASSERT_TRUE(font->IsLoaded());
            // The state must be reset here because the painter is shared with the hud and may have
            // been used before the test begins.
            painter->Reset();
        }

        Engine::GlyphRecord Glyph(char c) const
        {
            Engine::GlyphRecord g;
            // Where char is signed, bytes from 128 up would be negative; the cast keeps the code
            // in 0 to 255.
            font->GetGlyph(static_cast<unsigned char>(c), g);
            return g;
        }

        // The left edge of quad k of a laid-out text.
        static float QuadLeft(const Engine::StringRenderContext& context, std::size_t k)
        {
            // Each drawn glyph has four vertices and the first lies on its left edge, so quad 1
            // starts at vertex 4.
            return context.vertices[4 * k].x;
        }

        // Lays the text out into a fresh context, so no earlier layout can influence the result.
        Engine::StringRenderContext Layout(float x, float y, const char* text)
        {
            Engine::StringRenderContext context;
            painter->DrawText(context, x, y, text, font);
            return context;
        }

        GUI::Graphics* painter = nullptr;
        Core::SmartPtr<Engine::BitmapFont> font;
    };

    TEST_F(GuiPainterTest, AnImageOutsideTheClipIsHiddenAndNotQueued)
    {
        Core::SmartPtr<Engine::TextRenderContext> context(new Engine::TextRenderContext());
        painter->SetClipRectangle(NRectangle(0, 0, 100, 100));
        // The second rectangle does overlap the clip, from 99.5 to 100, but half a pixel is too
        // little to be drawn.
        for (const TRectangle& outside : {TRectangle(200, 0, 10, 10), TRectangle(99.5f, 0, 10, 10)})
        {
            painter->DrawImage(*context, outside, painter->GetWhiteTexture());
            EXPECT_FALSE(context->drawFlag);
            // Queueing honours the cleared draw flag, so callers may queue a context without
            // asking whether its image was visible.
            painter->QueueImage(context);
            EXPECT_TRUE(Queued().empty());
        }
    }

    TEST_F(GuiPainterTest, ACutImageKeepsItsPictureInPlaceAndMirrorsAfterwards)
    {
        Engine::TextRenderContext context;
        painter->SetClipRectangle(NRectangle(50, 0, 100, 100));
        painter->DrawImage(context, TRectangle(0, 0, 100, 100), painter->GetWhiteTexture());
        ASSERT_TRUE(context.drawFlag);
        // The clip starts at 50, halfway through the image, so the left edge moves to 50 and its u
        // to 0.5. The picture is cut and not squeezed into the smaller area.
        EXPECT_FLOAT_EQ(context.corners[0].x, 50.0f);
        EXPECT_FLOAT_EQ(context.corners[2].x, 100.0f);
        EXPECT_FLOAT_EQ(context.texCoords[0], 0.5f);
        EXPECT_FLOAT_EQ(context.texCoords[2], 1.0f);

        // Vertex 0's texture coordinates under each mirroring.
        const struct
        {
            bool h, v;
            float u, w;
        } cases[] = {{false, false, 0, 0}, {true, false, 1, 0}, {false, true, 0, 1}, {true, true, 1, 1}};
        // Wide enough to leave the small image whole, so the coordinates below show the mirroring
        // alone.
        painter->SetClipRectangle(NRectangle(0, 0, 400, 300));
        for (const auto& c : cases)
        {
            painter->SetMirroring(c.h, c.v);
            painter->DrawImage(context, TRectangle(0, 0, 10, 10), painter->GetWhiteTexture());
            EXPECT_FLOAT_EQ(context.texCoords[0], c.u) << c.h << c.v;
            EXPECT_FLOAT_EQ(context.texCoords[1], c.w) << c.h << c.v;
        }
    }

    TEST_F(GuiPainterTest, TheDrawnAlphaIsTheOpacityAndTheEffectFollowsTheFiltering)
    {
        Engine::TextRenderContext context;
        painter->SetColor(Math::Color(1, 0, 0, 0));
        painter->DrawImage(context, TRectangle(0, 0, 10, 10), painter->GetWhiteTexture());
        // The colour was set with alpha 0 but is drawn with 1: the opacity replaces the alpha and
        // is not multiplied with it, which would give 0.
        EXPECT_EQ(context.colour, Math::Color(1, 0, 0, 1));
        EXPECT_EQ(context.effect.Get(), painter->GetImageEffect().Get());
        painter->SetOpacity(0.5f);
        painter->SetLinearFiltering(true);
        painter->DrawImage(context, TRectangle(0, 0, 10, 10), painter->GetWhiteTexture());
        EXPECT_FLOAT_EQ(context.colour.a, 0.5f);
        EXPECT_EQ(context.effect.Get(), painter->GetLinearImageEffect().Get());
        // Text keeps the nearest filter whatever the flag says.
        Engine::StringRenderContext text = Layout(10, 10, "Hi");
        EXPECT_EQ(text.effect.Get(), painter->GetImageEffect().Get());
    }

    TEST_F(GuiPainterTest, ThePenStartsALineUnroundedOnlyAtZero)
    {
        const Engine::GlyphRecord a = Glyph('A');
        // Room left of the pen: the quad starts left of it by the offset.
        painter->SetClipRectangle(NRectangle(-100, 0, 400, 100));
        const Engine::StringRenderContext atZero = Layout(0, 50, "A");
        const Engine::StringRenderContext atTen = Layout(10, 50, "A");
        ASSERT_EQ(atZero.vertices.size(), 4u);
        // At x = 0 the quad is shifted by the exact offset and no spacing is added. At any other
        // start, such as 10 below, the glyph's spacing is added and the offset is rounded up
        // first.
        EXPECT_FLOAT_EQ(QuadLeft(atZero, 0), -a.leftOffset);
        EXPECT_FLOAT_EQ(QuadLeft(atTen, 0), 10.0f + static_cast<float>(a.spacing) - std::ceil(a.leftOffset));
        // The quad is as wide as the font's cell and not as wide as the visible glyph, so
        // neighbouring quads may overlap.
        EXPECT_FLOAT_EQ(atTen.vertices[2].x - atTen.vertices[0].x, static_cast<float>(font->GetCellSize()));
        // Two triangles for each quad, which share the diagonal from vertex 0 to vertex 2.
        EXPECT_EQ(atTen.indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    }

    TEST_F(GuiPainterTest, ControlCharactersMoveThePenAsTheFontMeasures)
    {
        // A TAB is four spaces; a CR does not move; an LF starts a line below.
        const Engine::StringRenderContext tab = Layout(10, 100, "a\tb");
        const Engine::StringRenderContext spaces = Layout(10, 100, "a    b");
        // Quad 1 is the b in both texts: neither a tab nor a space produces a quad, they only move
        // the pen.
        EXPECT_FLOAT_EQ(QuadLeft(tab, 1), QuadLeft(spaces, 1));
        const Engine::StringRenderContext cr = Layout(10, 100, "a\rb");
        const Engine::StringRenderContext plain = Layout(10, 100, "ab");
        EXPECT_FLOAT_EQ(QuadLeft(cr, 1), QuadLeft(plain, 1));
        const Engine::StringRenderContext lf = Layout(10, 100, "a\nb");
        const Engine::StringRenderContext alone = Layout(10, 100, "b");
        // After a line feed the pen returns to the x the text started at, so b stands where it
        // would stand alone.
        EXPECT_FLOAT_EQ(QuadLeft(lf, 1), QuadLeft(alone, 0));
        // Vertex 4 opens the second quad. The y axis points up, so the next line has the smaller
        // y.
        EXPECT_FLOAT_EQ(lf.vertices[4].y, 100.0f - font->GetLineHeight());
    }

    TEST_F(GuiPainterTest, BytesWithoutAGlyphDrawAsTheSpacesCell)
    {
        float space[8];
        font->GetGlyphTexCoords(32, space);
        // The codes just past the ends of the control range and of the 7-bit range are tried, as
        // well as the highest byte.
        for (const char* text : {"A\x01", "A\x1f", "A\x80", "A\xff"})
        {
            const Engine::StringRenderContext context = Layout(10, 10, text);
            ASSERT_EQ(context.texCoords.size(), 16u) << static_cast<int>(text[1]);
            // Two quads with four corners of two values make 16; the odd byte's own eight start at
            // index 8. Unlike a real space, such a byte does produce a quad, one that shows the
            // space's cell.
            for (int i = 0; i < 8; ++i)
                EXPECT_FLOAT_EQ(context.texCoords[static_cast<std::size_t>(8 + i)], space[i]);
        }
    }

    TEST_F(GuiPainterTest, ClippedGlyphsAreDroppedWithoutMovingTheRest)
    {
        // A clip that leaves half a pixel of the first glyph's quad.
        const Engine::StringRenderContext whole = Layout(10, 10, "ABCDEFGH");
        ASSERT_EQ(whole.vertices.size(), 32u);
        const float firstRight = whole.vertices[1].x;
        // Moves the clip's left edge to half a pixel before the end of the first quad, which is
        // then too narrow to be kept.
        painter->SetClipRectangle(NRectangle(firstRight - 0.5f, 0, 400, 300));
        const Engine::StringRenderContext cut = Layout(10, 10, "ABCDEFGH");
        // Eight glyphs give 32 vertices; without the first, 28 remain. The last vertex has not
        // moved, so the pen still advanced over the dropped glyph.
        ASSERT_EQ(cut.vertices.size(), 28u);
        EXPECT_FLOAT_EQ(cut.vertices.back().x, whole.vertices.back().x);
        // Indices are numbered over the quads that were kept, so they end at 28 - 1 = 27 and leave
        // no gap for the missing one.
        EXPECT_EQ(cut.indices.back(), 27);

        painter->Reset();
        const Engine::StringRenderContext blank = Layout(10, 10, "   ");
        // Spaces count as visible text although there is nothing to draw, while an empty text is
        // not visible. In both cases the getters return null instead of a pointer into an empty
        // array.
        EXPECT_TRUE(blank.visible);
        EXPECT_EQ(blank.GetVertices(), nullptr);
        const Engine::StringRenderContext empty = Layout(10, 10, "");
        EXPECT_FALSE(empty.visible);
        EXPECT_EQ(empty.GetIndexCount(), 0);
        EXPECT_EQ(empty.GetIndices(), nullptr);
        EXPECT_EQ(empty.GetTexCoords(), nullptr);
    }

    TEST_F(GuiPainterTest, ATextDrawnAgainIsLaidOutAgainWhenAnythingItWasLaidOutFromChanged)
    {
        const Core::SmartPtr<Engine::BitmapFont> other = Engine::GetBitmapFont(GUI::GetFontPath("Font2"));
        ASSERT_TRUE(other->IsLoaded());
        struct Inputs
        {
            const char* name;
            float x, y;
            const char* text;
            NRectangle clip;
            Core::SmartPtr<Engine::BitmapFont> font;
        };
        const NRectangle screen(0, 0, 400, 300);
        // Up to the change of font, each row differs from the one above in at most one input, so a
        // layout wrongly reused after that change shows up under its name. The last two rows leave
        // the clip and come back.
        const Inputs cases[] = {
            {"first", 10, 10, "AB", screen, font},         {"the same", 10, 10, "AB", screen, font},
            {"another text", 10, 10, "ABC", screen, font}, {"another x", 30, 10, "ABC", screen, font},
            {"another y", 30, 40, "ABC", screen, font},    {"another clip", 30, 40, "ABC", NRectangle(0, 0, 45, 300), font},
            {"another font", 30, 40, "ABC", NRectangle(0, 0, 45, 300), other},
            {"outside the clip", 500, 40, "ABC", screen, font}, {"back inside", 30, 40, "ABC", screen, font},
        };
        // One context drawn again and again lays out what a fresh one does.
        Engine::StringRenderContext kept;
        for (const Inputs& c : cases)
        {
            painter->SetClipRectangle(c.clip);
            painter->DrawText(kept, c.x, c.y, c.text, c.font);
            Engine::StringRenderContext fresh;
            painter->DrawText(fresh, c.x, c.y, c.text, c.font);
            EXPECT_EQ(kept.visible, fresh.visible) << c.name;
            ASSERT_EQ(kept.vertices.size(), fresh.vertices.size()) << c.name;
            for (std::size_t v = 0; v < fresh.vertices.size(); ++v)
            {
                // Compared exactly and not within a tolerance: the same inputs go through the same
                // arithmetic, so any difference means a stale layout.
                EXPECT_EQ(kept.vertices[v].x, fresh.vertices[v].x) << c.name << " vertex " << v;
                EXPECT_EQ(kept.vertices[v].y, fresh.vertices[v].y) << c.name << " vertex " << v;
            }
            EXPECT_EQ(kept.texCoords, fresh.texCoords) << c.name;
            EXPECT_EQ(kept.indices, fresh.indices) << c.name;
            // Without indices nothing is drawn, so the texture is of no interest and is not
            // compared.
            if (!fresh.indices.empty())
            {
                EXPECT_EQ(kept.texture.Get(), fresh.texture.Get()) << c.name;
            }
        }
        // The look of a kept layout follows the painter.
        painter->SetColor(Math::Color(0, 1, 0, 1));
        painter->SetOpacity(0.25f);
        painter->SetDepth(3);
        // Position, text, font and clip are those of the last row, so the layout can be reused,
        // yet colour, opacity and depth must still be taken over.
        painter->DrawText(kept, 30, 40, "ABC", font);
        EXPECT_EQ(kept.colour, Math::Color(0, 1, 0, 0.25f));
        EXPECT_FLOAT_EQ(kept.depth, 3.0f);
        // A reset context is laid out again.
        kept.Reset();
        painter->DrawText(kept, 30, 40, "ABC", font);
        // The inputs are unchanged again, so comparing them alone would leave the context empty
        // after its reset. Three glyphs give 12 vertices.
        EXPECT_EQ(kept.vertices.size(), 12u);
    }

    TEST_F(GuiPainterTest, AStringContextWithoutATextureIsNeverQueued)
    {
        Core::SmartPtr<Engine::StringRenderContext> context(new Engine::StringRenderContext());
        context->effect = painter->GetImageEffect().Get();
        // An effect alone is not enough: without a texture the context reports none and is passed
        // over by the queue. Drawing a text supplies what is missing.
        EXPECT_FALSE(context->HasEffect());
        painter->QueueText(context);
        EXPECT_TRUE(Queued().empty());
        painter->DrawText(*context, 10, 10, "Hi", font);
        painter->QueueText(context);
        EXPECT_EQ(Queued().size(), 1u);
        EXPECT_EQ(context->GetType(), 1);
    }

    TEST_F(GuiPainterTest, ThePaintersRecordRoundTripsAndReloadsTheFontByName)
    {
        painter->SetColor(Math::Color(0.1f, 0.2f, 0.3f, 0.4f));
        painter->SetClipRectangle(NRectangle(1, 2, 3, 4));
        painter->SetDepth(5);
        painter->SetOpacity(0.6f);
        // The values are chosen to differ from each other, so fields written and read in a
        // different order would not match below.
        painter->SetLineStipple(true, 3, 0x0F0F);
        painter->SetMirroring(true, false);
        painter->SetLinearFiltering(true);
        painter->SetFont(font);
        Core::MemoryFile file;
        painter->Save(file);

        painter->Reset();
        // Wipes the state between saving and loading, so what is found afterwards can only come
        // from the record.
        painter->SetFont(nullptr);
        painter->Load(file);
        EXPECT_FALSE(file.HasReadError());
        EXPECT_EQ(painter->GetColor(), Math::Color(0.1f, 0.2f, 0.3f, 0.4f));
        EXPECT_EQ(painter->GetClipRectangle(), NRectangle(1, 2, 3, 4));
        EXPECT_FLOAT_EQ(painter->GetDepth(), 5.0f);
        EXPECT_FLOAT_EQ(painter->GetOpacity(), 0.6f);
        EXPECT_TRUE(painter->IsLineStipple());
        EXPECT_EQ(painter->GetLineStippleFactor(), 3);
        EXPECT_EQ(painter->GetLineStipplePattern(), 0x0F0F);
        EXPECT_TRUE(painter->IsLinearFiltering());
        ASSERT_TRUE(painter->GetFont());
        // The record holds the font's name and not the font, so loading looks it up again; that is
        // why names are compared here and not pointers.
        EXPECT_EQ(painter->GetFont()->GetName(), font->GetName());

        // No font: the record names none and loading asks for the folder's
        // empty name.
        painter->SetFont(nullptr);
        Core::MemoryFile noFont;
        painter->Save(noFont);
        painter->Load(noFont);
        ASSERT_TRUE(painter->GetFont());
        // Loading gives a font object and not null even here. A font path puts one separator
        // before the folder and one before the file, and with no name between them both
        // backslashes follow the fonts folder directly.
        EXPECT_EQ(painter->GetFont()->GetName(), GUI::GetFontsFolder() + "\\\\");
    }
}
