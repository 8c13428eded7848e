/*
 * Checks the path from a picture file to an OpenGL texture: the size arithmetic, decoding and raw
 * surface files, then what really reaches the texture and how long it lives. The first tests work
 * on memory and small files and need no context. The TextureGL tests write pictures, load them
 * through GetTexture or TextureOGL, and read the texels back to compare them with a separate
 * decode or a known fill value. The non-power-of-two override and the retention budget outlast a
 * single test, so the fixture puts both back afterwards. Textures are shared by name, so a test
 * that wants a fresh load must first let go of every holder.
 */
#include "GLTestContext.h"
#include "Internal_TextureOGL.h"
#include "Renderer_Image.h"
#include "Renderer_LevelsFile.h"
#include "Renderer_PowerOfTwo.h"
#include "Renderer_Surface.h"
#include "Renderer_Texture.h"
#include "TestImageFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include <GL/gl.h>

using namespace Renderer;

TEST(PowerOfTwo, Table)
{
    struct Case {
        int32_t value, next, previous, nearest;
    };
    // Next and previous are strict, so 256 gives 512 and 128, with 1 as the floor for previous.
    // Nearest keeps an exact power and sends a tie upwards: 3, 6, 12 and 384 lie halfway and
    // become 4, 8, 16 and 512, while 5 and 300 go down to 4 and 256.
    const Case cases[] = {
        {0, 1, 1, 1},      {1, 2, 1, 1},     {2, 4, 1, 2},       {3, 4, 2, 4},       {5, 8, 4, 4},
        {6, 8, 4, 8},      {12, 16, 8, 16},  {200, 256, 128, 256}, {300, 512, 256, 256}, {384, 512, 256, 512},
        {256, 512, 128, 256},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextPowerOfTwo(c.value), c.next) << c.value;
        EXPECT_EQ(PreviousPowerOfTwo(c.value), c.previous) << c.value;
        EXPECT_EQ(NearestPowerOfTwo(c.value), c.nearest) << c.value;
    }
    // Zero needs its own check: the usual bit test, v & (v - 1), is 0 for it too.
    EXPECT_FALSE(IsPowerOfTwo(0));
    EXPECT_TRUE(IsPowerOfTwo(1));
    EXPECT_TRUE(IsPowerOfTwo(1024));
    EXPECT_FALSE(IsPowerOfTwo(1023));
}

TEST(TextureLevels, SizesFollowSupportAndLimit)
{
    using Sizes = std::vector<LevelSize>;
    // Without support for other sizes each side goes to its nearest power by itself, so the
    // proportions may change: 300 becomes 256 and 200 also becomes 256.
    EXPECT_EQ(ComputeLevelSizes(300, 200, false, false, 2048), (Sizes{{256, 256}}));
    EXPECT_EQ(ComputeLevelSizes(300, 200, false, true, 2048), (Sizes{{300, 200}}));
    // Each level halves the one before and rounds down, 75 x 50 giving 37 x 25, until both sides
    // are 1.
    EXPECT_EQ(ComputeLevelSizes(300, 200, true, true, 2048),
              (Sizes{{300, 200}, {150, 100}, {75, 50}, {37, 25}, {18, 12}, {9, 6}, {4, 3}, {2, 1}, {1, 1}}));
    const Sizes chain = ComputeLevelSizes(256, 64, true, false, 2048);
    ASSERT_EQ(chain.size(), 9u);
    // The short side reaches 1 first and stays there while the long one goes on halving: 64 is
    // down to 1 at level 6, where 256 has come to 4.
    EXPECT_EQ(chain[6], LevelSize(4, 1));
    EXPECT_EQ(chain[8], LevelSize(1, 1));
    // 5000 comes down to 4096, which is both its nearest power and the limit; 100 is past the
    // midpoint 96 and goes up to 128.
    EXPECT_EQ(ComputeLevelSizes(5000, 100, false, false, 4096), (Sizes{{4096, 128}}));
}

TEST(ImageLayer, TransparentPixelsTakeTheirVisibleNeighboursColour)
{
    // A 3 x 1 picture: visible, transparent, visible (ARGB memory order b, g, r, a).
    ArgbImage image;
    image.width = 3;
    image.height = 1;
    // The neighbours are (10, 20, 30) and (11, 21, 31) as r, g, b. Texture filtering mixes the
    // colours of adjacent texels, so the hidden 99s would otherwise show as a fringe along the
    // visible edge.
    image.pixels = {30, 20, 10, 255, 99, 99, 99, 0, 31, 21, 11, 128};
    uint8_t rgb[3];
    FillTransparentPixel(image, 1, 0, rgb);
    // The result is in r, g, b order although the picture stores b, g, r.
    EXPECT_EQ(rgb[0], 10);
    EXPECT_EQ(rgb[1], 20);
    EXPECT_EQ(rgb[2], 30);

    // Alone it keeps its own colour; alpha stays 0 in the surface.
    ArgbImage alone;
    alone.width = 1;
    alone.height = 1;
    alone.pixels = {3, 2, 1, 0};
    Surface surface;
    ImageToSurface(alone, surface);
    // The same swap happens on the way to a surface: the stored 3, 2, 1 comes out as 1, 2, 3.
    EXPECT_EQ(surface.bytes, (std::vector<uint8_t>{1, 2, 3, 0}));
}

namespace {

// Overwrites size bytes in place, lowest byte first, so the vector must already reach at + size.
void PutLittleEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// One row of width 24-bit pixels (padded to four bytes) under a header that
// claims height rows.
std::vector<uint8_t> OneRowBmp(uint32_t width, uint32_t height)
{
    // 54 is the 14-byte file header plus the 40-byte info header. The row is rounded up to a
    // multiple of four: width 2 gives 6, then 8, so 62 bytes in all. Header fields not written
    // below keep the filler 0x40.
    std::vector<uint8_t> bytes(54 + (width * 3 + 3) / 4 * 4, 0x40);
    bytes[0] = 'B';
    bytes[1] = 'M';
    // The file size is the true one; only the height can claim more than is there.
    PutLittleEndian(bytes, 2, static_cast<uint32_t>(bytes.size()), 4);
    // The pixels start at byte 54, right after the headers; below, the file is declared as one
    // plane of 24 bits without compression.
    PutLittleEndian(bytes, 10, 54, 4);
    PutLittleEndian(bytes, 14, 40, 4);
    PutLittleEndian(bytes, 18, width, 4);
    PutLittleEndian(bytes, 22, height, 4);
    PutLittleEndian(bytes, 26, 1, 2);
    PutLittleEndian(bytes, 28, 24, 2);
    PutLittleEndian(bytes, 30, 0, 4);
    return bytes;
}

} // namespace

// A few bytes must not pass for a big picture: stb would allocate and fill it.
TEST(ImageLayer, PicturesClaimingMoreThanTheirBytesOrOfOtherFormatsAreRefused)
{
    const std::string path = TestSupport::WritePng("chunk.png", 4, 4, std::vector<uint8_t>(4 * 4 * 4, 200));
    std::vector<uint8_t> png;
    ASSERT_TRUE(ReadWholeFile(path.c_str(), png));
    // The end of the literal is moved back by one to leave out its terminating zero, which does
    // not follow the chunk's name in the file.
    const auto idat = std::search(png.begin(), png.end(), std::begin("IDAT"), std::end("IDAT") - 1);
    ASSERT_NE(idat, png.end());
    std::vector<uint8_t> pngClaimingMore = png;
    // A PNG chunk's length is the four bytes before its name, highest byte first. Setting the
    // first to 0x60 announces over 1.6 billion bytes in a file of a 4 x 4 picture.
    pngClaimingMore[idat - png.begin() - 4] = 0x60;

    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        bool decodes;
    };
    // Each damaged entry has an intact twin that must still decode, so a refusal comes from the
    // false claim and not from the format. The big BMP holds 12342 bytes, where 4096 rows of 12288
    // would need about 50 million.
    const Case cases[] = {
        {"png", png, true},
        {"png chunk longer than the file", pngClaimingMore, false},
        {"bmp", OneRowBmp(2, 1), true},
        {"bmp of one row claiming 4096 x 4096", OneRowBmp(4096, 4096), false},
        {"headerless format (TGA)", {0x2c, 0x00, 0x02, 0x81, 0x49, 0xff, 0x2b, 0x44, 0x41, 0x54,
                                     0x63, 0x18, 0x28, 0x3b, 0x04, 0x0d, 0x18, 0x18, 0x82}, false},
    };
    for (const Case& c : cases) {
        ArgbImage image;
        EXPECT_EQ(DecodeImageMemory(c.bytes.data(), c.bytes.size(), image), c.decodes) << c.name;
    }
}

TEST(ImageLayer, NamesAreTakenByExtensionInAnyCase)
{
    EXPECT_TRUE(IsImageFileName("a.png"));
    EXPECT_TRUE(IsImageFileName("A.PNG"));
    EXPECT_TRUE(IsImageFileName("b.Bmp"));
    EXPECT_TRUE(IsImageFileName("c.jpg"));
    // Only the three-letter form counts. The surface tests depend on this when they have .jpeg
    // names read as raw files.
    EXPECT_FALSE(IsImageFileName("photo.jpeg"));
    // The name must hold a dot before the letters; "png" alone is not an extension.
    EXPECT_FALSE(IsImageFileName("png"));
    EXPECT_FALSE(IsImageFileName(""));
}

TEST(SurfaceFiles, PictureRowsAreStoredBottomUp)
{
    // Top row red, bottom row blue.
    const std::string path = TestSupport::WritePng("rows.png", 1, 2, {255, 0, 0, 255, 0, 0, 255, 255});
    Surface surface(path.c_str());
    ASSERT_EQ(surface.width, 1);
    ASSERT_EQ(surface.height, 2);
    EXPECT_EQ(surface.pitch, 4);
    // The blue row was written last and comes first here, the order in which OpenGL takes rows.
    EXPECT_EQ(surface.bytes, (std::vector<uint8_t>{0, 0, 255, 255, 255, 0, 0, 255}));
}

TEST(SurfaceFiles, RawFilesRoundTripAndBadHeadersFallBackToThePattern)
{
    // The format 7 has no meaning in this test; it is a value other than 0, to show that the field
    // is really stored and read.
    Surface written(2, 1, 7);
    written.bytes = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::string path = TestSupport::TestPath("two.raw");
    ASSERT_TRUE(written.SaveRawFile(path.c_str()));
    Surface read(path.c_str());
    EXPECT_EQ(read.format, 7);
    EXPECT_EQ(read.width, 2);
    EXPECT_EQ(read.bytes, written.bytes);

    struct Case {
        const char* name;
        int32_t width, height;
        size_t pixelBytes;
    };
    // The negative entry carries the 64 bytes a 4 x 4 surface needs, so only the sign can be the
    // reason to refuse it. The huge one asks for about 1.8e19 bytes, more than a signed 64-bit
    // number holds, so a size check that multiplies carelessly would not catch it.
    const Case bad[] = {
        {"short.raw", 4, 4, 10},             // fewer pixels than the header says
        {"huge.raw", 0x7FFFFFFF, 0x7FFFFFFF, 16},  // would need exabytes
        {"negative.raw", -4, 4, 64},
        {"corrupt.png", 1000, 1000, 32},     // no picture: read as raw, refused
        {"photo.jpeg", 3000, 3000, 8},
    };
    for (const Case& c : bad) {
        std::vector<uint8_t> bytes;
        TestSupport::PutInt32(bytes, 0);
        TestSupport::PutInt32(bytes, c.width);
        TestSupport::PutInt32(bytes, c.height);
        // The product is taken unsigned because it wraps there, where signed overflow would be
        // undefined: 0x7FFFFFFF gives 0xFFFFFFFC, stored as -4.
        TestSupport::PutInt32(bytes, static_cast<int32_t>(static_cast<uint32_t>(c.width) * 4u));
        bytes.resize(bytes.size() + c.pixelBytes, 9);
        const std::string file = TestSupport::WriteBytes(c.name, bytes);
        Surface surface(file.c_str());
        // None of the headers says 256, so this size can only be that of the fallback pattern.
        EXPECT_EQ(surface.width, 256) << c.name;
        EXPECT_EQ(surface.height, 256) << c.name;
    }

    // A JPEG name with raw content is read as a raw surface.
    std::vector<uint8_t> jpeg;
    // Format, width, height and pitch: one pixel, hence the four bytes that follow.
    for (int32_t v : {0, 1, 1, 4})
        TestSupport::PutInt32(jpeg, v);
    jpeg.insert(jpeg.end(), {10, 20, 30, 40});
    Surface raw(TestSupport::WriteBytes("tiny.jpeg", jpeg).c_str());
    EXPECT_EQ(raw.width, 1);
    EXPECT_EQ(raw.bytes, (std::vector<uint8_t>{10, 20, 30, 40}));
}

TEST(SurfaceFiles, MissingFileGivesTheTestPattern)
{
    Surface surface("missing.png");
    ASSERT_EQ(surface.width, 256);
    EXPECT_EQ(surface.pitch, 1024);
    const uint8_t* texel = surface.GetPixel(3, 5);
    // 6 is 3 ^ 5, the same in all three colour channels. The upload test further down looks for
    // the same texel through OpenGL.
    EXPECT_EQ(texel[0], 6);
    EXPECT_EQ(texel[1], 6);
    EXPECT_EQ(texel[2], 6);
    EXPECT_EQ(texel[3], 255);
}

// Gives every test its own OpenGL context, created with the fixture and destroyed after TearDown.
class TextureGL : public ::testing::Test {
protected:
    void TearDown() override
    {
        // -1 ends the override, while 0 and 1 force the answer to no and yes. The setting is
        // static, so without this a forced answer would reach the next test.
        TextureOGL::SetNonPowerOfTwoOverride(-1);
        // A budget of 0 goes back to keeping no unused textures, and it is set while the context
        // still exists.
        SetTextureRetention(0);
    }
    TestSupport::GLTestContext context;
};

// All four bytes of a pixel get the value, alpha included. The values passed here are above zero,
// so no pixel is fully transparent and the colour fill leaves them alone.
static std::vector<uint8_t> Opaque(int width, int height, uint8_t value)
{
    return std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, value);
}

TEST_F(TextureGL, TexturesAreSharedByExactName)
{
    ASSERT_TRUE(context.IsReady());
    const std::string path = TestSupport::WritePng("shared.png", 4, 4, Opaque(4, 4, 200));
    Core::SmartPtr<ITexture> first = GetTexture(path.c_str(), false);
    Core::SmartPtr<ITexture> again = GetTexture(path.c_str(), true);
    EXPECT_EQ(first.Get(), again.Get());
    // The second request asked for mipmaps but gets the existing texture as it is: while someone
    // holds it, the first request decides.
    EXPECT_FALSE(again->IsMipmapped());
    EXPECT_EQ(first->GetFileName(), Core::String(path.c_str()));
    EXPECT_NE(first->GetTextureId(), 0u);
    EXPECT_EQ(first->GetType(), 1);

    // Another spelling is another texture; after the last release the name loads anew.
    std::string upper = path;
    // Only the extension's letters change. Whether or not such a file exists, the name is a
    // different key and yields a texture of its own.
    upper.replace(upper.size() - 4, 4, ".PNG");
    Core::SmartPtr<ITexture> other = GetTexture(upper.c_str(), false);
    EXPECT_NE(other.Get(), first.Get());
    ITexture* old = first.Get();
    // Both holders have to let go; with either left, the request below would return the old
    // texture without mipmaps.
    first = nullptr;
    again = nullptr;
    Core::SmartPtr<ITexture> fresh = GetTexture(path.c_str(), true);
    // The flag proves the new load. Comparing addresses would not, since the new object may be
    // placed where the old one was.
    EXPECT_TRUE(fresh->IsMipmapped());
    (void)old;
}

TEST_F(TextureGL, PicturesAreUploadedAtPowerOfTwoSizesWhenNeeded)
{
    ASSERT_TRUE(context.IsReady());
    const std::string path = TestSupport::WritePng("npot.png", 300, 200, Opaque(300, 200, 128));
    // Forces the path for drivers without support for other sizes, whatever this machine's driver
    // can do.
    TextureOGL::SetNonPowerOfTwoOverride(0);
    TextureOGL texture(path.c_str(), false);
    // The object reports the size of the picture, 300 x 200, while the texture itself is 256 x
    // 256; code that lays things out in pixels depends on the first.
    EXPECT_EQ(texture.GetWidth(), 300);
    EXPECT_EQ(texture.GetHeight(), 200);
    GLint width = 0;
    GLint height = 0;
    glBindTexture(GL_TEXTURE_2D, texture.GetTextureId());
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    EXPECT_EQ(width, 256);
    EXPECT_EQ(height, 256);

    TextureOGL::SetNonPowerOfTwoOverride(1);
    TextureOGL mipmapped(path.c_str(), true);
    EXPECT_TRUE(mipmapped.IsMipmapped());
    ASSERT_EQ(mipmapped.GetLevelSizes().size(), 9u);
    glBindTexture(GL_TEXTURE_2D, mipmapped.GetTextureId());
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 3, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 3, GL_TEXTURE_HEIGHT, &height);
    // Level 3 is halved three times and rounded down: 300, 150, 75, 37 and 200, 100, 50, 25.
    EXPECT_EQ(width, 37);
    EXPECT_EQ(height, 25);
    glBindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(TextureGL, MissingFilesAndRawSurfacesBecomeTextures)
{
    ASSERT_TRUE(context.IsReady());
    Core::SmartPtr<ITexture> pattern = GetTexture("no_such_file.png", false);
    ASSERT_EQ(pattern->GetWidth(), 256);
    std::vector<uint8_t> texels(256 * 256 * 4);
    glBindTexture(GL_TEXTURE_2D, pattern->GetTextureId());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // Column 3 of row 5, four bytes per texel: the spot checked in the surface's test pattern
    // above.
    const size_t texel = (5 * 256 + 3) * 4;
    EXPECT_EQ(texels[texel], 6);
    EXPECT_EQ(texels[texel + 3], 255);

    Surface raw(2, 2, 0);
    raw.bytes.assign(16, 77);
    const std::string path = TestSupport::TestPath("texture.raw");
    ASSERT_TRUE(raw.SaveRawFile(path.c_str()));
    Core::SmartPtr<ITexture> fromRaw = GetTexture(path.c_str(), true);
    EXPECT_EQ(fromRaw->GetWidth(), 2);
    EXPECT_TRUE(fromRaw->IsMipmapped());
    glBindTexture(GL_TEXTURE_2D, fromRaw->GetTextureId());
    // Reuses the large buffer; a 2 x 2 level fills only its first 16 bytes.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    EXPECT_EQ(texels[0], 77);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Back to OpenGL's default, so that later reads in this context start from the usual state.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
}

TEST(TextureLifetime, TextureOutlivingTheRendererLeavesItAlone)
{
    // Declared outside the block so that it is still held when the context and its renderer are
    // destroyed.
    Core::SmartPtr<ITexture> survivor;
    {
        TestSupport::GLTestContext context;
        ASSERT_TRUE(context.IsReady());
        survivor = GetTexture("outlives.png", false);
    }
    // The size is kept in the object and can be read with no context left.
    EXPECT_EQ(survivor->GetWidth(), 256);
    survivor = nullptr;  // must not touch the destroyed cache or context
}

// The texels of one level of a texture, RGBA rows bottom first.
static std::vector<uint8_t> ReadLevel(uint32_t textureId, int level, int width, int height)
{
    // Width and height must be those of the level asked for: glGetTexImage writes the whole level,
    // whatever the buffer's size. The call leaves no texture bound, so a caller that relies on a
    // binding must set it again.
    std::vector<uint8_t> texels(static_cast<size_t>(width) * height * 4);
    glBindTexture(GL_TEXTURE_2D, textureId);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texels;
}

// An odd-sized picture with a gradient and fully transparent squares, so
// that resampling, the transparent fill and every mip level show.
static std::vector<uint8_t> Gradient(int width, int height)
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Blocks of 7 x 5 pixels, every third one along a row or column transparent: the block
            // at the origin is a hole, and the next two to its right are visible.
            const bool hole = (x / 7 + y / 5) % 3 == 0;
            // At 75 x 50 no channel wraps: the largest values are 74 * 3 = 222, 49 * 5 = 245 and
            // an alpha of 40 + 74 + 49 = 163. Visible pixels have at least 40, so alpha 0 marks
            // the holes alone.
            rgba.insert(rgba.end(), {static_cast<uint8_t>(x * 3), static_cast<uint8_t>(y * 5),
                                     static_cast<uint8_t>(x ^ y), static_cast<uint8_t>(hole ? 0 : 40 + x + y)});
        }
    }
    return rgba;
}

TEST_F(TextureGL, PicturesDecodedOnWorkersUploadWhatAPlainLoadMakes)
{
    ASSERT_TRUE(context.IsReady());
    GLint maxSize = 0;
    // The separate decode has to use the driver's own limit, or its level sizes could differ from
    // the uploaded ones.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    const std::string path = TestSupport::WritePng("workers.png", 75, 50, Gradient(75, 50));
    std::vector<uint8_t> file;
    ASSERT_TRUE(ReadWholeFile(path.c_str(), file));

    for (const bool nonPowerOfTwo : {false, true}) {
        SCOPED_TRACE(nonPowerOfTwo ? "non-power-of-two" : "power-of-two");
        TextureOGL::SetNonPowerOfTwoOverride(nonPowerOfTwo ? 1 : 0);
        // One thread, one level after the other.
        DecodedPicture plain;
        ASSERT_TRUE(DecodeLevels(file, true, nonPowerOfTwo, maxSize, plain, nullptr));

        // Shared by name: the second round needs its own texture.
        Core::SmartPtr<ITexture> loaded = GetTexture(path.c_str(), true);
        EXPECT_EQ(loaded->GetWidth(), 75);
        EXPECT_EQ(loaded->GetHeight(), 50);
        const uint32_t id = loaded->GetTextureId();
        // Checked with ASSERT because the loop below reads each level into a buffer of the
        // expected size. Both rounds give seven levels, from 75 x 50 in one and from 64 x 64 in
        // the other.
        ASSERT_EQ(static_cast<TextureOGL&>(*loaded).GetLevelSizes(), plain.sizes);
        for (size_t level = 0; level < plain.levels.size(); ++level) {
            const Surface& expected = plain.levels[level];
            EXPECT_EQ(ReadLevel(id, static_cast<int>(level), expected.width, expected.height), expected.bytes)
                << "level " << level;
        }
        loaded = nullptr;
    }
}

// Every level of a texture as uploaded, for a picture of that decode.
static std::vector<std::vector<uint8_t>> UploadedLevels(ITexture& texture, const DecodedPicture& like)
{
    // The decode supplies only the number and sizes of the levels to read; the bytes come from the
    // texture, which must have levels of just those sizes.
    std::vector<std::vector<uint8_t>> levels;
    const uint32_t id = texture.GetTextureId();
    for (size_t level = 0; level < like.levels.size(); ++level)
        levels.push_back(ReadLevel(id, static_cast<int>(level), like.levels[level].width, like.levels[level].height));
    return levels;
}

static std::vector<std::vector<uint8_t>> LevelBytes(const DecodedPicture& picture)
{
    std::vector<std::vector<uint8_t>> levels;
    for (const Surface& level : picture.levels)
        levels.push_back(level.bytes);
    return levels;
}

TEST_F(TextureGL, PicturesComeFromTheLevelsFileBesideThemUnlessItIsBad)
{
    ASSERT_TRUE(context.IsReady());
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    TextureOGL::SetNonPowerOfTwoOverride(1);
    const std::string path = TestSupport::WritePng("beside.png", 75, 50, Gradient(75, 50));
    // The same 75 x 50 as the first picture, so both have equal level sizes and only the texels
    // can tell which one was uploaded.
    const std::string otherPath = TestSupport::WritePng("beside_other.png", 75, 50, Opaque(75, 50, 33));
    std::vector<uint8_t> file;
    std::vector<uint8_t> otherFile;
    ASSERT_TRUE(ReadWholeFile(path.c_str(), file));
    ASSERT_TRUE(ReadWholeFile(otherPath.c_str(), otherFile));
    DecodedPicture decoded;
    DecodedPicture other;
    ASSERT_TRUE(DecodeLevels(file, true, true, maxSize, decoded, nullptr));
    ASSERT_TRUE(DecodeLevels(otherFile, true, true, maxSize, other, nullptr));

    // A good entry holding another picture's levels shows that the entry,
    // not the picture, is what gets uploaded: on the workers and plainly.
    const Core::String levelsName = LevelsFileName(path.c_str());
    // The entry is written with the bytes of beside.png itself, so it counts as belonging to that
    // picture although the levels are the other's.
    ASSERT_TRUE(WriteLevelsFile(levelsName.c_str(), file, other));
    Core::SmartPtr<ITexture> later = GetTexture(path.c_str(), true);
    EXPECT_EQ(UploadedLevels(*later, other), LevelBytes(other));
    // Released so that the request after the damage loads again instead of finding this texture by
    // name.
    later = nullptr;
    TextureOGL plain(path.c_str(), true);
    EXPECT_EQ(UploadedLevels(plain, other), LevelBytes(other));

    // Its last byte damaged, the entry is passed over and the picture decoded.
    std::vector<uint8_t> entry;
    ASSERT_TRUE(ReadWholeFile(levelsName, entry));
    // Flipping a bit changes the byte whatever it was; writing a fixed value might have left it
    // the same.
    entry.back() ^= 0x01;
    // This name has to lead to the same file as levelsName, or the good entry would stay in place
    // and be used again.
    TestSupport::WriteBytes("beside.png.levels", entry);
    later = GetTexture(path.c_str(), true);
    EXPECT_EQ(UploadedLevels(*later, decoded), LevelBytes(decoded));
    later = nullptr;
    TextureOGL decodedPlain(path.c_str(), true);
    EXPECT_EQ(UploadedLevels(decodedPlain, decoded), LevelBytes(decoded));
}

TEST_F(TextureGL, ATextureDecodedLaterKnowsItsSizeAtOnceAndLeavesTheBindingAlone)
{
    ASSERT_TRUE(context.IsReady());
    const std::string path = TestSupport::WritePng("later.png", 40, 30, Opaque(40, 30, 90));
    GLuint bound = 0;
    glGenTextures(1, &bound);
    // Stands in for a texture the caller is drawing with. The check below comes after the size and
    // the id were asked for, so it covers any work those calls set off.
    glBindTexture(GL_TEXTURE_2D, bound);
    Core::SmartPtr<ITexture> texture = GetTexture(path.c_str(), true);
    EXPECT_EQ(texture->GetWidth(), 40);
    EXPECT_EQ(texture->GetHeight(), 30);
    EXPECT_NE(texture->GetTextureId(), 0u);
    GLint current = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &current);
    EXPECT_EQ(static_cast<GLuint>(current), bound);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &bound);

    // A picture whose header reads but whose data is cut short ends as the
    // plain load ends it: the test pattern.
    std::vector<uint8_t> cut;
    ASSERT_TRUE(ReadWholeFile(path.c_str(), cut));
    // A PNG's signature and header chunk take 8 + 25 = 33 bytes, so 40 bytes still tell the size
    // 40 x 30 but stop inside the next chunk.
    cut.resize(40);
    const std::string cutPath = TestSupport::WriteBytes("cut.png", cut);
    Core::SmartPtr<ITexture> broken = GetTexture(cutPath.c_str(), false);
    // The id is asked for before the size: by then the load has ended, and the 40 x 30 from the
    // header must have given way to the pattern's 256 x 256.
    EXPECT_NE(broken->GetTextureId(), 0u);
    EXPECT_EQ(broken->GetWidth(), 256);
    EXPECT_EQ(broken->GetHeight(), 256);
}

TEST_F(TextureGL, KeptTexturesComeBackUntilTheBudgetOrADropLetsThemGo)
{
    ASSERT_TRUE(context.IsReady());
    // 16 x 16 without mipmaps: 1 KB each; the budget keeps one.
    SetTextureRetention(1024);
    const std::string first = TestSupport::WritePng("kept_first.png", 16, 16, Opaque(16, 16, 10));
    const std::string second = TestSupport::WritePng("kept_second.png", 16, 16, Opaque(16, 16, 20));
    // The smart pointer ends with the call, so between calls nobody holds the texture and only the
    // retention can keep it.
    const auto texel = [](const std::string& path) {
        Core::SmartPtr<ITexture> texture = GetTexture(path.c_str(), false);
        return ReadLevel(texture->GetTextureId(), 0, 16, 16)[0];
    };
    EXPECT_EQ(texel(first), 10);
    EXPECT_EQ(texel(second), 20);

    // The files change; kept textures still show what was loaded.
    TestSupport::WritePng("kept_first.png", 16, 16, Opaque(16, 16, 11));
    TestSupport::WritePng("kept_second.png", 16, 16, Opaque(16, 16, 21));
    // Two unused textures now take 2 KB against a budget of 1 KB, yet both come back: asking for a
    // kept name lets nothing go. The order of these two lines matters, as it makes the first
    // picture the least recently asked for.
    EXPECT_EQ(texel(first), 10);
    EXPECT_EQ(texel(second), 20);

    // Over budget the least recently asked for goes first.
    TrimTextures();
    // The first picture was let go and is read again, giving the new 11. The second fits the
    // budget alone and still shows the old 20.
    EXPECT_EQ(texel(first), 11);
    EXPECT_EQ(texel(second), 20);

    // A texture in use stays through a drop; one nobody holds goes.
    Core::SmartPtr<ITexture> held = GetTexture(first.c_str(), false);
    DropUnusedTextures();
    TestSupport::WritePng("kept_first.png", 16, 16, Opaque(16, 16, 12));
    // The file says 12 by now, but the held texture survived the drop and shows the 11 it was
    // loaded with. The second had no holder, so it is read again and gives 21.
    EXPECT_EQ(texel(first), 11);
    EXPECT_EQ(texel(second), 21);
}

TEST_F(TextureGL, PicturesAskedForWithinALevelStillKeepToTheBudget)
{
    ASSERT_TRUE(context.IsReady());
    SetTextureRetention(1024);
    const std::string first = TestSupport::WritePng("within_first.png", 16, 16, Opaque(16, 16, 10));
    const std::string second = TestSupport::WritePng("within_second.png", 16, 16, Opaque(16, 16, 20));
    const std::string third = TestSupport::WritePng("within_third.png", 16, 16, Opaque(16, 16, 30));
    const auto texel = [](const std::string& path) {
        Core::SmartPtr<ITexture> texture = GetTexture(path.c_str(), false);
        return ReadLevel(texture->GetTextureId(), 0, 16, 16)[0];
    };
    EXPECT_EQ(texel(first), 10);
    // Asking for the second does not push out the first: at that moment only 1 KB is unused, which
    // is within the budget.
    EXPECT_EQ(texel(second), 20);
    TestSupport::WritePng("within_first.png", 16, 16, Opaque(16, 16, 11));

    // No switch trims here: asking for a new picture lets the least recently
    // asked for go once the unused ones are over budget.
    EXPECT_EQ(texel(third), 30);
    // When the third was asked for, the first two made 2 KB of unused textures, so the older one
    // went. Reading the changed file's 11, not the 10 seen before, proves that.
    EXPECT_EQ(texel(first), 11);
}
