#pragma once

// One draw request of a drawable node, copied into the render queue's lists.

#include "Core_SmartPtr.h"
#include "Engine_Mesh.h"
#include "Math_Color.h"
#include "Math_Matrix4x4.h"
#include "Math_Vector3D.h"
#include "Renderer_DisplaySettings.h"
#include "Renderer_Effect.h"
#include "Renderer_Texture.h"

namespace Engine
{
    struct RenderItem
    {
        Math::Matrix4x4 worldMatrix;
        Math::Matrix4x4 textureMatrix;              // unit 0, mesh draws only
        Math::Color colour{1.0f, 1.0f, 1.0f, 1.0f};
        Core::SmartPtr<Renderer::Effect> effect;    // replaced for use-defaults and particle items
        Core::SmartPtr<Mesh> mesh;                  // empty for raw-vertex draws
        Core::SmartPtr<Renderer::ITexture> texture; // slot 1 of the sprite and particle effects
        Renderer::PrimitiveType primitive = Renderer::PRIMITIVE_TRIANGLES;
        const Math::Vector3D* vertices = nullptr;   // raw-vertex draws; owned by the node
        float depthKey = 0.0f;                      // world z of the origin, set before a depth sort
        int part = -1;
        int vertexCount = 0;
        int sourceBlend = 6;                        // blend factor codes for particle items
        int destinationBlend = 7;
        bool useDefaults = false;                   // sprite effect and unit quad
        bool screenSpace = false;                   // drawn in the last viewport's screen-space pass
        bool particle = false;                      // particle effect with this item's blend factors
    };
}
