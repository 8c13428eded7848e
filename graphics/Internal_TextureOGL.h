#pragma once

// Renderer::TextureOGL, the OpenGL texture of a picture file, decoded at
// once or on a worker and uploaded on first use.

#include "Internal_TextureCache.h"
#include "Renderer_Image.h"
#include "Renderer_PictureLevels.h"
#include "Renderer_Texture.h"

#include <memory>
#include <vector>

namespace Renderer {

// The OpenGL texture of a picture file. The picture is decoded and uploaded
// at construction; a file that is no picture is read as a raw surface file,
// and a missing one gives the test pattern, so loading never fails.
// Made by LoadLater, a picture's size is known at once (from the file's
// header) while its pixels are decoded on a worker; the upload happens on
// the first use of the texture name, or in FinishLoad.
class TextureOGL : public ITexture {
public:
    TextureOGL(const Core::String& fileName, bool mipmaps);
    ~TextureOGL() override;

    // A texture whose picture is decoded by the workers; a name that is no
    // readable picture is loaded at once as the constructor would.
    static Core::SmartPtr<TextureOGL> LoadLater(const Core::String& fileName, bool mipmaps, ImageWorkers* workers);

    int32_t GetWidth() override { return width; }
    int32_t GetHeight() override { return height; }
    int32_t GetFormat() override { return format; }
    int32_t GetType() override { return 1; }
    uint32_t GetTextureId() override
    {
        FinishLoad();
        return textureId;
    }
    void Reload() override;
    void Release() override;
    bool IsMipmapped() override { return mipmapped; }
    Core::String GetFileName() override { return fileName; }

    void Load(const Core::String& name, bool mipmaps);
    bool LoadFromImageFile(const Core::String& name, bool mipmaps, bool nonPowerOfTwo, int32_t maxSize);
    void Upload(const Surface& surface, bool mipmaps);

    // Waits for a picture still being decoded and uploads it.
    void FinishLoad()
    {
        if (pending)
            UploadPending();
    }

    // The sizes uploaded as levels 0, 1, ... by the last load.
    const std::vector<LevelSize>& GetLevelSizes()
    {
        FinishLoad();
        return levelSizes;
    }
    // The bytes of every uploaded level.
    size_t GetByteSize() const;

    // For tests: -1 asks the driver (the default), 0 or 1 force the
    // answer to "non-power-of-two textures supported".
    static void SetNonPowerOfTwoOverride(int value);

private:
    struct Pending;

    TextureOGL() = default;
    void GenerateName();
    void UploadLevels(const DecodedPicture& picture);
    void UploadPending();

    int32_t width = 0;
    int32_t height = 0;
    uint32_t textureId = 0;
    int32_t format = 0;
    Core::String fileName;
    bool mipmapsRequested = false;
    bool mipmapped = false;
    std::vector<LevelSize> levelSizes;
    std::shared_ptr<Pending> pending;
};

} // namespace Renderer
