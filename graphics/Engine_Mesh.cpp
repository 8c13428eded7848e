/*
 * Holds geometry and feeds it to the renderer along one of two paths. The array path is
 * BindArrays, DrawPart, UnbindArrays; the buffer path is BindBuffers, DrawPartElements,
 * UnbindBuffers. The draw calls bind nothing themselves, so they must stand between their own bind
 * and unbind. Both paths share the list of parts and the same test for an empty or missing part.
 */
#include "Engine_Mesh.h"

#include "Renderer_BufferObject.h"
#include "Renderer_Effect.h"
#include "Renderer_IRenderer.h"

namespace Engine
{
    namespace
    {
        // Views the vectors as a plain run of floats beginning at the first x. The callers test
        // for an empty array first, as there is then no element to point at.
        const float* AsFloats(const Core::PooledVector<Math::Vector3D>& v) { return &v.data()->x; }

        bool IsDrawablePart(const Core::PooledVector<MeshPart>& parts, int i)
        {
            if (i < 0 || static_cast<std::size_t>(i) >= parts.size())
                return false;
            // A part of an empty mesh is 0 to -1 read as unsigned: nothing to draw.
            return parts[static_cast<std::size_t>(i)].last >= parts[static_cast<std::size_t>(i)].first &&
                   parts[static_cast<std::size_t>(i)].last != UINT32_MAX;
        }
    }

    Mesh::Mesh(const Mesh& other)
        : Core::Object(other),
          parts(other.parts),
          positions(other.positions),
          positionsOverride(other.positionsOverride),
          normals(other.normals),
          normalsOverride(other.normalsOverride),
          colours(other.colours),
          secondaryColours(other.secondaryColours),
          texCoords(other.texCoords),
          indices(other.indices),
          vertexBuffer(other.vertexBuffer),
          indexBuffer(other.indexBuffer),
          primitive(other.primitive)
    {
        // Null effects keep their place in the list, so that the effectIndex of each copied part
        // still names the same slot.
        effects.reserve(other.effects.size());
        for (const auto& effect : other.effects)
            effects.emplace_back(effect ? effect->Clone() : nullptr);
    }

    Mesh::~Mesh() = default;

    Mesh* Mesh::Clone() const { return MARROW_NEW Mesh(*this); }

    void Mesh::AddEffect(const Core::SmartPtr<Renderer::Effect>& effect) { effects.push_back(effect); }

    // The vertex buffer, index buffer and primitive survive. HasVertexBuffer can therefore still
    // be true afterwards, but with no parts left neither path draws anything until one is added.
    void Mesh::Clear()
    {
        parts.clear();
        positions.clear();
        positionsOverride.clear();
        normals.clear();
        normalsOverride.clear();
        colours.clear();
        secondaryColours.clear();
        texCoords.clear();
        indices.clear();
        effects.clear();
    }

    void Mesh::BindArrays(Renderer::IRenderer& renderer) const
    {
        // An override, when filled, wins over the base positions, which stay untouched beneath it;
        // emptying the override brings them back. The normals follow the same rule.
        if (!positionsOverride.empty())
            renderer.SetVertexArray(AsFloats(positionsOverride));
        else if (!positions.empty())
            renderer.SetVertexArray(AsFloats(positions));
        if (!indices.empty())
            renderer.SetIndexArray(indices.data());
        if (!normalsOverride.empty())
            renderer.SetNormalArray(AsFloats(normalsOverride));
        else
            renderer.SetNormalArray(normals.empty() ? nullptr : AsFloats(normals));
        // Missing optional arrays are set to null explicitly, so that those of a mesh bound
        // earlier are not used with this one.
        renderer.SetColorArray(colours.empty() ? nullptr : colours.data());
        renderer.SetSecondaryColorArray(secondaryColours.empty() ? nullptr : secondaryColours.data());
        renderer.SetTextureCoordinateArray(0, texCoords.empty() ? nullptr : &texCoords.data()->u);
        renderer.SetPrimitiveType(primitive);
    }

    void Mesh::UnbindArrays(Renderer::IRenderer& renderer) const
    {
        renderer.SetVertexArray(nullptr);
        renderer.SetIndexArray(static_cast<const uint32_t*>(nullptr));
        renderer.SetNormalArray(nullptr);
        renderer.SetColorArray(nullptr);
        renderer.SetSecondaryColorArray(nullptr);
        renderer.SetTextureCoordinateArray(0, nullptr);
    }

    void Mesh::DrawPart(Renderer::IRenderer& renderer, int i) const
    {
        if (!IsDrawablePart(parts, i))
            return;
        const MeshPart& part = parts[static_cast<std::size_t>(i)];
        // Both ends are inclusive: first 6 and last 11 cover six elements, which is two triangles.
        renderer.DrawRange(static_cast<int>(part.first), static_cast<int>(part.last));
    }

    void Mesh::BindBuffers(Renderer::IRenderer& renderer) const
    {
        renderer.SetVertexBuffer(0, vertexBuffer);
        renderer.SetIndexBuffer(indexBuffer);
    }

    // Buffer-backed parts draw their triangles from the bound index buffer:
    // the part's range is turned into a triangle count. Without an index
    // buffer nothing can be drawn this way.
    void Mesh::DrawPartElements(Renderer::IRenderer& renderer, int i) const
    {
        if (!IsDrawablePart(parts, i) || indexBuffer.Get() == nullptr)
            return;
        const MeshPart& part = parts[static_cast<std::size_t>(i)];
        // The count cannot wrap to 0, since IsDrawablePart has already turned away a last of
        // UINT32_MAX. The division drops an incomplete triangle: first 6 and last 12 give 7
        // elements and so 2 triangles.
        const int count = static_cast<int>(part.last - part.first + 1);
        renderer.DrawIndexedPrimitives(Renderer::PRIMITIVE_TRIANGLES, static_cast<int>(part.first), count / 3);
    }

    void Mesh::UnbindBuffers(Renderer::IRenderer& renderer) const
    {
        renderer.SetVertexBuffer(0, nullptr);
        renderer.SetIndexBuffer(nullptr);
    }
}
