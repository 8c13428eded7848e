#pragma once

// The OpenGL entry points beyond 1.1 that the renderer calls, looked up in the
// current context. Null when the driver lacks them.

#include <GL/gl.h>
#include <GL/glext.h>

namespace Renderer::GL {

extern PFNGLACTIVETEXTUREARBPROC ActiveTextureARB;
extern PFNGLCLIENTACTIVETEXTUREARBPROC ClientActiveTextureARB;
extern PFNGLSECONDARYCOLORPOINTERPROC SecondaryColorPointer;
extern PFNGLFOGCOORDPOINTERPROC FogCoordPointer;
extern PFNGLSECONDARYCOLORPOINTEREXTPROC SecondaryColorPointerEXT;
extern PFNGLBINDBUFFERARBPROC BindBufferARB;
extern PFNGLBUFFERDATAARBPROC BufferDataARB;
extern PFNGLBUFFERSUBDATAARBPROC BufferSubDataARB;
extern PFNGLDELETEBUFFERSARBPROC DeleteBuffersARB;
extern PFNGLGENBUFFERSARBPROC GenBuffersARB;
extern PFNGLMAPBUFFERARBPROC MapBufferARB;
extern PFNGLUNMAPBUFFERARBPROC UnmapBufferARB;

} // namespace Renderer::GL

namespace Renderer {

// Looks every entry point up in the current context. Runs each time a
// context is made current.
void LoadExtensionEntryPoints();

} // namespace Renderer
