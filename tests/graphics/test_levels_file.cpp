/*
 * Checks the content hash and the files that keep the decoded levels of a picture, so that they
 * need not be decoded again. MakeFixture writes a PNG, reads its bytes back, decodes them into
 * levels and works out the name of the levels file. The tests then store the levels with
 * WriteLevelsFile and ask for them with ReadLevelsFile, which takes the picture's bytes and the
 * wanted sizes and succeeds only when the entry matches both. A refused read must leave the output
 * as it was. The last test does the same for the pictures installed beside the executable.
 */
#include "PAL_FileSystem.h"
#include "Renderer_ContentHash.h"
#include "Renderer_Image.h"
#include "Renderer_LevelsFile.h"
#include "Renderer_PictureLevels.h"
#include "TestImageFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace Renderer;

namespace {

// A size limit of 16384, far above the 75 x 50 fixtures, so it does not shrink them. The
// stale-entry test uses 32 to get other sizes.
constexpr int32_t AnySize = 1 << 14;

// An odd-sized picture with a gradient and fully transparent squares.
std::vector<uint8_t> Picture(int width, int height, uint8_t tint)
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Blocks of 6 x 4 pixels, every third one along a row or column being a hole. The
            // block at the origin gives 0 and is clear, and the one from x = 6 gives 1 and is not.
            // The holes keep their colours and only their alpha is 0.
            const bool hole = (x / 6 + y / 4) % 3 == 0;
            rgba.insert(rgba.end(), {static_cast<uint8_t>(x * 3 + tint), static_cast<uint8_t>(y * 5),
                                     static_cast<uint8_t>(x ^ y), static_cast<uint8_t>(hole ? 0 : 50 + x + y)});
        }
    }
    return rgba;
}

struct Fixture {
    std::string picturePath;
    // The encoded bytes of the PNG, not its pixels. A levels file is tied to these.
    std::vector<uint8_t> file;
    DecodedPicture decoded;
    Core::String levelsName;
};

Fixture MakeFixture(const std::string& name, int width, int height)
{
    Fixture f;
    f.picturePath = TestSupport::WritePng(name, width, height, Picture(width, height, 0));
    // Not an ASSERT, because those return without a value and this function returns the fixture.
    EXPECT_TRUE(ReadWholeFile(f.picturePath.c_str(), f.file));
    EXPECT_TRUE(DecodeLevels(f.file, true, true, AnySize, f.decoded, nullptr));
    f.levelsName = LevelsFileName(f.picturePath.c_str());
    return f;
}

// The read picture must have exactly count levels, while the decoded one may have more. The size
// checks are fatal because the loop indexes by count.
void ExpectSameLevels(const DecodedPicture& read, const DecodedPicture& decoded, size_t count)
{
    EXPECT_EQ(read.width, decoded.width);
    EXPECT_EQ(read.height, decoded.height);
    ASSERT_EQ(read.sizes.size(), count);
    ASSERT_EQ(read.levels.size(), count);
    for (size_t i = 0; i < count; ++i) {
        EXPECT_EQ(read.sizes[i], decoded.sizes[i]) << "level " << i;
        EXPECT_EQ(read.levels[i].width, decoded.levels[i].width) << "level " << i;
        EXPECT_EQ(read.levels[i].pitch, decoded.levels[i].pitch) << "level " << i;
        EXPECT_EQ(read.levels[i].bytes, decoded.levels[i].bytes) << "level " << i;
    }
}

} // namespace

TEST(ContentHash, SeesEveryByteAndTheLength)
{
    std::vector<uint8_t> bytes(100);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7);
    // Hashed twice to show that the result is repeatable, and then with another third argument,
    // which has to change it.
    const uint64_t whole = HashBytes(bytes.data(), bytes.size());
    EXPECT_EQ(whole, HashBytes(bytes.data(), bytes.size()));
    EXPECT_NE(whole, HashBytes(bytes.data(), bytes.size(), 1));
    // Every length from the block loop down to the byte tail.
    for (size_t length : {0u, 1u, 3u, 4u, 7u, 8u, 31u, 32u, 33u, 99u})
        EXPECT_NE(HashBytes(bytes.data(), length), HashBytes(bytes.data(), length + 1)) << length;
    // Flips one bit at each of the 100 positions in turn, so a byte that the hash skips would show
    // up by its index.
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::vector<uint8_t> flipped = bytes;
        flipped[i] ^= 0x10;
        EXPECT_NE(HashBytes(flipped.data(), flipped.size()), whole) << "byte " << i;
    }
}

TEST(LevelsFile, AnEntryGivesTheLevelsADecodeMakes)
{
    const Fixture f = MakeFixture("entry.png", 75, 50);
    ASSERT_TRUE(WriteLevelsFile(f.levelsName.c_str(), f.file, f.decoded));

    DecodedPicture read;
    ASSERT_TRUE(ReadLevelsFile(f.levelsName.c_str(), f.file, f.decoded.sizes, read));
    ExpectSameLevels(read, f.decoded, f.decoded.sizes.size());

    // A texture without mipmaps reads the first level alone.
    DecodedPicture single;
    // Asks for one size where the file holds the whole chain, so a request for just the leading
    // level has to succeed.
    ASSERT_TRUE(ReadLevelsFile(f.levelsName.c_str(), f.file, ComputeLevelSizes(75, 50, false, true, AnySize), single));
    ExpectSameLevels(single, f.decoded, 1);
}

TEST(LevelsFile, BadOrStaleEntriesReadAsNone)
{
    const Fixture f = MakeFixture("bad.png", 75, 50);
    ASSERT_TRUE(WriteLevelsFile(f.levelsName.c_str(), f.file, f.decoded));
    std::vector<uint8_t> good;
    ASSERT_TRUE(ReadWholeFile(f.levelsName.c_str(), good));
    const size_t header = 44;
    // Each level has a 16-byte entry, and 8 bytes of hash follow the last one. With 5 levels the
    // table would take 88 bytes and the pixels would start at 44 + 88 = 132.
    const size_t table = f.decoded.sizes.size() * 16 + 8;

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // The cuts fall at nothing at all, inside the first field, one byte short of the header,
    // inside the table, one byte short of the table's end, in the pixels, and one byte short of
    // the whole.
    for (size_t length : {size_t{0}, size_t{3}, header - 1, header + 5, header + table - 1, header + table + 100,
                          good.size() - 1})
        cases.push_back({"cut short", std::vector<uint8_t>(good.begin(), good.begin() + length)});
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    cases.push_back({"a byte too many", longer});
    // A changed byte anywhere: magic, version, fingerprint, picture hash,
    // width, level count, a level's size and hash, the table's hash, the
    // first and the last pixel.
    for (size_t at : {size_t{0}, size_t{4}, size_t{9}, size_t{30}, size_t{33}, size_t{40}, header + 2, header + 9,
                      header + table - 3, header + table, good.size() - 1}) {
        std::vector<uint8_t> changed = good;
        changed[at] ^= 0x01;
        cases.push_back({"changed byte", changed});
    }
    // A huge level count and sizes that would need gigabytes.
    std::vector<uint8_t> huge = good;
    // The length of the file stays the same, so the count no longer agrees with what follows it.
    huge[40] = 0xFF;
    huge[41] = 0xFF;
    cases.push_back({"huge count", huge});

    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string name = TestSupport::WriteBytes("bad_" + std::to_string(i) + ".levels", cases[i].bytes);
        DecodedPicture read;
        // A marker value: a failed read that had already filled in the width would overwrite the
        // 7.
        read.width = 7;
        EXPECT_FALSE(ReadLevelsFile(name.c_str(), f.file, f.decoded.sizes, read))
            << cases[i].what << " (case " << i << ")";
        EXPECT_EQ(read.width, 7) << "the picture is left as it was";
        EXPECT_TRUE(read.levels.empty());
    }

    // Good bytes, wrong question: another picture file of the same length,
    // other level sizes, more levels than were kept, a missing file.
    std::vector<uint8_t> otherPicture = f.file;
    // The length is unchanged, so only a check of the content can tell this picture from the one
    // the entry was made for.
    otherPicture[otherPicture.size() / 2] ^= 0x40;
    DecodedPicture read;
    EXPECT_FALSE(ReadLevelsFile(f.levelsName.c_str(), otherPicture, f.decoded.sizes, read));
    // These two requests change one argument each, a flag and then the size limit, so the wanted
    // sizes no longer match the stored ones.
    EXPECT_FALSE(ReadLevelsFile(f.levelsName.c_str(), f.file, ComputeLevelSizes(75, 50, true, false, AnySize), read));
    EXPECT_FALSE(ReadLevelsFile(f.levelsName.c_str(), f.file, ComputeLevelSizes(75, 50, true, true, 32), read));
    std::vector<LevelSize> tooMany = f.decoded.sizes;
    // One level more than the file keeps. The empty list below is refused as well.
    tooMany.push_back({1, 1});
    EXPECT_FALSE(ReadLevelsFile(f.levelsName.c_str(), f.file, tooMany, read));
    EXPECT_FALSE(ReadLevelsFile(f.levelsName.c_str(), f.file, {}, read));
    EXPECT_FALSE(ReadLevelsFile(LevelsFileName("no_such_picture.png").c_str(), f.file, f.decoded.sizes, read));
    EXPECT_TRUE(read.levels.empty());
}

TEST(LevelsFile, EveryGeneratedPictureHasAGoodEntry)
{
    namespace fs = std::filesystem;
    const fs::path resources = fs::path(PAL::ToHostPath(PAL::GetExecutableDirectory())) / "Resources";
    std::error_code error;
    int pictures = 0;
    // With the error code a missing folder ends the loop without an exception, and the count after
    // the loop then fails the test.
    for (fs::recursive_directory_iterator it(resources, error), end; !error && it != end; it.increment(error)) {
        const Core::String name = it->path().string().c_str();
        if (!it->is_regular_file() || !IsImageFileName(name))
            continue;
        ++pictures;
        std::vector<uint8_t> file;
        int32_t width = 0;
        int32_t height = 0;
        ASSERT_TRUE(ReadWholeFile(name, file)) << name.c_str();
        ASSERT_TRUE(ReadImageSize(file.data(), file.size(), width, height)) << name.c_str();
        DecodedPicture read;
        // The sizes come from the picture's header alone, so the walk needs no decode. The
        // arguments are those MakeFixture decodes with, and the stored entries have to match them.
        const std::vector<LevelSize> sizes = ComputeLevelSizes(width, height, true, true, AnySize);
        EXPECT_TRUE(ReadLevelsFile(LevelsFileName(name).c_str(), file, sizes, read))
            << name.c_str();
        // One of them checked against a decode of its own.
        if (it->path().filename() == "HUD.png") {
            DecodedPicture decoded;
            ASSERT_TRUE(DecodeLevels(file, true, true, AnySize, decoded, nullptr));
            ExpectSameLevels(read, decoded, decoded.sizes.size());
        }
    }
    // Keeps the test from passing when the walk finds no pictures or stops early.
    EXPECT_GT(pictures, 50);
}
