#pragma once

// The render states' value codes and the OpenGL constants they stand for.

#include <GL/gl.h>

#include <cstdint>

namespace Renderer::GLCodes {

GLenum ComparisonFunction(int32_t code);  // any other code: never
GLenum BlendFactor(int32_t code);         // any other code: zero
GLenum StencilOperation(int32_t code);    // any other code: keep
GLint FogMode(int32_t code);              // 0 linear, 1 exp, other exp2
GLenum FillingMode(int32_t code);         // 0 point, 1 line, other fill
GLenum ShadingModel(int32_t code);        // 1 smooth, other flat
GLenum CullingFace(int32_t code);         // 0 back, other front
GLint TextureMode(int32_t code);          // 0 replace, 1 decal, 2 modulate, other blend
GLint WrapMode(int32_t code);             // 0 repeat, 1 clamp, 2 edge, 3 border, other clamp
GLenum PrimitiveMode(int32_t type, bool& valid);

} // namespace Renderer::GLCodes
