/*
 * Turns a list of particle records into camera-facing quads and queues them as a single draw. The
 * constructor lays out the mesh with indices and texture coordinates once; each Draw that passes
 * the visibility and culling tests has BuildQuads rewrite positions and colours from the records.
 * The owner must therefore have written the records before the node is drawn.
 */
#include "Engine_ParticleSystem.h"

#include "Engine_SceneGraph.h"
#include "Internal_RenderQueue.h"
#include "Renderer_IRenderer.h"

#include <algorithm>

#include <utility>

namespace Engine
{
    ParticleSystem::ParticleSystem(const Core::SmartPtr<Renderer::ITexture>& particleTexture, int count)
        : texture(particleTexture), mesh(MARROW_NEW Mesh())
    {
        // A negative count is treated as 0, so the cast cannot wrap to a huge size.
        const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
        particles.resize(n);
        if (texture.Get() != nullptr)
        {
            // The texture's size is the quad's base size. Without a texture both stay 0 and the
            // quads shrink to points unless the owner sets them.
            particleWidth = static_cast<float>(texture->GetWidth());
            particleHeight = static_cast<float>(texture->GetHeight());
        }
        mesh->AddPart({0, static_cast<uint32_t>(6 * n) - 1, -1, true});
        // These follow the same corner order as the corners in BuildQuads; change both together or
        // the image is torn across the quad.
        const float uv[6][2] = {{0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 0}};
        for (std::size_t i = 0; i < n; ++i)
        {
            for (uint32_t k = 0; k < 6; ++k)
            {
                mesh->AddVertex(Math::Vector3D());
                mesh->AddColor(Math::Color(0.0f, 0.0f, 0.0f, 0.0f));
                // Quads share no vertices, so each particle can have its own colour and place:
                // particle 2 owns vertices 12 to 17.
                mesh->AddIndex(static_cast<uint32_t>(6 * i) + k);
                mesh->AddTexCoord(uv[k][0], uv[k][1]);
            }
        }
    }

    // The mesh is cloned because Draw rewrites its vertices; with a shared one, two systems would
    // overwrite each other's quads.
    ParticleSystem::ParticleSystem(const ParticleSystem& other)
        : Node(other),
          texture(other.texture),
          particles(other.particles),
          mesh(other.mesh->Clone()),
          sourceBlend(other.sourceBlend),
          destinationBlend(other.destinationBlend),
          particleWidth(other.particleWidth),
          particleHeight(other.particleHeight),
          useLocalCoordinates(other.useLocalCoordinates)
    {
    }

    ParticleSystem::~ParticleSystem() = default;

    ParticleSystem* ParticleSystem::Clone() const { return MARROW_NEW ParticleSystem(*this); }

    // Depth runs from z 0 to -1, and size 4 puts the sides at -2 and 2 in x and y. The world box
    // is a plain copy until Draw transforms it.
    void ParticleSystem::SetBoundingSize(float size)
    {
        const float h = size / 2.0f;
        const Math::Vector3D corners[8] = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0},
                                           {-h, -h, -1}, {h, -h, -1}, {h, h, -1}, {-h, h, -1}};
        for (int i = 0; i < 8; ++i)
            bounds.local.corners[i] = corners[i];
        bounds.world = bounds.local;
    }

    void ParticleSystem::GetWorldBoundingVolume(BoundingVolume& out) const
    {
        out = TransformedBox(parent != nullptr ? parent->GetWorldMatrix() : Math::Matrix4x4());
    }

    void ParticleSystem::BuildQuads(const Math::Matrix4x4& billboard)
    {
        // The mesh holds six vertices per particle; should the owner have
        // grown the list, only the particles with room are drawn.
        const std::size_t n = std::min(particles.size(), mesh->positions.size() / 6);
        for (std::size_t i = 0; i < n; ++i)
        {
            const Particle& p = particles[i];
            // Half extents: a texture 64 wide with sizeX 0.5 gives 16, a quad 32 units wide.
            const float hw = particleWidth * 0.5f * p.sizeX;
            const float hh = particleHeight * 0.5f * p.sizeY;
            // Read from right to left: the quad spins about its own centre, turns to the camera,
            // then moves into place. With the translation applied earlier, the rotations would
            // swing it around the origin.
            const Math::Matrix4x4 place = Math::Matrix4x4::MakeTranslation(p.position.x, p.position.y, p.position.z) *
                                          billboard * Math::Matrix4x4::MakeRotationZ(p.rotation);
            const Math::Vector3D corners[6] = {{-hw, -hh, 0}, {hw, -hh, 0}, {hw, hh, 0},
                                               {hw, hh, 0},   {-hw, hh, 0}, {-hw, -hh, 0}};
            for (std::size_t k = 0; k < 6; ++k)
            {
                mesh->SetVertex(6 * i + k, place.TransformPoint(corners[k]));
                mesh->SetColor(6 * i + k, p.colour);
            }
        }
    }

    void ParticleSystem::Draw()
    {
        if (!visible)
            return;
        RenderQueue* queue = GetRenderQueue();
        if (queue == nullptr)
            return;
        const Math::Matrix4x4 parentWorld = GetParentWorldMatrix();
        if (!hudObject)
        {
            // Update does nothing in this class, so the world box is brought up to date here,
            // before the culling test reads it. HUD objects skip both steps.
            bounds.Transform(parentWorld);
            if (IsCulled(bounds.world))
                return;
        }
        // The inverse view turns the quads to face the camera; its
        // translation is dropped.
        Math::Matrix4x4 billboard;
        if (Renderer::IRenderer* renderer = queue->GetRenderer())
        {
            billboard = renderer->GetViewMatrix();
            billboard.Invert();
            // Clearing the last row and the last column leaves just the upper 3x3 part, so the
            // camera's position cannot shift the quads.
            billboard[3] = billboard[7] = billboard[11] = 0.0f;
            billboard[12] = billboard[13] = billboard[14] = 0.0f;
            billboard[15] = 1.0f;
        }
        BuildQuads(billboard);

        RenderItem item;
        // The item refers to the node's own mesh, not a copy, so the vertices must stay as built
        // until the queue is flushed.
        item.mesh = mesh;
        item.texture = texture;
        item.part = 0;
        item.primitive = Renderer::PRIMITIVE_TRIANGLES;
        // In local mode the particles move with the parent; otherwise their positions are taken as
        // world coordinates.
        item.worldMatrix = useLocalCoordinates ? parentWorld : Math::Matrix4x4();
        item.sourceBlend = sourceBlend;
        item.destinationBlend = destinationBlend;
        item.screenSpace = hudObject;
        item.particle = true;
        queue->AddItem(std::move(item));
    }
}
