/*
 * Drives fixed-function OpenGL for one window: display mode, context, textures, lights, matrices,
 * clears and buffer swaps. The constructor settles the display mode and pixel format, makes a
 * context current, and only then queries the driver and sets the starting state. Afterwards the
 * setters store a value in a member and pass it on to OpenGL, so the two agree as long as changes
 * go through here. Texture and texture matrix calls first go through SelectTextureUnit, which
 * decides the unit they act on.
 */
#include "Internal_OGLRenderer.h"

#include "Internal_GLExtensions.h"
#include "Internal_TextureOGL.h"
#include "PAL_GLContext.h"
#include "PAL_Window.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>

namespace Renderer {

// A plain pointer to the renderer created last; the destructor sets it back to null, after which
// GetRenderer hands out an empty pointer.
static OGLRenderer* globalRenderer = nullptr;

Core::SmartPtr<IRenderer> GetRenderer()
{
    return Core::SmartPtr<IRenderer>(globalRenderer);
}

// The global pointer is set after the constructor has returned, so code called from the
// constructor cannot reach the new renderer through GetRenderer or the free HasGLExtension.
Core::SmartPtr<IRenderer> CreateRenderer(const DisplaySettings& settings)
{
    OGLRenderer* renderer = MARROW_NEW OGLRenderer(settings);
    globalRenderer = renderer;
    return Core::SmartPtr<IRenderer>(renderer);
}

bool HasGLExtension(const char* name)
{
    return globalRenderer && globalRenderer->HasGLExtension(name);
}

static void* NativeWindow(const DisplaySettings& settings)
{
    return settings.window ? settings.window->GetHandle() : nullptr;
}

OGLRenderer::OGLRenderer(const DisplaySettings& settings) : displaySettings(settings)
{
    // Only stored here; SetViewport sends it to OpenGL further down, once a context is current.
    viewport = ViewportRect{0, 0, settings.width, settings.height, 0.0f, 1.0f};
    Adapter& adapter = *adapterHolder.Get();
    adapter.SetFullScreenWindow(NativeWindow(displaySettings));

    if (displaySettings.fullScreen) {
        adapter.SetRequestedMode(DisplayMode{displaySettings.width, displaySettings.height, displaySettings.colorBits,
                                             displaySettings.refreshRate});
        if (adapter.TestDisplayMode())
            adapter.SetFullScreenMode(true);
        // A mode the display refuses leaves the renderer windowed.
        displaySettings.fullScreen = adapter.IsDisplayModeChanged();
    }

    PixelFormat request;
    request.colorBits = displaySettings.colorBits;
    request.depthBits = displaySettings.depthBits;
    request.stencilBits = displaySettings.stencilBits;
    request.samples = displaySettings.samples;
    // Zero samples means no multisample buffer is asked for.
    request.sampleBuffers = displaySettings.samples != 0;
    request.swapMethod = 1;
    const int32_t formatIndex = adapter.ChoosePixelFormat(request);
    if (displaySettings.window)
        displaySettings.window->SetPixelFormat(formatIndex);

    // The context is created with the format that was just put on the window. The OpenGL calls
    // below need it to be current.
    renderingContext = MARROW_NEW RenderingContext(displaySettings.window, adapter.GetChosenFormat(formatIndex));
    renderingContext->MakeCurrent(nullptr);

    // The order counts: ProbeCapabilities searches the extension lists, ApplyVSync needs its
    // swapControl result, and InitializeMatrices selects a texture unit by its multitexture
    // result.
    FillExtensionLists();
    ProbeCapabilities();
    ApplyVSync();
    ApplyFixedSettings();
    InitializeMatrices();
    SetViewport(viewport);
    TextureCache::Create();
}

// Textures, the cache and waiting raster commands are let go while the context still exists,
// because OpenGL objects can be deleted only in a live context. The display mode is put back after
// that.
OGLRenderer::~OGLRenderer()
{
    TextureCache::Destroy();
    for (auto& texture : textures)
        texture = nullptr;
    rasterCommands.clear();
    renderingContext = nullptr;
    Adapter& adapter = *adapterHolder.Get();
    if (displaySettings.fullScreen)
        adapter.SetFullScreenMode(false);
    adapter.SetFullScreenWindow(nullptr);
    // Another renderer may have been created since and taken over the global pointer; that one
    // must stay.
    if (globalRenderer == this)
        globalRenderer = nullptr;
}

void OGLRenderer::FillExtensionLists()
{
    glExtensions = SplitExtensionString(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
    gluExtensions = SplitExtensionString(reinterpret_cast<const char*>(gluGetString(GLU_EXTENSIONS)));
    // The platform's own list (WGL on Windows) has no counterpart behind SDL.
    platformExtensions.clear();
}

// Compares whole entries, so GL_EXT_texture is not found merely because GL_EXT_texture3D is
// listed.
bool OGLRenderer::HasGLExtension(const char* name) const
{
    return std::find(glExtensions.begin(), glExtensions.end(), name) != glExtensions.end();
}

void OGLRenderer::ProbeCapabilities()
{
    // The extension name alone is not enough: both entry points must have been found as well,
    // since SelectTextureUnit calls through one of them without a further test.
    capabilities.multitexture = HasGLExtension("GL_ARB_multitexture") && GL::ActiveTextureARB &&
                                GL::ClientActiveTextureARB;
    capabilities.textureUnits = 1;
    if (capabilities.multitexture) {
        // Starts at 1, so a query that fails and writes nothing still leaves one usable unit.
        GLint units = 1;
        glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
        capabilities.textureUnits = std::max(1, static_cast<int>(units));
    }
    // Swap control is what the platform really lets us set.
    capabilities.swapControl = PAL::SetGLSwapInterval(0);
}

// Keeps the wish and the result apart: displaySettings.vsync is what was asked for, vsyncInForce
// what the platform accepted. If vsync is wanted but refused, IsVSync answers false, and the wish
// is tried again at the next full-screen toggle.
void OGLRenderer::ApplyVSync()
{
    vsyncInForce = false;
    if (!capabilities.swapControl)
        return;
    const bool applied = PAL::SetGLSwapInterval(displaySettings.vsync ? 1 : 0);
    vsyncInForce = applied && displaySettings.vsync;
}

void OGLRenderer::SetVSync(bool on)
{
    displaySettings.vsync = on;
    ApplyVSync();
}

bool OGLRenderer::IsVSync()
{
    return vsyncInForce;
}

void OGLRenderer::ApplyFixedSettings()
{
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    // Adds the specular part after texturing, so that highlights are not tinted by the texture.
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glHint(GL_FOG_HINT, GL_NICEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    // Smoothing works through alpha coverage, so it shows only where blending is enabled.
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);
}

void OGLRenderer::InitializeMatrices()
{
    // Goes through the setters so that the members and OpenGL start out with the same matrices.
    SetModelMatrix(Math::Matrix4x4());
    SetViewMatrix(Math::Matrix4x4());
    SetProjectionMatrix(Math::Matrix4x4());
    SetTextureMatrix(0, Math::Matrix4x4());
    SelectTextureUnit(0, true);
}

// Makes a unit active, or falls back to unit 0 when it is out of range or multitexture is missing.
// slotRange also limits the unit to the texture slots. With 4 units available, unit 3 is selected
// as asked, while unit 4 or -1 ends at 0. The selection stays in force after the call.
void OGLRenderer::SelectTextureUnit(int unit, bool slotRange)
{
    const bool inRange = unit >= 0 && unit < capabilities.textureUnits && (!slotRange || unit < TextureSlotCount);
    if (capabilities.multitexture && inRange) {
        activeTextureUnit = unit;
        // The unit constants are consecutive, so unit 2 is GL_TEXTURE0_ARB + 2.
        GL::ActiveTextureARB(static_cast<GLenum>(GL_TEXTURE0_ARB + unit));
        return;
    }
    activeTextureUnit = 0;
    // Keep OpenGL on unit 0 too, so that the state lands where we say it does.
    if (capabilities.multitexture)
        GL::ActiveTextureARB(GL_TEXTURE0_ARB);
}

// Textures ------------------------------------------------------------------

void OGLRenderer::SetTexture(int unit, const Core::SmartPtr<ITexture>& texture)
{
    if (unit < 0 || unit >= TextureSlotCount)
        return;
    SelectTextureUnit(unit, true);
    // The slot holds a smart pointer to the texture, so it stays referenced while it is set here.
    textures[static_cast<size_t>(unit)] = texture;
    ITexture* kept = textures[static_cast<size_t>(unit)].Get();
    if (kept) {
        glBindTexture(kept->GetType() == 1 ? GL_TEXTURE_2D : GL_TEXTURE_1D, kept->GetTextureId());
        return;
    }
    // An empty slot does not tell which kind of texture was bound before, so both targets are
    // unbound.
    glBindTexture(GL_TEXTURE_1D, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

Core::SmartPtr<ITexture> OGLRenderer::GetTexture(int unit)
{
    // An out-of-range unit and an empty slot look the same to the caller: both give null.
    if (unit < 0 || unit >= TextureSlotCount)
        return nullptr;
    return textures[static_cast<size_t>(unit)];
}

// Lights --------------------------------------------------------------------

static LightParameters DescribeLight(const Light& light, bool& known)
{
    LightParameters parameters;
    parameters.ambient = light.ambient;
    parameters.diffuse = light.diffuse;
    parameters.specular = light.specular;
    parameters.enabled = light.enabled;
    known = true;
    // Spot lights are tested before point lights, so that a light matching both keeps its
    // direction and cone. The kinds are 0 for point, 1 for spot and 2 for directional.
    if (const auto* spot = dynamic_cast<const SpotLight*>(&light)) {
        parameters.kind = 1;
        parameters.position = spot->vector;
        parameters.direction = spot->direction;
        parameters.exponent = spot->exponent;
        parameters.cutoff = spot->cutoff;
        parameters.constantAttenuation = spot->constantAttenuation;
        parameters.linearAttenuation = spot->linearAttenuation;
        parameters.quadraticAttenuation = spot->quadraticAttenuation;
    } else if (const auto* pointLight = dynamic_cast<const PointLight*>(&light)) {
        parameters.kind = 0;
        parameters.position = pointLight->vector;
        parameters.constantAttenuation = pointLight->constantAttenuation;
        parameters.linearAttenuation = pointLight->linearAttenuation;
        parameters.quadraticAttenuation = pointLight->quadraticAttenuation;
    } else if (dynamic_cast<const DirectionalLight*>(&light)) {
        parameters.kind = 2;
        // Here the light's vector is a direction; for the two kinds above it is a position.
        parameters.direction = light.vector;
    } else {
        known = false;
    }
    return parameters;
}

// Sends the values the light has at this moment. Null empties the slot and applies default
// parameters. A light of an unknown class is stored, but nothing is sent to OpenGL.
void OGLRenderer::SetLight(int index, const Core::SmartPtr<Light>& light)
{
    if (index < 0 || index >= LightCount)
        return;
    lights[static_cast<size_t>(index)] = light;
    if (!light) {
        ApplyLight(index, LightParameters{});
        return;
    }
    bool known = false;
    const LightParameters parameters = DescribeLight(*light, known);
    if (known)
        ApplyLight(index, parameters);
}

Core::SmartPtr<Light> OGLRenderer::GetLight(int index)
{
    if (index < 0 || index >= LightCount)
        return nullptr;
    return lights[static_cast<size_t>(index)];
}

static void SetColor(GLenum light, GLenum name, const Math::Color& c)
{
    const GLfloat values[4] = {c.r, c.g, c.b, c.a};
    glLightfv(light, name, values);
}

// OpenGL transforms the position and spot direction by the model-view matrix in force during these
// calls, so the matrices must be set before the light.
void OGLRenderer::ApplyLight(int index, const LightParameters& p)
{
    if (index < 0 || index >= LightCount)
        return;
    const GLenum light = static_cast<GLenum>(GL_LIGHT0 + index);
    if (p.enabled)
        glEnable(light);
    else
        glDisable(light);
    SetColor(light, GL_AMBIENT, p.ambient);
    SetColor(light, GL_DIFFUSE, p.diffuse);
    SetColor(light, GL_SPECULAR, p.specular);
    if (p.kind == 2) {
        // OpenGL expects the vector towards the light, with w 0 marking it as infinitely far away.
        // A light shining down, (0, -1, 0), becomes (0, 1, 0, 0).
        const GLfloat position[4] = {-p.direction.x, -p.direction.y, -p.direction.z, 0.0f};
        glLightfv(light, GL_POSITION, position);
        return;
    }
    // With w 1 this is a real point in space, to which attenuation applies.
    const GLfloat position[4] = {p.position.x, p.position.y, p.position.z, 1.0f};
    glLightfv(light, GL_POSITION, position);
    if (p.kind == 1) {
        const GLfloat direction[3] = {p.direction.x, p.direction.y, p.direction.z};
        // In degrees, measured from the axis to the edge of the cone; OpenGL accepts 0 to 90, or
        // 180.
        glLightf(light, GL_SPOT_CUTOFF, p.cutoff);
        glLightfv(light, GL_SPOT_DIRECTION, direction);
        glLightf(light, GL_SPOT_EXPONENT, p.exponent);
    } else {
        // 180 means no cone. It must be set explicitly, since the same slot may have held a spot
        // light before.
        glLightf(light, GL_SPOT_CUTOFF, 180.0f);
    }
    glLightf(light, GL_CONSTANT_ATTENUATION, p.constantAttenuation);
    glLightf(light, GL_LINEAR_ATTENUATION, p.linearAttenuation);
    glLightf(light, GL_QUADRATIC_ATTENUATION, p.quadraticAttenuation);
}

// Matrices ------------------------------------------------------------------

void OGLRenderer::LoadModelView()
{
    // The model matrix stands on the right, so it acts on a point first and the view matrix
    // second. OpenGL has a single matrix for both, hence the reload when either one changes.
    modelViewMatrix = viewMatrix * modelMatrix;
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(modelViewMatrix.Data());
}

void OGLRenderer::SetModelMatrix(const Math::Matrix4x4& matrix)
{
    modelMatrix = matrix;
    LoadModelView();
}

void OGLRenderer::SetViewMatrix(const Math::Matrix4x4& matrix)
{
    viewMatrix = matrix;
    LoadModelView();
}

void OGLRenderer::SetProjectionMatrix(const Math::Matrix4x4& matrix)
{
    projectionMatrix = matrix;
    // Each matrix setter chooses its own matrix mode, so they may be called in any order; code
    // that uses OpenGL directly must not count on a particular mode.
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projectionMatrix.Data());
}

void OGLRenderer::SetTextureMatrix(int unit, const Math::Matrix4x4& matrix)
{
    if (unit < 0 || unit >= TextureMatrixCount)
        return;
    // OpenGL keeps one texture matrix per unit, so the unit has to be active before the load.
    SelectTextureUnit(unit, true);
    textureMatrices[static_cast<size_t>(unit)] = matrix;
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(matrix.Data());
}

Math::Matrix4x4 OGLRenderer::GetTextureMatrix(int unit)
{
    if (unit < 0 || unit >= TextureMatrixCount)
        return Math::Matrix4x4();
    return textureMatrices[static_cast<size_t>(unit)];
}

// Viewport, projection, clears ------------------------------------------------

void OGLRenderer::SetViewport(const ViewportRect& rect)
{
    // Project and Unproject work from this copy.
    viewport = rect;
    glViewport(rect.x, rect.y, rect.width, rect.height);
    glDepthRange(rect.nearDepth, rect.farDepth);
}

// Asks OpenGL rather than the member, so the result also covers a viewport set by direct OpenGL
// calls.
ViewportRect OGLRenderer::GetViewport()
{
    GLint values[4] = {0, 0, 0, 0};
    GLfloat range[2] = {0.0f, 1.0f};
    glGetIntegerv(GL_VIEWPORT, values);
    glGetFloatv(GL_DEPTH_RANGE, range);
    return ViewportRect{values[0], values[1], values[2], values[3], range[0], range[1]};
}

// GLU takes its matrices in double precision; the order of the elements stays as it is.
static void ToDoubles(const Math::Matrix4x4& m, GLdouble out[16])
{
    for (int i = 0; i < 16; ++i)
        out[i] = m[i];
}

// gluProject and gluUnProject share one signature: a point in, a point out.
using GluPointMapping = GLint (*)(GLdouble, GLdouble, GLdouble, const GLdouble*, const GLdouble*, const GLint*,
                                  GLdouble*, GLdouble*, GLdouble*);

// Shared body of Project and Unproject. On failure, such as a matrix that cannot be inverted, out
// is left untouched. The result is gathered in locals first, so in and out may be the same vector.
static bool MapPoint(GluPointMapping mapping, const Math::Matrix4x4& modelViewMatrix,
                     const Math::Matrix4x4& projectionMatrix, const GLint view[4], const Math::Vector3D& in,
                     Math::Vector3D& out)
{
    GLdouble modelView[16];
    GLdouble projection[16];
    ToDoubles(modelViewMatrix, modelView);
    ToDoubles(projectionMatrix, projection);
    GLdouble x = 0.0;
    GLdouble y = 0.0;
    GLdouble z = 0.0;
    if (mapping(in.x, in.y, in.z, modelView, projection, view, &x, &y, &z) != GL_TRUE)
        return false;
    out = Math::Vector3D(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    return true;
}

// Gives window pixels with the origin at the lower left and depth in z. In an 800 by 600 viewport
// at 0, 0, a point in the middle of the view volume comes out as (400, 300, 0.5).
bool OGLRenderer::Project(Math::Vector3D& windowPoint, const Math::Vector3D& objectPoint)
{
    const GLint view[4] = {viewport.x, viewport.y, viewport.width, viewport.height};
    return MapPoint(&gluProject, modelViewMatrix, projectionMatrix, view, objectPoint, windowPoint);
}

// The z of windowPoint chooses the depth: 0 gives a point on the near plane and 1 one on the far
// plane, and the two together span a ray through the pixel.
bool OGLRenderer::Unproject(Math::Vector3D& objectPoint, const Math::Vector3D& windowPoint)
{
    const GLint view[4] = {viewport.x, viewport.y, viewport.width, viewport.height};
    return MapPoint(&gluUnProject, modelViewMatrix, projectionMatrix, view, windowPoint, objectPoint);
}

void OGLRenderer::ClearColor(const Math::Color& color)
{
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void OGLRenderer::ClearDepth(float depth)
{
    glClearDepth(depth);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void OGLRenderer::ClearStencil(int stencil)
{
    glClearStencil(stencil);
    glClear(GL_STENCIL_BUFFER_BIT);
}

// Clears all three buffers in one call. Like the single clears, it is limited by the scissor and
// the write masks, so depth stays as it is while depth writes are off.
void OGLRenderer::Clear(const Math::Color& color, float depth, int stencil)
{
    glClearColor(color.r, color.g, color.b, color.a);
    glClearDepth(depth);
    glClearStencil(stencil);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void OGLRenderer::ReadPixels(std::vector<uint8_t>& buffer)
{
    const int32_t width = std::max(0, displaySettings.width);
    const int32_t height = std::max(0, displaySettings.height);
    // OpenGL's default pack alignment pads each row to 4 bytes.
    const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    const size_t needed = rowBytes * static_cast<size_t>(height);
    // The buffer grows but never shrinks, so its size may exceed the picture; callers must work
    // out the extent from the display size.
    if (buffer.size() < needed)
        buffer.resize(needed);
    if (needed == 0)
        return;
    // Reads the frame still being drawn, so call this before SwapBuffers; after a swap the back
    // buffer's contents are undefined. Rows arrive bottom first.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, buffer.data());
}

// Display -------------------------------------------------------------------

void OGLRenderer::SwapBuffers()
{
    // Raster commands still waiting must go out before the swap to appear in this frame.
    FlushRasterCommands();
    PAL::SwapGLWindow(NativeWindow(displaySettings));
}

void OGLRenderer::LeaveFullScreen()
{
    PAL::Window* window = displaySettings.window;
    // Waits until OpenGL has finished its work before the display mode changes.
    glFinish();
    adapterHolder.Get()->SetFullScreenMode(false);
    if (!window)
        return;
    window->SetBorder(true);
    window->SetClientSize(displaySettings.width, displaySettings.height);
    // Back to the position EnterFullScreen saved, after border and size are restored.
    window->SetPosition(savedWindowX, savedWindowY);
}

void OGLRenderer::EnterFullScreen()
{
    PAL::Window* window = displaySettings.window;
    glFinish();
    if (window) {
        // The position must be read before the window is moved to 0, 0 below. The window stays
        // hidden during the switch until ToggleFullScreen shows it again.
        window->GetPosition(savedWindowX, savedWindowY);
        window->SetVisible(false);
    }
    adapterHolder.Get()->SetFullScreenMode(true);
    if (!window)
        return;
    window->SetBorder(false);
    window->SetPosition(0, 0);
    window->SetClientSize(displaySettings.width, displaySettings.height);
}

// Switches between window and full screen. The display settings record the new state only at the
// end, so a refused mode leaves them as they were.
void OGLRenderer::ToggleFullScreen()
{
    Adapter& adapter = *adapterHolder.Get();
    adapter.SetFullScreenWindow(NativeWindow(displaySettings));
    bool fullScreen = false;
    if (displaySettings.fullScreen) {
        LeaveFullScreen();
    } else {
        adapter.SetRequestedMode(DisplayMode{displaySettings.width, displaySettings.height, displaySettings.colorBits,
                                             displaySettings.refreshRate});
        // Tested before anything is changed, so on refusal the window keeps its border, size and
        // position.
        if (!adapter.TestDisplayMode()) {
            ApplyVSync();
            return;
        }
        EnterFullScreen();
        fullScreen = true;
    }
    if (PAL::Window* window = displaySettings.window) {
        // Undoes the hiding in EnterFullScreen; the window stays on top of others only while in
        // full screen.
        window->SetVisible(true);
        window->SetTopMost(fullScreen);
    }
    displaySettings.fullScreen = fullScreen;
    // Sets the swap interval again after the switch and refreshes what IsVSync reports.
    ApplyVSync();
}

} // namespace Renderer
