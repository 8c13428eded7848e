/*
 * Wraps SDL's OpenGL calls behind opaque pointers and plain results. Order matters: the attributes
 * must be set before the window is made, because SDL chooses the window's pixel format from them;
 * the context comes next, and the format and swap interval can be asked for or set only while it
 * is current.
 */
#include "PAL_GLContext.h"

#include "PAL_Video.h"

#include <SDL.h>

namespace PAL {

void SetGLAttributes(const GLAttributes& attributes)
{
    // Fixed-function OpenGL 1.x needs the compatibility profile.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The total depth becomes bits per channel: 32 or 24 gives 8, 16 gives 5, and 0 leaves the
    // choice to the driver.
    const int channelBits = attributes.colorBits >= 24 ? 8 : (attributes.colorBits > 0 ? 5 : 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channelBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channelBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channelBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attributes.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attributes.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attributes.stencilBits);
    // SDL keeps attributes between windows, so a request without samples writes zeros to undo an
    // earlier one with them.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, attributes.samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attributes.samples > 0 ? attributes.samples : 0);
}

void* CreateGLContext(void* window)
{
    if (!window)
        return nullptr;
    return SDL_GL_CreateContext(static_cast<SDL_Window*>(window));
}

bool MakeGLContextCurrent(void* window, void* context)
{
    // Two null pointers detach the current context, as the adapter does before deleting its probe
    // context.
    return SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window), static_cast<SDL_GLContext>(context)) == 0;
}

void DeleteGLContext(void* context)
{
    if (context)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
}

// A failed query reads as 0, so a caller cannot tell it from a feature the context lacks.
static int ReadAttribute(SDL_GLattr attribute)
{
    int value = 0;
    if (SDL_GL_GetAttribute(attribute, &value) != 0)
        return 0;
    return value;
}

GLFormat GetCurrentGLFormat()
{
    GLFormat format;
    format.redBits = ReadAttribute(SDL_GL_RED_SIZE);
    format.greenBits = ReadAttribute(SDL_GL_GREEN_SIZE);
    format.blueBits = ReadAttribute(SDL_GL_BLUE_SIZE);
    format.alphaBits = ReadAttribute(SDL_GL_ALPHA_SIZE);
    format.depthBits = ReadAttribute(SDL_GL_DEPTH_SIZE);
    format.stencilBits = ReadAttribute(SDL_GL_STENCIL_SIZE);
    format.sampleBuffers = ReadAttribute(SDL_GL_MULTISAMPLEBUFFERS);
    format.samples = ReadAttribute(SDL_GL_MULTISAMPLESAMPLES);
    format.doubleBuffer = ReadAttribute(SDL_GL_DOUBLEBUFFER) != 0;
    return format;
}

void SwapGLWindow(void* window)
{
    if (window)
        SDL_GL_SwapWindow(static_cast<SDL_Window*>(window));
}

bool SetGLSwapInterval(int interval)
{
    return SDL_GL_SetSwapInterval(interval) == 0;
}

void* GetGLProcAddress(const char* name)
{
    return SDL_GL_GetProcAddress(name);
}

void* CreateProbeWindow()
{
    if (!InitVideo())
        return nullptr;
    return SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 100, 100,
                            SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
}

void DestroyProbeWindow(void* window)
{
    if (window)
        SDL_DestroyWindow(static_cast<SDL_Window*>(window));
}

} // namespace PAL
