/*
 * Stands between the engine and a fixed-function OpenGL context as one stateful object. State
 * setters record a value and send it at once. Draws then use whatever arrays, primitive type and
 * states were set last, so the order of calls is part of the interface: states and arrays first,
 * the draw after them, and arrays reset to null before their memory goes away. Surfaces take
 * another path: they wait as commands in a queue and run later, in one pass over the picture
 * already drawn. The private fields hold both the shadows and the smart pointers that keep bound
 * textures and buffers alive.
 */
#pragma once

// Renderer::OGLRenderer, the OpenGL 1.x renderer behind IRenderer, with the
// shadow of every render state it keeps.

#include "Renderer_Adapter.h"
#include "Renderer_BufferObject.h"
#include "Renderer_IRenderer.h"
#include "Renderer_Light.h"
#include "Renderer_RasterCommand.h"
#include "Renderer_RenderingContext.h"
#include "Renderer_States.h"
#include "Renderer_Texture.h"

#include <array>
#include <vector>

namespace Renderer {

// The fixed-function light record SetLight fills and applies.
struct LightParameters {
    int32_t kind = 2;  // 0 point, 1 spot, 2 directional
    Math::Color ambient{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Color diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    Math::Color specular{1.0f, 1.0f, 1.0f, 1.0f};
    Math::Vector3D position{0.0f, 0.0f, 0.0f};
    Math::Vector3D direction{0.0f, 0.0f, -1.0f};
    // In OpenGL an exponent of 0 spreads a spot's light evenly across its cone; larger values
    // gather it towards the axis.
    float exponent = 0.0f;
    // In OpenGL 180 is a special cutoff that means no cone, so the light shines in every
    // direction. Real cones take half-angles from 0 to 90 degrees.
    float cutoff = 180.0f;
    // OpenGL divides the light by constant + linear * d + quadratic * d * d. The defaults 1, 0, 0
    // give a factor of 1 at any distance; with a linear term of 0.1, a point 10 units away gets 1
    // / (1 + 1), or half the light.
    float constantAttenuation = 1.0f;
    float linearAttenuation = 0.0f;
    float quadraticAttenuation = 0.0f;
    bool enabled = false;
};

// The OpenGL 1.x renderer. It keeps a shadow of every render state, so the
// Get operations never ask OpenGL, keeps model and view apart and loads
// their product, draws client-side arrays, queues raster commands until the
// buffer swap and moves the display between windowed and full screen.
class OGLRenderer : public IRenderer {
public:
    explicit OGLRenderer(const DisplaySettings& settings);
    ~OGLRenderer() override;

    // Each of these setters replaces a whole state, not single fields. To change one field, read
    // the state with the matching Get, change the field and pass the state back; otherwise the
    // other fields fall to whatever the new object holds.
    void SetMaterial(const Material& state) override;
    void SetNormalizeNormals(const NormalizeNormalsState& state) override;
    void SetLighting(const LightingState& state) override;
    // The eight texture-unit types share the fields of TexturingState. The unit number lies in the
    // type, and each setter forwards to SetTextureUnit with that fixed index.
    void SetTextureUnit7(const TextureUnit7State& state) override;
    void SetTextureUnit6(const TextureUnit6State& state) override;
    void SetTextureUnit5(const TextureUnit5State& state) override;
    void SetTextureUnit4(const TextureUnit4State& state) override;
    void SetTextureUnit3(const TextureUnit3State& state) override;
    void SetTextureUnit2(const TextureUnit2State& state) override;
    void SetTextureUnit1(const TextureUnit1State& state) override;
    void SetTextureUnit0(const TextureUnit0State& state) override;
    void SetLine(const LineState& state) override;
    void SetPoint(const PointState& state) override;
    void SetDithering(const DitheringState& state) override;
    void SetTriangleOffset(const TriangleOffsetState& state) override;
    void SetStencilBuffer(const StencilBufferState& state) override;
    void SetDepthBuffer(const DepthBufferState& state) override;
    void SetShading(const ShadingState& state) override;
    void SetFilling(const FillingState& state) override;
    void SetFog(const FogState& state) override;
    void SetCulling(const CullingState& state) override;
    void SetAlphaTesting(const AlphaTestingState& state) override;
    void SetAlphaBlending(const AlphaBlendingState& state) override;
    void SetScissor(const ScissorState& state) override;
    void SetColorMask(const ColorMaskState& state) override;

    // The getters fill the caller's object from the shadow. A change made by calling OpenGL
    // directly goes unseen here, and a later save and restore through these methods would not
    // bring the old value back.
    void GetMaterial(Material& state) override;
    void GetNormalizeNormals(NormalizeNormalsState& state) override;
    void GetLighting(LightingState& state) override;
    void GetTextureUnit7(TextureUnit7State& state) override;
    void GetTextureUnit6(TextureUnit6State& state) override;
    void GetTextureUnit5(TextureUnit5State& state) override;
    void GetTextureUnit4(TextureUnit4State& state) override;
    void GetTextureUnit3(TextureUnit3State& state) override;
    void GetTextureUnit2(TextureUnit2State& state) override;
    void GetTextureUnit1(TextureUnit1State& state) override;
    void GetTextureUnit0(TextureUnit0State& state) override;
    void GetLine(LineState& state) override;
    void GetPoint(PointState& state) override;
    void GetDithering(DitheringState& state) override;
    void GetTriangleOffset(TriangleOffsetState& state) override;
    void GetStencilBuffer(StencilBufferState& state) override;
    void GetDepthBuffer(DepthBufferState& state) override;
    void GetShading(ShadingState& state) override;
    void GetFilling(FillingState& state) override;
    void GetFog(FogState& state) override;
    void GetCulling(CullingState& state) override;
    void GetAlphaTesting(AlphaTestingState& state) override;
    void GetAlphaBlending(AlphaBlendingState& state) override;
    void GetScissor(ScissorState& state) override;
    void GetColorMask(ColorMaskState& state) override;

    void SetTexture(int unit, const Core::SmartPtr<ITexture>& texture) override;
    Core::SmartPtr<ITexture> GetTexture(int unit) override;
    void SetLight(int index, const Core::SmartPtr<Light>& light) override;
    Core::SmartPtr<Light> GetLight(int index) override;
    Math::Vector4D GetTextureGenerationPlane() override { return textureGenerationPlane; }
    void SetCurrentColor(const Math::Color& color) override;
    Math::Color GetCurrentColor() override { return currentColor; }

    // The array setters keep the raw pointer and hand it to OpenGL, which reads the memory at draw
    // time. The caller owns the data and has to keep it alive and in place until the last draw
    // that uses it; null switches the array off.
    void SetVertexArray(const float* positions) override;
    void SetNormalArray(const float* normals) override;
    void SetColorArray(const Math::Color* colors) override;
    void SetSecondaryColorArray(const Math::Color* colors) override;
    void SetTextureCoordinateArray(int unit, const float* coordinates) override;
    void SetIndexArray(const uint32_t* indices) override;
    void SetIndexArray(const uint16_t* indices) override;
    // Only recorded here. Draw and DrawRange use it through Dispatch, while DrawPrimitives and
    // DrawIndexedPrimitives take their own type and leave this one alone.
    void SetPrimitiveType(PrimitiveType type) override { primitiveType = type; }
    PrimitiveType GetPrimitiveType() override { return primitiveType; }
    // Both ends are included: DrawRange(0, 5) draws six elements.
    void DrawRange(int first, int last) override;
    void Draw(int count) override;
    void DrawPrimitives(PrimitiveType type, int firstVertex, int primitiveCount) override;
    void DrawIndexedPrimitives(PrimitiveType type, int firstIndex, int primitiveCount) override;
    // The renderer shares ownership of the buffer until the slot is given another one or null.
    void SetVertexBuffer(int index, const Core::SmartPtr<BufferObject>& buffer) override;
    void SetIndexBuffer(const Core::SmartPtr<BufferObject>& buffer) override;
    // Queues a command and draws nothing yet, so the surface appears over whatever is drawn
    // between this call and the flush.
    void DrawSurface(const Core::SmartPtr<Surface>& surface, int x, int y, int sourceX, int sourceY, int width,
                     int height, bool flipX, bool flipY) override;
    void DrawRectangle(float x1, float y1, float x2, float y2) override;
    void SetLineStipple(bool on) override;
    bool IsLineStipple() override { return lineStipple; }
    void SetLineStipplePattern(uint16_t pattern) override;
    uint16_t GetLineStipplePattern() override { return lineStipplePattern; }
    void SetLineStippleFactor(int factor) override;
    int GetLineStippleFactor() override { return lineStippleFactor; }
    void SwapBuffers() override;

    void SetViewport(const ViewportRect& viewport) override;
    ViewportRect GetViewport() override;
    void SetModelMatrix(const Math::Matrix4x4& matrix) override;
    Math::Matrix4x4 GetModelMatrix() override { return modelMatrix; }
    void SetViewMatrix(const Math::Matrix4x4& matrix) override;
    Math::Matrix4x4 GetViewMatrix() override { return viewMatrix; }
    void SetProjectionMatrix(const Math::Matrix4x4& matrix) override;
    Math::Matrix4x4 GetProjectionMatrix() override { return projectionMatrix; }
    void SetTextureMatrix(int unit, const Math::Matrix4x4& matrix) override;
    Math::Matrix4x4 GetTextureMatrix(int unit) override;
    bool Project(Math::Vector3D& windowPoint, const Math::Vector3D& objectPoint) override;
    bool Unproject(Math::Vector3D& objectPoint, const Math::Vector3D& windowPoint) override;

    void ClearColor(const Math::Color& color) override;
    void ClearDepth(float depth) override;
    void ClearStencil(int stencil) override;
    void Clear(const Math::Color& color, float depth, int stencil) override;
    void ReadPixels(std::vector<uint8_t>& buffer) override;

    // Replaces the stored record and nothing else: the window keeps its size and mode. Code that
    // lays out a screen pass from GetDisplaySettings sees the new numbers at once.
    void SetDisplaySettings(const DisplaySettings& settings) override { displaySettings = settings; }
    DisplaySettings GetDisplaySettings() override { return displaySettings; }
    Capabilities GetCapabilities() override { return Capabilities{}; }
    void ToggleFullScreen() override;
    void SetVSync(bool on) override;
    bool IsVSync() override;

    // What the probe found (GetCapabilities answers the defaults).
    const Capabilities& GetProbedCapabilities() const { return capabilities; }
    bool HasGLExtension(const char* name) const;
    // Runs and empties the raster-command queue (SwapBuffers does it first).
    void FlushRasterCommands();

private:
    // There are more texture slots than texture matrices or unit states, so an index that is valid
    // for a slot can be out of range for the other two arrays.
    static constexpr int TextureSlotCount = 32;
    // Also the size of the texture-unit shadow, which SetTextureUnit indexes without a check. It
    // has to stay at least 8 while units 0 to 7 have setters.
    static constexpr int TextureMatrixCount = 8;
    static constexpr int LightCount = 8;
    static constexpr int VertexBufferCount = 16;

    void FillExtensionLists();
    void ProbeCapabilities();
    void ApplyFixedSettings();
    void InitializeMatrices();
    void ApplyVSync();
    void SelectTextureUnit(int unit, bool slotRange);
    void SetTextureUnit(int unit, const TexturingState& state);
    void GetTextureUnit(int unit, TexturingState& state) const;
    // Takes no unit number: it works on activeTextureUnit, so SelectTextureUnit has to run before
    // it.
    void ApplyTextureUnit(const TexturingState& state);
    void ApplyLight(int index, const LightParameters& parameters);
    void LoadModelView();
    // The common end of Draw and DrawRange. It picks between plain and indexed drawing and rejects
    // counts and starts that cannot be drawn.
    void Dispatch(int first, int count);
    void EnterFullScreen();
    void LeaveFullScreen();

    AdapterHolder adapterHolder;
    DisplaySettings displaySettings;
    Capabilities capabilities;
    // Held by smart pointer, so a texture lives on while its slot refers to it, even after the
    // caller lets go.
    std::array<Core::SmartPtr<ITexture>, TextureSlotCount> textures;
    Math::Matrix4x4 modelMatrix;
    Math::Matrix4x4 viewMatrix;
    Math::Matrix4x4 modelViewMatrix;
    Math::Matrix4x4 projectionMatrix;
    std::array<Math::Matrix4x4, TextureMatrixCount> textureMatrices;
    ViewportRect viewport;
    // The slot whose texture ApplyTextureUnit reads. It has to agree with the unit selected in
    // OpenGL, or parameters chosen for one texture would be sent to another.
    int activeTextureUnit = 0;
    std::array<Core::SmartPtr<BufferObject>, VertexBufferCount> vertexBuffers;
    Core::SmartPtr<BufferObject> indexBuffer;
    // Borrowed memory, not owned. Draw and DrawRange also test this pointer and do nothing while
    // it is null.
    const float* vertexArray = nullptr;
    const Math::Color* colorArray = nullptr;
    const Math::Color* secondaryColorArray = nullptr;
    const float* textureCoordinateArray = nullptr;
    const float* normalArray = nullptr;
    // Untyped because indices come in two widths; shortIndices says which one to cast to. The two
    // fields change together in SetIndexArray.
    const void* indexArray = nullptr;
    bool shortIndices = false;
    // These three describe the draw under way and return to 0 when it ends.
    int drawCount = 0;
    int drawFirst = 0;
    int drawLast = 0;
    PrimitiveType primitiveType = PRIMITIVE_TRIANGLES;
    Math::Color currentColor{0.0f, 0.0f, 0.0f, 1.0f};
    // The same numbers as OpenGL's initial material: ambient 0.2, diffuse 0.8, black specular and
    // emission with alpha 1, shininess 0.
    Material material{0.2f, 0.2f, 0.2f, 1.0f, 0.8f, 0.8f, 0.8f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f};
    std::array<Core::SmartPtr<Light>, LightCount> lights;
    // Kept in the order of the DrawSurface calls, which is also the order of drawing, so later
    // surfaces cover earlier ones.
    std::vector<Core::SmartPtr<RasterCommand>> rasterCommands;
    Math::Vector4D textureGenerationPlane{0.0f, 0.0f, 0.0f, 0.0f};
    ColorMaskState colorMask;
    ScissorState scissor;
    AlphaBlendingState alphaBlending;
    AlphaTestingState alphaTesting;
    CullingState culling;
    FogState fog;
    FillingState filling;
    ShadingState shading;
    DepthBufferState depthBuffer;
    StencilBufferState stencilBuffer;
    TriangleOffsetState triangleOffset;
    DitheringState dithering;
    PointState point;
    LineState line;
    std::array<TextureUnit0State, TextureMatrixCount> textureUnits;  // fields only; the unit is the index
    LightingState lighting;
    NormalizeNormalsState normalizeNormals;
    int32_t savedWindowX = 0;
    int32_t savedWindowY = 0;
    bool lineStipple = false;
    // 0xAAAA has every other bit set, so with factor 1 a line shows alternate pixels. A factor of
    // 3 stretches each bit over three pixels.
    uint16_t lineStipplePattern = 0xAAAA;
    int32_t lineStippleFactor = 1;
    std::vector<Core::String> glExtensions;
    std::vector<Core::String> gluExtensions;
    std::vector<Core::String> platformExtensions;
    Core::SmartPtr<RenderingContext> renderingContext;
    bool vsyncInForce = false;
};

// Whether the renderer's GL extension list holds exactly that name.
bool HasGLExtension(const char* name);

} // namespace Renderer
