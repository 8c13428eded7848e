#pragma once

// The map from file name to texture that GetTexture shares textures
// through. Without retention it holds no references: a texture removes
// itself when it dies. With retention (a byte budget) it also keeps textures
// nobody uses any more, the least recently asked for leaving first when the
// budget is exceeded, so a level visited again finds its pictures uploaded.
// The renderer creates it last and destroys it first; textures that outlive
// it leave it (and the gone context) alone. It also owns the workers that
// decode pictures for GetTexture.

#include "Core_String.h"

#include <cstddef>

namespace Renderer {

class ImageWorkers;
class TextureOGL;

namespace TextureCache {
void Create();
void Destroy();
bool Exists();
TextureOGL* Find(const Core::String& fileName);
void Insert(const Core::String& fileName, TextureOGL* texture);
void Remove(const Core::String& fileName, TextureOGL* texture);
// The decoding workers while the cache exists, else null.
ImageWorkers* GetWorkers();
} // namespace TextureCache

} // namespace Renderer
