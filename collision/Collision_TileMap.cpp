/*
 * Keeps a grid of square cells that point at animated tiles, and moves that grid between a text
 * layout, a binary record and memory. Update advances the tiles' frames, and a cell answers with
 * the id of its tile's current frame. Cells hold raw pointers into the map's own tile array, so
 * copying, text reading and loading each have to link them again once the tiles are in place. Both
 * readers fill temporary storage, check counts before sizing arrays by them, and hand the result
 * to the map only when the whole input was accepted.
 */
#include "Collision_TileMap.h"

#include "Collision_Stream.h"
#include "Core_ProcessValue.h"

#include "PAL_FileSystem.h"

#include <cstdio>

namespace Collision2D
{

namespace
{
// The next serial id; a tile map's record sets it.
Core::ProcessValue<std::int32_t> tileMapIdCounter("Collision2D::TileMap id counter", 1);

// Bounds for maps read from files and saved games.
constexpr std::int64_t kMaximumCells = 1 << 22;
// Both readers refuse more than 65536 tiles before a tile array is sized; the frame limit below
// does the same within each tile.
constexpr std::int32_t kMaximumTiles = 1 << 16;
constexpr std::int32_t kMaximumFrames = 1 << 16;
} // namespace

// ---------------------------------------------------------------- tiles and cells

void Tile::SetFrames(std::int32_t count, const std::int32_t* frameImages, const float* frameDurations,
                     const std::uint8_t* frameIds)
{
    // A count of zero or less gives a tile without frames. Otherwise the three arrays must each
    // hold count entries; they are copied, and the tile starts again at its first frame.
    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
    images.assign(frameImages, frameImages + n);
    durations.assign(frameDurations, frameDurations + n);
    ids.assign(frameIds, frameIds + n);
    frameCount = static_cast<std::int32_t>(n);
    currentFrame = 0;
    elapsed = 0.0f;
    isActivated = 1;
}

void Tile::Update(float dt)
{
    // With fewer than two frames there is nothing to change to, and leaving here also keeps the
    // modulo below from dividing by zero.
    if (!isActivated || frameCount < 2)
        return;
    elapsed += dt;
    // Moves on by one frame per call at most: with a duration of 0.1, a dt of 0.35 still shows
    // just the next frame, with elapsed back at 0. After the last frame the modulo returns to
    // frame 0.
    if (durations[static_cast<std::size_t>(currentFrame)] <= elapsed)
    {
        elapsed = 0.0f; // the excess is dropped
        currentFrame = (currentFrame + 1) % frameCount;
    }
}

std::uint8_t Tile::CurrentId() const
{
    // A tile without frames ends here whatever currentFrame holds, which matters because Load does
    // not check the frame number of such a tile.
    if (currentFrame < 0 || currentFrame >= frameCount)
        return 255;
    return ids[static_cast<std::size_t>(currentFrame)];
}

std::int32_t Tile::CurrentImage() const
{
    // 0 can also be a real image number, so the caller cannot tell a tile without frames from the
    // result.
    if (currentFrame < 0 || currentFrame >= frameCount)
        return 0;
    return images[static_cast<std::size_t>(currentFrame)];
}

// Gives 255 for a cell without a tile, the same as for a tile without frames. isUsed is not looked
// at.
std::uint8_t Cell::GetId() const
{
    return MyTile != nullptr ? MyTile->CurrentId() : 255;
}

// ---------------------------------------------------------------- the map

TileMap::TileMap() : id(TakeSerialId(tileMapIdCounter.Variable()))
{
    type = kTypeTileMap;
}

// The copy takes a serial id of its own. The copied cells still point into the source's tiles
// until the loop in the body gives them the same positions in this map's array.
TileMap::TileMap(const TileMap& other)
    : MainCollisionObject(other),
      tiles(other.tiles),
      currentBoundingRectangle(other.currentBoundingRectangle),
      id(TakeSerialId(tileMapIdCounter.Variable())),
      localBoundingRectangle(other.localBoundingRectangle),
      origin(other.origin),
      offset(other.offset),
      z(other.z),
      dimension(other.dimension),
      width(other.width),
      height(other.height),
      rows(other.rows),
      columns(other.columns),
      tileCount(other.tileCount),
      cells(other.cells)
{
    type = kTypeTileMap;
    // Each cell takes the tile its source's cell collides with, as a record
    // names it: a script may have written any number into the index.
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
        // Goes by the pointer and not by the stored number, which is copied unchanged. -1 leaves
        // the cell without a tile.
        const std::int32_t index = other.TileIndexOf(other.cells[i]);
        cells[i].MyTile = index >= 0 ? &tiles[static_cast<std::size_t>(index)] : nullptr;
    }
}

TileMap::~TileMap() = default;

// The caller owns the returned map.
TileMap* TileMap::Clone() const
{
    return new TileMap(*this);
}

void TileMap::ResetIdCounter()
{
    tileMapIdCounter = 1;
}

std::int32_t TileMap::GetIdCounter()
{
    return tileMapIdCounter;
}

void TileMap::SetIdCounter(std::int32_t value)
{
    tileMapIdCounter = value;
}

// Points every cell at the tile of its index in this map's own tile array.
void TileMap::RelinkCells()
{
    // Has to run whenever the tile array is replaced, since the old pointers would lead into the
    // former array. An index outside the array gives null: with 5 tiles, 4 is the last that links.
    for (Cell& cell : cells)
    {
        const bool valid = cell.myTileIndex >= 0 && cell.myTileIndex < static_cast<std::int32_t>(tiles.size());
        cell.MyTile = valid ? &tiles[static_cast<std::size_t>(cell.myTileIndex)] : nullptr;
    }
}

void TileMap::SetOffset(const Math::Vector2D& newOffset)
{
    // origin + offset is what stays fixed. With an origin x of 100 and an offset of 10, a new
    // offset of 30 gives 100 + 10 - 30 = 80, and the sum is still 110. The old offset is needed
    // here, so it is replaced afterwards.
    origin = origin + offset - newOffset;
    offset = newOffset;
}

bool TileMap::IsCellInside(std::int32_t column, std::int32_t row) const
{
    return column >= 0 && column < columns && row >= 0 && row < rows;
}

bool TileMap::GetCellUsed(std::int32_t column, std::int32_t row) const
{
    // The bounds test comes first, so CellAt is not reached with a column or row outside the grid.
    return IsCellInside(column, row) && CellAt(column, row).isUsed != 0;
}

// Returns null outside the grid. The pointer leads into the map's own cell array and does not
// survive a new text read or a Load.
Cell* TileMap::GetCell(std::int32_t column, std::int32_t row)
{
    return IsCellInside(column, row) ? &CellAt(column, row) : nullptr;
}

void TileMap::Update(float dt)
{
    for (Tile& tile : tiles)
        tile.Update(dt);
    // The placed rectangle is the local one moved by the origin. It is rebuilt only here, so a new
    // origin or offset shows in it after the next Update.
    currentBoundingRectangle.top = localBoundingRectangle.top + origin.y;
    currentBoundingRectangle.bottom = localBoundingRectangle.bottom + origin.y;
    currentBoundingRectangle.left = localBoundingRectangle.left + origin.x;
    currentBoundingRectangle.right = localBoundingRectangle.right + origin.x;
}

// ---------------------------------------------------------------- the text file

namespace
{

// Reads the tile-map text layout one character at a time. Every read
// reports whether the text held what was asked for.
class TileMapTextReader
{
public:
    explicit TileMapTextReader(const std::string& text) : text_(text) {}

    // Steps over characters without comparing them. A carriage return with its line feed counts as
    // one, so the counts are the same for both kinds of line end.
    bool Skip(std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            if (Next() < 0)
                return false;
        }
        return true;
    }

    bool SkipLine()
    {
        for (;;)
        {
            const int c = Next();
            // A last line without a line feed counts as a failure.
            if (c < 0)
                return false;
            if (c == '\n')
                return true;
        }
    }

    // A field up to one of the stop characters (the stop is consumed) or the
    // end of the text; at most 11 characters are kept.
    bool Field(const char* stops, std::string& field)
    {
        field.clear();
        bool any = false;
        // Stays -1 if the text ends before a stop, which ListEndIsRight accepts for the last token
        // of a list.
        lastStop_ = -1;
        for (;;)
        {
            const int c = Next();
            if (c < 0)
                return any;
            // Set before the stop is tested, so an empty field that ends in a stop succeeds here
            // and is refused later, when no number is found in it.
            any = true;
            if (IsStop(c, stops))
            {
                lastStop_ = c;
                return true;
            }
            // Eleven characters are enough for the longest 32-bit number, -2147483648. Further
            // ones are consumed but not kept, so the reader still ends up behind the stop.
            if (field.size() < 11)
                field.push_back(static_cast<char>(c));
        }
    }

    bool Integer(const char* stops, std::int64_t& value)
    {
        std::string field;
        return Field(stops, field) && ParseInteger(field, value);
    }

    // Token i of a list of n on one line: all but the last end with a blank,
    // the last with the line end, so a count that does not match the line
    // is caught instead of reading into the next line.
    bool ListEndIsRight(std::size_t i, std::size_t n) const
    {
        // For a list of 3, tokens 0 and 1 must end with a blank and token 2 must not; a line with
        // only 2 tokens fails at token 1, which ends with the line end.
        return i + 1 < n ? lastStop_ == ' ' : lastStop_ != ' ';
    }

    bool Fraction(float& value)
    {
        std::string field;
        if (!Field(" \n", field))
            return false;
        char* end = nullptr;
        value = std::strtof(field.c_str(), &end);
        // strtof leaves end at the start of the field when it finds no number, and that counts as
        // a failure.
        return end != field.c_str();
    }

private:
    int Next()
    {
        if (position_ >= text_.size())
            return -1;
        char c = text_[position_++];
        // Text mode: a carriage return before a line end is dropped.
        if (c == '\r' && position_ < text_.size() && text_[position_] == '\n')
            c = text_[position_++];
        // Going through unsigned char keeps bytes above 127 positive, so none of them can be taken
        // for the -1 that marks the end of the text.
        return static_cast<unsigned char>(c);
    }

    static bool IsStop(int c, const char* stops)
    {
        for (const char* s = stops; *s != '\0'; ++s)
        {
            if (c == *s)
                return true;
        }
        return false;
    }

    // Leading blanks and a sign are accepted; conversion stops at the first
    // character that is not a digit. A field without digits is refused.
    static bool ParseInteger(const std::string& field, std::int64_t& value)
    {
        std::size_t i = 0;
        while (i < field.size() && (field[i] == ' ' || field[i] == '\t'))
            ++i;
        bool negative = false;
        if (i < field.size() && (field[i] == '-' || field[i] == '+'))
            negative = field[i++] == '-';
        const std::size_t firstDigit = i;
        // Cannot overflow: a field has at most 11 characters, far below what 64 bits hold.
        std::int64_t result = 0;
        while (i < field.size() && field[i] >= '0' && field[i] <= '9')
            result = result * 10 + (field[i++] - '0');
        if (i == firstDigit)
            return false;
        value = negative ? -result : result;
        return true;
    }

    // Held by reference, so the text must outlive the reader.
    const std::string& text_;
    std::size_t position_ = 0;
    int lastStop_ = -1;
};

bool InRange(std::int64_t value, std::int64_t low, std::int64_t high)
{
    return value >= low && value <= high;
}

} // namespace

bool TileMap::ReadInformation(const std::string& path)
{
    std::FILE* file = PAL::OpenRegularFileToRead(path.c_str());
    if (file == nullptr)
        return false;
    std::string text;
    char buffer[4096];
    std::size_t read = 0;
    // Far beyond any map the reader accepts; a larger file is refused.
    constexpr std::size_t kMaximumFileBytes = std::size_t(1) << 28;
    // The size is tested before each append, so the text passes the limit by at most one buffer
    // before the loop ends and the check below refuses it.
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0 && text.size() <= kMaximumFileBytes)
        text.append(buffer, read);
    std::fclose(file);
    if (text.size() > kMaximumFileBytes)
        return false;
    return ReadInformationFromText(text);
}

// Reads column count, row count, cell size and tile count, then the tiles, then the list of used
// cells. Labels are stepped over by length alone: their wording does not matter, but one character
// more or less shifts everything after it.
bool TileMap::ReadInformationFromText(const std::string& text)
{
    TileMapTextReader reader(text);
    std::int64_t columnCount = 0, rowCount = 0, cellDimension = 0, tileTotal = 0;
    if (!reader.Skip(3) || !reader.Integer("\n", columnCount) || !reader.Skip(3) || !reader.Integer("\n", rowCount) ||
        !reader.Skip(5) || !reader.Integer("\n", cellDimension) || !reader.Skip(12) ||
        !reader.Integer("\n", tileTotal))
        return false;
    // Each side is bounded before the product is formed, so the 64-bit multiplication cannot
    // overflow. The last two tests keep width and height within 32 bits: cells of 1024 with
    // 2097152 columns give 2147483648, one too many.
    if (!InRange(columnCount, 1, kMaximumCells) || !InRange(rowCount, 1, kMaximumCells) ||
        columnCount * rowCount > kMaximumCells || !InRange(cellDimension, 1, 1 << 20) ||
        !InRange(tileTotal, 0, kMaximumTiles) || cellDimension * columnCount > 0x7FFFFFFF ||
        cellDimension * rowCount > 0x7FFFFFFF)
        return false;

    std::vector<Tile> newTiles(static_cast<std::size_t>(tileTotal));
    std::vector<Cell> newCells(static_cast<std::size_t>(columnCount * rowCount));
    if (!reader.Skip(1))
        return false;
    for (Tile& tile : newTiles)
    {
        std::int64_t frameTotal = 0;
        if (!reader.SkipLine() || !reader.Skip(5) || !reader.Integer("\n", frameTotal) ||
            !InRange(frameTotal, 0, kMaximumFrames) || !reader.Skip(11))
            return false;
        // Durations, images and ids follow as three lists of n tokens each. With n = 0 no token is
        // read and only the labels are skipped.
        const std::size_t n = static_cast<std::size_t>(frameTotal);
        std::vector<float> durations(n);
        std::vector<std::int32_t> images(n);
        std::vector<std::uint8_t> ids(n);
        for (std::size_t f = 0; f < n; ++f)
        {
            if (!reader.Fraction(durations[f]) || !reader.ListEndIsRight(f, n))
                return false;
        }
        if (!reader.Skip(13))
            return false;
        for (std::size_t f = 0; f < n; ++f)
        {
            std::int64_t value = 0;
            if (!reader.Integer(" \n", value) || !reader.ListEndIsRight(f, n))
                return false;
            images[f] = static_cast<std::int32_t>(value);
        }
        if (!reader.Skip(4))
            return false;
        for (std::size_t f = 0; f < n; ++f)
        {
            std::int64_t value = 0;
            if (!reader.Integer(" \n", value) || !reader.ListEndIsRight(f, n))
                return false;
            // Only the low byte is kept: 300 becomes 44, and -1 becomes 255, the id also given for
            // a missing tile.
            ids[f] = static_cast<std::uint8_t>(value & 0xFF);
        }
        tile.SetFrames(static_cast<std::int32_t>(n), images.data(), durations.data(), ids.data());
        if (!reader.Skip(1))
            return false;
    }

    std::int64_t usedTotal = 0;
    // The total is bounded on its own and not by the size of the grid, because a cell may be
    // listed twice; the later entry then wins.
    if (!reader.Skip(12) || !reader.Integer("\n", usedTotal) || !InRange(usedTotal, 0, kMaximumCells))
        return false;
    for (std::int64_t i = 0; i < usedTotal; ++i)
    {
        std::int64_t column = 0, row = 0, tileIndex = 0;
        // An entry is one opening character, then column, row and tile index, ended by a comma, a
        // comma and a closing parenthesis.
        if (!reader.Skip(1) || !reader.Integer(",", column) || !reader.Integer(",", row) ||
            !reader.Integer(")", tileIndex))
            return false;
        // Every cell must lie in the map and name one of its tiles.
        if (!InRange(column, 0, columnCount - 1) || !InRange(row, 0, rowCount - 1) ||
            !InRange(tileIndex, 0, tileTotal - 1))
            return false;
        // Cells are stored column by column: with 4 rows, column 2 and row 1 lead to 2 * 4 + 1 =
        // 9. Cells that are not listed keep their default state.
        Cell& cell = newCells[static_cast<std::size_t>(column * rowCount + row)];
        cell.myTileIndex = static_cast<std::int32_t>(tileIndex);
        cell.isUsed = 1;
        // The character after the closing parenthesis (a line end); the last
        // cell may end the file.
        if (!reader.Skip(1) && i + 1 < usedTotal)
            return false;
    }

    // Nothing can fail from here on, so the map changes as a whole or not at all. Its id, origin,
    // offset and bounding rectangles are not part of the text and stay as they are.
    dimension = static_cast<std::int32_t>(cellDimension);
    columns = static_cast<std::int32_t>(columnCount);
    rows = static_cast<std::int32_t>(rowCount);
    width = dimension * columns;
    height = dimension * rows;
    tileCount = static_cast<std::int32_t>(tileTotal);
    tiles = std::move(newTiles);
    cells = std::move(newCells);
    // Has to follow both moves, as it links the new cells to the new tiles.
    RelinkCells();
    return true;
}

// ---------------------------------------------------------------- save and load

// The index of the tile the cell uses, -1 for none. A script may have
// written any number into the cell's index: the record names the tile the
// cell collides with, so that the map loads back as it runs.
std::int32_t TileMap::TileIndexOf(const Cell& cell) const
{
    const Tile* first = tiles.data();
    // A pointer that does not lie within this map's tiles counts as no tile; only a pointer inside
    // the array may be subtracted from its start.
    if (cell.MyTile == nullptr || tiles.empty() || cell.MyTile < first || cell.MyTile >= first + tiles.size())
        return -1;
    return static_cast<std::int32_t>(cell.MyTile - tiles.data());
}

// Writes the fields in the order in which Load reads them, so both must change together. Each
// write stands before the && so that it runs even after a failure, and one failure is enough to
// make the result false.
bool TileMap::Save(Core::File& file) const
{
    bool ok = MainCollisionObject::Save(file);
    ok = WriteValue(file, tileMapIdCounter.Variable()) && ok;
    ok = WriteValue(file, id) && ok;
    ok = localBoundingRectangle.Save(file) && ok;
    // The offset is not recorded: origin already has it taken off, and Load starts with a zero
    // offset.
    ok = WriteVector(file, origin) && ok;
    ok = WriteValue(file, z) && ok;
    ok = WriteValue(file, dimension) && ok;
    ok = WriteValue(file, width) && ok;
    ok = WriteValue(file, height) && ok;
    ok = WriteValue(file, rows) && ok;
    ok = WriteValue(file, columns) && ok;
    // Load reads as many tiles as this number says, while the loop below writes the whole array,
    // so tileCount has to equal the array's size.
    ok = WriteValue(file, tileCount) && ok;
    for (const Tile& tile : tiles)
    {
        ok = WriteValue(file, tile.frameCount) && ok;
        // Relies on the three arrays holding at least frameCount entries, as SetFrames and Load
        // leave them.
        for (std::int32_t f = 0; f < tile.frameCount; ++f)
        {
            ok = WriteValue(file, tile.images[static_cast<std::size_t>(f)]) && ok;
            ok = WriteValue(file, tile.durations[static_cast<std::size_t>(f)]) && ok;
            ok = WriteValue(file, tile.ids[static_cast<std::size_t>(f)]) && ok;
        }
        ok = WriteValue(file, tile.currentFrame) && ok;
        ok = WriteValue(file, tile.elapsed) && ok;
        ok = WriteValue(file, tile.isActivated) && ok;
    }
    // Columns outside and rows inside give the order of the cell array, so Load can fill that
    // array from front to back.
    for (std::int32_t c = 0; c < columns; ++c)
    {
        for (std::int32_t r = 0; r < rows; ++r)
        {
            const Cell& cell = CellAt(c, r);
            ok = WriteValue(file, TileIndexOf(cell)) && ok;
            ok = WriteValue(file, cell.isUsed) && ok;
        }
    }
    return ok;
}

bool TileMap::Load(Core::File& file)
{
    // Making the temporary map takes a serial id too; after a successful load the recorded id and
    // counter take its place.
    TileMap loaded;
    std::int32_t counter = 0;
    if (!loaded.MainCollisionObject::Load(file) || !ReadValue(file, counter) || !ReadValue(file, loaded.id) ||
        !loaded.localBoundingRectangle.Load(file) || !ReadVector(file, loaded.origin) || !ReadValue(file, loaded.z) ||
        !ReadValue(file, loaded.dimension) || !ReadValue(file, loaded.width) || !ReadValue(file, loaded.height) ||
        !ReadValue(file, loaded.rows) || !ReadValue(file, loaded.columns) || !ReadValue(file, loaded.tileCount))
        return false;
    // Multiplied in 64 bits because both factors come straight from the file and their product may
    // not fit in 32. It is only used once the limits below have passed.
    const std::int64_t cellTotal = static_cast<std::int64_t>(loaded.rows) * loaded.columns;
    // Each side is bounded too: with the other side 0 the grid holds no
    // cell, yet a save would still walk every column.
    if (!InRange(loaded.rows, 0, kMaximumCells) || !InRange(loaded.columns, 0, kMaximumCells) ||
        cellTotal > kMaximumCells || loaded.tileCount < 0 ||
        loaded.tileCount > kMaximumTiles || !CountFits(file, loaded.tileCount, 13) || !CountFits(file, cellTotal, 5))
    {
        // The values were read but are refused, so the error is set by hand. The 13 passed to
        // CountFits is what a tile without frames takes, three 4-byte values and a 1-byte flag;
        // the 5 is a cell's index and flag.
        file.SetReadError();
        return false;
    }
    loaded.tiles.resize(static_cast<std::size_t>(loaded.tileCount));
    for (Tile& tile : loaded.tiles)
    {
        if (!ReadValue(file, tile.frameCount))
            return false;
        // Checked before the three arrays are sized. A frame takes 9 bytes: a 4-byte image, a
        // 4-byte duration and a 1-byte id.
        if (tile.frameCount < 0 || tile.frameCount > kMaximumFrames || !CountFits(file, tile.frameCount, 9))
        {
            file.SetReadError();
            return false;
        }
        const std::size_t n = static_cast<std::size_t>(tile.frameCount);
        tile.images.resize(n);
        tile.durations.resize(n);
        tile.ids.resize(n);
        for (std::size_t f = 0; f < n; ++f)
        {
            if (!ReadValue(file, tile.images[f]) || !ReadValue(file, tile.durations[f]) || !ReadValue(file, tile.ids[f]))
                return false;
        }
        if (!ReadValue(file, tile.currentFrame) || !ReadValue(file, tile.elapsed) || !ReadValue(file, tile.isActivated))
            return false;
        // Update uses the frame number as an index without a check, so a tile with frames must
        // have one in range. Without frames the number is never used as an index.
        if (tile.frameCount > 0 && (tile.currentFrame < 0 || tile.currentFrame >= tile.frameCount))
        {
            file.SetReadError();
            return false;
        }
    }
    loaded.cells.resize(static_cast<std::size_t>(cellTotal));
    for (Cell& cell : loaded.cells)
    {
        if (!ReadValue(file, cell.myTileIndex) || !ReadValue(file, cell.isUsed))
            return false;
        // -1 stands for no tile, so with 3 tiles the accepted values run from -1 to 2.
        if (cell.myTileIndex < -1 || cell.myTileIndex >= loaded.tileCount)
        {
            file.SetReadError();
            return false;
        }
    }

    // The whole record has been accepted, so this map is changed only from here on. The owner is
    // not taken from the record but cleared.
    type = loaded.type;
    owner = nullptr;
    // The counter is shared by the tile maps of the process, so loading one map also sets where
    // the ids of later maps go on.
    tileMapIdCounter = counter;
    id = loaded.id;
    // currentBoundingRectangle is not set here; the next Update derives it from this rectangle and
    // the origin.
    localBoundingRectangle = loaded.localBoundingRectangle;
    origin = loaded.origin;
    offset = Math::Vector2D(0.0f, 0.0f);
    z = loaded.z;
    dimension = loaded.dimension;
    width = loaded.width;
    height = loaded.height;
    rows = loaded.rows;
    columns = loaded.columns;
    tileCount = loaded.tileCount;
    tiles = std::move(loaded.tiles);
    cells = std::move(loaded.cells);
    // The record holds only indices, so the cells get their pointers here, after the tiles have
    // reached their final array.
    RelinkCells();
    return true;
}

} // namespace Collision2D
