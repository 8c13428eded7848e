/*
 * Creates the OpenGL context for a window, binds it and deletes it, all through the PAL layer. The
 * constructor sets the attributes before it asks for a context, because they govern the creation
 * that follows. MakeCurrent can later move the same context to another window.
 */
#include "Renderer_RenderingContext.h"

#include "Internal_GLExtensions.h"
#include "PAL_GLContext.h"
#include "PAL_Trace.h"
#include "PAL_Window.h"

namespace Renderer {

static PAL::GLAttributes ToAttributes(const PixelFormat& format)
{
    PAL::GLAttributes attributes;
    attributes.colorBits = format.colorBits;
    attributes.alphaBits = format.alphaBits;
    attributes.depthBits = format.depthBits;
    attributes.stencilBits = format.stencilBits;
    // Without sample buffers the count is forced to 0, which also rules out the constructor's
    // second attempt.
    attributes.samples = format.sampleBuffers ? format.samples : 0;
    return attributes;
}

RenderingContext::RenderingContext(PAL::Window* targetWindow, const PixelFormat& format) : window(targetWindow)
{
    pixelFormatIndex = window ? window->GetPixelFormat() : 0;
    PAL::GLAttributes attributes = ToAttributes(format);
    PAL::SetGLAttributes(attributes);
    PAL::TraceCall("SDL_GL_CreateContext", "Renderer::RenderingContext::RenderingContext", __LINE__, "Renderer_RenderingContext");
    context = PAL::CreateGLContext(GetNativeWindow());
    if (!context && attributes.samples > 0) {
        // The window's visual may not carry multisampling: try without.
        attributes.samples = 0;
        PAL::SetGLAttributes(attributes);
        context = PAL::CreateGLContext(GetNativeWindow());
    }
    PAL::VerifyCall(context == nullptr);
}

RenderingContext::~RenderingContext()
{
    if (!context)
        return;
    // The context is unbound first, so it is not current on this thread when it is deleted.
    PAL::MakeGLContextCurrent(nullptr, nullptr);
    PAL::DeleteGLContext(context);
}

void* RenderingContext::GetNativeWindow() const
{
    return window ? window->GetHandle() : nullptr;
}

bool RenderingContext::MakeCurrent(PAL::Window* newWindow)
{
    if (newWindow) {
        // The old window is let go before the new one takes its place.
        PAL::MakeGLContextCurrent(nullptr, nullptr);
        window = newWindow;
    }
    if (!PAL::MakeGLContextCurrent(GetNativeWindow(), context))
        return false;
    // Entry points are looked up only once the context is bound, as the lookup can depend on the
    // current context.
    LoadExtensionEntryPoints();
    glExtensions.clear();
    platformExtensions.clear();
    return true;
}

} // namespace Renderer
