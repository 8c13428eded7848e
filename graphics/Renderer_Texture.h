#pragma once

// The texture interface, Renderer::ITexture, and the cache that shares
// textures by file name and decodes their pictures on worker threads.

#include "Core_Object.h"
#include "Core_SmartPtr.h"
#include "Core_String.h"
#include "Renderer_Surface.h"

#include <cstddef>
#include <cstdint>

namespace Renderer {

// A texture on the graphics card.
class ITexture : public Core::Object {
public:
    // The picture's own size, also when a scaled copy was uploaded.
    virtual int32_t GetWidth() = 0;
    virtual int32_t GetHeight() = 0;
    virtual int32_t GetFormat() = 0;  // always 0: 8-bit RGBA
    virtual int32_t GetType() = 0;    // 1: two-dimensional
    virtual uint32_t GetTextureId() = 0;
    // Loads the file again (into a new texture name).
    virtual void Reload() = 0;
    // Deletes the texture name; the object stays.
    virtual void Release() = 0;
    virtual bool IsMipmapped() = 0;
    virtual Core::String GetFileName() = 0;
};

// The texture of that file, shared by name (exact, case-sensitive): the
// cached one when it is loaded (the mipmap argument is then ignored), else a
// new one. Never null: a missing file gives the test pattern. Needs the
// renderer (a current OpenGL context).
// Pictures are decoded by worker threads: the texture's size is known at
// once, its pixels are uploaded at the first use of its texture name.
Core::SmartPtr<ITexture> GetTexture(const Core::String& fileName, bool mipmaps);

// Uploads every picture GetTexture still has in decoding (on this thread,
// which must hold the context). A level's build ends with it, so its first
// frame waits for nothing.
void FinishTextureLoads();

// How many bytes of textures nobody uses the cache keeps for a later
// GetTexture of the same file. 0, the default, lets a texture go with its
// last user.
void SetTextureRetention(size_t bytes);
// Lets kept textures go, least recently asked for first, until the rest
// fits the retention budget.
void TrimTextures();
// Lets every kept texture that nobody uses go.
void DropUnusedTextures();

} // namespace Renderer
