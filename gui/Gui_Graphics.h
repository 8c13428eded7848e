#pragma once

// The GUI painter: the one object that fills the controls' screen quads and
// queues them for the render queue's GUI pass. A control's drawing resets
// the painter, sets what it needs (clip rectangle, colour, opacity, depth,
// filtering), fills one of its own contexts with an image or a text and
// queues it. Everything is cut to the clip rectangle on the CPU, texture
// coordinates included, so the GUI pass needs no scissor.

#include "Core_SmartPtr.h"
#include "Core_String.h"
#include "Engine_BitmapFont.h"
#include "Engine_StringRenderContext.h"
#include "Engine_TextRenderContext.h"
#include "Gui_ImageEffect.h"
#include "Gui_ImageRenderContext.h"
#include "Gui_Rectangle.h"
#include "Math_Color.h"
#include "Renderer_Effect.h"
#include "Renderer_Texture.h"

#include <cstdint>

namespace Core
{
class File;
}

namespace GUI
{
    // What the painter draws with and Save writes; read aside, so that a
    // reader may take them later, or never.
    struct GraphicsSettings
    {
        Math::Color colour{0.0f, 0.0f, 0.0f, 1.0f};
        NRectangle clip;
        float depth = 0.0f;
        float opacity = 1.0f;
        int32_t lineStippleFactor = 1;
        uint16_t lineStipplePattern = 0xAAAA;
        bool lineStippleEnabled = false;
        bool mirrorHorizontally = false;
        bool mirrorVertically = false;
        bool linearFiltering = false;
        Core::SmartPtr<Engine::BitmapFont> font;
    };

    class Graphics : private GraphicsSettings
    {
    public:
        using Settings = GraphicsSettings;

        Graphics();
        ~Graphics();
        Graphics(const Graphics&) = delete;
        Graphics& operator=(const Graphics&) = delete;

        // Colour white, clip = the display, depth 0, opacity 1, stipple
        // factor 1, pattern 0xAAAA, stipple off, no mirroring, nearest
        // filtering. The font, the effects and the white texture stay.
        void Reset();

        // r, g and b tint what is drawn; a is only kept (the drawn alpha is
        // the opacity).
        void SetColor(const Math::Color& colour) { this->colour = colour; }
        void SetOpacity(float value) { opacity = value; }
        void SetDepth(float value) { depth = value; }
        void SetClipRectangle(const NRectangle& rectangle) { clip = rectangle; }
        void SetFont(const Core::SmartPtr<Engine::BitmapFont>& value) { font = value; }
        void SetLinearFiltering(bool on) { linearFiltering = on; }

        // Fills the quad with the rectangle cut to the clip rectangle, or
        // marks it invisible when less than a pixel of it is left.
        void DrawImage(Engine::TextRenderContext& context, const TRectangle& rectangle,
                       const Core::SmartPtr<Renderer::ITexture>& texture);
        // The same for several rectangles of one texture into one context:
        // each rectangle at least a pixel in size and with at least a pixel
        // left after the cut adds a quad, in the given order.
        void DrawImages(ImageRenderContext& context, const TRectangle* rectangles, int count,
                        const Core::SmartPtr<Renderer::ITexture>& texture);
        // Lays the text out from (x, y) (the bottom left of its first line;
        // lines run downwards) into one quad per visible glyph, or marks the
        // context invisible when the text's box lies outside the clip.
        void DrawText(Engine::StringRenderContext& context, float x, float y, const Core::String& text,
                      const Core::SmartPtr<Engine::BitmapFont>& font);
        // Queue a visible context for the GUI pass; nothing for a hidden one.
        void QueueImage(const Core::SmartPtr<Engine::TextRenderContext>& context);
        void QueueImages(const Core::SmartPtr<ImageRenderContext>& context);
        void QueueText(const Core::SmartPtr<Engine::StringRenderContext>& context);

        void Save(Core::File& file) const;
        // The font is always replaced by the font of the stored name.
        void Load(Core::File& file);

        // False on a short record (the file's read error is then set).
        static bool ReadSettings(Core::File& file, Settings& settings);
        void TakeSettings(const Settings& settings);

        const Math::Color& GetColor() const { return colour; }
        float GetOpacity() const { return opacity; }
        float GetDepth() const { return depth; }
        const NRectangle& GetClipRectangle() const { return clip; }
        const Core::SmartPtr<Engine::BitmapFont>& GetFont() const { return font; }
        bool IsLinearFiltering() const { return linearFiltering; }
        const Core::SmartPtr<ImageEffect>& GetImageEffect() const { return imageEffect; }
        const Core::SmartPtr<ImageEffect>& GetLinearImageEffect() const { return linearImageEffect; }
        const Core::SmartPtr<Renderer::ITexture>& GetWhiteTexture() const { return whiteTexture; }

        void SetMirroring(bool horizontally, bool vertically)
        {
            mirrorHorizontally = horizontally;
            mirrorVertically = vertically;
        }
        void SetLineStipple(bool on, int32_t factor, uint16_t pattern)
        {
            lineStippleEnabled = on;
            lineStippleFactor = factor;
            lineStipplePattern = pattern;
        }
        bool IsLineStipple() const { return lineStippleEnabled; }
        int32_t GetLineStippleFactor() const { return lineStippleFactor; }
        uint16_t GetLineStipplePattern() const { return lineStipplePattern; }

        // Glyph quads of one text beyond this many are dropped: their
        // 16-bit indices would not reach them.
        static constexpr int MaxGlyphQuads = 16384;

    private:
        // The rectangle cut to the clip rectangle as a quad's corners and
        // texture coordinates, mirroring applied; false when less than a
        // pixel of it is left.
        bool CutQuad(const TRectangle& rectangle, Math::Vector3D (&corners)[4], float (&texCoords)[8]) const;
        static void Queue(const Core::SmartPtr<Engine::ScreenObject>& object);
        // Whether the context's arrays were laid out from the same text,
        // place, font and clip rectangle.
        bool IsLaidOut(const Engine::StringRenderContext& context, float x, float y, const Core::String& text,
                       const Core::SmartPtr<Engine::BitmapFont>& textFont) const;
        void LayOutText(Engine::StringRenderContext& context, float x, float y, const Core::String& text,
                        const Core::SmartPtr<Engine::BitmapFont>& textFont) const;
        void AppendGlyph(Engine::StringRenderContext& context, const TRectangle& quad, int quadIndex) const;

        Core::SmartPtr<ImageEffect> imageEffect;
        Core::SmartPtr<ImageEffect> linearImageEffect;
        Core::SmartPtr<Renderer::Effect> textEffect;
        Core::SmartPtr<Renderer::ITexture> whiteTexture;
    };

    // The painter every control draws through (the GUI root's); null when
    // there is no root.
    Graphics* GetGraphics();
    void SetGraphics(Graphics* graphics);
}
