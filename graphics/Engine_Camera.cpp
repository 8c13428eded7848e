/*
 * Places a viewpoint in the scene tree and wraps a viewport pass in its matrices. Update takes the
 * camera's place from its parent; Begin derives projection, frustum and view from that place,
 * keeps the renderer's old matrices and installs its own, and End puts the old ones back. Each
 * camera holds a single saved pair, so a Begin needs its End before the same camera begins again.
 * Draw queues debug shapes from the state these calls left behind.
 */
#include "Engine_Camera.h"

#include "Internal_RenderQueue.h"
#include "Renderer_BuiltInEffects.h"
#include "Renderer_IRenderer.h"

#include <utility>

namespace Engine
{
    namespace
    {
        const Math::Vector3D CameraCorners[8] = {{1, 1, 1},   {-1, 1, 1},   {-1, 1, -1},   {1, 1, -1},
                                                 {1, -1, 1},  {-1, -1, 1},  {-1, -1, -1},  {1, -1, -1}};
        const Math::Color FrustumColour(1.0f, 1.0f, 1.0f, 0.5f);
    }

    Camera::Camera(float fov, float nearDistance, float farDistance)
        : effect(Renderer::CreateDefaultEffect()),
          fieldOfView(fov),
          frustumMesh(BuildBoxMesh(FrustumColour)),
          nearPlane(nearDistance),
          farPlane(farDistance)
    {
        // The local box is a cube from -1 to 1 and the world box starts ten times as large: corner
        // (1, 1, -1) begins in the world as (10, 10, -10).
        for (int i = 0; i < 8; ++i)
        {
            bounds.local.corners[i] = CameraCorners[i];
            bounds.world.corners[i] = CameraCorners[i] * 10.0f;
        }
    }

    // The frustum mesh is cloned, not shared, because Draw writes this camera's corners into it;
    // two cameras on one mesh would overwrite each other.
    Camera::Camera(const Camera& other)
        : Node(other),
          effect(Renderer::CreateDefaultEffect()),
          fieldOfView(other.fieldOfView),
          savedProjection(other.savedProjection),
          savedView(other.savedView),
          frustum(other.frustum),
          frustumMesh(other.frustumMesh ? other.frustumMesh->Clone() : BuildBoxMesh(FrustumColour).Get()),
          showFrustum(other.showFrustum),
          nearPlane(other.nearPlane),
          farPlane(other.farPlane)
    {
    }

    Camera::~Camera() = default;

    Camera* Camera::Clone() const { return MARROW_NEW Camera(*this); }

    void Camera::Update(float dt)
    {
        UpdateControllers(dt);
        worldMatrix = GetParentWorldMatrix();
        bounds.Transform(worldMatrix);
        MergeIntoParent();
    }

    void Camera::Draw()
    {
        if (showBoundingVolume)
            QueueBoundingBox(effect);
        if (!showFrustum)
            return;
        RenderQueue* queue = GetRenderQueue();
        if (queue == nullptr)
            return;
        // The mesh is reused between draws, so its corners are brought up to date with the frustum
        // here. SetVertex and SetColor do not grow the arrays: the box mesh must already hold
        // eight of each.
        for (int i = 0; i < 8; ++i)
        {
            frustumMesh->SetVertex(static_cast<std::size_t>(i), frustum.corners[i]);
            frustumMesh->SetColor(static_cast<std::size_t>(i), FrustumColour);
        }
        RenderItem item;
        item.effect = effect;
        item.mesh = frustumMesh;
        item.part = 0;
        item.primitive = Renderer::PRIMITIVE_TRIANGLES;
        queue->AddItem(std::move(item));
    }

    Math::Matrix4x4 Camera::MakeProjection(int width, int height) const
    {
        // A viewport without height has no aspect ratio; treat it as square
        // rather than divide by zero.
        const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
        return Math::Matrix4x4::MakePerspective(fieldOfView, aspect, nearPlane, farPlane);
    }

    void Camera::Begin(Renderer::IRenderer& renderer, int width, int height)
    {
        const Math::Matrix4x4 projection = MakeProjection(width, height);
        frustum.SetProjection(projection);
        frustum.Transform(worldMatrix);
        // Both reads must come before the Set calls below, or End would restore this camera's own
        // matrices.
        savedProjection = renderer.GetProjectionMatrix();
        savedView = renderer.GetViewMatrix();
        renderer.SetProjectionMatrix(projection);
        // The view is the inverse of the camera's place: a camera moved to x = 10 shifts the world
        // by -10.
        Math::Matrix4x4 view = worldMatrix;
        view.Invert();
        renderer.SetViewMatrix(view);
    }

    void Camera::End(Renderer::IRenderer& renderer)
    {
        renderer.SetProjectionMatrix(savedProjection);
        renderer.SetViewMatrix(savedView);
    }

    // Fills only the caller's frustum; the one Begin stored for the current pass is left alone.
    void Camera::ComputeFrustum(Math::Frustum& out, int width, int height) const
    {
        out.SetProjection(MakeProjection(width, height));
        out.Transform(GetWorldMatrix());
    }

    Math::Vector3D Camera::GetPosition() const
    {
        const Math::Matrix4x4 world = parent != nullptr ? parent->GetWorldMatrix() : worldMatrix;
        return world.TransformPoint(Math::Vector3D());
    }
}
