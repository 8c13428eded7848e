#pragma once

// The interface of the screen-space quads the render queue draws in its
// text-context and GUI passes: everything the pass reads to draw one
// indexed, textured primitive in window pixels.

#include "Core_Object.h"
#include "Core_SmartPtr.h"
#include "Math_Color.h"
#include "Math_Matrix4x4.h"
#include "Math_Vector3D.h"
#include "Renderer_Effect.h"
#include "Renderer_Texture.h"

#include <cstdint>

namespace Engine
{
    class ScreenObject : public Core::Object
    {
    public:
        // 0 image quad, 1 string, 2 lines (drawn stippled by the GUI pass).
        virtual int GetType() const = 0;
        virtual Core::SmartPtr<Renderer::Effect> GetEffect() const = 0;
        virtual Core::SmartPtr<Renderer::ITexture> GetTexture() const = 0;
        virtual const Math::Matrix4x4* GetWorldMatrix() const = 0;
        virtual const Math::Matrix4x4* GetTextureMatrix() const = 0;
        virtual const Math::Vector3D* GetVertices() const = 0;
        virtual const float* GetTexCoords() const = 0;   // u, v pairs
        virtual Math::Color GetColor() const = 0;
        virtual const uint16_t* GetIndices() const = 0;
        virtual int GetIndexCount() const = 0;
        // Screen objects are drawn in ascending depth.
        virtual float GetDepth() const = 0;
        virtual void Reset() = 0;
        virtual bool GetDrawFlag() const = 0;
        virtual bool HasEffect() const = 0;
        // Called by the GUI pass before it draws the object.
        virtual void Prepare() = 0;
        virtual int GetPrimitive() const = 0;
    };
}
