// The render-state operations of the OpenGL renderer: every Set copies the
// state into its shadow and sends it to OpenGL; every Get reads the shadow.

#include "Internal_GLCodes.h"
#include "Internal_OGLRenderer.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace Renderer {

static void Enable(GLenum capability, bool on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

// Sets one material colour for front and back faces alike. The components are copied into a plain
// array, as glMaterialfv expects four floats in r, g, b, a order.
static void MaterialColor(GLenum name, const Math::Color& c)
{
    const GLfloat values[4] = {c.r, c.g, c.b, c.a};
    glMaterialfv(GL_FRONT_AND_BACK, name, values);
}

// The target comes first. The Set methods copy into the shadow and the Get methods out of it, so
// swapping the arguments would compile in neither direction for const sources but reads easily the
// wrong way round.
template <class Kind>
static void CopyState(Kind& to, const Kind& from)
{
    // The reference count is not copied by Core::Object's assignment.
    to = from;
}

void OGLRenderer::SetMaterial(const Material& state)
{
    CopyState(material, state);
    MaterialColor(GL_AMBIENT, state.ambient);
    MaterialColor(GL_DIFFUSE, state.diffuse);
    MaterialColor(GL_SPECULAR, state.specular);
    MaterialColor(GL_EMISSION, state.emission);
    // OpenGL accepts a shininess from 0 to 128 and answers other values with an error, leaving the
    // old one in force.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, state.shininess);
}

void OGLRenderer::SetNormalizeNormals(const NormalizeNormalsState& state)
{
    CopyState(normalizeNormals, state);
    // Makes OpenGL bring normals back to unit length after the model-view transform. Lighting
    // needs this when the model matrix scales, since scaled normals give wrong brightness.
    Enable(GL_NORMALIZE, state.enabled);
}

void OGLRenderer::SetLighting(const LightingState& state)
{
    CopyState(lighting, state);
    Enable(GL_LIGHTING, state.enabled);
    // With a local viewer, highlights are worked out from the direction to each vertex; without
    // it, from one fixed direction, which costs less.
    glLightModelf(GL_LIGHT_MODEL_LOCAL_VIEWER, state.localViewer ? 1.0f : 0.0f);
    const GLfloat ambient[4] = {state.ambient.r, state.ambient.g, state.ambient.b, state.ambient.a};
    // This is the light of the whole scene, added even where no single light is on.
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
}

// The common path of the eight unit setters. The shadow is written first, so the state is kept
// even if the unit has no texture and nothing is sent. The index is not checked; the callers pass
// constants from 0 to 7.
void OGLRenderer::SetTextureUnit(int unit, const TexturingState& state)
{
    textureUnits[static_cast<size_t>(unit)].CopyFrom(state);
    // Has to come before ApplyTextureUnit, which acts on the active unit.
    SelectTextureUnit(unit, false);
    ApplyTextureUnit(state);
}

void OGLRenderer::GetTextureUnit(int unit, TexturingState& state) const
{
    state.CopyFrom(textureUnits[static_cast<size_t>(unit)]);
}

// Filter and wrap belong to the texture bound in the active unit, so nothing
// is sent while that unit's slot is empty.
void OGLRenderer::ApplyTextureUnit(const TexturingState& state)
{
    ITexture* texture = textures[static_cast<size_t>(activeTextureUnit)].Get();
    if (!texture)
        return;
    // OpenGL keeps separate enables and parameters for 1D and 2D textures, so the target chosen
    // here runs through all the calls below.
    const GLenum target = state.oneDimensional ? GL_TEXTURE_1D : GL_TEXTURE_2D;
    const bool mipmapped = texture->IsMipmapped();
    // A filter other than 0 or 1 keeps these values: nearest sampling without mipmaps.
    GLint magnification = GL_NEAREST;
    GLint minification = GL_NEAREST;
    if (state.filter == 0) {
        // Mipmap filters are asked for only if the texture has mipmaps. OpenGL treats a texture
        // with missing levels as incomplete and draws as if texturing were off.
        minification = mipmapped ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
    } else if (state.filter == 1) {
        magnification = GL_LINEAR;
        minification = mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
    }
    Enable(target, state.enabled);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, magnification);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minification);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GLCodes::TextureMode(state.mode));
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GLCodes::WrapMode(state.wrapS));
    // A 1D texture has no t direction, so its second wrap mode is not sent.
    if (target == GL_TEXTURE_2D)
        glTexParameteri(target, GL_TEXTURE_WRAP_T, GLCodes::WrapMode(state.wrapT));

    if (!state.textureGeneration) {
        // Generation is switched off per coordinate; one left on would replace the coordinates
        // that come from the arrays.
        glDisable(GL_TEXTURE_GEN_S);
        if (target == GL_TEXTURE_2D) {
            glDisable(GL_TEXTURE_GEN_T);
            glDisable(GL_TEXTURE_GEN_R);
            glDisable(GL_TEXTURE_GEN_Q);
        }
        return;
    }
    // In one dimension s is the dot product of the object-space vertex with the plane. For a plane
    // (0.1, 0, 0, 0) a vertex at x = 5 gets s = 0.5, and the pattern moves with the object.
    if (target == GL_TEXTURE_1D) {
        const GLfloat plane[4] = {textureGenerationPlane.x, textureGenerationPlane.y, textureGenerationPlane.z,
                                  textureGenerationPlane.w};
        glEnable(GL_TEXTURE_GEN_S);
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
        glTexGenfv(GL_S, GL_OBJECT_PLANE, plane);
        return;
    }
    // The two tables run in step: entry i of one switches on the coordinate that entry i of the
    // other configures. The local name hides the capabilities member inside this method.
    static const GLenum capabilities[4] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q};
    static const GLenum coordinates[4] = {GL_S, GL_T, GL_R, GL_Q};
    for (int i = 0; i < 4; ++i) {
        GLfloat plane[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        // Coordinate i gets the unit plane of axis i, so s, t, r and q take over x, y, z and w
        // unchanged.
        plane[i] = 1.0f;
        glEnable(capabilities[i]);
        glTexGeni(coordinates[i], GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
        // OpenGL multiplies an eye plane by the inverse of the model-view matrix current at this
        // call. The matrix has to be loaded before the state is set, and a later change of it does
        // not alter the stored plane.
        glTexGenfv(coordinates[i], GL_EYE_PLANE, plane);
    }
}

void OGLRenderer::SetTextureUnit7(const TextureUnit7State& state) { SetTextureUnit(7, state); }
void OGLRenderer::SetTextureUnit6(const TextureUnit6State& state) { SetTextureUnit(6, state); }
void OGLRenderer::SetTextureUnit5(const TextureUnit5State& state) { SetTextureUnit(5, state); }
void OGLRenderer::SetTextureUnit4(const TextureUnit4State& state) { SetTextureUnit(4, state); }
void OGLRenderer::SetTextureUnit3(const TextureUnit3State& state) { SetTextureUnit(3, state); }
void OGLRenderer::SetTextureUnit2(const TextureUnit2State& state) { SetTextureUnit(2, state); }
void OGLRenderer::SetTextureUnit1(const TextureUnit1State& state) { SetTextureUnit(1, state); }
void OGLRenderer::SetTextureUnit0(const TextureUnit0State& state) { SetTextureUnit(0, state); }

void OGLRenderer::SetLine(const LineState& state)
{
    CopyState(line, state);
    glLineWidth(state.width);
}

void OGLRenderer::SetPoint(const PointState& state)
{
    CopyState(point, state);
    glPointSize(state.size);
}

void OGLRenderer::SetDithering(const DitheringState& state)
{
    CopyState(dithering, state);
    Enable(GL_DITHER, state.enabled);
}

void OGLRenderer::SetTriangleOffset(const TriangleOffsetState& state)
{
    CopyState(triangleOffset, state);
    // This enable covers filled polygons. Those drawn as lines or points by SetFilling have
    // separate enables in OpenGL, which are not touched.
    Enable(GL_POLYGON_OFFSET_FILL, state.enabled);
    // The depth offset is factor times the polygon's depth slope plus units times the smallest
    // resolvable step. Negative values pull a surface towards the viewer, as for a decal on a
    // wall.
    glPolygonOffset(state.factor, state.units);
}

void OGLRenderer::SetStencilBuffer(const StencilBufferState& state)
{
    CopyState(stencilBuffer, state);
    Enable(GL_STENCIL_TEST, state.enabled);
    // The write mask also limits what glClear does to the stencil buffer, so a mask of 0 keeps old
    // values through a clear.
    glStencilMask(state.writeMask);
    // Both sides are masked before they are compared: reference 5 with valueMask 3 is compared as
    // 1.
    glStencilFunc(GLCodes::ComparisonFunction(state.function), state.reference, state.valueMask);
    // The order is fixed by OpenGL: stencil test failed, stencil passed but depth failed, both
    // passed.
    glStencilOp(GLCodes::StencilOperation(state.failOperation), GLCodes::StencilOperation(state.depthFailOperation),
                GLCodes::StencilOperation(state.depthPassOperation));
}

void OGLRenderer::SetDepthBuffer(const DepthBufferState& state)
{
    CopyState(depthBuffer, state);
    Enable(GL_DEPTH_TEST, state.testEnabled);
    // OpenGL writes no depth while the depth test is off, whatever this mask says. To write depth
    // without rejecting anything, keep the test on with a function that passes everything. The
    // mask holds for glClear too.
    glDepthMask(state.writeEnabled ? GL_TRUE : GL_FALSE);
    glDepthFunc(GLCodes::ComparisonFunction(state.function));
}

void OGLRenderer::SetShading(const ShadingState& state)
{
    CopyState(shading, state);
    glShadeModel(GLCodes::ShadingModel(state.model));
}

void OGLRenderer::SetFilling(const FillingState& state)
{
    CopyState(filling, state);
    glPolygonMode(GL_FRONT_AND_BACK, GLCodes::FillingMode(state.mode));
}

void OGLRenderer::SetFog(const FogState& state)
{
    CopyState(fog, state);
    Enable(GL_FOG, state.enabled);
    glFogi(GL_FOG_MODE, GLCodes::FogMode(state.mode));
    const GLfloat color[4] = {state.color.r, state.color.g, state.color.b, state.color.a};
    glFogfv(GL_FOG_COLOR, color);
    // Density counts for the exponential modes, start and end for the linear one. Both sets are
    // sent whatever the mode, so no stale value waits in OpenGL when the mode changes.
    glFogf(GL_FOG_DENSITY, state.density);
    // Linear fog keeps (end - distance) / (end - start) of the fragment's colour: with start 10
    // and end 50, half of it remains at distance 30.
    glFogf(GL_FOG_START, state.start);
    glFogf(GL_FOG_END, state.end);
}

void OGLRenderer::SetCulling(const CullingState& state)
{
    CopyState(culling, state);
    Enable(GL_CULL_FACE, state.enabled);
    // The face is sent even when culling is off, which keeps OpenGL in step with the shadow.
    glCullFace(GLCodes::CullingFace(state.face));
}

void OGLRenderer::SetAlphaTesting(const AlphaTestingState& state)
{
    CopyState(alphaTesting, state);
    Enable(GL_ALPHA_TEST, state.enabled);
    // Fragments that fail the comparison are dropped before the depth and stencil tests, so they
    // leave no trace in those buffers either.
    glAlphaFunc(GLCodes::ComparisonFunction(state.function), state.reference);
}

void OGLRenderer::SetAlphaBlending(const AlphaBlendingState& state)
{
    CopyState(alphaBlending, state);
    Enable(GL_BLEND, state.enabled);
    // The result is the new colour times the source factor plus the stored colour times the
    // destination factor. It depends on what is already drawn, hence on the drawing order.
    glBlendFunc(GLCodes::BlendFactor(state.source), GLCodes::BlendFactor(state.destination));
}

void OGLRenderer::SetScissor(const ScissorState& state)
{
    CopyState(scissor, state);
    Enable(GL_SCISSOR_TEST, state.enabled);
    // The rectangle is in window pixels from the lower left corner, not relative to the viewport.
    // While enabled it also limits clears.
    glScissor(state.x, state.y, state.width, state.height);
}

void OGLRenderer::SetColorMask(const ColorMaskState& state)
{
    CopyState(colorMask, state);
    // A channel that is switched off keeps its old contents through draws and colour clears.
    glColorMask(state.red, state.green, state.blue, state.alpha);
}

void OGLRenderer::SetCurrentColor(const Math::Color& color)
{
    currentColor = color;
    // Used for vertices drawn without a colour array. A draw with such an array leaves OpenGL's
    // current colour undefined, so set it again before the next draw without one.
    glColor4f(color.r, color.g, color.b, color.a);
}

void OGLRenderer::GetMaterial(Material& state) { CopyState(state, material); }
void OGLRenderer::GetNormalizeNormals(NormalizeNormalsState& state) { CopyState(state, normalizeNormals); }
void OGLRenderer::GetLighting(LightingState& state) { CopyState(state, lighting); }
// As with the setters, the type fixes the unit, and GetTextureUnit copies the shared fields out of
// the array.
void OGLRenderer::GetTextureUnit7(TextureUnit7State& state) { GetTextureUnit(7, state); }
void OGLRenderer::GetTextureUnit6(TextureUnit6State& state) { GetTextureUnit(6, state); }
void OGLRenderer::GetTextureUnit5(TextureUnit5State& state) { GetTextureUnit(5, state); }
void OGLRenderer::GetTextureUnit4(TextureUnit4State& state) { GetTextureUnit(4, state); }
void OGLRenderer::GetTextureUnit3(TextureUnit3State& state) { GetTextureUnit(3, state); }
void OGLRenderer::GetTextureUnit2(TextureUnit2State& state) { GetTextureUnit(2, state); }
void OGLRenderer::GetTextureUnit1(TextureUnit1State& state) { GetTextureUnit(1, state); }
void OGLRenderer::GetTextureUnit0(TextureUnit0State& state) { GetTextureUnit(0, state); }
void OGLRenderer::GetLine(LineState& state) { CopyState(state, line); }
void OGLRenderer::GetPoint(PointState& state) { CopyState(state, point); }
void OGLRenderer::GetDithering(DitheringState& state) { CopyState(state, dithering); }
void OGLRenderer::GetTriangleOffset(TriangleOffsetState& state) { CopyState(state, triangleOffset); }
void OGLRenderer::GetStencilBuffer(StencilBufferState& state) { CopyState(state, stencilBuffer); }
void OGLRenderer::GetDepthBuffer(DepthBufferState& state) { CopyState(state, depthBuffer); }
void OGLRenderer::GetShading(ShadingState& state) { CopyState(state, shading); }
void OGLRenderer::GetFilling(FillingState& state) { CopyState(state, filling); }
void OGLRenderer::GetFog(FogState& state) { CopyState(state, fog); }
void OGLRenderer::GetCulling(CullingState& state) { CopyState(state, culling); }
void OGLRenderer::GetAlphaTesting(AlphaTestingState& state) { CopyState(state, alphaTesting); }
void OGLRenderer::GetAlphaBlending(AlphaBlendingState& state) { CopyState(state, alphaBlending); }
void OGLRenderer::GetScissor(ScissorState& state) { CopyState(state, scissor); }
void OGLRenderer::GetColorMask(ColorMaskState& state) { CopyState(state, colorMask); }

} // namespace Renderer
