#include "Internal_TextureOGL.h"

#include "Internal_OGLRenderer.h"
#include "Renderer_ImageWorkers.h"
#include "Renderer_PowerOfTwo.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Renderer {

static int nonPowerOfTwoOverride = -1;

void TextureOGL::SetNonPowerOfTwoOverride(int value)
{
    nonPowerOfTwoOverride = value;
}

static bool SupportsNonPowerOfTwo()
{
    if (nonPowerOfTwoOverride >= 0)
        return nonPowerOfTwoOverride != 0;
    return HasGLExtension("GL_ARB_texture_non_power_of_two");
}

static int32_t MaxTextureSize()
{
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size > 0 ? size : 64;
}

// Keeps the unpack alignment at 1 for the life of the object.
class UnpackAlignment {
public:
    UnpackAlignment()
    {
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &saved);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    ~UnpackAlignment() { glPixelStorei(GL_UNPACK_ALIGNMENT, saved); }

private:
    GLint saved = 4;
};

Core::SmartPtr<ITexture> GetTexture(const Core::String& fileName, bool mipmaps)
{
    if (TextureOGL* cached = TextureCache::Find(fileName))
        return Core::SmartPtr<ITexture>(cached);
    Core::SmartPtr<TextureOGL> texture = TextureOGL::LoadLater(fileName, mipmaps, TextureCache::GetWorkers());
    TextureCache::Insert(fileName, texture.Get());
    return Core::SmartPtr<ITexture>(texture.Get());
}

struct TextureOGL::Pending {
    std::vector<uint8_t> file;
    bool mipmaps = false;
    bool nonPowerOfTwo = false;
    int32_t maxSize = 0;
    DecodedPicture picture;
    bool decoded = false;
    ImageWorkers* helpers = nullptr;
    ImageWorkers::JobPtr job;

    void Decode()
    {
        decoded = DecodeLevels(file, mipmaps, nonPowerOfTwo, maxSize, picture, helpers);
        file = {};
    }
};

Core::SmartPtr<TextureOGL> TextureOGL::LoadLater(const Core::String& name, bool mipmaps, ImageWorkers* workers)
{
    Core::SmartPtr<TextureOGL> texture(MARROW_NEW TextureOGL());
    texture->fileName = name;
    auto pending = std::make_shared<Pending>();
    if (!workers || !IsImageFileName(name) || !ReadWholeFile(name, pending->file) ||
        !ReadImageSize(pending->file.data(), pending->file.size(), texture->width, texture->height)) {
        texture->Load(name, mipmaps);
        return texture;
    }
    texture->mipmapsRequested = mipmaps;
    texture->mipmapped = mipmaps;
    pending->mipmaps = mipmaps;
    pending->nonPowerOfTwo = SupportsNonPowerOfTwo();
    pending->maxSize = MaxTextureSize();
    pending->helpers = workers;
    // The job keeps its own reference: a texture may die before its job runs.
    pending->job = workers->Submit([pending] { pending->Decode(); });
    texture->pending = std::move(pending);
    return texture;
}

void TextureOGL::UploadPending()
{
    const std::shared_ptr<Pending> loading = std::move(pending);
    pending = nullptr;
    if (!loading->job->IsDone()) {
        ImageWorkers* workers = TextureCache::GetWorkers();
        if (workers) {
            workers->Wait(loading->job);
        } else {
            loading->helpers = nullptr;
            loading->Decode();
        }
    }
    // Whoever uses textures keeps track of what is bound: leave it as found.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    if (loading->decoded)
        UploadLevels(loading->picture);
    else
        Upload(Surface(fileName), mipmapsRequested);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

TextureOGL::TextureOGL(const Core::String& name, bool mipmaps) : fileName(name)
{
    Load(name, mipmaps);
}

TextureOGL::~TextureOGL()
{
    // Without the cache the renderer and its context are gone.
    if (!TextureCache::Exists())
        return;
    TextureCache::Remove(fileName, this);
    Release();
}

void TextureOGL::Reload()
{
    Release();
    Load(fileName, mipmapsRequested);
}

void TextureOGL::Release()
{
    pending = nullptr;
    if (textureId == 0)
        return;
    const GLuint name = textureId;
    glDeleteTextures(1, &name);
    textureId = 0;
}

void TextureOGL::GenerateName()
{
    GLuint name = 0;
    glGenTextures(1, &name);
    textureId = name;
    glBindTexture(GL_TEXTURE_2D, name);
}

void TextureOGL::Load(const Core::String& name, bool mipmaps)
{
    const int32_t maxSize = MaxTextureSize();
    const bool nonPowerOfTwo = SupportsNonPowerOfTwo();
    pending = nullptr;
    mipmapsRequested = mipmaps;
    mipmapped = mipmaps;
    if (LoadFromImageFile(name, mipmaps, nonPowerOfTwo, maxSize))
        return;
    Upload(Surface(name), mipmaps);
}

std::vector<LevelSize> TextureOGL::ComputeLevelSizes(int32_t imageWidth, int32_t imageHeight, bool mipmaps,
                                                     bool nonPowerOfTwo, int32_t maxSize)
{
    int32_t targetWidth = nonPowerOfTwo ? imageWidth : NearestPowerOfTwo(imageWidth);
    int32_t targetHeight = nonPowerOfTwo ? imageHeight : NearestPowerOfTwo(imageHeight);
    targetWidth = std::max(1, std::min(targetWidth, maxSize));
    targetHeight = std::max(1, std::min(targetHeight, maxSize));
    std::vector<LevelSize> sizes;
    for (int level = 0;; ++level) {
        const float scale = std::ldexp(1.0f, -level);
        const int32_t w = std::max(1, static_cast<int32_t>(std::floor(static_cast<float>(targetWidth) * scale)));
        const int32_t h = std::max(1, static_cast<int32_t>(std::floor(static_cast<float>(targetHeight) * scale)));
        sizes.emplace_back(w, h);
        if (!mipmaps || (w == 1 && h == 1))
            break;
    }
    return sizes;
}

// Level `first` of the chain, then every second level after it. Level 0,
// 1 and 2 are redrawn with a high-quality filter from the picture, a later
// one from the level four times its size (the filter's reach then stays
// small and the look is the same), so the chains from 0, 1 and 2 need
// nothing from each other.
static bool MakeLevelChain(const ArgbImage& image, size_t first, const std::vector<LevelSize>& sizes,
                           std::vector<Surface>& levels)
{
    ArgbImage larger;
    for (size_t i = first; i < sizes.size(); i += 2) {
        const auto [w, h] = sizes[i];
        const ArgbImage& source = i >= 3 ? larger : image;
        const bool sameSize = w == source.width && h == source.height;
        ArgbImage scaled;
        if (!sameSize && !ResizeImage(source, w, h, scaled))
            return false;
        ImageToSurface(sameSize ? source : scaled, levels[i]);
        if (first == 0)
            break;
        if (sameSize)
            larger = source;
        else
            larger = std::move(scaled);
    }
    return true;
}

bool TextureOGL::DecodeLevels(const std::vector<uint8_t>& file, bool mipmaps, bool nonPowerOfTwo, int32_t maxSize,
                              DecodedPicture& picture, ImageWorkers* helpers)
{
    ArgbImage image;
    if (!DecodeImageMemory(file.data(), file.size(), image))
        return false;
    picture.width = image.width;
    picture.height = image.height;
    picture.sizes = ComputeLevelSizes(image.width, image.height, mipmaps, nonPowerOfTwo, maxSize);
    picture.levels.resize(picture.sizes.size());

    // The chains from levels 1 and 2 go to the helpers, level 0 is made here.
    bool made[3] = {true, true, true};
    ImageWorkers::JobPtr jobs[3];
    for (size_t first = 1; first < 3 && first < picture.sizes.size(); ++first) {
        auto work = [&, first] { made[first] = MakeLevelChain(image, first, picture.sizes, picture.levels); };
        if (helpers)
            jobs[first] = helpers->Submit(work);
        else
            work();
    }
    made[0] = MakeLevelChain(image, 0, picture.sizes, picture.levels);
    for (const ImageWorkers::JobPtr& job : jobs)
        if (job)
            helpers->Wait(job);
    return made[0] && made[1] && made[2];
}

bool TextureOGL::LoadFromImageFile(const Core::String& name, bool mipmaps, bool nonPowerOfTwo, int32_t maxSize)
{
    width = 0;
    height = 0;
    format = 0;
    if (!IsImageFileName(name))
        return false;
    std::vector<uint8_t> file;
    DecodedPicture picture;
    if (!ReadWholeFile(name, file) ||
        !DecodeLevels(file, mipmaps, nonPowerOfTwo, maxSize, picture, TextureCache::GetWorkers()))
        return false;
    UploadLevels(picture);
    return true;
}

void TextureOGL::UploadLevels(const DecodedPicture& picture)
{
    format = 0;
    width = picture.width;
    height = picture.height;
    UnpackAlignment alignment;
    GenerateName();
    for (size_t i = 0; i < picture.levels.size(); ++i) {
        const Surface& level = picture.levels[i];
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), GL_RGBA, level.width, level.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, level.bytes.data());
    }
    levelSizes = picture.sizes;
}

size_t TextureOGL::GetByteSize() const
{
    size_t bytes = 0;
    for (const auto& [w, h] : levelSizes)
        bytes += static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    return bytes;
}

void TextureOGL::Upload(const Surface& surface, bool mipmaps)
{
    format = 0;
    width = surface.width;
    height = surface.height;
    UnpackAlignment alignment;
    GenerateName();
    levelSizes.clear();
    if (mipmaps) {
        mipmapped = true;
        gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, width, height, GL_RGBA, GL_UNSIGNED_BYTE, surface.bytes.data());
        GLint w = 0;
        GLint h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        levelSizes.emplace_back(w, h);
        return;
    }
    mipmapped = false;
    const int32_t maxSize = MaxTextureSize();
    const bool nonPowerOfTwo = SupportsNonPowerOfTwo();
    const bool tooLarge = width > maxSize || height > maxSize;
    const bool needsPowerOfTwo = !nonPowerOfTwo && (!IsPowerOfTwo(width) || !IsPowerOfTwo(height));
    if (tooLarge || needsPowerOfTwo) {
        const int32_t w = std::min(NearestPowerOfTwo(width), maxSize);
        const int32_t h = std::min(NearestPowerOfTwo(height), maxSize);
        std::vector<uint8_t> scaled(static_cast<size_t>(w) * h * 4);
        gluScaleImage(GL_RGBA, width, height, GL_UNSIGNED_BYTE, surface.bytes.data(), w, h, GL_UNSIGNED_BYTE,
                      scaled.data());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, scaled.data());
        levelSizes.emplace_back(w, h);
        return;
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, surface.bytes.data());
    levelSizes.emplace_back(width, height);
}

} // namespace Renderer
