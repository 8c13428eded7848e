/*
 * Checks the render-state records and the OpenGL renderer that shadows them. The first tests need
 * no window: they reset and clone records and translate integer codes to GL enums. The
 * RendererStatesGL tests write states through Apply or the Set calls, then compare two sides: the
 * renderer's getters for its own copy, and glGet or glIsEnabled for what reached OpenGL. Those
 * queries read whichever context is current, so IsReady is asserted before the renderer is used.
 * The last test builds its own context because it compares the window's size and position.
 */
#include "GLTestContext.h"
#include "Internal_GLCodes.h"
#include "Internal_OGLRenderer.h"
#include "Renderer_CurrentColorState.h"
#include "Renderer_States.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <typeinfo>

using namespace Renderer;

// Every field starts with a value that differs from its reset value, so an assertion cannot pass
// on a field that Reset forgot. For example, end goes from 7 to 100, while the colour must still
// be red.
TEST(RendererStates, ResetKeepsFogColourAndTextureFlags)
{
    FogState fog;
    fog.color = Math::Color(1, 0, 0, 1);
    fog.mode = 2;
    fog.start = 5;
    fog.end = 7;
    fog.density = 0.5f;
    fog.enabled = true;
    fog.Reset();
    EXPECT_EQ(fog.color, Math::Color(1, 0, 0, 1));
    EXPECT_EQ(fog.mode, 0);
    EXPECT_EQ(fog.start, 0.0f);
    EXPECT_EQ(fog.end, 100.0f);
    EXPECT_EQ(fog.density, 0.0f);
    EXPECT_FALSE(fog.enabled);

    TextureUnit2State unit;
    unit.textureGeneration = true;
    unit.oneDimensional = true;
    unit.mode = 3;
    unit.filter = 1;
    unit.enabled = true;
    // Reset returns mode to 1, not to 0, and must leave the two texture flags alone. They are true
    // beforehand, so clearing them would show.
    unit.Reset();
    EXPECT_TRUE(unit.textureGeneration);
    EXPECT_TRUE(unit.oneDimensional);
    EXPECT_EQ(unit.mode, 1);
    EXPECT_EQ(unit.filter, 0);
    EXPECT_FALSE(unit.enabled);
}

TEST(RendererStates, CloneKeepsKindAndFieldsWithItsOwnCount)
{
    Core::SmartPtr<TextureUnit5State> unit(MARROW_NEW TextureUnit5State());
    Core::SmartPtr<State> second(unit.Get());  // a count the clone must not copy
    unit->textureGeneration = true;
    unit->wrapS = 2;
    Core::SmartPtr<Core::Object> copy(unit->Clone());
    // Clone is called through the smart pointer but must give the same derived kind. The raw
    // pointer from the cast adds no reference, which the count below relies on.
    auto* clone = dynamic_cast<TextureUnit5State*>(copy.Get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetUnit(), 5);
    EXPECT_TRUE(clone->textureGeneration);
    EXPECT_EQ(clone->wrapS, 2);
    // The source has two owners here and the clone has one, copy. A count of 2 carried over would
    // never fall to zero, and the clone would leak.
    EXPECT_EQ(clone->GetReferenceCount(), 1);
}

// Codes without a meaning of their own get a fallback that differs by function: comparisons 8 and
// -1 give GL_NEVER, blend factor 11 gives GL_ZERO, stencil operation 9 gives GL_KEEP. The casts
// make the int macros unsigned, so that EXPECT_EQ does not compare signed with unsigned.
TEST(RendererStates, ValueCodesTranslate)
{
    EXPECT_EQ(GLCodes::ComparisonFunction(1), static_cast<GLenum>(GL_LESS));
    EXPECT_EQ(GLCodes::ComparisonFunction(7), static_cast<GLenum>(GL_ALWAYS));
    EXPECT_EQ(GLCodes::ComparisonFunction(8), static_cast<GLenum>(GL_NEVER));
    EXPECT_EQ(GLCodes::ComparisonFunction(-1), static_cast<GLenum>(GL_NEVER));
    EXPECT_EQ(GLCodes::BlendFactor(10), static_cast<GLenum>(GL_SRC_ALPHA_SATURATE));
    EXPECT_EQ(GLCodes::BlendFactor(11), static_cast<GLenum>(GL_ZERO));
    EXPECT_EQ(GLCodes::StencilOperation(5), static_cast<GLenum>(GL_INVERT));
    EXPECT_EQ(GLCodes::StencilOperation(9), static_cast<GLenum>(GL_KEEP));
    EXPECT_EQ(GLCodes::FogMode(7), GL_EXP2);
    EXPECT_EQ(GLCodes::FillingMode(2), static_cast<GLenum>(GL_FILL));
    EXPECT_EQ(GLCodes::ShadingModel(0), static_cast<GLenum>(GL_FLAT));
    EXPECT_EQ(GLCodes::CullingFace(3), static_cast<GLenum>(GL_FRONT));
    EXPECT_EQ(GLCodes::TextureMode(2), GL_MODULATE);
    EXPECT_EQ(GLCodes::TextureMode(9), GL_BLEND);
    EXPECT_EQ(GLCodes::WrapMode(2), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(GLCodes::WrapMode(4), GL_CLAMP);
}

// GoogleTest builds a new fixture for each test, so every one starts from the renderer's initial
// state and changes do not carry over.
class RendererStatesGL : public ::testing::Test {
protected:
    TestSupport::GLTestContext context;
};

TEST_F(RendererStatesGL, FreshRendererAnswersItsInitialShadows)
{
    ASSERT_TRUE(context.IsReady());
    IRenderer& renderer = context.Get();
    DepthBufferState depth;
    // Values the renderer does not hold at the start, so the getter has to overwrite them: 5
    // becomes 1 and false becomes true.
    depth.function = 5;
    depth.testEnabled = false;
    renderer.GetDepthBuffer(depth);
    EXPECT_EQ(depth.function, 1);
    EXPECT_TRUE(depth.testEnabled);
    EXPECT_TRUE(depth.writeEnabled);

    // The renderer's initial material, not the kind's Reset values.
    Material material;
    material.Fetch(renderer);
    EXPECT_EQ(material.diffuse, Math::Color(0.8f, 0.8f, 0.8f, 1.0f));

    CullingState culling;
    renderer.GetCulling(culling);
    EXPECT_TRUE(culling.enabled);
    TextureUnit0State unit;
    renderer.GetTextureUnit0(unit);
    EXPECT_EQ(unit.mode, 1);
    EXPECT_EQ(renderer.GetPrimitiveType(), PRIMITIVE_TRIANGLES);
    EXPECT_EQ(renderer.GetLineStipplePattern(), 0xAAAA);
    EXPECT_EQ(renderer.GetLineStippleFactor(), 1);
    EXPECT_EQ(renderer.GetCurrentColor(), Math::Color(0, 0, 0, 1));
    const Capabilities capabilities = renderer.GetCapabilities();
    EXPECT_FALSE(capabilities.multitexture);
    EXPECT_EQ(capabilities.textureUnits, 1);
    EXPECT_FALSE(capabilities.swapControl);
}

TEST_F(RendererStatesGL, SetReachesOpenGLAndSavedStatesRestore)
{
    ASSERT_TRUE(context.IsReady());
    IRenderer& renderer = context.Get();
    AlphaBlendingState saved;
    saved.Fetch(renderer);

    AlphaBlendingState additive;
    // Code 1 stands for GL_ONE as a blend factor, which the query below confirms on the OpenGL
    // side.
    additive.source = 1;
    additive.destination = 1;
    additive.enabled = true;
    additive.Apply(renderer);
    GLint source = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    EXPECT_EQ(source, GL_ONE);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));

    // Applying the record fetched before the change must undo it in OpenGL and in the renderer's
    // copy, so both are read.
    saved.Apply(renderer);
    glGetIntegerv(GL_BLEND_SRC, &source);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    AlphaBlendingState now;
    renderer.GetAlphaBlending(now);
    EXPECT_FALSE(now.enabled);

    DepthBufferState depth;
    depth.function = 3;
    depth.testEnabled = false;
    depth.writeEnabled = false;
    renderer.SetDepthBuffer(depth);
    GLint function = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &function);
    EXPECT_EQ(function, GL_LEQUAL);
    // Starts as the opposite of the expected answer, so a query that wrote nothing would fail the
    // test.
    GLboolean writes = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
    EXPECT_EQ(writes, GL_FALSE);

    CurrentColorState color;
    color.color = Math::Color(0.5f, 0.25f, 1.0f, 1.0f);
    color.Apply(renderer);
    CurrentColorState back;
    back.Fetch(renderer);
    EXPECT_EQ(back.color, color.color);
}

// With no texture in slot 0 the unit has nothing to sample, so GL_TEXTURE_2D stays off although
// enabled is true. The getter still returns the requested values.
TEST_F(RendererStatesGL, TextureUnitStateWithEmptySlotOnlyUpdatesTheShadow)
{
    ASSERT_TRUE(context.IsReady());
    IRenderer& renderer = context.Get();
    TextureUnit0State unit;
    unit.enabled = true;
    unit.filter = 1;
    renderer.SetTextureUnit0(unit);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    TextureUnit0State back;
    renderer.GetTextureUnit0(back);
    EXPECT_TRUE(back.enabled);
    EXPECT_EQ(back.filter, 1);
}

TEST_F(RendererStatesGL, LightsReachOpenGL)
{
    ASSERT_TRUE(context.IsReady());
    IRenderer& renderer = context.Get();
    Core::SmartPtr<Light> light(MARROW_NEW DirectionalLight());
    light->vector = Math::Vector3D(0, 0, -1);
    light->enabled = true;
    renderer.SetLight(3, light);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT3));
    GLfloat position[4] = {9, 9, 9, 9};
    glGetLightfv(GL_LIGHT3, GL_POSITION, position);
    // The light's vector (0, 0, -1) is the way the light travels, while OpenGL wants the direction
    // towards the light, hence z = 1. A w of 0 marks the light as directional.
    EXPECT_FLOAT_EQ(position[2], 1.0f);
    EXPECT_FLOAT_EQ(position[3], 0.0f);
    EXPECT_EQ(renderer.GetLight(3).Get(), light.Get());

    // A null light empties the slot and must also switch the GL light off.
    renderer.SetLight(3, nullptr);
    EXPECT_FALSE(glIsEnabled(GL_LIGHT3));
    EXPECT_EQ(renderer.GetLight(3).Get(), nullptr);
}

TEST_F(RendererStatesGL, MatricesAreKeptAndModelViewIsViewTimesModel)
{
    ASSERT_TRUE(context.IsReady());
    IRenderer& renderer = context.Get();
    const Math::Matrix4x4 model = Math::Matrix4x4::MakeTranslation(1, 2, 3);
    const Math::Matrix4x4 view = Math::Matrix4x4::MakeScale(2, 2, 2);
    renderer.SetModelMatrix(model);
    renderer.SetViewMatrix(view);
    EXPECT_EQ(renderer.GetModelMatrix(), model);
    EXPECT_EQ(renderer.GetViewMatrix(), view);
    GLfloat loaded[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, loaded);
    // The model applies first: its translation (1, 2, 3) is doubled by the view to (2, 4, 6). The
    // other order would leave (1, 2, 3).
    const Math::Matrix4x4 expected = view * model;
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(loaded[i], expected[i]) << i;

    Math::Vector3D window;
    ASSERT_TRUE(renderer.Project(window, Math::Vector3D(0, 0, 0)));
    Math::Vector3D object;
    // Takes the projected window point back, so the origin must return within float rounding.
    ASSERT_TRUE(renderer.Unproject(object, window));
    EXPECT_NEAR(object.x, 0.0f, 1e-4f);
    EXPECT_NEAR(object.y, 0.0f, 1e-4f);

    // A singular projection cannot be inverted: the output stays untouched.
    Math::Matrix4x4 zero;
    for (int i = 0; i < 16; ++i)
        zero[i] = 0.0f;
    renderer.SetProjectionMatrix(zero);
    Math::Vector3D untouched(7, 8, 9);
    EXPECT_FALSE(renderer.Unproject(untouched, Math::Vector3D(1, 1, 0)));
    EXPECT_EQ(untouched, Math::Vector3D(7, 8, 9));
}

TEST_F(RendererStatesGL, VSyncReportsWhatIsInForce)
{
    ASSERT_TRUE(context.IsReady());
    // The cast holds only while the context builds an OGLRenderer.
    auto& renderer = static_cast<OGLRenderer&>(context.Get());
    renderer.SetVSync(true);
    // The settings record keeps the request, even where it could not take effect; IsVSync answers
    // for the effect.
    EXPECT_TRUE(renderer.GetDisplaySettings().vsync);
    // Only a platform that lets us set the swap interval can have it on.
    EXPECT_EQ(renderer.IsVSync(), renderer.GetProbedCapabilities().swapControl);
    renderer.SetVSync(false);
    EXPECT_FALSE(renderer.IsVSync());
}

TEST(RendererDisplay, ToggleFullScreenTwiceRestoresTheWindow)
{
    TestSupport::GLTestContext context(320, 240);
    ASSERT_TRUE(context.IsReady());
    IRenderer& renderer = context.Get();
    context.window.SetPosition(40, 30);
    int x = 0;
    int y = 0;
    // The window system may not honour (40, 30) exactly, so the position read back is the
    // reference.
    context.window.GetPosition(x, y);

    // Changing the record alone changes nothing on the display.
    DisplaySettings settings = renderer.GetDisplaySettings();
    settings.fullScreen = true;
    renderer.SetDisplaySettings(settings);
    settings.fullScreen = false;
    renderer.SetDisplaySettings(settings);

    renderer.ToggleFullScreen();
    // Full screen may be refused. A second toggle would then try to enter again instead of
    // leaving, so it runs only after a successful entry.
    const bool entered = renderer.GetDisplaySettings().fullScreen;
    if (entered) {
        EXPECT_FALSE(context.window.HasBorder());
        renderer.ToggleFullScreen();
    }
    EXPECT_FALSE(renderer.GetDisplaySettings().fullScreen);
    EXPECT_TRUE(context.window.HasBorder());
    int width = 0;
    int height = 0;
    context.window.GetClientSize(width, height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    int backX = 0;
    int backY = 0;
    context.window.GetPosition(backX, backY);
    EXPECT_EQ(backX, x);
    EXPECT_EQ(backY, y);
}
