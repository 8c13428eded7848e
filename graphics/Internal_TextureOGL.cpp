/*
 * Loads picture files into OpenGL textures and shares them by file name through TextureCache. Load
 * does all the work at once; LoadLater reads the file and its size, then leaves the pixels to a
 * worker through a shared Pending, which UploadPending turns into a texture on first use. Pixels
 * come from a levels file or from decoding, and a name that yields neither goes through Surface
 * and Upload. Uploading needs the current context, so it stays out of the worker's job, and the
 * driver limits the job depends on are stored in Pending beforehand.
 */
#include "Internal_TextureOGL.h"

#include "Internal_OGLRenderer.h"
#include "Renderer_ImageWorkers.h"
#include "Renderer_LevelsFile.h"
#include "Renderer_PowerOfTwo.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <memory>
#include <string>

namespace Renderer {

// Any negative value leaves the answer to the driver. It is read only while a texture loads, so a
// change does not touch textures already uploaded or jobs already submitted.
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
    // The size stays 0 when the query writes nothing; 64 is then used, the smallest limit OpenGL
    // lets a driver have.
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size > 0 ? size : 64;
}

// Keeps the unpack alignment at 1 for the life of the object.
class UnpackAlignment {
public:
    // With an alignment of 8 left by other code, a picture 3 pixels wide (12 bytes a row) would be
    // read as if each row took 16 bytes, and the image would come out skewed.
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
    // A hit is returned as it was first loaded, whatever mipmaps asks for this time.
    if (TextureOGL* cached = TextureCache::Find(fileName))
        return Core::SmartPtr<ITexture>(cached);
    Core::SmartPtr<TextureOGL> texture = TextureOGL::LoadLater(fileName, mipmaps, TextureCache::GetWorkers());
    // Inserted before its pixels are ready, so a second request for the name shares the pending
    // job instead of starting another.
    TextureCache::Insert(fileName, texture.Get());
    return Core::SmartPtr<ITexture>(texture.Get());
}

// The picture's levels from its levels file when that holds them, else
// decoded from the picture file's bytes.
static bool LoadLevels(const char* levelsFileName, const std::vector<uint8_t>& file, bool mipmaps, bool nonPowerOfTwo,
                       int32_t maxSize, DecodedPicture& picture, ImageWorkers* helpers)
{
    int32_t width = 0;
    int32_t height = 0;
    // The expected level sizes follow from the header alone, so the levels file can be tried
    // before any pixel is decoded.
    if (ReadImageSize(file.data(), file.size(), width, height) &&
        ReadLevelsFile(levelsFileName, file, ComputeLevelSizes(width, height, mipmaps, nonPowerOfTwo, maxSize),
                       picture))
        return true;
    return DecodeLevels(file, mipmaps, nonPowerOfTwo, maxSize, picture, helpers);
}

// Shared by a texture and its job. Everything Decode reads is set before Submit; after that the
// texture leaves picture and decoded alone until the job is done.
struct TextureOGL::Pending {
    // A standard string: the workers take nothing from the engine's pool.
    std::string levelsFileName;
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
        decoded = LoadLevels(levelsFileName.c_str(), file, mipmaps, nonPowerOfTwo, maxSize, picture, helpers);
        file = {};
    }
};

Core::SmartPtr<TextureOGL> TextureOGL::LoadLater(const Core::String& name, bool mipmaps, ImageWorkers* workers)
{
    Core::SmartPtr<TextureOGL> texture(MARROW_NEW TextureOGL());
    texture->fileName = name;
    auto pending = std::make_shared<Pending>();
    // The header's size goes straight into the texture, so GetWidth and GetHeight answer while the
    // pixels are still being decoded. If any test fails, Load sets the size afresh.
    if (!workers || !IsImageFileName(name) || !ReadWholeFile(name, pending->file) ||
        !ReadImageSize(pending->file.data(), pending->file.size(), texture->width, texture->height)) {
        texture->Load(name, mipmaps);
        return texture;
    }
    texture->mipmapsRequested = mipmaps;
    texture->mipmapped = mipmaps;
    pending->mipmaps = mipmaps;
    // Both limits are asked for here, where the context is current; the worker's thread has none
    // to ask.
    pending->nonPowerOfTwo = SupportsNonPowerOfTwo();
    pending->maxSize = MaxTextureSize();
    pending->helpers = workers;
    pending->levelsFileName = LevelsFileName(name).c_str();
    // The job keeps its own reference: a texture may die before its job runs.
    pending->job = workers->Submit([pending] { pending->Decode(); });
    texture->pending = std::move(pending);
    return texture;
}

void TextureOGL::UploadPending()
{
    // Taking pending out of the member first means a FinishLoad during the upload finds nothing to
    // do, while the local reference keeps the decoded picture alive.
    const std::shared_ptr<Pending> loading = std::move(pending);
    pending = nullptr;
    if (!loading->job->IsDone()) {
        ImageWorkers* workers = TextureCache::GetWorkers();
        if (workers) {
            workers->Wait(loading->job);
        } else {
            // The cache owns the workers, so without it the stored pointer must not be used; the
            // picture is decoded on this thread alone.
            loading->helpers = nullptr;
            loading->Decode();
        }
    }
    // Whoever uses textures keeps track of what is bound: leave it as found.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    // After a failed decode the raw surface is used, as in Load, and its size replaces the one
    // announced from the header.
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
    // The old name must go first, since loading generates a new one. The texture id can therefore
    // change, and callers should ask for it again.
    Release();
    Load(fileName, mipmapsRequested);
}

void TextureOGL::Release()
{
    // Dropping the pending picture keeps a later GetTextureId from uploading it after the release;
    // a job still running holds its own reference.
    pending = nullptr;
    if (textureId == 0)
        return;
    const GLuint name = textureId;
    glDeleteTextures(1, &name);
    textureId = 0;
}

// Leaves the new texture bound, which the upload calls that follow rely on.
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
        !LoadLevels(LevelsFileName(name).c_str(), file, mipmaps, nonPowerOfTwo, maxSize, picture,
                    TextureCache::GetWorkers()))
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
    // The index in the list is the mipmap level, so the picture's levels must run from the largest
    // down.
    for (size_t i = 0; i < picture.levels.size(); ++i) {
        const Surface& level = picture.levels[i];
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), GL_RGBA, level.width, level.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, level.bytes.data());
    }
    levelSizes = picture.sizes;
}

// Counts 4 bytes a pixel: levels of 4 x 4, 2 x 2 and 1 x 1 give 64 + 16 + 4 = 84. It does not
// finish a pending load, so a texture fresh from LoadLater reports 0.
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
        // GLU may rescale the picture to a size the driver takes, so the size of level 0 is read
        // back rather than assumed.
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
        // With a limit of 1024, a 2048 x 256 surface is uploaded as 1024 x 256. The width and
        // height members keep the surface's own size; only levelSizes tells what was uploaded.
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
