#include "Internal_TextureOGL.h"

#include "Internal_OGLRenderer.h"
#include "Renderer_PowerOfTwo.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace Renderer {

namespace TextureCache {

static std::unique_ptr<std::map<Core::String, TextureOGL*>> cache;

void Create()
{
    if (!cache)
        cache = std::make_unique<std::map<Core::String, TextureOGL*>>();
}

void Destroy()
{
    cache.reset();
}

bool Exists()
{
    return cache != nullptr;
}

TextureOGL* Find(const Core::String& fileName)
{
    if (!cache)
        return nullptr;
    const auto entry = cache->find(fileName);
    return entry != cache->end() ? entry->second : nullptr;
}

void Insert(const Core::String& fileName, TextureOGL* texture)
{
    if (cache)
        (*cache)[fileName] = texture;
}

void Remove(const Core::String& fileName, TextureOGL* texture)
{
    if (!cache)
        return;
    const auto entry = cache->find(fileName);
    if (entry != cache->end() && entry->second == texture)
        cache->erase(entry);
}

} // namespace TextureCache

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
    Core::SmartPtr<ITexture> texture(MARROW_NEW TextureOGL(fileName, mipmaps));
    TextureCache::Insert(fileName, static_cast<TextureOGL*>(texture.Get()));
    return texture;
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

bool TextureOGL::LoadFromImageFile(const Core::String& name, bool mipmaps, bool nonPowerOfTwo, int32_t maxSize)
{
    width = 0;
    height = 0;
    format = 0;
    if (!IsImageFileName(name))
        return false;
    ArgbImage image;
    if (!DecodeImageFile(name, image))
        return false;
    width = image.width;
    height = image.height;

    // Each level is redrawn with a high-quality filter from the picture, or,
    // once it is 8 times smaller, from the level four times its size: the
    // filter's reach then stays small and the look is the same.
    const std::vector<LevelSize> sizes = ComputeLevelSizes(width, height, mipmaps, nonPowerOfTwo, maxSize);
    std::vector<ArgbImage> scaled(sizes.size());
    std::vector<Surface> levels(sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        const auto [w, h] = sizes[i];
        const ArgbImage& source = i >= 3 ? scaled[i - 2] : image;
        if (w == source.width && h == source.height)
            scaled[i] = source;
        else if (!ResizeImage(source, w, h, scaled[i]))
            return false;
        ImageToSurface(scaled[i], levels[i]);
    }

    UnpackAlignment alignment;
    GenerateName();
    for (size_t i = 0; i < levels.size(); ++i)
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), GL_RGBA, levels[i].width, levels[i].height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, levels[i].bytes.data());
    levelSizes = sizes;
    return true;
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
