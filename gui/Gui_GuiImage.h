#pragma once

// A skin loaded for one control: the picture of the current state stretched
// over the control as a nine-slice image. The four corners keep their pixel
// size, the edges stretch along their length and the centre both ways. The
// slices and their screen quads are refilled only when something changed.

#include "Core_Object.h"
#include "Core_RecordFields.h"
#include "Core_SmartPtr.h"
#include "Core_String.h"
#include "Gui_ImageRenderContext.h"
#include "Gui_Rectangle.h"
#include "Gui_SkinFile.h"
#include "Math_Color.h"
#include "Math_Vector2D.h"
#include "Renderer_Texture.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace GUI
{
    class GuiImage : public Core::Object
    {
        friend struct Core::RecordFields;

    public:
        // Slice order: top-left, top, top-right, left, centre, right,
        // bottom-left, bottom, bottom-right.
        static constexpr int SliceCount = 9;
        static constexpr int CentreSlice = 4;
        enum Border
        {
            LeftBorder,
            RightBorder,
            TopBorder,
            BottomBorder
        };

        // The skin at path (without extension: path.gui and path.png) drawn
        // at size. An empty path gives an empty image for Load to fill. A
        // skin that does not load leaves the image without states: it draws
        // nothing (GetLoadResult says why).
        GuiImage(const Core::String& path, const Math::Vector2D& size);
        // Another skin with the template's visibility, opacity, size, depth,
        // colour and (when the new skin has it) state.
        GuiImage(const Core::String& path, const GuiImage& templateImage);
        ~GuiImage() override;

        // The registry's factory: an empty image of 32 by 32.
        static Core::Object* Create();
        // A new image of the skin at path with this one as template; null
        // when that skin does not load, so the caller keeps its look.
        Core::SmartPtr<GuiImage> CreateFromTemplate(const Core::String& path) const;

        void Save(Core::File& file) override;
        void Load(Core::File& file) override;
        const char* GetClassName() const override { return "GUI::GuiImage"; }
        int GetSize() const override { return static_cast<int>(sizeof(GuiImage)); }

        // An index the skin does not have is ignored.
        void SetState(uint32_t index);
        void SetPosition(const Math::Point2D& point);
        void SetWidth(float value);
        void SetHeight(float value);
        void SetDepth(float value);
        void SetOpacity(float value);
        float GetOpacity() const { return opacity; }
        void SetModulationColor(const Math::Color& colour);
        void SetVisible(bool on) { visible = on; }
        // Refills the quads when something changed (or the clip is another
        // one), then queues them: one quad for each slice at least a pixel
        // in size with a pixel of it left inside the clip.
        void Draw(const NRectangle& clip);
        // Level 0 asks for what a draw reads of the image, level 1 for its
        // render context.
        void Prefetch(int level) const;

        // Slice sizes and texture coordinates from the current state.
        void ComputeSlices();
        // Slice positions from the image's position.
        void LayoutSlices();

        SkinLoadResult GetLoadResult() const { return loadResult; }
        bool IsLoaded() const { return loadResult == SkinLoadResult::Ok; }
        const Core::String& GetName() const { return name; }
        const TRectangle& GetSlice(int index) const { return slices[index]; }
        uint32_t GetStateIndex() const { return stateIndex; }
        std::size_t GetStatesCount() const { return states.size(); }
        const Core::SmartPtr<ImageRenderContext>& GetContext() const { return context; }
        bool IsVisible() const { return visible; }
        bool IsDirty() const { return dirty; }
        float GetWidth() const { return width; }
        float GetHeight() const { return height; }
        const Math::Point2D& GetPosition() const { return position; }

    private:
        // Reads the skin's states and picture; the image keeps no state
        // when either fails.
        void LoadSkin(const Core::String& path);
        void CreateContexts();
        // Bit k of sizedSlices set when slice k is at least a pixel in size.
        void MarkSizedSlices();

        // What every frame's Draw reads, together and within HotBytes of the
        // object's start: with nothing changed a frame touches no more of the
        // image than that, the centre slice and its place and size.
        static constexpr std::size_t HotBytes = 128;
        bool visible = true;
        bool dirty = false;
        unsigned sizedSlices = 0;
        unsigned filledSlices = 0;  // sizedSlices when the quads were filled
        uint32_t stateIndex = 0;
        float depth = 0.0f;
        Math::Color colour{0.0f, 0.0f, 0.0f, 1.0f};
        NRectangle clipRectangle;
        Core::SmartPtr<ImageRenderContext> context;

        Core::String name;
        TRectangle slices[SliceCount];
        float borders[4] = {};
        Core::SmartPtr<Renderer::ITexture> texture;
        float textureWidth = 0.0f;
        float textureHeight = 0.0f;
        float opacity = 1.0f;
        float width = 0.0f;
        float height = 0.0f;
        Math::Point2D position;
        std::vector<GuiImageState> states;
        SkinLoadResult loadResult = SkinLoadResult::Missing;
    };
}
