// Static circles and line segments past the last slot an id of their kind
// names (2,999 of each): refused by every route into a layer's tables, so
// that no id handed out names another kind's object, or none; and a saved
// layer that claims more of a kind than ids name is refused whole.

#include "Collision_CollisionEngine.h"
#include "Collision_CollisionLayer.h"
#include "Collision_StaticShapes.h"
#include "Collision_TileMap.h"
#include "Core_File.h"
#include "Math_Circle2D.h"
#include "Math_LineSegment2D.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Collision2D;

namespace
{

constexpr std::int32_t kLastStaticSlot = 2999;

// A static of one kind whose user id is its number, spread over the
// default grid of a layer.
struct StaticKind
{
    const char* name;
    std::int32_t type;
    std::uint32_t base;
    MainCollisionObject* (*make)(std::int32_t number);
    void (*destroy)(MainCollisionObject* object);
    MainCollisionObject* (*inSlot)(const CollisionLayer& layer, std::int32_t slot);
    std::int32_t (*next)(const CollisionLayer& layer);
};

Math::Point2D Spread(std::int32_t number)
{
    return Math::Point2D(static_cast<float>(number % 60) * 10.0f, static_cast<float>(number / 60) * 9.0f);
}

MainCollisionObject* MakeCircle(std::int32_t number)
{
    auto* circle = new StaticCollisionCircle();
    circle->SetCircle(new Math::Circle2D(Spread(number), 3.0f));
    circle->SetUserId(number);
    return circle;
}

MainCollisionObject* MakeSegment(std::int32_t number)
{
    auto* segment = new StaticCollisionLineSegment();
    const Math::Point2D a = Spread(number);
    segment->SetLineSegment(new Math::LineSegment2D(a, Math::Point2D(a.x + 5.0f, a.y)));
    segment->SetUserId(number);
    return segment;
}

const StaticKind kKinds[] = {
    {"static circle", kTypeStaticCircle, kStaticCircleBase, &MakeCircle,
     [](MainCollisionObject* o) { delete static_cast<StaticCollisionCircle*>(o); },
     [](const CollisionLayer& l, std::int32_t s) -> MainCollisionObject* { return l.GetStaticCircle(s); },
     [](const CollisionLayer& l) { return l.nextStaticCircle; }},
    {"static line segment", kTypeStaticLineSegment, kStaticLineSegmentBase, &MakeSegment,
     [](MainCollisionObject* o) { delete static_cast<StaticCollisionLineSegment*>(o); },
     [](const CollisionLayer& l, std::int32_t s) -> MainCollisionObject* { return l.GetStaticLineSegment(s); },
     [](const CollisionLayer& l) { return l.nextStaticLineSegment; }},
};

std::int32_t UserIdOf(const MainCollisionObject* object)
{
    return object == nullptr ? -1 : static_cast<const StaticCollisionShape*>(object)->GetUserId();
}

// Every id names the static of its number, of its kind, in its layer.
void ExpectIdsNameTheirStatics(const CollisionEngine& engine, const StaticKind& kind,
                               const std::vector<CollisionId>& ids)
{
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        CollisionIdTarget target;
        ASSERT_TRUE(ResolveCollisionId(ids[i], target)) << kind.name << " " << i + 1;
        ASSERT_EQ(target.type, kind.type) << kind.name << " " << i + 1;
        ASSERT_EQ(UserIdOf(engine.GetCollisionObject(ids[i])), static_cast<std::int32_t>(i + 1))
            << kind.name << " " << i + 1;
    }
}

// An engine of one layer whose table of the kind holds statics 1 to count,
// added one by one; their ids in order.
std::vector<CollisionId> Fill(CollisionEngine& engine, const StaticKind& kind, std::int32_t count)
{
    std::vector<CollisionId> ids;
    for (std::int32_t number = 1; number <= count; ++number)
        ids.push_back(engine.AddCollision(kind.make(number), 0, Math::Point2D(0, 0)));
    return ids;
}

enum class Route
{
    Add,
    Clone,
};

// The static of the number, by the route: added, or cloned from the first
// one (whose user id the copy then takes on). 0 when refused; nothing is
// leaked either way.
CollisionId Enter(CollisionEngine& engine, const StaticKind& kind, Route route, CollisionId first,
                  std::int32_t number)
{
    if (route == Route::Clone)
    {
        const CollisionId copy = engine.CloneCollision(first, Math::Point2D(0, 0), nullptr);
        if (auto* shape = static_cast<StaticCollisionShape*>(engine.GetCollisionObject(copy)))
            shape->SetUserId(number);
        return copy;
    }
    MainCollisionObject* object = kind.make(number);
    const CollisionId id = engine.AddCollision(object, 0, Math::Point2D(0, 0));
    if (id == 0)
    {
        EXPECT_EQ(static_cast<StaticCollisionShape*>(object)->holder, nullptr) << kind.name;
        kind.destroy(object);
    }
    return id;
}

} // namespace

// The 2,999th static of a kind is taken with an id naming it, added or
// cloned; the 3,000th is refused, and so is every later one: its id would be
// the next kind's base (a circle's) or a reserved kind's (a segment's). A
// segment in the circles' engine shows that no circle's id reaches it.
TEST(CollisionLayer, NoStaticPastTheLastSlotItsKindsIdsNameIsTaken)
{
    for (const StaticKind& kind : kKinds)
    {
        for (Route route : {Route::Add, Route::Clone})
        {
            SCOPED_TRACE(std::string(kind.name) + (route == Route::Add ? ", added" : ", cloned"));
            CollisionEngine engine;
            engine.Clear();
            engine.AddLayer();
            const StaticKind& other = &kind == &kKinds[0] ? kKinds[1] : kKinds[0];
            const CollisionId neighbour = engine.AddCollision(other.make(7), 0, Math::Point2D(0, 0));
            std::vector<CollisionId> ids = Fill(engine, kind, kLastStaticSlot - 1);

            const CollisionId last = Enter(engine, kind, route, ids[0], kLastStaticSlot);
            EXPECT_EQ(last & 0xFFFFu, kind.base + kLastStaticSlot);
            ids.push_back(last);
            for (int extra = 0; extra < 2; ++extra)
                EXPECT_EQ(Enter(engine, kind, route, ids[0], kLastStaticSlot + 1), 0u);
            EXPECT_EQ(kind.next(*engine.GetLayer(0)), kLastStaticSlot + 1);

            ExpectIdsNameTheirStatics(engine, kind, ids);
            EXPECT_EQ(UserIdOf(engine.GetCollisionObject(neighbour)), 7);
            EXPECT_EQ(other.next(*engine.GetLayer(0)), 2);
        }
    }
}

// A full table of each kind is saved and loaded whole: each id names the
// same static again, and the loaded layer takes no more of the kind.
TEST(CollisionLayer, AFullStaticTableIsSavedAndLoadedWhole)
{
    CollisionEngine engine;
    engine.Clear();
    engine.AddLayer();
    std::vector<CollisionId> ids[2];
    for (int k = 0; k < 2; ++k)
        ids[k] = Fill(engine, kKinds[k], kLastStaticSlot);
    Core::MemoryFile file;
    ASSERT_TRUE(engine.Save(file));

    CollisionEngine loaded;
    loaded.Clear();
    ASSERT_TRUE(loaded.Load(file));
    EXPECT_EQ(file.GetRemaining(), 0u);
    for (int k = 0; k < 2; ++k)
    {
        ExpectIdsNameTheirStatics(loaded, kKinds[k], ids[k]);
        MainCollisionObject* refused = kKinds[k].make(kLastStaticSlot + 1);
        if (loaded.AddCollision(refused, 0, Math::Point2D(0, 0)) == 0)
            kKinds[k].destroy(refused);
        EXPECT_EQ(kKinds[k].next(*loaded.GetLayer(0)), kLastStaticSlot + 1) << kKinds[k].name;
    }
}

namespace
{

// A layer whose table of the kind holds an object in each slot up to last
// (the ones past the first made in place, as no add would take them).
template <class T>
void FillTableTo(std::vector<T*>& table, std::int32_t& capacity, std::int32_t& next, std::int32_t last,
                 T* (*make)(std::int32_t))
{
    capacity = last + 10;
    table.resize(static_cast<std::size_t>(capacity), nullptr);
    for (std::int32_t slot = next; slot <= last; ++slot)
        table[static_cast<std::size_t>(slot)] = make(slot);
    next = last + 1;
}

StaticCollisionCircle* CircleOf(std::int32_t number)
{
    return static_cast<StaticCollisionCircle*>(MakeCircle(number));
}

StaticCollisionLineSegment* SegmentOf(std::int32_t number)
{
    return static_cast<StaticCollisionLineSegment*>(MakeSegment(number));
}

TileMap* TileMapOf(std::int32_t)
{
    return new TileMap();
}

} // namespace

// A saved layer whose table of a kind reaches one slot past those its ids
// name, every record otherwise sound, is refused: the engine loading it keeps
// its layers as they were. One slot fewer loads. (Dynamic objects, with
// 56,000 slots, follow the same rule; too many to build here.)
TEST(CollisionLayer, ASavedLayerClaimingASlotPastItsKindsIdsIsRefused)
{
    const struct
    {
        const char* kind;
        void (*fill)(CollisionLayer& layer, std::int32_t last);
        std::int32_t lastNamed;
    } cases[] = {
        {"static circle",
         [](CollisionLayer& l, std::int32_t last) {
             FillTableTo(l.staticCircles, l.staticCircleCapacity, l.nextStaticCircle, last, &CircleOf);
         },
         kLastStaticSlot},
        {"static line segment",
         [](CollisionLayer& l, std::int32_t last) {
             FillTableTo(l.staticLineSegments, l.staticLineSegmentCapacity, l.nextStaticLineSegment, last, &SegmentOf);
         },
         kLastStaticSlot},
        {"tile map",
         [](CollisionLayer& l, std::int32_t last) {
             FillTableTo(l.tileMaps, l.tileMapCapacity, l.nextTileMap, last, &TileMapOf);
         },
         999},
    };
    for (const auto& c : cases)
    {
        for (const std::int32_t last : {c.lastNamed, c.lastNamed + 1})
        {
            SCOPED_TRACE(std::string(c.kind) + " up to slot " + std::to_string(last));
            Core::MemoryFile file;
            {
                CollisionEngine saved;
                saved.Clear();
                saved.AddLayer();
                c.fill(*saved.GetLayer(0), last);
                ASSERT_TRUE(saved.Save(file));
            }
            CollisionEngine running;
            running.Clear();
            running.AddLayer();
            const CollisionId held = running.AddCollision(MakeCircle(5), 0, Math::Point2D(0, 0));
            const bool loads = last == c.lastNamed;
            EXPECT_EQ(running.Load(file), loads);
            EXPECT_EQ(running.GetLayerCount(), loads ? 2u : 1u);
            EXPECT_EQ(UserIdOf(running.GetCollisionObject(held)), 5);
        }
    }
}
