/*
 * Answers questions about one object's hits by reading the result buffers of its collision object.
 * The count methods and the record getters are the base, and the IsCollidedWith methods loop over
 * them. Sprite partners take a longer path: GetCollidedSprite looks the recorded id up in the
 * collision engine, compares the owner found there with the recorded one, and then asks the
 * partner's own query whether it recorded the same hit. The IsMy methods ask from the other side,
 * which of this object's own shapes touched, and share one search over circles, line segments and
 * geometry contacts.
 */
#include "Marrowgate_CollisionQuery.h"

#include "Collision_CollisionEngine.h"
#include "Collision_CollisionResults.h"
#include "Collision_MainCollisionObject.h"
#include "Core_String.h"
#include "Marrowgate_GameAccess.h"
#include "Marrowgate_GameObject.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace Marrowgate
{
    namespace
    {
        // Shared bounds check of the record getters. The index has to lie below both the number of
        // hits and the size of the buffer, so with a count of 6 and a buffer of 4, n = 4 gives
        // null. The pointer leads into the buffer itself, so writing through it changes the stored
        // record, and it lasts only as long as the buffer keeps its storage.
        template <class Record>
        Record* RecordAt(Core::PooledVector<Record>& buffer, int32_t count, int32_t n)
        {
            if (n < 0 || n >= count || static_cast<std::size_t>(n) >= buffer.size())
                return nullptr;
            return &buffer[static_cast<std::size_t>(n)];
        }

        // The game object owning the collision object an id names.
        GameObject* OwnerOf(int32_t id)
        {
            Collision2D::CollisionEngine* engine = GameAccess::GetCollisionEngine();
            if (engine == nullptr)
                return nullptr;
            // Ids are kept signed in the hit records but the engine looks them up unsigned, hence
            // the cast.
            Collision2D::MainCollisionObject* object = engine->GetCollisionObject(static_cast<uint32_t>(id));
            return object != nullptr ? object->GetOwner() : nullptr;
        }

        // The recorded partner while it still owns the collision object the
        // id names (compared before the partner is read: it may be gone).
        GameObject* RecordedOwnerStillThere(int32_t id, GameObject* recorded)
        {
            Collision2D::CollisionEngine* engine = GameAccess::GetCollisionEngine();
            if (engine == nullptr || recorded == nullptr)
                return nullptr;
            const Collision2D::MainCollisionObject* object =
                engine->GetCollisionObject(static_cast<uint32_t>(id));
            return object != nullptr && object->GetOwner() == recorded ? recorded : nullptr;
        }

        // Accepts null, so callers can pass the result of a partner lookup straight in; a partner
        // that is gone matches no name.
        bool IsNamed(const GameObject* object, const Core::String& name)
        {
            return object != nullptr && object->GetName() == name;
        }

        // Whether a shape record lists myId among its own shapes that
        // touched (the first `used` entries of ids), with the partner shape
        // other when other is given.
        bool ListsOwnShape(const Collision2D::SHAPE_C& record, const int32_t* ids, int32_t used, int32_t myId,
                           const uint32_t* other)
        {
            if (other != nullptr && record.userId != *other)
                return false;
            // At most four ids are searched whatever count the record states: a count of 6
            // searches ids[0] to ids[3], and a negative one searches nothing.
            int32_t n = std::clamp(used, 0, 4);
            return std::find(ids, ids + n, myId) != ids + n;
        }

        // Looks for myId in three places: circle hits, line segment hits, and the contacts nested
        // in each geometry hit. Select picks the id array to search, the object's own segments or
        // its own circles, so one walk serves both questions. A null other accepts any partner
        // shape. It stops at the first match.
        template <class Select>
        bool AnyOwnShape(Collision2D::CollisionResults* results, int32_t myId, const uint32_t* other, Select select)
        {
            if (results == nullptr)
                return false;
            for (const Collision2D::CIR_C& record : results->circles)
            {
                if (ListsOwnShape(record, select(record), record.numberOfIntersectedPoints, myId, other))
                    return true;
            }
            for (const Collision2D::LNS_C& record : results->lineSegments)
            {
                if (ListsOwnShape(record, select(record), record.numberOfIntersectedPoints, myId, other))
                    return true;
            }
            for (const Collision2D::DGEO_C& geometry : results->dynamicGeometries)
            {
                for (const Collision2D::LNS_C& contact : geometry.lineSegments)
                {
                    // A contact nested in a geometry hit is matched by its first own id alone,
                    // hence the fixed count of 1, while the records above pass their number of
                    // intersected points.
                    if (ListsOwnShape(contact, select(contact), 1, myId, other))
                        return true;
                }
                for (const Collision2D::CIR_C& contact : geometry.circles)
                {
                    if (ListsOwnShape(contact, select(contact), 1, myId, other))
                        return true;
                }
            }
            return false;
        }

        // OwnSegments and OwnCircles are the two choices for Select. They take the common base
        // SHAPE_C, so either works on circle and on line segment records.
        const int32_t* OwnSegments(const Collision2D::SHAPE_C& record)
        {
            return record.myLineSegmentUserId;
        }

        const int32_t* OwnCircles(const Collision2D::SHAPE_C& record)
        {
            return record.myCircleUserId;
        }
    }

    int32_t CollisionQuery::GetNumberOfCollidedSprites(bool geometry) const
    {
        if (results == nullptr)
            return 0;
        // The two kinds of sprite hit have separate buffers and counts, so an index obtained with
        // one value of geometry means nothing with the other.
        return geometry ? results->currentDynamicGeometriesNumber : results->currentBoundingRectanglesNumber;
    }

    int32_t CollisionQuery::GetNumberOfCollidedCircles() const
    {
        return results != nullptr ? results->currentCirclesNumber : 0;
    }

    int32_t CollisionQuery::GetNumberOfCollidedLineSegments() const
    {
        return results != nullptr ? results->currentLineSegmentsNumber : 0;
    }

    int32_t CollisionQuery::GetNumberOfCollidedTileMaps() const
    {
        return results != nullptr ? results->currentTileMapsNumber : 0;
    }

    Collision2D::BRECT_C* CollisionQuery::GetCollidedBoundingRectangleData(int32_t n) const
    {
        if (results == nullptr)
            return nullptr;
        return RecordAt(results->boundingRectangles, results->currentBoundingRectanglesNumber, n);
    }

    Collision2D::DGEO_C* CollisionQuery::GetCollidedGeometryData(int32_t n) const
    {
        if (results == nullptr)
            return nullptr;
        return RecordAt(results->dynamicGeometries, results->currentDynamicGeometriesNumber, n);
    }

    Collision2D::CIR_C* CollisionQuery::GetCollidedCircleData(int32_t n) const
    {
        if (results == nullptr)
            return nullptr;
        return RecordAt(results->circles, results->currentCirclesNumber, n);
    }

    Collision2D::LNS_C* CollisionQuery::GetCollidedLineSegmentData(int32_t n) const
    {
        if (results == nullptr)
            return nullptr;
        return RecordAt(results->lineSegments, results->currentLineSegmentsNumber, n);
    }

    Collision2D::TMAP_C* CollisionQuery::GetCollidedTileMapData(int32_t n) const
    {
        if (results == nullptr)
            return nullptr;
        return RecordAt(results->tileMaps, results->currentTileMapsNumber, n);
    }

    // Takes id and recorded owner from the chosen kind of record, then confirms the partner before
    // handing it out. An index outside the hits leaves both at their start values, 0 and null, and
    // so ends in null.
    GameObject* CollisionQuery::GetCollidedSprite(int32_t n, bool geometry) const
    {
        int32_t id = 0;
        GameObject* recorded = nullptr;
        if (geometry)
        {
            if (const Collision2D::DGEO_C* record = GetCollidedGeometryData(n))
                std::tie(id, recorded) = std::make_pair(record->id, record->owner);
        }
        else if (const Collision2D::BRECT_C* record = GetCollidedBoundingRectangleData(n))
        {
            std::tie(id, recorded) = std::make_pair(record->id, record->owner);
        }
        // A record read from a saved game names its partner by id alone
        // until the next collision step (only sprites' hits keep owners).
        if (id != 0 && recorded == nullptr)
            return OwnerOf(id);
        // Two checks are needed because ids and addresses can both be reused. Say the object hit
        // had id 7 and was removed, and a new object got id 7 at the same address: the owner
        // comparison passes, but the new object's own results hold no hit of self, so the answer
        // is null.
        GameObject* partner = RecordedOwnerStillThere(id, recorded);
        // The step records each pair's hit in both objects at once.
        if (partner == nullptr || !partner->GetCollisionResults().RecordsHitOf(self, geometry))
            return nullptr;
        return partner;
    }

    const Collision2D::DGEO_C* CollisionQuery::FindGeometryHitOf(const GameObject* other) const
    {
        const Collision2D::DGEO_C* found = nullptr;
        const int32_t count = GetNumberOfCollidedSprites(true);
        for (int32_t i = 0; i < count; ++i)
        {
            const Collision2D::DGEO_C* record = GetCollidedGeometryData(i);
            // Only the pointers are compared and other is not read. The loop runs on after a
            // match, so with hits 0 and 2 both recording other, record 2 is returned.
            if (record != nullptr && record->owner == other)
                found = record;
        }
        return found;
    }

    bool CollisionQuery::RecordsHitOf(const GameObject* other, bool geometry) const
    {
        // A record without an owner holds null, which would compare equal to a null other and
        // report a hit that names nobody.
        if (other == nullptr)
            return false;
        if (geometry)
            return FindGeometryHitOf(other) != nullptr;
        // Bounding rectangle hits need only a yes or no, so the first match ends the search.
        const int32_t count = GetNumberOfCollidedSprites(false);
        for (int32_t i = 0; i < count; ++i)
        {
            const Collision2D::BRECT_C* record = GetCollidedBoundingRectangleData(i);
            if (record != nullptr && record->owner == other)
                return true;
        }
        return false;
    }

    // Const because it changes a record in the results and not the query itself. An index outside
    // the hits is ignored. The id in the record stays as it is, and GetCollidedSprite later checks
    // the owner set here against that id.
    void CollisionQuery::SetCollidedSprite(int32_t n, bool geometry, GameObject* object) const
    {
        if (geometry)
        {
            if (Collision2D::DGEO_C* record = GetCollidedGeometryData(n))
                record->owner = object;
        }
        else if (Collision2D::BRECT_C* record = GetCollidedBoundingRectangleData(n))
        {
            record->owner = object;
        }
    }

    // Goes through GetCollidedSprite, so a partner that has since been removed does not count even
    // if its record is still there. Names need not be unique; one matching partner is enough.
    bool CollisionQuery::IsCollidedWithSprite(const Core::String& name, bool geometry) const
    {
        int32_t count = GetNumberOfCollidedSprites(geometry);
        for (int32_t i = 0; i < count; ++i)
        {
            if (IsNamed(GetCollidedSprite(i, geometry), name))
                return true;
        }
        return false;
    }

    // Compares the user id of the partner's segment, not an index and not an id of this object's
    // own shapes. Segments that belong to a sprite's geometry are found by
    // IsCollidedWithSpriteLineSegment instead.
    bool CollisionQuery::IsCollidedWithLineSegment(uint32_t userId) const
    {
        int32_t count = GetNumberOfCollidedLineSegments();
        for (int32_t i = 0; i < count; ++i)
        {
            if (GetCollidedLineSegmentData(i)->userId == userId)
                return true;
        }
        return false;
    }

    bool CollisionQuery::IsCollidedWithCircle(uint32_t userId) const
    {
        int32_t count = GetNumberOfCollidedCircles();
        for (int32_t i = 0; i < count; ++i)
        {
            if (GetCollidedCircleData(i)->userId == userId)
                return true;
        }
        return false;
    }

    bool CollisionQuery::IsCollidedWithSpriteLineSegment(uint32_t userId) const
    {
        int32_t count = GetNumberOfCollidedSprites(true);
        for (int32_t i = 0; i < count; ++i)
        {
            const Collision2D::DGEO_C* record = GetCollidedGeometryData(i);
            // The smaller of the stated count and the real size bounds the loop: 5 stated contacts
            // with 3 stored entries gives 3 turns.
            int32_t contacts = std::min<int32_t>(record->currentLineSegmentsNumber,
                                                 static_cast<int32_t>(record->lineSegments.size()));
            for (int32_t k = 0; k < contacts; ++k)
            {
                if (record->lineSegments[static_cast<std::size_t>(k)].userId == userId)
                    return true;
            }
        }
        return false;
    }

    bool CollisionQuery::IsCollidedWithSpriteCircle(uint32_t userId) const
    {
        int32_t count = GetNumberOfCollidedSprites(true);
        for (int32_t i = 0; i < count; ++i)
        {
            const Collision2D::DGEO_C* record = GetCollidedGeometryData(i);
            // The same bound as for line segments, taken from the circle count and the circle
            // list.
            int32_t contacts =
                std::min<int32_t>(record->currentCirclesNumber, static_cast<int32_t>(record->circles.size()));
            for (int32_t k = 0; k < contacts; ++k)
            {
                if (record->circles[static_cast<std::size_t>(k)].userId == userId)
                    return true;
            }
        }
        return false;
    }

    bool CollisionQuery::IsCollidedWithTileMap(const Core::String& name) const
    {
        int32_t count = GetNumberOfCollidedTileMaps();
        for (int32_t i = 0; i < count; ++i)
        {
            // The owner of a tile map hit is resolved by id alone, without the comparison sprite
            // hits get, so the name tested is that of whoever owns that id now.
            if (IsNamed(OwnerOf(GetCollidedTileMapData(i)->id), name))
                return true;
        }
        return false;
    }

    // The null in place of a partner id means any partner shape counts; the overload below narrows
    // the match to one.
    bool CollisionQuery::IsMyLineSegmentCollided(int32_t myUserId) const
    {
        return AnyOwnShape(results, myUserId, nullptr, OwnSegments);
    }

    bool CollisionQuery::IsMyLineSegmentCollided(int32_t myUserId, uint32_t otherUserId) const
    {
        // The pointer to the parameter is only used during the call. A pointer rather than a plain
        // value lets 0 be asked for as a real user id, since null already stands for no filter.
        return AnyOwnShape(results, myUserId, &otherUserId, OwnSegments);
    }

    bool CollisionQuery::IsMyCircleCollided(int32_t myUserId) const
    {
        return AnyOwnShape(results, myUserId, nullptr, OwnCircles);
    }

    // Both conditions must hold in the same record. Own circle 1 touching shape 8 and own circle 2
    // touching shape 9 does not make (1, 9) true.
    bool CollisionQuery::IsMyCircleCollided(int32_t myUserId, uint32_t otherUserId) const
    {
        return AnyOwnShape(results, myUserId, &otherUserId, OwnCircles);
    }
}
