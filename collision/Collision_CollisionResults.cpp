/*
 * Keeps, resets, saves and loads the hit records that one dynamic object gathers in a collision
 * step. A writer fills the record at the current count, then the matching Add raises the count and
 * makes sure a further record exists; tile-map entries go the other way round, counted first and
 * written after. Touched marks run along with the counts, so that Reset restores just the records
 * that may have changed. The saved data carry no field tags, so each Load must read in exactly the
 * order its Save writes. Loading checks sizes and counts before it allocates for them.
 */
#include "Collision_CollisionResults.h"

#include "Collision_Stream.h"

#include <algorithm>

namespace Collision2D
{

namespace
{

// Largest size or growth step a loaded buffer may claim: well beyond any real
// one. The records are allocated for the loaded count, not the claimed size.
constexpr std::int64_t kMaximumLoadedBuffer = 1 << 16;

// Counting half of every commit: one more record, and when the count reaches
// the size, the size grows by the step. The array grows with it, so the next
// record always exists; a loaded array holds only its loaded records and one
// more, whatever size the stream claimed, and grows from there.
template <class Record, class Size>
void Commit(Core::PooledVector<Record>& records, Size& count, Size& size, Size step)
{
    // With size 5, step 5 and an array of 5, the commit that raises the count from 4 to 5 makes
    // both the size and the array 10. After a load that claimed size 20 with 3 records, the array
    // holds 4; the next commit leaves the size at 20 and grows the array to 9.
    ++count;
    // One step is enough, because the count was below the size before and rises by one; this
    // relies on a step of at least 1.
    if (count >= size)
        size += step;
    if (static_cast<std::size_t>(count) >= records.size())
        records.resize(records.size() + static_cast<std::size_t>(step));
}

// The records a loaded array must hold: those loaded and the next one.
template <class Record, class Count>
void MakeRoomForLoaded(Core::PooledVector<Record>& records, Count count)
{
    // Never shrinks the array: records beyond the loaded ones stay allocated for later steps.
    records.resize(std::max(records.size(), static_cast<std::size_t>(count) + 1));
}

// Raises the mark to cover records 0 to count, the pending one included, and never lowers it.
// After a commit that makes the count 2 the mark is at least 3, so Reset visits records 0, 1 and
// 2.
void Touch(std::int32_t& touched, std::int32_t count)
{
    if (count + 1 > touched)
        touched = count + 1;
}

// A loaded size and count must keep the invariant count < size, with a step
// that can grow the array.
bool BufferShapeIsValid(std::int64_t size, std::int64_t count)
{
    // The 64-bit parameters take signed and unsigned counts unchanged: an unsigned 0xFFFFFFFF
    // arrives as 4294967295 and fails the upper limit instead of turning into -1. Size 5 passes
    // with count 4 and fails with count 5, a state Commit never leaves behind.
    return size >= 1 && size <= kMaximumLoadedBuffer && count >= 0 && count < size;
}

} // namespace

// ---------------------------------------------------------------- records

bool COLLISION_C::Save(Core::File& file) const
{
    // Each write stands to the left of && ok, so it runs even after an earlier one has failed, and
    // ok merely remembers the failure. The other Save methods here work the same way.
    bool ok = WriteValue(file, id);
    ok = WriteVector(file, contactPosition) && ok;
    ok = WriteValue(file, contactOrientation) && ok;
    return WriteValue(file, penetrationDistance) && ok;
}

bool COLLISION_C::Load(Core::File& file)
{
    // Stops at the first failed read, so the fields after it keep their old values.
    return ReadValue(file, id) && ReadVector(file, contactPosition) && ReadValue(file, contactOrientation) &&
           ReadValue(file, penetrationDistance);
}

SHAPE_C::SHAPE_C()
{
    // The marker arrays have no initializer in the class, so without this a query on a record
    // never written would compare against indeterminate values.
    std::fill(std::begin(myCircleUserId), std::end(myCircleUserId), kNoShapeUserId);
    std::fill(std::begin(myLineSegmentUserId), std::end(myLineSegmentUserId), kNoShapeUserId);
}

bool SHAPE_C::Save(Core::File& file) const
{
    bool ok = COLLISION_C::Save(file);
    for (int k = 0; k < 4; ++k)
    {
        ok = WriteVector(file, contactPoint[k]) && ok;
        ok = WriteVector(file, normal[k]) && ok;
        ok = WriteValue(file, myCircleUserId[k]) && ok;
        ok = WriteValue(file, myLineSegmentUserId[k]) && ok;
    }
    ok = WriteValue(file, numberOfIntersectedPoints) && ok;
    return WriteValue(file, userId) && ok;
}

bool SHAPE_C::Load(Core::File& file)
{
    // The owner pointer is not in the saved data, so it is cleared rather than left pointing at an
    // object from before the load; it has to be set again afterwards.
    owner = nullptr;
    if (!COLLISION_C::Load(file))
        return false;
    for (int k = 0; k < 4; ++k)
    {
        if (!ReadVector(file, contactPoint[k]) || !ReadVector(file, normal[k]) ||
            !ReadValue(file, myCircleUserId[k]) || !ReadValue(file, myLineSegmentUserId[k]))
            return false;
    }
    if (!ReadValue(file, numberOfIntersectedPoints) || !ReadValue(file, userId))
        return false;
    // Readers index the contact arrays by this count.
    numberOfIntersectedPoints = std::clamp(numberOfIntersectedPoints, 0, 4);
    // A stored count of 7 becomes 4 and one of -1 becomes 0, and the load still succeeds, whereas
    // a bad buffer size or count makes it fail.
    return true;
}

// Five records match the initial buffer sizes of 5, so a record to fill exists while the counts
// are still 0.
DGEO_C::DGEO_C() : lineSegments(5), circles(5)
{
}

void DGEO_C::AddLineSegment()
{
    // The commit comes first, since Touch needs the raised count to cover the entry the next
    // writer will fill.
    Commit(lineSegments, currentLineSegmentsNumber, buffer_LineSegments, deltaBuffer);
    Touch(touchedLineSegments, currentLineSegmentsNumber);
}

void DGEO_C::AddCircle()
{
    Commit(circles, currentCirclesNumber, buffer_Circles, deltaBuffer);
    Touch(touchedCircles, currentCirclesNumber);
}

bool DGEO_C::Save(Core::File& file) const
{
    // The pending entry at each count is not saved. The growth step goes last, after both nested
    // arrays.
    bool ok = COLLISION_C::Save(file);
    ok = WriteValue(file, buffer_LineSegments) && ok;
    ok = WriteValue(file, currentLineSegmentsNumber) && ok;
    for (std::int32_t i = 0; i < currentLineSegmentsNumber; ++i)
        ok = lineSegments[static_cast<std::size_t>(i)].Save(file) && ok;
    ok = WriteValue(file, buffer_Circles) && ok;
    ok = WriteValue(file, currentCirclesNumber) && ok;
    for (std::int32_t i = 0; i < currentCirclesNumber; ++i)
        ok = circles[static_cast<std::size_t>(i)].Save(file) && ok;
    return WriteValue(file, deltaBuffer) && ok;
}

namespace
{

// What SHAPE_C::Save writes: 20 bytes for the base (id 4, position 8, orientation 4, distance 4),
// four times 24 for a contact point, a normal and two user ids, and 8 for the point count and user
// id; 20 + 96 + 8 = 124. A field added there must be added here too.
constexpr std::uint64_t kShapeRecordBytes = 124;

// Reads a size, a count and count records into a nested array.
template <class Record>
bool LoadNested(Core::File& file, Core::PooledVector<Record>& records, std::int32_t& size, std::int32_t& count)
{
    std::int32_t loadedSize = 0;
    std::int32_t loadedCount = 0;
    if (!ReadValue(file, loadedSize) || !ReadValue(file, loadedCount))
        return false;
    // Has to come before the array grows, so that a corrupt count is refused instead of causing a
    // large allocation.
    if (!BufferShapeIsValid(loadedSize, loadedCount) || !CountFits(file, loadedCount, kShapeRecordBytes))
    {
        file.SetReadError();
        return false;
    }
    MakeRoomForLoaded(records, loadedCount);
    for (std::int32_t i = 0; i < loadedCount; ++i)
    {
        if (!records[static_cast<std::size_t>(i)].Load(file))
            return false;
    }
    // Stored only after every record was read, so a failure leaves the old size and count, though
    // some records may be overwritten by then.
    size = loadedSize;
    count = loadedCount;
    return true;
}

} // namespace

bool DGEO_C::Load(Core::File& file)
{
    owner = nullptr;
    if (!COLLISION_C::Load(file))
        return false;
    if (!LoadNested(file, lineSegments, buffer_LineSegments, currentLineSegmentsNumber))
        return false;
    if (!LoadNested(file, circles, buffer_Circles, currentCirclesNumber))
        return false;
    std::int32_t step = 0;
    if (!ReadValue(file, step))
        return false;
    // With a step of 0 or less Commit could not grow the array, and the record at the count would
    // stop existing.
    if (step < 1 || step > kMaximumLoadedBuffer)
    {
        file.SetReadError();
        return false;
    }
    deltaBuffer = step;
    // Marks the whole arrays, because loaded entries can hold any markers: 7 loaded segments grow
    // an array of 5 to 8, and the next Reset clears all 8.
    touchedLineSegments = static_cast<std::int32_t>(lineSegments.size());
    touchedCircles = static_cast<std::int32_t>(circles.size());
    return true;
}

TMAP_C::TMAP_C() : newEntries(20), staticEntries(20)
{
}

void TMAP_C::AddStaticEntry(std::uint8_t cellId, std::int32_t cellX, std::int32_t cellY, std::int32_t collisionSide,
                            std::int32_t hotSpotIndex)
{
    // The entry at the old count exists already, by the rule Commit keeps; counting first only
    // makes its index count - 1. All five fields are then assigned, as a reused entry still holds
    // values from an earlier step.
    Commit(staticEntries, currentStaticIdsNumber, buffer_StaticIds, deltaBuffer);
    TMAP_DATA_BASE& entry = staticEntries[currentStaticIdsNumber - 1];
    entry.id = cellId;
    entry.cellX = cellX;
    entry.cellY = cellY;
    entry.collisionSide = collisionSide;
    entry.hotSpotIndex = hotSpotIndex;
}

void TMAP_C::AddNewEntry(const TMAP_DATA& entry)
{
    // Commit may resize newEntries before entry is read, so entry must not refer to an element of
    // that array.
    Commit(newEntries, currentNewIdsNumber, buffer_NewIds, deltaBuffer);
    newEntries[currentNewIdsNumber - 1] = entry;
}

namespace
{

bool SaveEntryBase(Core::File& file, const TMAP_DATA_BASE& entry)
{
    // Writes 17 bytes: a one-byte id and four 4-byte integers.
    bool ok = WriteValue(file, entry.id);
    ok = WriteValue(file, entry.cellX) && ok;
    ok = WriteValue(file, entry.cellY) && ok;
    ok = WriteValue(file, entry.collisionSide) && ok;
    return WriteValue(file, entry.hotSpotIndex) && ok;
}

bool LoadEntryBase(Core::File& file, TMAP_DATA_BASE& entry)
{
    return ReadValue(file, entry.id) && ReadValue(file, entry.cellX) && ReadValue(file, entry.cellY) &&
           ReadValue(file, entry.collisionSide) && ReadValue(file, entry.hotSpotIndex);
}

} // namespace

bool TMAP_C::Save(Core::File& file) const
{
    // Both counts and both sizes go before the entries, which lets Load check them all before it
    // grows either array.
    bool ok = COLLISION_C::Save(file);
    ok = WriteValue(file, deltaBuffer) && ok;
    ok = WriteValue(file, currentNewIdsNumber) && ok;
    ok = WriteValue(file, currentStaticIdsNumber) && ok;
    ok = WriteValue(file, buffer_NewIds) && ok;
    ok = WriteValue(file, buffer_StaticIds) && ok;
    for (std::uint32_t i = 0; i < currentNewIdsNumber; ++i)
    {
        const TMAP_DATA& entry = newEntries[i];
        ok = SaveEntryBase(file, entry) && ok;
        ok = WriteVector(file, entry.position) && ok;
        ok = WriteVector(file, entry.normal) && ok;
        ok = WriteValue(file, entry.zAngle) && ok;
    }
    for (std::uint32_t i = 0; i < currentStaticIdsNumber; ++i)
        ok = SaveEntryBase(file, staticEntries[i]) && ok;
    return ok;
}

bool TMAP_C::Load(Core::File& file)
{
    owner = nullptr;
    if (!COLLISION_C::Load(file))
        return false;
    std::uint32_t step = 0, newCount = 0, staticCount = 0, newSize = 0, staticSize = 0;
    if (!ReadValue(file, step) || !ReadValue(file, newCount) || !ReadValue(file, staticCount) ||
        !ReadValue(file, newSize) || !ReadValue(file, staticSize))
        return false;
    // A new entry takes 37 bytes, 17 for the base, 8 each for position and normal and 4 for the
    // angle; a static entry is the base alone, 17.
    if (step < 1 || step > kMaximumLoadedBuffer || !BufferShapeIsValid(newSize, newCount) ||
        !BufferShapeIsValid(staticSize, staticCount) || !CountFits(file, newCount, 37) ||
        !CountFits(file, staticCount, 17))
    {
        file.SetReadError();
        return false;
    }
    MakeRoomForLoaded(newEntries, newCount);
    MakeRoomForLoaded(staticEntries, staticCount);
    for (std::uint32_t i = 0; i < newCount; ++i)
    {
        TMAP_DATA& entry = newEntries[i];
        if (!LoadEntryBase(file, entry) || !ReadVector(file, entry.position) || !ReadVector(file, entry.normal) ||
            !ReadValue(file, entry.zAngle))
            return false;
    }
    for (std::uint32_t i = 0; i < staticCount; ++i)
    {
        if (!LoadEntryBase(file, staticEntries[i]))
            return false;
    }
    // Taken over only now, so that the counts never include entries that failed to load.
    deltaBuffer = step;
    currentNewIdsNumber = newCount;
    currentStaticIdsNumber = staticCount;
    buffer_NewIds = newSize;
    buffer_StaticIds = staticSize;
    return true;
}

bool BRECT_C::Save(Core::File& file) const
{
    // Writes 32 bytes: id 4, rectangle 16, position 8, orientation 4. CollisionResults::Load
    // passes this figure as the record's minimum size.
    bool ok = WriteValue(file, id);
    ok = rectangleIntersection.Save(file) && ok;
    ok = WriteVector(file, contactPosition) && ok;
    return WriteValue(file, contactOrientation) && ok;
}

bool BRECT_C::Load(Core::File& file)
{
    owner = nullptr;
    return ReadValue(file, id) && rectangleIntersection.Load(file) && ReadVector(file, contactPosition) &&
           ReadValue(file, contactOrientation);
}

// ---------------------------------------------------------------- results

CollisionResults::CollisionResults()
    : circles(5), lineSegments(5), boundingRectangles(5), dynamicGeometries(5), tileMaps(20)
{
}

void CollisionResults::AddBoundingRectangle()
{
    // This kind needs no touched mark: its records hold no own-shape markers, so Reset only sets
    // the count to 0.
    Commit(boundingRectangles, currentBoundingRectanglesNumber, buffer_BoundingRectangles, deltaBuffer);
}

void CollisionResults::AddDynamicGeometry()
{
    Commit(dynamicGeometries, currentDynamicGeometriesNumber, buffer_DynamicGeometries, deltaBuffer);
    Touch(touchedDynamicGeometries, currentDynamicGeometriesNumber);
}

void CollisionResults::AddCircle()
{
    Commit(circles, currentCirclesNumber, buffer_Circles, deltaBuffer);
    Touch(touchedCircles, currentCirclesNumber);
}

void CollisionResults::AddLineSegment()
{
    Commit(lineSegments, currentLineSegmentsNumber, buffer_LineSegments, deltaBuffer);
    Touch(touchedLineSegments, currentLineSegmentsNumber);
}

void CollisionResults::AddTileMap()
{
    Commit(tileMaps, currentTileMapsNumber, buffer_TileMaps, deltaBuffer);
    Touch(touchedTileMaps, currentTileMapsNumber);
}

bool CollisionResults::HasHits() const
{
    // Looks at committed records only; one that was filled but not yet added does not count as a
    // hit.
    return currentCirclesNumber != 0 || currentLineSegmentsNumber != 0 || currentTileMapsNumber != 0 ||
           currentBoundingRectanglesNumber != 0 || currentDynamicGeometriesNumber != 0;
}

namespace
{

void ClearOwnShapeMarkers(SHAPE_C& record)
{
    // Contact positions and normals keep their old values; the zero point count tells readers that
    // none of them is valid.
    std::fill(std::begin(record.myCircleUserId), std::end(record.myCircleUserId), kNoShapeUserId);
    std::fill(std::begin(record.myLineSegmentUserId), std::end(record.myLineSegmentUserId), kNoShapeUserId);
    record.numberOfIntersectedPoints = 0;
}

} // namespace

void CollisionResults::Reset()
{
    currentBoundingRectanglesNumber = 0;
    // A kind with no touched record is passed over without a look at its
    // array, which then stays out of the cache.
    const auto limit = [](std::int32_t touched, std::size_t size) -> std::size_t {
        if (touched <= 0)
            return 0;
        // Keeps the loops inside the array should a mark exceed its size; a mark of 3 on an array
        // of 5 gives 3.
        return std::min(static_cast<std::size_t>(touched), size);
    };
    for (std::size_t i = 0; i < limit(touchedDynamicGeometries, dynamicGeometries.size()); ++i)
    {
        DGEO_C& record = dynamicGeometries[i];
        for (std::size_t k = 0; k < limit(record.touchedLineSegments, record.lineSegments.size()); ++k)
        {
            // In nested entries just marker slot 0 is reset, while the object's own circle and
            // segment records get all four slots and the point count reset below.
            record.lineSegments[k].myLineSegmentUserId[0] = kNoShapeUserId;
            record.lineSegments[k].myCircleUserId[0] = kNoShapeUserId;
        }
        for (std::size_t k = 0; k < limit(record.touchedCircles, record.circles.size()); ++k)
        {
            record.circles[k].myLineSegmentUserId[0] = kNoShapeUserId;
            record.circles[k].myCircleUserId[0] = kNoShapeUserId;
        }
        record.currentLineSegmentsNumber = 0;
        record.currentCirclesNumber = 0;
        // Back to 1, not 0: nested entries are written at the count without a call that marks
        // them, so entry 0 may be filled and never committed. The top-level marks can drop to 0
        // because the Next methods raise them when they hand a record out.
        record.touchedLineSegments = 1;
        record.touchedCircles = 1;
    }
    currentDynamicGeometriesNumber = 0;
    for (std::size_t i = 0; i < limit(touchedCircles, circles.size()); ++i)
        ClearOwnShapeMarkers(circles[i]);
    for (std::size_t i = 0; i < limit(touchedLineSegments, lineSegments.size()); ++i)
        ClearOwnShapeMarkers(lineSegments[i]);
    currentCirclesNumber = 0;
    currentLineSegmentsNumber = 0;
    for (std::size_t i = 0; i < limit(touchedTileMaps, tileMaps.size()); ++i)
    {
        // Zero counts suffice here, since both Add methods overwrite an entry completely before it
        // can be read again.
        tileMaps[i].currentNewIdsNumber = 0;
        tileMaps[i].currentStaticIdsNumber = 0;
    }
    currentTileMapsNumber = 0;
    // The marks are cleared last, as the loops above take their limits from them.
    touchedDynamicGeometries = 0;
    touchedCircles = 0;
    touchedLineSegments = 0;
    touchedTileMaps = 0;
}

namespace
{

template <class Record>
bool SaveBuffer(Core::File& file, const Core::PooledVector<Record>& records, std::int32_t size, std::int32_t count)
{
    // Writes the logical size, which after a load may be larger than the array really is.
    bool ok = WriteValue(file, size);
    ok = WriteValue(file, count) && ok;
    for (std::int32_t i = 0; i < count; ++i)
        ok = records[static_cast<std::size_t>(i)].Save(file) && ok;
    return ok;
}

// Loads one kind into fresh storage so that a failure leaves the results as
// they were.
template <class Record>
bool LoadBuffer(Core::File& file, Core::PooledVector<Record>& records, std::int32_t& size, std::int32_t& count,
                std::uint64_t minimumRecordBytes)
{
    if (!ReadValue(file, size) || !ReadValue(file, count))
        return false;
    if (!BufferShapeIsValid(size, count) || !CountFits(file, count, minimumRecordBytes))
    {
        file.SetReadError();
        return false;
    }
    // Replaces the records made by the constructor with count + 1 fresh ones, the last being the
    // next to fill. The claimed size does not affect the allocation.
    records.assign(static_cast<std::size_t>(count) + 1, Record());
    for (std::int32_t i = 0; i < count; ++i)
    {
        if (!records[static_cast<std::size_t>(i)].Load(file))
            return false;
    }
    return true;
}

} // namespace

bool CollisionResults::Save(Core::File& file) const
{
    bool ok = SaveBuffer(file, boundingRectangles, buffer_BoundingRectangles, currentBoundingRectanglesNumber);
    ok = SaveBuffer(file, dynamicGeometries, buffer_DynamicGeometries, currentDynamicGeometriesNumber) && ok;
    ok = SaveBuffer(file, circles, buffer_Circles, currentCirclesNumber) && ok;
    ok = SaveBuffer(file, lineSegments, buffer_LineSegments, currentLineSegmentsNumber) && ok;
    ok = SaveBuffer(file, tileMaps, buffer_TileMaps, currentTileMapsNumber) && ok;
    ok = WriteValue(file, deltaBuffer) && ok;
    return WriteValue(file, secondDeltaBuffer) && ok;
}

bool CollisionResults::Load(Core::File& file)
{
    // Everything is read into a separate object that replaces this one at the very end, so each
    // early return leaves the current hits alone. The minimum of 40 bytes fits an empty record of
    // two kinds: dynamic geometry has 20 for the base, 16 for two sizes and two counts and 4 for
    // the step; a tile map has 20 and five 4-byte numbers.
    CollisionResults loaded;
    if (!LoadBuffer(file, loaded.boundingRectangles, loaded.buffer_BoundingRectangles,
                    loaded.currentBoundingRectanglesNumber, 32) ||
        !LoadBuffer(file, loaded.dynamicGeometries, loaded.buffer_DynamicGeometries,
                    loaded.currentDynamicGeometriesNumber, 40) ||
        !LoadBuffer(file, loaded.circles, loaded.buffer_Circles, loaded.currentCirclesNumber, kShapeRecordBytes) ||
        !LoadBuffer(file, loaded.lineSegments, loaded.buffer_LineSegments, loaded.currentLineSegmentsNumber,
                    kShapeRecordBytes) ||
        !LoadBuffer(file, loaded.tileMaps, loaded.buffer_TileMaps, loaded.currentTileMapsNumber, 40))
        return false;
    if (!ReadValue(file, loaded.deltaBuffer) || !ReadValue(file, loaded.secondDeltaBuffer))
        return false;
    // All five kinds grow by this one step, so a value below 1 would break every later Add.
    if (loaded.deltaBuffer < 1 || loaded.deltaBuffer > kMaximumLoadedBuffer)
    {
        file.SetReadError();
        return false;
    }
    // Loaded records carry whatever the save held: the next Reset visits all.
    loaded.touchedDynamicGeometries = static_cast<std::int32_t>(loaded.dynamicGeometries.size());
    loaded.touchedCircles = static_cast<std::int32_t>(loaded.circles.size());
    loaded.touchedLineSegments = static_cast<std::int32_t>(loaded.lineSegments.size());
    loaded.touchedTileMaps = static_cast<std::int32_t>(loaded.tileMaps.size());
    *this = std::move(loaded);
    return true;
}

} // namespace Collision2D
