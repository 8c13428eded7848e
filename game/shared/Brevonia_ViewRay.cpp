/*
 * Turns a client pixel into the point on an object's plane that a camera shows there. PointAtPixel
 * takes the camera's viewport rectangle, maps the pixel to device coordinates, unprojects it at
 * two depths to get a ray in camera space, carries that ray into the space of the object's layer
 * and cuts it with the plane at the object's z order. Each step that can fail returns false, and
 * the caller's point is written only on success.
 */
#include "Brevonia_ViewRay.h"

#include "Marrowgate_Camera.h"
#include "Marrowgate_Game.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_Viewport.h"
#include "Math_Matrix4x4.h"
#include "Math_Vector3D.h"

#include <cmath>

namespace
{
    struct ViewRayRect
    {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
    };

    // The first viewport of the current level that holds this very camera object wins. A null game
    // gives an empty rectangle, which PointAtPixel turns down by its size check.
    ViewRayRect ViewRectOf(const Marrowgate::Camera& camera)
    {
        const Marrowgate::Game* game = Marrowgate::Game::GetInstance();
        if (game == nullptr)
            return {};
        if (const Marrowgate::Level* level = game->GetCurrentLevel())
        {
            for (uint32_t i = 0; i < level->GetViewportsCount(); ++i)
            {
                const Marrowgate::Viewport* viewport = level->GetViewport(i);
                if (viewport != nullptr && viewport->GetCamera() == &camera)
                    return {static_cast<float>(viewport->GetPositionX()), static_cast<float>(viewport->GetPositionY()),
                            static_cast<float>(viewport->GetWidth()), static_cast<float>(viewport->GetHeight())};
            }
        }
        return {0.0f, 0.0f, static_cast<float>(game->GetResolutionWidth()),
                static_cast<float>(game->GetResolutionHeight())};
    }

    // The layer's own placement of what it holds (none outside a layer).
    Math::Matrix4x4 LayerPlacementOf(const Marrowgate::GameObject& object)
    {
        const Marrowgate::Layer* layer = object.GetLayer();
        return layer != nullptr ? layer->GetNode()->GetTransformation() : Math::Matrix4x4();
    }

    // (x, y, z, 1) through the matrix, divided by the resulting w.
    bool ViewRayHomogeneous(const Math::Matrix4x4& m, const Math::Vector3D& v, Math::Vector3D& out)
    {
        float r[4];
        for (int row = 0; row < 4; ++row)
            r[row] = m.Get(row, 0) * v.x + m.Get(row, 1) * v.y + m.Get(row, 2) * v.z + m.Get(row, 3);
        // With w at 0 the point lies at infinity and the division has no result.
        if (r[3] == 0.0f)
            return false;
        out = Math::Vector3D(r[0] / r[3], r[1] / r[3], r[2] / r[3]);
        return true;
    }
}

namespace Brevonia
{
    bool PointAtPixel(const Marrowgate::Camera& camera, const Marrowgate::GameObject& object, float x, float y,
                      Math::Point2D& point)
    {
        const ViewRayRect view = ViewRectOf(camera);
        // Width and height are divisors below, so zero has to stop here.
        if (view.width <= 0.0f || view.height <= 0.0f || !camera.GetCameraNode())
            return false;
        const Math::Matrix4x4 projection = camera.GetCameraNode()->MakeProjection(static_cast<int>(view.width),
                                                                                  static_cast<int>(view.height));
        Math::Matrix4x4 unprojection;
        if (!projection.GetInverse(unprojection))
            return false;

        // Two points of the ray in the camera's own space, where the numbers
        // are small: on the near plane and half-way into the depth range.
        const float ndcX = 2.0f * (x - view.x) / view.width - 1.0f;
        // y counts from the bottom row, so the bottom edge maps to -1 and the top edge to 1. In a
        // view at 0 and 600 high, y = 150 gives 2 * 150 / 600 - 1 = -0.5.
        const float ndcY = 2.0f * (y - view.y) / view.height - 1.0f;
        Math::Vector3D nearPoint;
        Math::Vector3D deeperPoint;
        if (!ViewRayHomogeneous(unprojection, Math::Vector3D(ndcX, ndcY, -1.0f), nearPoint) ||
            !ViewRayHomogeneous(unprojection, Math::Vector3D(ndcX, ndcY, 0.0f), deeperPoint))
            return false;
        Math::Vector3D direction = deeperPoint - nearPoint;
        if (direction.z == 0.0f)
            return false;
        // Long enough that its ends stay apart once placed among the world's
        // large coordinates.
        direction = direction * (1000.0f / std::fabs(direction.z));

        // From the camera's space into the space of the object's layer.
        Math::Matrix4x4 layerToWorld = LayerPlacementOf(object);
        Math::Matrix4x4 worldToLayer;
        if (!layerToWorld.GetInverse(worldToLayer))
            return false;
        // Read from right to left: camera space to the camera's layer, then to the world, then to
        // the object's layer. The two layers may be placed differently, so both placements count.
        const Math::Matrix4x4 cameraToLayer =
            worldToLayer * LayerPlacementOf(camera) * camera.GetNode()->GetTransformation();
        const Math::Vector3D from = cameraToLayer.TransformPoint(nearPoint);
        // Subtracting two transformed points cancels the translation and leaves a pure direction.
        const Math::Vector3D along = cameraToLayer.TransformPoint(nearPoint + direction) - from;
        if (along.z == 0.0f)
            return false;
        // Solves from.z + t * along.z = z order. With from.z = 500, along.z = -1000 and z order 0,
        // t is 0.5. A negative t means the plane lies behind the near point.
        const float t = (object.GetZOrder() - from.z) / along.z;
        if (t < 0.0f)
            return false;
        point = Math::Point2D(from.x + t * along.x, from.y + t * along.y);
        return true;
    }
}
