#pragma once

// A node that supplies the projection and view matrices and the view frustum
// of one viewport pass. It has no transformation of its own: the group above
// it places it.

#include "Engine_Mesh.h"
#include "Engine_Node.h"
#include "Math_Frustum.h"
#include "Math_Vector3D.h"
#include "Renderer_Effect.h"

namespace Renderer { class IRenderer; }

namespace Engine
{
    class Camera : public Node
    {
    public:
        Camera(float fieldOfView, float nearPlane, float farPlane);
        Camera(const Camera& other);
        ~Camera() override;

        Camera* Clone() const override;
        int GetSize() const override { return static_cast<int>(sizeof(Camera)); }

        int GetType() const override { return 1; }
        void Update(float dt) override;
        void Render(const Math::Frustum& frustum) override { (void)frustum; }
        // Bounding-box and frustum debug draws, when asked for.
        void Draw() override;

        void SetFieldOfView(float degrees) { fieldOfView = degrees; }
        float GetFieldOfView() const { return fieldOfView; }
        void ShowFrustum(bool show) { showFrustum = show; }

        // Sets the renderer's projection and view for a viewport of this size,
        // keeping the old ones for End.
        void Begin(Renderer::IRenderer& renderer, int width, int height);
        void End(Renderer::IRenderer& renderer);
        const Math::Frustum& GetFrustum() const { return frustum; }
        // The frustum this camera would have in a viewport of this size.
        void ComputeFrustum(Math::Frustum& out, int width, int height) const;
        // The parent's world matrix applied to the origin.
        Math::Vector3D GetPosition() const;
        // The perspective of this camera; a height of 0 or below counts as 1.
        Math::Matrix4x4 MakeProjection(int width, int height) const;

        Core::SmartPtr<Renderer::Effect> effect;
        float fieldOfView;
        Math::Matrix4x4 savedProjection;
        Math::Matrix4x4 savedView;
        Math::Frustum frustum;
        Core::SmartPtr<Mesh> frustumMesh;
        bool showFrustum = false;
        float nearPlane;
        float farPlane;
    };
}
