#pragma once

// The toolkit's own mouse cursor: an image with a hot spot, always drawn 32
// by 32 pixels on top of every other GUI object, and the manager that holds
// the cursor shown at the moment and draws it once per frame.

#include "Core_Object.h"
#include "Core_RecordFields.h"
#include "Core_SmartPtr.h"
#include "Core_String.h"
#include "Engine_TextRenderContext.h"
#include "Math_Vector2D.h"
#include "Renderer_Texture.h"

namespace GUI
{
    class Cursor : public Core::Object
    {
        friend struct Core::RecordFields;

    public:
        // The image at path (an engine path), hot spot (0, 0).
        explicit Cursor(const Core::String& path);
        ~Cursor() override;

        // The registry's factory: a cursor with an empty path, for Load.
        static Core::Object* Create();

        void Save(Core::File& file) override;
        void Load(Core::File& file) override;
        const char* GetClassName() const override { return "GUI::Cursor"; }
        int GetSize() const override { return static_cast<int>(sizeof(Cursor)); }

        // In pixels from the image's bottom-left corner; the point placed on
        // the mouse.
        void SetHotSpot(const Math::Vector2D& point) { hotSpot = point; }
        const Math::Vector2D& GetHotSpot() const { return hotSpot; }
        const Core::String& GetImagePath() const { return imagePath; }
        const Core::SmartPtr<Renderer::ITexture>& GetTexture() const { return texture; }
        const Core::SmartPtr<Engine::TextRenderContext>& GetContext() const { return context; }

        // Queues the image at the mouse position (dt is not used).
        void Draw(const Math::Point2D& mouse, float dt);

        // Drawn after every other GUI object.
        static constexpr float Depth = 3.4028235e38f;
        static constexpr float Side = 32.0f;

    private:
        Math::Vector2D hotSpot;
        Core::String imagePath;
        Core::SmartPtr<Renderer::ITexture> texture;
        Core::SmartPtr<Engine::TextRenderContext> context;
    };

    class CursorManager : public Core::Object
    {
        friend struct Core::RecordFields;

    public:
        // Becomes the global manager.
        CursorManager();
        ~CursorManager() override;

        // The registry's factory: a new manager, which becomes the global one.
        static Core::Object* Create();
        // The global manager; null when there is none.
        static CursorManager* GetInstance();

        // The current cursor as an object reference.
        void Save(Core::File& file) override;
        void Load(Core::File& file) override;
        const char* GetClassName() const override { return "GUI::CursorManager"; }
        int GetSize() const override { return static_cast<int>(sizeof(CursorManager)); }

        void SetCursor(const Core::SmartPtr<Cursor>& cursor) { current = cursor; }
        const Core::SmartPtr<Cursor>& GetCursor() const { return current; }
        // Draws the current cursor at the mouse; nothing without one.
        void Update(float dt);

    private:
        Core::SmartPtr<Cursor> current;
        static CursorManager* instance;
    };
}
