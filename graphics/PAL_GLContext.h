#pragma once

// The OpenGL side of the platform layer: context attributes, contexts on a
// window, buffer swap, swap interval and extension entry points. Native
// objects (the SDL window, the GL context) are opaque pointers here, so that
// nothing outside PAL includes SDL.

namespace PAL {

// What a context is asked for; 0 bits means "do not care".
struct GLAttributes {
    int colorBits = 24;
    int alphaBits = 0;
    int depthBits = 24;
    int stencilBits = 8;
    int samples = 0;
};

// What a current context really got.
struct GLFormat {
    int redBits = 0;
    int greenBits = 0;
    int blueBits = 0;
    int alphaBits = 0;
    int depthBits = 0;
    int stencilBits = 0;
    int sampleBuffers = 0;
    int samples = 0;
    bool doubleBuffer = false;
};

// Sets the attributes used by the next window and context: compatibility
// profile, double buffer, the given colour, depth, stencil and multisampling.
void SetGLAttributes(const GLAttributes& attributes);

// A context on the window, made current; null on failure.
void* CreateGLContext(void* window);
bool MakeGLContextCurrent(void* window, void* context);
void DeleteGLContext(void* context);
GLFormat GetCurrentGLFormat();

void SwapGLWindow(void* window);

// Swap control: whether the platform lets us set the swap interval. It
// needs a current context.
bool SetGLSwapInterval(int interval);

// The address of a GL entry point in the current context, or null.
void* GetGLProcAddress(const char* name);

// A hidden 100 x 100 window able to carry a GL context, for probing the
// driver before the real window exists. Null on failure.
void* CreateProbeWindow();
void DestroyProbeWindow(void* window);

} // namespace PAL
