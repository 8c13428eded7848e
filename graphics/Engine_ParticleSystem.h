#pragma once

// A leaf node that draws a fixed number of particles as textured quads
// turned toward the camera, all in one mesh and one render item. The owner
// writes the particle records every frame.

#include "Core_PooledVector.h"
#include "Engine_Mesh.h"
#include "Engine_Node.h"
#include "Math_Color.h"
#include "Math_Vector3D.h"
#include "Renderer_Texture.h"

#include <vector>

namespace Engine
{
    struct Particle
    {
        Math::Vector3D position;  // centre of the quad
        float sizeX = 0.0f;       // multiplies the particle width
        float sizeY = 0.0f;       // multiplies the particle height
        float rotation = 0.0f;    // degrees about the facing axis
        Math::Color colour{0.0f, 0.0f, 0.0f, 0.0f};
    };

    class ParticleSystem : public Node
    {
    public:
        ParticleSystem(const Core::SmartPtr<Renderer::ITexture>& texture, int count);
        // Shares the texture, copies the particles, clones the mesh.
        ParticleSystem(const ParticleSystem& other);
        ~ParticleSystem() override;

        ParticleSystem* Clone() const override;
        int GetSize() const override { return static_cast<int>(sizeof(ParticleSystem)); }

        void Update(float dt) override { (void)dt; }
        void Render(const Math::Frustum& frustum) override { (void)frustum; Draw(); }
        void Draw() override;

        // A box of side size centred on the origin, one unit deep.
        void SetBoundingSize(float size);
        void SetUseLocalCoordinates(bool on) { useLocalCoordinates = on; }
        void SetBlendFactors(int source, int destination)
        {
            sourceBlend = source;
            destinationBlend = destination;
        }
        void GetWorldBoundingVolume(BoundingVolume& out) const;
        Core::PooledVector<Particle>& GetParticles() { return particles; }
        const Core::SmartPtr<Mesh>& GetMesh() const { return mesh; }
        const Core::SmartPtr<Renderer::ITexture>& GetTexture() const { return texture; }

        Core::SmartPtr<Renderer::ITexture> texture;
        Core::PooledVector<Particle> particles;
        Core::SmartPtr<Mesh> mesh;
        int sourceBlend = 6;
        int destinationBlend = 7;
        float particleWidth = 0.0f;
        float particleHeight = 0.0f;
        bool useLocalCoordinates = true;

    private:
        // Turns every particle into its six camera-facing vertices.
        void BuildQuads(const Math::Matrix4x4& billboard);
    };
}
