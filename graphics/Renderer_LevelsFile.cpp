/*
 * Saves a picture's finished levels and loads them again only when every check agrees.
 * WriteLevelsFile builds the header, table and table hash in memory, then writes them followed by
 * the pixels. ReadLevelsFile lets ReadTable verify that front part, which leaves the file
 * positioned at the first level's pixels, and then reads and hashes the asked levels in turn.
 * Writer and reader must keep the same field order and hash the same byte ranges.
 * LevelMakerFingerprint ties both to what MakeLevels currently produces.
 */
#include "Renderer_LevelsFile.h"

#include "Core_File.h"
#include "PAL_FileSystem.h"
#include "Renderer_ContentHash.h"

#include <cstdio>
#include <memory>

namespace Renderer {

namespace {

constexpr uint8_t Magic[4] = {'M', 'G', 'L', 'V'};
// Besides being stored in the header, this number seeds LevelMakerFingerprint.
constexpr uint32_t FormatVersion = 1;
// 44 bytes, in the order WriteLevelsFile puts them. Both sides split the table hash at this
// offset, so a new header field must be counted here too.
constexpr size_t HeaderBytes = 4 + 4 + 8 + 8 + 8 + 4 + 4 + 4;
constexpr size_t LevelEntryBytes = 4 + 4 + 8;
// A 2^26-pixel picture has 27 levels; more is damage.
constexpr uint32_t MaxLevels = 32;

// unique_ptr calls this only for a non-null file, so a failed open needs no special case and every
// early return closes the file.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Shifting makes the byte order independent of the machine: 0x01020304 is stored as 04 03 02 01.
void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void Put64(std::vector<uint8_t>& out, uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Reads little-endian numbers from a block whose length was checked before.
class Reader {
public:
    explicit Reader(const uint8_t* bytes) : p(bytes) {}
    uint32_t Get32()
    {
        uint32_t value = 0;
        // The cast comes before the shift because a byte would otherwise be promoted to a signed
        // int, which a shift by 24 can overflow.
        for (int i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(*p++) << (8 * i);
        return value;
    }
    uint64_t Get64()
    {
        // The low half needs its own statement: the operands of | have no fixed evaluation order,
        // and each Get32 moves the pointer.
        const uint64_t low = Get32();
        return low | (static_cast<uint64_t>(Get32()) << 32);
    }
    int32_t GetInt32() { return static_cast<int32_t>(Get32()); }

private:
    const uint8_t* p;
};

// Covers the pixel bytes alone; the level's width and height are protected by the table hash.
uint64_t HashSurface(const Surface& level)
{
    return HashBytes(level.bytes.data(), level.bytes.size());
}

bool ReadExactly(std::FILE* file, uint8_t* bytes, size_t size)
{
    return size == 0 || std::fread(bytes, 1, size, file) == size;
}

// The file's length, or -1 when it cannot be told.
long FileLength(std::FILE* file)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    const long length = std::ftell(file);
    // Goes back to the start, since ReadTable reads the header straight afterwards.
    return std::fseek(file, 0, SEEK_SET) == 0 ? length : -1;
}

bool PlausibleSize(int32_t width, int32_t height)
{
    return width >= 1 && height >= 1 && static_cast<int64_t>(width) * height <= MaxImagePixels;
}

struct StoredLevel {
    LevelSize size;
    uint64_t hash = 0;
};

// The header and level table, checked against the picture file, the asked
// sizes and the file's length; false on any mismatch.
bool ReadTable(std::FILE* file, const std::vector<uint8_t>& pictureFile, const std::vector<LevelSize>& sizes,
               int32_t& width, int32_t& height, std::vector<StoredLevel>& stored)
{
    const long length = FileLength(file);
    uint8_t header[HeaderBytes];
    // A length of -1 from FileLength fails this comparison too, because both sides are signed.
    if (length < static_cast<long>(HeaderBytes) || !ReadExactly(file, header, HeaderBytes))
        return false;
    for (size_t i = 0; i < sizeof Magic; ++i) {
        if (header[i] != Magic[i])
            return false;
    }
    Reader reader(header + sizeof Magic);
    // The || chain runs left to right, so the fields are consumed in stored order; reordering
    // these tests would read the wrong bytes.
    if (reader.Get32() != FormatVersion || reader.Get64() != LevelMakerFingerprint() ||
        reader.Get64() != pictureFile.size())
        return false;
    const uint64_t pictureHash = reader.Get64();
    width = reader.GetInt32();
    height = reader.GetInt32();
    const uint32_t count = reader.Get32();
    // The count is limited before it sizes the table, which therefore takes at most 32 * 16 + 8 =
    // 520 bytes.
    if (!PlausibleSize(width, height) || count < sizes.size() || count > MaxLevels)
        return false;

    // The level table, then the hash of everything before it.
    std::vector<uint8_t> table(count * LevelEntryBytes + 8);
    if (!ReadExactly(file, table.data(), table.size()))
        return false;
    uint64_t tableHash = HashBytes(header, HeaderBytes);
    // Continues from the header's hash and leaves out the last 8 bytes, which hold the stored hash
    // itself.
    tableHash = HashBytes(table.data(), table.size() - 8, tableHash);
    if (Reader(table.data() + table.size() - 8).Get64() != tableHash)
        return false;
    Reader entries(table.data());
    uint64_t expectedLength = HeaderBytes + table.size();
    stored.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t w = entries.GetInt32();
        const int32_t h = entries.GetInt32();
        stored[i].size = {w, h};
        stored[i].hash = entries.Get64();
        // Stored levels beyond the asked ones need only a plausible size, so a caller may ask for
        // just the first few.
        if (!PlausibleSize(w, h) || (i < sizes.size() && stored[i].size != sizes[i]))
            return false;
        // Cannot overflow: at most 32 levels of 2^26 pixels add up to 2^33 bytes. A file with one
        // 2 x 1 level must be 44 + 24 + 8 = 76 bytes long.
        expectedLength += static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * 4;
    }
    // The picture's own hash last: it is the one check that reads the whole
    // picture file.
    return expectedLength == static_cast<uint64_t>(length) &&
           pictureHash == HashBytes(pictureFile.data(), pictureFile.size());
}

} // namespace

Core::String LevelsFileName(const Core::String& pictureFileName)
{
    return pictureFileName + ".levels";
}

bool WriteLevelsFile(const char* levelsFileName, const std::vector<uint8_t>& pictureFile,
                     const DecodedPicture& picture)
{
    if (picture.levels.size() != picture.sizes.size() || picture.levels.empty() ||
        picture.levels.size() > MaxLevels)
        return false;
    std::vector<uint8_t> head(Magic, Magic + sizeof Magic);
    Put32(head, FormatVersion);
    Put64(head, LevelMakerFingerprint());
    Put64(head, pictureFile.size());
    Put64(head, HashBytes(pictureFile.data(), pictureFile.size()));
    Put32(head, static_cast<uint32_t>(picture.width));
    Put32(head, static_cast<uint32_t>(picture.height));
    Put32(head, static_cast<uint32_t>(picture.levels.size()));
    for (const Surface& level : picture.levels) {
        // Rows must be packed without padding, because the reader works out each level's length
        // from width and height alone.
        if (level.bytes.size() != static_cast<size_t>(level.width) * level.height * 4)
            return false;
        Put32(head, static_cast<uint32_t>(level.width));
        Put32(head, static_cast<uint32_t>(level.height));
        Put64(head, HashSurface(level));
    }
    // The hash is computed before Put64 appends to head, so it covers everything but itself.
    Put64(head, HashBytes(head.data() + HeaderBytes, head.size() - HeaderBytes, HashBytes(head.data(), HeaderBytes)));

    return Core::WriteWholeDiskFile(levelsFileName, [&head, &picture](Core::File& file) {
        file.Write(head.data(), head.size());
        for (const Surface& level : picture.levels)
            file.Write(level.bytes.data(), level.bytes.size());
    });
}

bool ReadLevelsFile(const char* levelsFileName, const std::vector<uint8_t>& pictureFile,
                    const std::vector<LevelSize>& sizes, DecodedPicture& picture)
{
    FileHandle file{PAL::OpenRegularFileToRead(levelsFileName)};
    DecodedPicture read;
    std::vector<StoredLevel> stored;
    // The null test must come first, as ReadTable uses the file at once.
    if (!file || sizes.empty() || !ReadTable(file.get(), pictureFile, sizes, read.width, read.height, stored))
        return false;
    read.sizes = sizes;
    read.levels.resize(sizes.size());
    // The pixels follow the table in level order, so reading on without seeking lands on each
    // level. Everything goes into a local picture, and a bad hash in a later level discards the
    // earlier ones as well.
    for (size_t i = 0; i < sizes.size(); ++i) {
        Surface& level = read.levels[i];
        level.width = sizes[i].first;
        level.height = sizes[i].second;
        level.pitch = level.width * 4;
        level.bytes.resize(static_cast<size_t>(level.width) * level.height * 4);
        if (!ReadExactly(file.get(), level.bytes.data(), level.bytes.size()) || HashSurface(level) != stored[i].hash)
            return false;
    }
    picture = std::move(read);
    return true;
}

uint64_t LevelMakerFingerprint()
{
    // A static local is initialised once even when several threads arrive together; the others
    // wait. Later calls return the stored value.
    static const uint64_t fingerprint = [] {
        // Odd sizes, a gradient and fully transparent squares: every step of
        // the level maker shows in some byte.
        ArgbImage image;
        image.width = 53;
        image.height = 37;
        for (int32_t y = 0; y < image.height; ++y) {
            for (int32_t x = 0; x < image.width; ++x) {
                // Blocks of 5 x 4 pixels, every third one transparent along each axis: x = 0 to 4
                // in the top row is a hole, x = 5 to 14 is not.
                const bool hole = (x / 5 + y / 4) % 3 == 0;
                // Outside the holes alpha runs from 60 to at most 60 + 52 + 36 = 148, so it never
                // becomes 0 by wrapping.
                image.pixels.insert(image.pixels.end(),
                                    {static_cast<uint8_t>(x ^ y), static_cast<uint8_t>(y * 7),
                                     static_cast<uint8_t>(x * 4), static_cast<uint8_t>(hole ? 0 : 60 + x + y)});
            }
        }
        DecodedPicture picture;
        uint64_t hash = FormatVersion;
        if (!MakeLevels(image, true, true, 1 << 14, picture, nullptr))
            return hash;
        for (const Surface& level : picture.levels) {
            // Mixes the shape into the hash, so equal bytes in another shape count as different: 2
            // x 1 gives 131075, 1 x 2 gives 65539.
            const uint64_t size = static_cast<uint64_t>(level.width) * 65537u + static_cast<uint64_t>(level.height);
            hash = HashBytes(level.bytes.data(), level.bytes.size(), hash + size);
        }
        return hash;
    }();
    return fingerprint;
}

} // namespace Renderer
