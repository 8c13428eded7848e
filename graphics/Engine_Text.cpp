/*
 * Turns a string into a mesh of glyph quads and queues it for rendering. Draw first rejects text
 * that cannot be shown, then calls Layout, which rebuilds the mesh and puts the font's sheet on
 * the effect, and finally culls by the extent Layout returned. Each laid-out character owns
 * exactly six vertices, printing or not, so the mesh part's range follows from the character count
 * alone. The mesh is derived data and is not saved.
 */
#include "Engine_Text.h"

#include "Core_ClassRegistrar.h"
#include "Core_File.h"
#include "Internal_RenderQueue.h"
#include "Renderer_BuiltInEffects.h"
#include "Renderer_IRenderer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string_view>

#include <utility>

namespace Engine
{
    namespace
    {
        Core::ClassRegistrar textRegistrar("Engine::Text", &Text::Create);

        // More characters than any screen shows; the layout stops there, so
        // that a huge string (a script's, a saved game's) cannot make the
        // mesh take more memory than the machine has.
        constexpr std::size_t MostLaidOutCharacters = std::size_t{1} << 16;

        // Adds six coincident vertices, which form two triangles without area. They draw nothing
        // but keep the count at six per character, as LastVertex assumes.
        void AddZeroCharacter(Mesh& mesh)
        {
            for (int i = 0; i < 6; ++i)
            {
                mesh.AddVertex(Math::Vector3D());
                mesh.AddTexCoord(0.0f, 0.0f);
            }
        }

        // Gives the inclusive index of the last vertex: 3 characters use vertices 0 to 17. For 0
        // characters the subtraction wraps to the largest uint32_t; Draw returns before queuing an
        // empty text.
        uint32_t LastVertex(std::size_t characters) { return static_cast<uint32_t>(6 * characters) - 1; }
    }

    Text::Text(const Core::String& value, bool withoutCulling)
        : text(value), mesh(MARROW_NEW Mesh()), noCulling(withoutCulling)
    {
        // Must come before AddEffect, which hands the new effect to the mesh, and after noCulling
        // is set, since that flag picks the effect.
        MakeEffect();
        mesh->AddPart({0, LastVertex(std::min(text.size(), MostLaidOutCharacters)), -1, true});
        mesh->AddEffect(effect);
    }

    Text::Text(const Text& other)
        : Node(other),
          text(other.text),
          mesh(other.mesh ? other.mesh->Clone() : MARROW_NEW Mesh()),
          font(other.font),
          colour(other.colour),
          opacity(other.opacity),
          spareVector(other.spareVector),
          noCulling(other.noCulling),
          spareValue1(other.spareValue1),
          spareValue2(other.spareValue2),
          effect(other.effect),
          spareScale(other.spareScale),
          spareValue3(other.spareValue3)
    {
    }

    Text::~Text() = default;

    Core::Object* Text::Create() { return MARROW_NEW Text("", false); }

    Text* Text::Clone() const { return MARROW_NEW Text(*this); }

    const char* Text::GetClassName() const { return "Engine::Text"; }

    void Text::MakeEffect() { effect = noCulling ? Renderer::CreateTextEffectNoCulling() : Renderer::CreateTextEffect(); }

    void Text::Save(Core::File& file)
    {
        Node::Save(file);
        Core::WriteString(file, text);
        // Only the font's name is stored; Load builds a new BitmapFont from it.
        Core::WriteString(file, font.Get() != nullptr ? font->GetName() : Core::String());
        Math::WriteColor(file, colour);
        file.WriteValue(opacity);
        file.WriteValue(spareVector.x);
        file.WriteValue(spareVector.y);
        file.WriteValue(static_cast<uint8_t>(noCulling));
        file.WriteValue(spareValue1);
        file.WriteValue(spareValue2);
        file.WriteValue(spareScale);
        file.WriteValue(spareValue3);
    }

    void Text::Load(Core::File& file)
    {
        Node::Load(file);
        Core::ReadString(file, text);
        Core::String fontName;
        Core::ReadString(file, fontName);
        Math::ReadColor(file, colour);
        file.ReadValue(opacity);
        file.ReadValue(spareVector.x);
        file.ReadValue(spareVector.y);
        uint8_t flag = noCulling;
        file.ReadValue(flag);
        noCulling = flag != 0;
        file.ReadValue(spareValue1);
        file.ReadValue(spareValue2);
        file.ReadValue(spareScale);
        file.ReadValue(spareValue3);
        // On a read error the fields read so far stay changed, but the font and effect remain the
        // earlier ones.
        if (file.HasReadError())
            return;
        // Fonts need the renderer's context for their sheet.
        if (Renderer::GetRenderer().Get() != nullptr)
            font = MARROW_NEW BitmapFont(fontName);
        // The effect depends on noCulling, which may just have changed.
        MakeEffect();
    }

    // Needs a font, which it uses without a test; Draw checks for one first. If no character
    // prints, the extent comes back inverted, with each minimum above its maximum.
    void Text::Layout(float& minX, float& minY, float& maxX, float& maxY)
    {
        const std::size_t n = std::min(text.size(), MostLaidOutCharacters);
        const float cell = static_cast<float>(font->GetCellSize());
        mesh->Clear();
        mesh->AddPart({0, LastVertex(n), -1, true});
        effect->SetTexture(1, font->GetTexture());
        mesh->ReserveVertices(6 * n);
        mesh->ReserveTexCoords(6 * n);

        // The space glyph is fetched once because both spaces and tabs take their width from it.
        GlyphRecord space;
        font->GetGlyph(' ', space);
        float penX = 0.0f;
        float lineY = 0.0f;
        minX = minY = FLT_MAX;
        maxX = maxY = FLT_MIN;
        for (char character : std::string_view(text).substr(0, n))
        {
            const int code = BitmapFont::CharacterCode(character);
            if (code == '\n')
            {
                // The cast to int drops any fraction, so a line height of 18.7 would move the pen
                // down by 18.
                lineY -= static_cast<float>(static_cast<int>(font->GetLineHeight()));
                penX = 0.0f;
                AddZeroCharacter(*mesh);
                continue;
            }
            if (code == ' ' || code == '\t' || code == '\r')
            {
                if (code == ' ')
                    penX += static_cast<float>(space.advance);
                else if (code == '\t')
                    penX += 4.0f * static_cast<float>(space.advance);
                AddZeroCharacter(*mesh);
                continue;
            }
            // Codes outside the font's 96 glyphs take the glyph of code 32.
            GlyphRecord glyph;
            font->GetGlyph(code, glyph);
            float corners[8];
            font->GetGlyphTexCoords(code, corners);
            // The first glyph on a line uses its exact left offset and no spacing. Later ones
            // round the offset up and add the spacing that was taken off after the previous glyph.
            // With advance 10, spacing 2 and left offset 1.5, the first quad starts at -1.5 and
            // leaves the pen at 8; the second starts at 10 - 2 = 8 and leaves it at 18.
            float kern = glyph.leftOffset;
            if (penX != 0.0f)
            {
                kern = std::ceil(glyph.leftOffset);
                penX += static_cast<float>(glyph.spacing);
            }
            const float x0 = penX;
            penX = x0 + static_cast<float>(glyph.advance);
            if (penX != 0.0f)
                penX -= static_cast<float>(glyph.spacing);

            // The corners run a lower left, b lower right, d upper right, e upper left. Each quad
            // is a full font cell wide while the pen moves by the glyph's advance, so neighbouring
            // quads can overlap.
            const Math::Vector3D a(x0 - kern, lineY, 0.0f);
            const Math::Vector3D b = a + Math::Vector3D(cell, 0.0f, 0.0f);
            const Math::Vector3D d = a + Math::Vector3D(cell, cell, 0.0f);
            const Math::Vector3D e = a + Math::Vector3D(0.0f, cell, 0.0f);
            const Math::Vector3D quad[6] = {a, b, d, d, e, a};
            // Picks one of the four u, v pairs for each vertex, in step with the quad array, so
            // the corners shared by both triangles get equal coordinates.
            const int uv[6] = {0, 1, 2, 2, 3, 0};
            for (int i = 0; i < 6; ++i)
            {
                mesh->AddVertex(quad[i]);
                mesh->AddTexCoord(corners[2 * uv[i]], corners[2 * uv[i] + 1]);
            }
            minX = std::fmin(minX, a.x);
            maxX = std::fmax(maxX, b.x);
            minY = std::fmin(minY, a.y);
            maxY = std::fmax(maxY, e.y);
        }
    }

    void Text::Draw()
    {
        // The font test has to precede Layout, which dereferences the font.
        if (!visible || text.empty() || noCulling || font.Get() == nullptr)
            return;
        RenderQueue* queue = GetRenderQueue();
        if (queue == nullptr)
            return;
        float minX, minY, maxX, maxY;
        Layout(minX, minY, maxX, maxY);
        const Math::Matrix4x4 parentWorld = GetParentWorldMatrix();
        // HUD text skips culling. Other text gets a box one unit deep behind its plane, whose
        // corners are moved one by one into world space and so keep the parent's rotation.
        if (!hudObject)
        {
            BoundingVolume box;
            box.SetFromMinMax(Math::Vector3D(minX, minY, -1.0f), Math::Vector3D(maxX, maxY, 0.0f));
            for (Math::Vector3D& corner : box.corners)
                corner = parentWorld.TransformPoint(corner);
            if (IsCulled(box))
                return;
        }
        RenderItem item;
        item.effect = effect;
        item.mesh = mesh;
        // Alpha comes from opacity, not from the colour's own alpha.
        item.colour = Math::Color(colour.r, colour.g, colour.b, opacity);
        item.part = 0;
        item.worldMatrix = parentWorld;
        item.primitive = Renderer::PRIMITIVE_TRIANGLES;
        item.screenSpace = hudObject;
        queue->AddItem(std::move(item));
    }
}
