#pragma once

// A leaf node that draws a string in a bitmap font: one textured quad per
// character, laid out again every time it is drawn. Lines advance toward
// negative y, characters toward positive x, from the parent's origin.

#include "Engine_BitmapFont.h"
#include "Engine_Mesh.h"
#include "Engine_Node.h"
#include "Math_Color.h"
#include "Math_Vector2D.h"
#include "Renderer_Effect.h"

namespace Engine
{
    class Text : public Node
    {
    public:
        Text(const Core::String& text, bool noCulling);
        // Clones the mesh; shares the font and the effect.
        Text(const Text& other);
        ~Text() override;

        static Core::Object* Create();
        Text* Clone() const override;
        void Save(Core::File& file) override;
        // The font is made afresh from the stored name (when a renderer exists).
        void Load(Core::File& file) override;
        const char* GetClassName() const override;
        int GetSize() const override { return static_cast<int>(sizeof(Text)); }

        void Update(float dt) override { (void)dt; }
        void Render(const Math::Frustum& frustum) override { (void)frustum; Draw(); }
        // Lays the text out and queues it, unless it is hidden, empty or
        // built with the no-culling choice.
        void Draw() override;

        void SetText(const Core::String& value) { text = value; }
        const Core::String& GetText() const { return text; }
        void SetFont(const Core::SmartPtr<BitmapFont>& value) { font = value; }
        Core::SmartPtr<BitmapFont> GetFont() const { return font; }
        void SetColor(const Math::Color& value) { colour = value; }
        const Math::Color& GetColor() const { return colour; }
        void SetOpacity(float value) { opacity = value; }
        float GetOpacity() const { return opacity; }
        const Core::SmartPtr<Mesh>& GetMesh() const { return mesh; }

        // Rebuilds the mesh from the text and the font; returns the extent of
        // the printing characters' quads (min x, min y, max x, max y).
        void Layout(float& minX, float& minY, float& maxX, float& maxY);

        Core::String text;
        Core::SmartPtr<Mesh> mesh;
        Core::SmartPtr<BitmapFont> font;
        Math::Color colour{1.0f, 1.0f, 1.0f, 1.0f};
        float opacity = 1.0f;
        Math::Vector2D spareVector;
        bool noCulling = false;
        uint32_t spareValue1 = 0;
        uint32_t spareValue2 = 0;
        Core::SmartPtr<Renderer::Effect> effect;
        float spareScale = 1.0f;
        uint32_t spareValue3 = 0;

    private:
        void MakeEffect();
    };
}
