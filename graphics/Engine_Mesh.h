#pragma once

// A bag of per-vertex arrays, a list of parts (index ranges drawn as units)
// and a list of effects. The render queue binds the arrays on the renderer,
// draws one part and unbinds them again.

#include "Core_Object.h"
#include "Core_PooledVector.h"
#include "Core_SmartPtr.h"
#include "Math_Color.h"
#include "Math_Vector3D.h"
#include "Renderer_BufferObject.h"
#include "Renderer_DisplaySettings.h"
#include "Renderer_Effect.h"

#include <cstdint>
#include <vector>

namespace Renderer
{
    class IRenderer;
}

namespace Engine
{
    struct MeshPart
    {
        uint32_t first = 0;     // first element (index position, or vertex without indices)
        uint32_t last = 0;      // last element, inclusive
        int32_t effectIndex = -1;
        bool translucent = false;  // drawn in the blended list whatever its effect
    };

    struct TexCoord
    {
        float u = 0.0f;
        float v = 0.0f;
    };

    class Mesh : public Core::Object
    {
    public:
        Mesh() = default;
        Mesh(const Mesh& other);
        ~Mesh() override;

        // Copies every array and part, clones each effect, shares the buffers.
        Mesh* Clone() const override;

        void AddPart(const MeshPart& part) { parts.push_back(part); }
        void AddVertex(const Math::Vector3D& v) { positions.push_back(v); }
        void AddColor(const Math::Color& c) { colours.push_back(c); }
        void AddTexCoord(float u, float v) { texCoords.push_back({u, v}); }
        void AddIndex(uint32_t index) { indices.push_back(index); }
        void AddEffect(const Core::SmartPtr<Renderer::Effect>& effect);
        void ReserveVertices(std::size_t n) { positions.reserve(n); }
        void ReserveColors(std::size_t n) { colours.reserve(n); }
        void ReserveTexCoords(std::size_t n) { texCoords.reserve(n); }
        void SetVertex(std::size_t i, const Math::Vector3D& v) { positions[i] = v; }
        void SetColor(std::size_t i, const Math::Color& c) { colours[i] = c; }
        MeshPart& GetPart(std::size_t i) { return parts[i]; }
        const MeshPart& GetPart(std::size_t i) const { return parts[i]; }
        std::size_t GetPartsCount() const { return parts.size(); }
        // Empties every array, the parts and the effects; the object stays.
        void Clear();

        void SetPrimitive(Renderer::PrimitiveType type) { primitive = type; }

        // Hands the non-empty arrays and the primitive to the renderer.
        void BindArrays(Renderer::IRenderer& renderer) const;
        // Disables every array bound by BindArrays.
        void UnbindArrays(Renderer::IRenderer& renderer) const;
        // Elements first..last of part i; a part with last < first draws nothing,
        // and so does a part index the mesh does not have.
        void DrawPart(Renderer::IRenderer& renderer, int i) const;

        // The buffer path, taken when a vertex buffer is set.
        bool HasVertexBuffer() const { return vertexBuffer.Get() != nullptr; }
        void BindBuffers(Renderer::IRenderer& renderer) const;
        void DrawPartElements(Renderer::IRenderer& renderer, int i) const;
        void UnbindBuffers(Renderer::IRenderer& renderer) const;

        Core::PooledVector<MeshPart> parts;
        Core::PooledVector<Math::Vector3D> positions;
        Core::PooledVector<Math::Vector3D> positionsOverride;
        Core::PooledVector<Math::Vector3D> normals;
        Core::PooledVector<Math::Vector3D> normalsOverride;
        Core::PooledVector<Math::Color> colours;
        Core::PooledVector<Math::Color> secondaryColours;
        Core::PooledVector<TexCoord> texCoords;
        Core::PooledVector<uint32_t> indices;
        Core::PooledVector<Core::SmartPtr<Renderer::Effect>> effects;
        Core::SmartPtr<Renderer::BufferObject> vertexBuffer;
        Core::SmartPtr<Renderer::BufferObject> indexBuffer;
        Renderer::PrimitiveType primitive = Renderer::PRIMITIVE_TRIANGLES;
    };
}
