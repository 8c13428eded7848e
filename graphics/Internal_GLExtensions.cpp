/*
 * Holds the function pointers for OpenGL calls that have to be looked up at run time, and fills
 * them by name through the platform layer. A context must be current when LoadExtensionEntryPoints
 * runs, and callers must test a pointer before using it.
 */
#include "Internal_GLExtensions.h"

#include "PAL_GLContext.h"

namespace Renderer::GL {

// Null until the first load, and shared by the whole program rather than kept per context.
PFNGLACTIVETEXTUREARBPROC ActiveTextureARB = nullptr;
PFNGLCLIENTACTIVETEXTUREARBPROC ClientActiveTextureARB = nullptr;
PFNGLSECONDARYCOLORPOINTERPROC SecondaryColorPointer = nullptr;
PFNGLFOGCOORDPOINTERPROC FogCoordPointer = nullptr;
PFNGLSECONDARYCOLORPOINTEREXTPROC SecondaryColorPointerEXT = nullptr;
PFNGLBINDBUFFERARBPROC BindBufferARB = nullptr;
PFNGLBUFFERDATAARBPROC BufferDataARB = nullptr;
PFNGLBUFFERSUBDATAARBPROC BufferSubDataARB = nullptr;
PFNGLDELETEBUFFERSARBPROC DeleteBuffersARB = nullptr;
PFNGLGENBUFFERSARBPROC GenBuffersARB = nullptr;
PFNGLMAPBUFFERARBPROC MapBufferARB = nullptr;
PFNGLUNMAPBUFFERARBPROC UnmapBufferARB = nullptr;

} // namespace Renderer::GL

namespace Renderer {

// The pointer type is deduced from the variable, so the cast fits its declaration; the name has to
// match by hand.
template <class Function>
static void Look(Function& function, const char* name)
{
    function = reinterpret_cast<Function>(PAL::GetGLProcAddress(name));
}

// Each run overwrites the earlier pointers, including with null. The core and EXT forms of
// SecondaryColorPointer are looked up separately, and neither stands in for the other.
void LoadExtensionEntryPoints()
{
    Look(GL::ActiveTextureARB, "glActiveTextureARB");
    Look(GL::ClientActiveTextureARB, "glClientActiveTextureARB");
    Look(GL::SecondaryColorPointer, "glSecondaryColorPointer");
    Look(GL::FogCoordPointer, "glFogCoordPointer");
    Look(GL::SecondaryColorPointerEXT, "glSecondaryColorPointerEXT");
    Look(GL::BindBufferARB, "glBindBufferARB");
    Look(GL::BufferDataARB, "glBufferDataARB");
    Look(GL::BufferSubDataARB, "glBufferSubDataARB");
    Look(GL::DeleteBuffersARB, "glDeleteBuffersARB");
    Look(GL::GenBuffersARB, "glGenBuffersARB");
    Look(GL::MapBufferARB, "glMapBufferARB");
    Look(GL::UnmapBufferARB, "glUnmapBufferARB");
}

} // namespace Renderer
