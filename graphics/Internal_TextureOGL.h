#pragma once

#include "Renderer_Image.h"
#include "Renderer_Texture.h"

#include <utility>
#include <vector>

namespace Renderer {

using LevelSize = std::pair<int32_t, int32_t>;

// The OpenGL texture of a picture file. The picture is decoded and uploaded
// at construction; a file that is no picture is read as a raw surface file,
// and a missing one gives the test pattern, so loading never fails.
class TextureOGL : public ITexture {
public:
    TextureOGL(const Core::String& fileName, bool mipmaps);
    ~TextureOGL() override;

    int32_t GetWidth() override { return width; }
    int32_t GetHeight() override { return height; }
    int32_t GetFormat() override { return format; }
    int32_t GetType() override { return 1; }
    uint32_t GetTextureId() override { return textureId; }
    void Reload() override;
    void Release() override;
    bool IsMipmapped() override { return mipmapped; }
    Core::String GetFileName() override { return fileName; }

    void Load(const Core::String& name, bool mipmaps);
    bool LoadFromImageFile(const Core::String& name, bool mipmaps, bool nonPowerOfTwo, int32_t maxSize);
    void Upload(const Surface& surface, bool mipmaps);

    // The sizes uploaded as levels 0, 1, ... by the last load.
    const std::vector<LevelSize>& GetLevelSizes() const { return levelSizes; }

    // The level sizes a picture is uploaded with: its own size (with
    // non-power-of-two support) or the nearest powers of two, limited to
    // maxSize, then halved down to 1 x 1 when mipmaps are asked for.
    static std::vector<LevelSize> ComputeLevelSizes(int32_t imageWidth, int32_t imageHeight, bool mipmaps,
                                                    bool nonPowerOfTwo, int32_t maxSize);

    // For tests: -1 asks the driver (the default), 0 or 1 force the
    // answer to "non-power-of-two textures supported".
    static void SetNonPowerOfTwoOverride(int value);

private:
    void GenerateName();

    int32_t width = 0;
    int32_t height = 0;
    uint32_t textureId = 0;
    int32_t format = 0;
    Core::String fileName;
    bool mipmapsRequested = false;
    bool mipmapped = false;
    std::vector<LevelSize> levelSizes;
};

// The map from file name to texture that GetTexture shares textures
// through. It holds no references: a texture removes itself when it dies.
// The renderer creates it last and destroys it first; textures that outlive
// it leave it (and the gone context) alone.
namespace TextureCache {
void Create();
void Destroy();
bool Exists();
TextureOGL* Find(const Core::String& fileName);
void Insert(const Core::String& fileName, TextureOGL* texture);
void Remove(const Core::String& fileName, TextureOGL* texture);
} // namespace TextureCache

} // namespace Renderer
