#pragma once

#include "Core_Object.h"
#include "Core_SmartPtr.h"
#include "Core_String.h"
#include "Renderer_Surface.h"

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
Core::SmartPtr<ITexture> GetTexture(const Core::String& fileName, bool mipmaps);

} // namespace Renderer
