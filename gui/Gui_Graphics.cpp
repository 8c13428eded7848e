/*
 * Turns rectangles and strings into clipped, textured quads and hands them to the render queue. A
 * caller sets the painter's state, has a Draw method fill a context that the caller owns, and then
 * passes that context to the matching Queue method, which skips it if nothing was left to draw.
 * The state is shared by all callers of the current painter, so a drawing starts with Reset. Text
 * layouts are remembered in the context and made again only when the text, place, font or clip
 * rectangle changes. The settings can also be written to a file and read back through a separate
 * copy.
 */
#include "Gui_Graphics.h"

#include "Core_File.h"
#include "Gui_Display.h"
#include "Gui_Folders.h"
#include "Internal_RenderQueue.h"
#include "Math_Color.h"
#include "Renderer_BuiltInEffects.h"

#include <algorithm>
#include <cmath>

namespace GUI
{
    namespace
    {
        // A plain pointer without ownership: whoever calls SetGraphics keeps the painter alive,
        // and the destructor clears the pointer if it still names that painter.
        Graphics* currentGraphics = nullptr;

        // The clipped rectangle's corner that each vertex takes, by
        // [mirror horizontally][mirror vertically].
        constexpr int MirroredCorner[2][2][4] = {{{0, 1, 2, 3}, {3, 2, 1, 0}}, {{1, 0, 3, 2}, {2, 3, 0, 1}}};

        constexpr int SpaceCode = 32;

        // Maps a byte to a code from 32 to 127; the rest become a space. 'A' stays 65, while byte
        // 0xE9 is -23 as a signed char and gives 32.
        int GlyphCode(char byte)
        {
            const int code = static_cast<signed char>(byte);
            return code >= 32 && code <= 127 ? code : SpaceCode;
        }

        // Asks for the display size on each call, so a Reset after a change of resolution clips to
        // the new size.
        NRectangle WholeDisplay()
        {
            return NRectangle(0.0f, 0.0f, static_cast<float>(GetDisplayWidth()), static_cast<float>(GetDisplayHeight()));
        }
    }

    Graphics* GetGraphics() { return currentGraphics; }

    void SetGraphics(Graphics* graphics) { currentGraphics = graphics; }

    Graphics::Graphics()
    {
        clip = WholeDisplay();
        imageEffect = MARROW_NEW ImageEffect();
        linearImageEffect = MARROW_NEW ImageEffect();
        linearImageEffect->mode = ImageEffect::Linear;
        // Called after the mode is set, so that the effect is set up as Linear; the other effect
        // keeps its default mode.
        linearImageEffect->ApplyMode();
        textEffect = Renderer::CreateTextEffect();
        whiteTexture = Renderer::GetTexture(GetSkinFilePath("White.png"), true);
        // Needed even for a new object: the settings start with a black colour, and Reset makes it
        // white.
        Reset();
    }

    Graphics::~Graphics()
    {
        // Another painter may have been made current in the meantime; destroying this one must not
        // take that one away.
        if (currentGraphics == this)
            currentGraphics = nullptr;
    }

    void Graphics::Reset()
    {
        colour = Math::Color(1.0f, 1.0f, 1.0f, 1.0f);
        clip = WholeDisplay();
        depth = 0.0f;
        opacity = 1.0f;
        lineStippleFactor = 1;
        lineStipplePattern = 0xAAAA;
        lineStippleEnabled = false;
        mirrorHorizontally = false;
        mirrorVertically = false;
        linearFiltering = false;
    }

    // Gives the corners as bottom left, bottom right, top right, top left, the order the texture
    // coordinates follow too. When it returns false, neither output array has been written.
    bool Graphics::CutQuad(const TRectangle& rectangle, Math::Vector3D (&corners)[4], float (&texCoords)[8]) const
    {
        TRectangle cut;
        if (!TRectangle::Clip(cut, rectangle, clip))
            return false;
        corners[0] = Math::Vector3D(cut.GetLeft(), cut.GetBottom(), 0.0f);
        corners[1] = Math::Vector3D(cut.GetRight(), cut.GetBottom(), 0.0f);
        corners[2] = Math::Vector3D(cut.GetRight(), cut.GetTop(), 0.0f);
        corners[3] = Math::Vector3D(cut.GetLeft(), cut.GetTop(), 0.0f);
        // Mirroring leaves the corners in place and only changes which texture coordinate each one
        // takes. Mirrored horizontally the row is {1, 0, 3, 2}, so the bottom left vertex shows
        // the picture's bottom right corner.
        const int* corner = MirroredCorner[mirrorHorizontally ? 1 : 0][mirrorVertically ? 1 : 0];
        for (int vertex = 0; vertex < 4; ++vertex)
        {
            texCoords[2 * vertex] = cut.texCoords[corner[vertex]].x;
            texCoords[2 * vertex + 1] = cut.texCoords[corner[vertex]].y;
        }
        return true;
    }

    void Graphics::DrawImage(Engine::TextRenderContext& context, const TRectangle& rectangle,
                             const Core::SmartPtr<Renderer::ITexture>& texture)
    {
        if (!CutQuad(rectangle, context.corners, context.texCoords))
        {
            // The old corners stay in the context; this flag alone keeps QueueImage from drawing
            // them again.
            context.drawFlag = false;
            return;
        }
        context.drawFlag = true;
        context.effect = linearFiltering ? linearImageEffect.Get() : imageEffect.Get();
        context.texture = texture;
        context.colour = Math::Color(colour.r, colour.g, colour.b, opacity);
        context.depth = depth;
    }

    void Graphics::DrawImages(ImageRenderContext& context, const TRectangle* rectangles, int count,
                              const Core::SmartPtr<Renderer::ITexture>& texture)
    {
        // The context is reused from one drawing to the next, so the old quads must go first. If
        // no rectangle passes the tests below, the count stays 0 and QueueImages skips the
        // context.
        context.ClearQuads();
        context.effect = linearFiltering ? linearImageEffect.Get() : imageEffect.Get();
        context.texture = texture;
        context.colour = Math::Color(colour.r, colour.g, colour.b, opacity);
        context.depth = depth;
        for (int k = 0; k < count; ++k)
        {
            Math::Vector3D corners[4];
            float texCoords[8];
            if (rectangles[k].IsValid() && CutQuad(rectangles[k], corners, texCoords))
                context.AddQuad(corners, texCoords);
        }
    }

    // Splits the work in two: the costly glyph layout is kept in the context, while colour,
    // opacity and depth are renewed on each call. A fade therefore does not lay the text out
    // again.
    void Graphics::DrawText(Engine::StringRenderContext& context, float x, float y, const Core::String& text,
                            const Core::SmartPtr<Engine::BitmapFont>& textFont)
    {
        if (!IsLaidOut(context, x, y, text, textFont))
            LayOutText(context, x, y, text, textFont);
        // The look goes to a text with glyphs to draw only.
        if (!context.indices.empty())
        {
            // The font can be used without a test here, since a null font leaves the index list
            // empty. Text takes the nearest-filtering effect even when linear filtering is on.
            context.effect = imageEffect.Get();
            context.texture = textFont->GetTexture();
            context.colour = Math::Color(colour.r, colour.g, colour.b, opacity);
            context.depth = depth;
        }
    }

    // The clip rectangle is part of the key because the stored glyph quads are already cut to it.
    // A null font never matches, so LayOutText runs and hides the context.
    bool Graphics::IsLaidOut(const Engine::StringRenderContext& context, float x, float y, const Core::String& text,
                             const Core::SmartPtr<Engine::BitmapFont>& textFont) const
    {
        const Engine::StringRenderContext::Layout& last = context.laidOut;
        return textFont.Get() != nullptr && last.font.Get() == textFont.Get() && last.x == x && last.y == y &&
               last.clip == clip && last.text == text;
    }

    void Graphics::LayOutText(Engine::StringRenderContext& context, float x, float y, const Core::String& text,
                              const Core::SmartPtr<Engine::BitmapFont>& textFont) const
    {
        context.vertices.clear();
        context.texCoords.clear();
        context.indices.clear();
        context.laidOut = Engine::StringRenderContext::Layout();
        if (textFont.Get() == nullptr)
        {
            context.visible = false;
            return;
        }
        // Remembered before the overlap test, so that a text found to lie outside the clip is not
        // measured again on the next call.
        context.laidOut.text = text;
        context.laidOut.font = textFont;
        context.laidOut.x = x;
        context.laidOut.y = y;
        context.laidOut.clip = clip;

        float width = 0.0f;
        float height = 0.0f;
        textFont->MeasureString(text, width, height);
        NRectangle overlap;
        if (!NRectangle::Intersect(overlap, NRectangle(x, y, width, height), clip))
        {
            context.visible = false;
            return;
        }
        context.visible = true;
        // An upper bound, as blanks and line breaks add no quad. Ten bytes reserve room for 40
        // vertices, 80 coordinates and 60 indices.
        const std::size_t room = std::min<std::size_t>(text.size(), MaxGlyphQuads);
        context.vertices.reserve(4 * room);
        context.texCoords.reserve(8 * room);
        context.indices.reserve(6 * room);

        Engine::GlyphRecord space;
        textFont->GetGlyph(SpaceCode, space);
        const float cell = static_cast<float>(textFont->GetCellSize());
        float penX = x;
        float penY = y;
        int quads = 0;
        for (char byte : text)
        {
            switch (byte)
            {
            case '\t':
                // A fixed jump of four spaces, not a move to the next tab stop: with a space
                // advance of 5 the pen moves by 20.
                penX += static_cast<float>(4 * space.advance);
                continue;
            case ' ':
                penX += static_cast<float>(space.advance);
                continue;
            case '\n':
                penY -= textFont->GetLineHeight();
                penX = x;
                continue;
            case '\r':
                continue;
            default:
                break;
            }
            const int code = GlyphCode(byte);
            Engine::GlyphRecord glyph;
            textFont->GetGlyph(code, glyph);
            float offset = glyph.leftOffset;
            // Only a pen standing exactly at 0 counts as a line start.
            if (penX != 0.0f)
            {
                // Away from 0 the spacing is added before the glyph and taken off after it, so the
                // pen moves by the advance alone. With pen 10, spacing 1, advance 7 and left
                // offset 1.5, the offset becomes 2, the quad starts at 9 and the pen ends at 17.
                // From pen 0 the spacing is only taken off, and the pen ends at 6.
                offset = std::ceil(offset);
                penX += static_cast<float>(glyph.spacing);
            }
            const float glyphX = penX;
            penX = glyphX + static_cast<float>(glyph.advance);
            if (penX != 0.0f)
                penX -= static_cast<float>(glyph.spacing);

            // The quad covers the font's whole square cell, which is wider than the pen's step, so
            // neighbouring quads may overlap.
            TRectangle quad(glyphX - offset, penY, cell, cell);
            float corners[8];
            textFont->GetGlyphTexCoords(code, corners);
            for (int k = 0; k < 4; ++k)
                quad.texCoords[k] = Math::Vector2D(corners[2 * k], corners[2 * k + 1]);
            TRectangle cut;
            // The pen has already moved, so a glyph cut away still holds its place in the line. It
            // uses up no quad number, which keeps the numbers in step with the vertices stored.
            if (quads >= MaxGlyphQuads || !TRectangle::Clip(cut, quad, clip))
                continue;
            AppendGlyph(context, cut, quads);
            ++quads;
        }
    }

    void Graphics::AppendGlyph(Engine::StringRenderContext& context, const TRectangle& quad, int quadIndex) const
    {
        context.vertices.emplace_back(quad.GetLeft(), quad.GetBottom(), 0.0f);
        context.vertices.emplace_back(quad.GetRight(), quad.GetBottom(), 0.0f);
        context.vertices.emplace_back(quad.GetRight(), quad.GetTop(), 0.0f);
        context.vertices.emplace_back(quad.GetLeft(), quad.GetTop(), 0.0f);
        for (const Math::Vector2D& uv : quad.texCoords)
        {
            context.texCoords.push_back(uv.x);
            context.texCoords.push_back(uv.y);
        }
        // The quad's number must equal the quads already in the context. The last one allowed is
        // 16383: its first vertex is 65532 and its last 65535, the highest a 16-bit index can
        // hold.
        const auto first = static_cast<uint16_t>(4 * quadIndex);
        // Two triangles that share the diagonal from vertex 0 to vertex 2; quad 2 adds 8, 9, 10,
        // 8, 10, 11.
        const uint16_t pattern[6] = {0, 1, 2, 0, 2, 3};
        for (uint16_t step : pattern)
            context.indices.push_back(static_cast<uint16_t>(first + step));
    }

    void Graphics::QueueImage(const Core::SmartPtr<Engine::TextRenderContext>& context)
    {
        if (context.Get() != nullptr && context->drawFlag)
            Queue(Core::SmartPtr<Engine::ScreenObject>(context));
    }

    void Graphics::QueueImages(const Core::SmartPtr<ImageRenderContext>& context)
    {
        if (context.Get() != nullptr && context->GetQuadCount() > 0)
            Queue(Core::SmartPtr<Engine::ScreenObject>(context));
    }

    void Graphics::QueueText(const Core::SmartPtr<Engine::StringRenderContext>& context)
    {
        if (context.Get() != nullptr && context->visible)
            Queue(Core::SmartPtr<Engine::ScreenObject>(context));
    }

    void Graphics::Queue(const Core::SmartPtr<Engine::ScreenObject>& object)
    {
        // Without a render queue the object is silently dropped.
        if (Engine::RenderQueue* queue = Engine::GetRenderQueue())
            queue->AddScreenObject(object);
    }

    // The order and width of these writes are the file format. ReadSettings takes them back one by
    // one, so a change here needs the same change there.
    void Graphics::Save(Core::File& file) const
    {
        Math::WriteColor(file, colour);
        WriteNRectangle(file, clip);
        file.WriteValue(depth);
        file.WriteValue(opacity);
        file.WriteValue(lineStippleFactor);
        file.WriteValue(lineStipplePattern);
        const uint8_t flags[4] = {lineStippleEnabled, mirrorHorizontally, mirrorVertically, linearFiltering};
        file.Write(flags, sizeof(flags));
        // Kept by its name in the fonts folder; a font from elsewhere is
        // kept as no name, which the load can take.
        const Core::String fontName = font ? Core::GetFileName(font->GetName()) : Core::String();
        Core::WriteString(file, IsNameInFolder(fontName) ? fontName : Core::String());
    }

    // Reads into a local copy first, so a failed read leaves the painter as it was.
    void Graphics::Load(Core::File& file)
    {
        Settings settings;
        if (ReadSettings(file, settings))
            TakeSettings(settings);
    }

    bool Graphics::ReadSettings(Core::File& file, Settings& settings)
    {
        bool ok = Math::ReadColor(file, settings.colour);
        ReadNRectangle(file, settings.clip);
        // The read stands before "&& ok" so that it runs even after an earlier failure. The
        // rectangle and the font name report no result here; HasReadError covers them below.
        ok = file.ReadValue(settings.depth) && ok;
        ok = file.ReadValue(settings.opacity) && ok;
        ok = file.ReadValue(settings.lineStippleFactor) && ok;
        ok = file.ReadValue(settings.lineStipplePattern) && ok;
        uint8_t flags[4] = {};
        ok = file.Read(flags, sizeof(flags)) && ok;
        settings.lineStippleEnabled = flags[0] != 0;
        settings.mirrorHorizontally = flags[1] != 0;
        settings.mirrorVertically = flags[2] != 0;
        settings.linearFiltering = flags[3] != 0;
        Core::String fontName;
        Core::ReadString(file, fontName);
        // A font name that IsNameInFolder refuses is treated like a short record. The settings are
        // then only partly filled and have no font, so the caller must not take them.
        if (!ok || file.HasReadError() || !IsNameInFolder(fontName))
        {
            file.SetReadError();
            return false;
        }
        settings.font = Engine::GetBitmapFont(GetFontPath(fontName));
        return true;
    }

    void Graphics::TakeSettings(const Settings& settings)
    {
        // Assigns the settings part alone. The effects and the white texture belong to the derived
        // class and stay.
        static_cast<Settings&>(*this) = settings;
    }
}
