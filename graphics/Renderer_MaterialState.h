#pragma once

// The render state of the material: the surface colours lighting uses.

#include "Renderer_IRenderer.h"
#include "Renderer_State.h"
#include "Math_Color.h"

#include <cstdint>

namespace Renderer {

// Surface colours for lighting.
class Material : public State {
public:
    Math::Color ambient{0.2f, 0.2f, 0.2f, 1.0f};
    Math::Color diffuse{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Color specular{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Color emission{0.0f, 0.0f, 0.0f, 1.0f};
    float shininess = 0.0f;

    Material() = default;
    Material(const Material&) = default;
    // The red, green, blue and alpha of ambient, diffuse, specular and
    // emission, then the shininess.
    Material(float ar, float ag, float ab, float aa, float dr, float dg, float db, float da,
             float sr, float sg, float sb, float sa, float er, float eg, float eb, float ea, float shine)
        : ambient(ar, ag, ab, aa), diffuse(dr, dg, db, da), specular(sr, sg, sb, sa), emission(er, eg, eb, ea),
          shininess(shine)
    {
    }

    Core::Object* Clone() const override { return MARROW_NEW Material(*this); }
    void Apply(IRenderer& renderer) const override { renderer.SetMaterial(*this); }
    void Fetch(IRenderer& renderer) override { renderer.GetMaterial(*this); }
    void Reset() override
    {
        ambient = Math::Color(0.2f, 0.2f, 0.2f, 1.0f);
        diffuse = Math::Color(0.0f, 0.0f, 0.0f, 1.0f);
        specular = Math::Color(0.0f, 0.0f, 0.0f, 1.0f);
        emission = Math::Color(0.0f, 0.0f, 0.0f, 1.0f);
        shininess = 0.0f;
    }
};

} // namespace Renderer
