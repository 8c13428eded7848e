#pragma once

// Renderer::IRenderer, the interface of the program's one renderer (render
// states, matrices, lights, textures, drawing), and the functions that make
// and find it.

#include "Core_Object.h"
#include "Core_SmartPtr.h"
#include "Math_Color.h"
#include "Math_Matrix4x4.h"
#include "Math_Vector3D.h"
#include "Math_Vector4D.h"
#include "Renderer_DisplaySettings.h"

#include <cstdint>
#include <vector>

namespace Renderer {

class ITexture;
class Surface;
class Light;
class BufferObject;

class Material;
class NormalizeNormalsState;
class LightingState;
class TextureUnit0State;
class TextureUnit1State;
class TextureUnit2State;
class TextureUnit3State;
class TextureUnit4State;
class TextureUnit5State;
class TextureUnit6State;
class TextureUnit7State;
class LineState;
class PointState;
class DitheringState;
class TriangleOffsetState;
class StencilBufferState;
class DepthBufferState;
class ShadingState;
class FillingState;
class FogState;
class CullingState;
class AlphaTestingState;
class AlphaBlendingState;
class ScissorState;
class ColorMaskState;

// The one renderer of the program: a fixed-function pipeline in the manner of
// OpenGL 1.x. States are applied as whole state objects, geometry comes as
// client-side arrays, and the renderer keeps model, view, projection and one
// texture matrix per unit. Main thread only.
class IRenderer : public Core::Object {
public:
    // Render states: Set makes the state current, Get fills the caller's
    // state with the current values. Texture units run from 7 down to 0.
    virtual void SetMaterial(const Material& state) = 0;
    virtual void SetNormalizeNormals(const NormalizeNormalsState& state) = 0;
    virtual void SetLighting(const LightingState& state) = 0;
    virtual void SetTextureUnit7(const TextureUnit7State& state) = 0;
    virtual void SetTextureUnit6(const TextureUnit6State& state) = 0;
    virtual void SetTextureUnit5(const TextureUnit5State& state) = 0;
    virtual void SetTextureUnit4(const TextureUnit4State& state) = 0;
    virtual void SetTextureUnit3(const TextureUnit3State& state) = 0;
    virtual void SetTextureUnit2(const TextureUnit2State& state) = 0;
    virtual void SetTextureUnit1(const TextureUnit1State& state) = 0;
    virtual void SetTextureUnit0(const TextureUnit0State& state) = 0;
    virtual void SetLine(const LineState& state) = 0;
    virtual void SetPoint(const PointState& state) = 0;
    virtual void SetDithering(const DitheringState& state) = 0;
    virtual void SetTriangleOffset(const TriangleOffsetState& state) = 0;
    virtual void SetStencilBuffer(const StencilBufferState& state) = 0;
    virtual void SetDepthBuffer(const DepthBufferState& state) = 0;
    virtual void SetShading(const ShadingState& state) = 0;
    virtual void SetFilling(const FillingState& state) = 0;
    virtual void SetFog(const FogState& state) = 0;
    virtual void SetCulling(const CullingState& state) = 0;
    virtual void SetAlphaTesting(const AlphaTestingState& state) = 0;
    virtual void SetAlphaBlending(const AlphaBlendingState& state) = 0;
    virtual void SetScissor(const ScissorState& state) = 0;
    virtual void SetColorMask(const ColorMaskState& state) = 0;

    virtual void GetMaterial(Material& state) = 0;
    virtual void GetNormalizeNormals(NormalizeNormalsState& state) = 0;
    virtual void GetLighting(LightingState& state) = 0;
    virtual void GetTextureUnit7(TextureUnit7State& state) = 0;
    virtual void GetTextureUnit6(TextureUnit6State& state) = 0;
    virtual void GetTextureUnit5(TextureUnit5State& state) = 0;
    virtual void GetTextureUnit4(TextureUnit4State& state) = 0;
    virtual void GetTextureUnit3(TextureUnit3State& state) = 0;
    virtual void GetTextureUnit2(TextureUnit2State& state) = 0;
    virtual void GetTextureUnit1(TextureUnit1State& state) = 0;
    virtual void GetTextureUnit0(TextureUnit0State& state) = 0;
    virtual void GetLine(LineState& state) = 0;
    virtual void GetPoint(PointState& state) = 0;
    virtual void GetDithering(DitheringState& state) = 0;
    virtual void GetTriangleOffset(TriangleOffsetState& state) = 0;
    virtual void GetStencilBuffer(StencilBufferState& state) = 0;
    virtual void GetDepthBuffer(DepthBufferState& state) = 0;
    virtual void GetShading(ShadingState& state) = 0;
    virtual void GetFilling(FillingState& state) = 0;
    virtual void GetFog(FogState& state) = 0;
    virtual void GetCulling(CullingState& state) = 0;
    virtual void GetAlphaTesting(AlphaTestingState& state) = 0;
    virtual void GetAlphaBlending(AlphaBlendingState& state) = 0;
    virtual void GetScissor(ScissorState& state) = 0;
    virtual void GetColorMask(ColorMaskState& state) = 0;

    // Makes the unit active and binds the texture there (null unbinds).
    // Units 0 to 31.
    virtual void SetTexture(int unit, const Core::SmartPtr<ITexture>& texture) = 0;
    virtual Core::SmartPtr<ITexture> GetTexture(int unit) = 0;
    // Lights 0 to 7; null switches the light off.
    virtual void SetLight(int index, const Core::SmartPtr<Light>& light) = 0;
    virtual Core::SmartPtr<Light> GetLight(int index) = 0;
    virtual Math::Vector4D GetTextureGenerationPlane() = 0;
    virtual void SetCurrentColor(const Math::Color& color) = 0;
    virtual Math::Color GetCurrentColor() = 0;

    // Client-side arrays; the caller keeps the memory valid until the draw.
    // Null disables an array.
    virtual void SetVertexArray(const float* positions) = 0;          // x, y, z
    virtual void SetNormalArray(const float* normals) = 0;            // x, y, z
    virtual void SetColorArray(const Math::Color* colors) = 0;
    virtual void SetSecondaryColorArray(const Math::Color* colors) = 0;  // r, g, b of each
    virtual void SetTextureCoordinateArray(int unit, const float* coordinates) = 0;  // u, v
    virtual void SetIndexArray(const uint32_t* indices) = 0;
    virtual void SetIndexArray(const uint16_t* indices) = 0;
    virtual void SetPrimitiveType(PrimitiveType type) = 0;
    virtual PrimitiveType GetPrimitiveType() = 0;
    // Elements first..last inclusive.
    virtual void DrawRange(int first, int last) = 0;
    // Elements 0..count - 1.
    virtual void Draw(int count) = 0;
    virtual void DrawPrimitives(PrimitiveType type, int firstVertex, int primitiveCount) = 0;
    virtual void DrawIndexedPrimitives(PrimitiveType type, int firstIndex, int primitiveCount) = 0;
    virtual void SetVertexBuffer(int index, const Core::SmartPtr<BufferObject>& buffer) = 0;
    virtual void SetIndexBuffer(const Core::SmartPtr<BufferObject>& buffer) = 0;
    // Queued; drawn just before the next buffer swap.
    virtual void DrawSurface(const Core::SmartPtr<Surface>& surface, int x, int y, int sourceX, int sourceY,
                             int width, int height, bool flipX, bool flipY) = 0;
    virtual void DrawRectangle(float x1, float y1, float x2, float y2) = 0;
    virtual void SetLineStipple(bool on) = 0;
    virtual bool IsLineStipple() = 0;
    virtual void SetLineStipplePattern(uint16_t pattern) = 0;
    virtual uint16_t GetLineStipplePattern() = 0;
    virtual void SetLineStippleFactor(int factor) = 0;
    virtual int GetLineStippleFactor() = 0;
    // Runs the queued raster commands, then presents the back buffer.
    virtual void SwapBuffers() = 0;

    virtual void SetViewport(const ViewportRect& viewport) = 0;
    virtual ViewportRect GetViewport() = 0;
    virtual void SetModelMatrix(const Math::Matrix4x4& matrix) = 0;
    virtual Math::Matrix4x4 GetModelMatrix() = 0;
    virtual void SetViewMatrix(const Math::Matrix4x4& matrix) = 0;
    virtual Math::Matrix4x4 GetViewMatrix() = 0;
    virtual void SetProjectionMatrix(const Math::Matrix4x4& matrix) = 0;
    virtual Math::Matrix4x4 GetProjectionMatrix() = 0;
    // Units 0 to 7.
    virtual void SetTextureMatrix(int unit, const Math::Matrix4x4& matrix) = 0;
    virtual Math::Matrix4x4 GetTextureMatrix(int unit) = 0;
    // Object to window coordinates and back; false (output untouched) when
    // the matrices cannot be inverted.
    virtual bool Project(Math::Vector3D& windowPoint, const Math::Vector3D& objectPoint) = 0;
    virtual bool Unproject(Math::Vector3D& objectPoint, const Math::Vector3D& windowPoint) = 0;

    virtual void ClearColor(const Math::Color& color) = 0;
    virtual void ClearDepth(float depth) = 0;
    virtual void ClearStencil(int stencil) = 0;
    virtual void Clear(const Math::Color& color, float depth, int stencil) = 0;
    // The back buffer, bottom row first, 3 bytes per pixel (RGB), each row
    // padded to a multiple of 4 bytes. The buffer is grown to fit.
    virtual void ReadPixels(std::vector<uint8_t>& buffer) = 0;

    // Replaces the kept record; nothing is applied at once.
    virtual void SetDisplaySettings(const DisplaySettings& settings) = 0;
    virtual DisplaySettings GetDisplaySettings() = 0;
    virtual Capabilities GetCapabilities() = 0;
    virtual void ToggleFullScreen() = 0;
    virtual void SetVSync(bool on) = 0;
    // Whether vertical synchronisation is in force.
    virtual bool IsVSync() = 0;
};

// The one renderer (a new reference); null before CreateRenderer.
Core::SmartPtr<IRenderer> GetRenderer();

// Creates the OpenGL renderer on the settings' window and makes it the one
// renderer. The rendering application calls it once.
Core::SmartPtr<IRenderer> CreateRenderer(const DisplaySettings& settings);

} // namespace Renderer
