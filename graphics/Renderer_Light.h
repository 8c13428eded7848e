#pragma once

// Light descriptions for the fixed-function lighting: directional, point and
// spot lights.

#include "Core_Object.h"
#include "Math_Color.h"
#include "Math_Vector3D.h"

namespace Renderer {

// A light description; SetLight tells the kinds apart by their dynamic type.
class Light : public Core::Object {
public:
    Math::Color ambient{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Color diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    Math::Color specular{1.0f, 1.0f, 1.0f, 1.0f};
    bool enabled = true;
    // The direction of travel for a directional light, the position otherwise.
    Math::Vector3D vector;
};

class DirectionalLight : public Light {};

class PointLight : public Light {
public:
    float constantAttenuation = 1.0f;
    float linearAttenuation = 0.0f;
    float quadraticAttenuation = 0.0f;
};

class SpotLight : public Light {
public:
    Math::Vector3D direction{0.0f, 0.0f, -1.0f};
    float exponent = 0.0f;
    float cutoff = 180.0f;  // degrees
    float constantAttenuation = 1.0f;
    float linearAttenuation = 0.0f;
    float quadraticAttenuation = 0.0f;
};

} // namespace Renderer
