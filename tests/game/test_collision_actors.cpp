// The 67 collision actors: what one build hands the game, that a level
// switch replaces them all in index order, and their shapes with the mirror
// images a flipped sprite uses. Needs the virtual display (a game owns a
// window).

#include "Brevonia_MyGame.h"
#include "Brevonia_MyLevelFactory.h"
#include "Collision_CollisionActor.h"
#include "../framework/game_test_fixture.h"

#include <memory>
#include <set>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
    using Collision2D::CollisionActor;
    using Collision2D::CollisionFrame;
    using Collision2D::FlipVariant;
    using Collision2D::MarrowRect;

    // Sizes the shape table below and bounds the loops over the actor slots. A row missing from
    // that table would still compile, as an empty frame list with zero counts, and would then fail
    // against the actor in its slot.
    constexpr int actorsCount = 67;

    // Builds the actors as the game's factory does, but an empty level in
    // place of the game's content.
    class ActorsOnlyFactory : public MyLevelFactory
    {
    public:
        // The test keeps the factory on its stack: the extra reference stops
        // the game's release from deleting it.
        ActorsOnlyFactory() { AddReference(); }

        // The index is ignored, so a switch to any level runs the same build again and returns an
        // empty level. That lets the switch test compare two builds that differ in nothing but
        // their addresses.
        Marrowgate::Level* CreateLevel(uint32_t index) override
        {
            (void)index;
            CreateCollisionActors();
            return new Marrowgate::Level();
        }
    };

    // Drives the game by hand, one frame per call, so a test decides when a level is created and
    // when a switch is carried out.
    class ActorsGame : public MyGame
    {
    public:
        // The opening level is the starting index, which is why the switch test below goes to the
        // menu first: the other way round, its first step would ask for the level already running.
        explicit ActorsGame(ActorsOnlyFactory* factory)
            : MyGame(factory, GameTest::SmallWindow(), MyGame::Level_opening)
        {
        }

        // The first frame: creates the first level.
        void Start() { Update(); }
        // The fixed time step keeps the run independent of the clock.
        void Step() { UpdateFrame(1.0f / 60.0f); }
    };

    // Gives a test a started game whose first level has been built, and short ways to its actors
    // and frames.
    class CollisionActorsTest : public GameTest::GameFixture
    {
    protected:
        // The base fixture runs first because it may skip the test, and the game may only be built
        // once it has not.
        void SetUp() override
        {
            GameFixture::SetUp();
            // A skip inside the base SetUp returns from that function alone, so this one has to
            // stop by itself. The game pointer then stays null, which does no harm because
            // GoogleTest does not run the body of a test skipped in SetUp.
            if (IsSkipped())
                return;
            game = std::make_unique<ActorsGame>(&factory);
            // The first frame belongs to the setup: before it no level exists, and so no actors
            // for a test to look at.
            game->Start();
        }

        // Asks the game at each call, so after a level switch the next call shows the new actors.
        // Don't keep an actor pointer across a switch.
        const std::vector<CollisionActor*>& Assets() const { return game->GetCollisionAssetList(); }

        // Returns a reference so that the tests can chain calls on it. A wrong index ends in an
        // exception, which GoogleTest reports as a failure of that test, where a null pointer
        // would crash the whole run.
        const CollisionFrame& Frame(int actor, int animation, int frame) const
        {
            // The actor index is checked by at(); animation and frame are checked by GetFrame,
            // whose null result becomes the exception below.
            const CollisionFrame* found = Assets().at(actor)->GetFrame(animation, frame);
            if (found == nullptr)
                throw std::out_of_range("no such collision frame");
            return *found;
        }

        // Declared before the game because members are destroyed in reverse order: the game goes
        // first, while the factory it was given still exists.
        ActorsOnlyFactory factory;
        // A pointer, because the game may only be built after the base SetUp has decided that the
        // test runs.
        std::unique_ptr<ActorsGame> game;
    };

    // Gives one number per animation, in order. The archer's {1, 2, 1, 1, 1, 2} means six
    // animations, of which the second and the last have two frames.
    std::vector<int> FramesPerAnimation(const CollisionActor& actor)
    {
        std::vector<int> counts;
        for (const Collision2D::CollisionAnimation* animation : actor.animations)
            counts.push_back(static_cast<int>(animation->frames.size()));
        return counts;
    }

    // Visits by actor, then animation, then frame, all ascending. The user id test relies on this
    // order, since it compares its findings with a sorted list as a whole. A return inside the
    // visitor skips just that frame.
    template <typename Visit> void ForEachFrame(const std::vector<CollisionActor*>& actors, Visit visit)
    {
        for (std::size_t k = 0; k < actors.size(); ++k)
            for (std::size_t a = 0; a < actors[k]->animations.size(); ++a)
                for (std::size_t f = 0; f < actors[k]->animations[a]->frames.size(); ++f)
                    visit(static_cast<int>(k), static_cast<int>(a), static_cast<int>(f),
                          *actors[k]->animations[a]->frames[f]);
    }

    // The arguments run top, left, right, bottom, not left, top. Comparing them as one tuple makes
    // a failure print all four sides together. The comparison is exact, which suits the whole
    // numbers used here.
    void ExpectRect(const MarrowRect& rect, float top, float left, float right, float bottom)
    {
        EXPECT_EQ(std::make_tuple(rect.top, rect.left, rect.right, rect.bottom),
                  std::make_tuple(top, left, right, bottom));
    }

    // Checks the direction too: point A must be the first pair and point B the second. Use it for
    // unflipped segments only, and ExpectSegmentEnds for mirrored ones.
    void ExpectSegment(const Math::LineSegment2D& segment, float ax, float ay, float bx, float by)
    {
        EXPECT_EQ(std::make_tuple(segment.pointA.x, segment.pointA.y, segment.pointB.x, segment.pointB.y),
                  std::make_tuple(ax, ay, bx, by));
    }

    // The collision module keeps a mirrored segment facing the same side by
    // swapping its end points: compare the end points as a pair.
    void ExpectSegmentEnds(const Math::LineSegment2D& segment, float ax, float ay, float bx, float by)
    {
        using End = std::pair<float, float>;
        // A set forgets which end came first, so 40, 19 to -41, 19 equals -41, 19 to 40, 19.
        std::set<End> ends = {{segment.pointA.x, segment.pointA.y}, {segment.pointB.x, segment.pointB.y}};
        EXPECT_EQ(ends, (std::set<End>{{ax, ay}, {bx, by}}));
    }

    void ExpectCircle(const Math::Circle2D& circle, float x, float y, float radius)
    {
        EXPECT_EQ(std::make_tuple(circle.center.x, circle.center.y, circle.radius), std::make_tuple(x, y, radius));
    }

    // The totals can be recomputed from the shape table further down, so a change to an actor's
    // shape has to be made in both places.
    TEST_F(CollisionActorsTest, OneBuildHandsTheGameEveryActorInItsSlot)
    {
        // Has to be an ASSERT: the loop below indexes the list without a bounds check.
        ASSERT_EQ(Assets().size(), static_cast<std::size_t>(actorsCount));
        for (int k = 0; k < actorsCount; ++k)
            EXPECT_EQ(Assets()[k], factory.collisionActors[k]) << "actor " << k;

        std::size_t animations = 0;
        std::size_t segments = 0;
        std::size_t circles = 0;
        std::size_t hotSpots = 0;
        // Holds addresses, so a frame used by two animations would count once and pull the total
        // below the number of frames visited.
        std::set<const CollisionFrame*> frames;
        for (const CollisionActor* actor : Assets())
            animations += actor->animations.size();
        ForEachFrame(Assets(), [&](int, int, int, const CollisionFrame& frame) {
            frames.insert(&frame);
            segments += frame.lineSegments.size();
            circles += frame.circles.size();
            hotSpots += frame.hotSpots.size();
        });
        // 66 actors with one animation each, plus the archer's six.
        EXPECT_EQ(animations, 72u);
        // The frame counts of the shape table add up to 129 as well. The cursor gives 25 of them
        // and the archer 1 + 2 + 1 + 1 + 1 + 2 = 8.
        EXPECT_EQ(frames.size(), 129u) << "no frame is shared";
        // Frames times segments, summed over the actors: actor 11 adds 3 x 4 = 12, actor 54 adds 2
        // x 6 = 12, actor 3 adds 1 x 4.
        EXPECT_EQ(segments, 143u);
        // Eight from the archer's frames, four from actor 24, and one each from actors 5, 20 and
        // 27.
        EXPECT_EQ(circles, 15u);
        EXPECT_EQ(hotSpots, 0u);
    }

    // Pointers from before the switch are no use for the comparison, because a new actor may get
    // the address of a deleted one. The test compares the game's list with the factory's table
    // after the rebuild instead.
    TEST_F(CollisionActorsTest, EachLevelSwitchReplacesAllActorsInIndexOrder)
    {
        // Away from the opening level and back to it, so both steps are real switches.
        for (uint32_t level : {MyGame::Level_menu, MyGame::Level_opening}) {
            game->GoToLevel(level);
            // The switch is carried out by a frame, so the index and the list are read only after
            // this step.
            game->Step();
            ASSERT_EQ(game->GetCurrentLevelIndex(), level);
            // Old actors left in the list beside the new ones would show here, as a size above 67.
            ASSERT_EQ(Assets().size(), static_cast<std::size_t>(actorsCount));
            for (int k = 0; k < actorsCount; ++k)
                EXPECT_EQ(Assets()[k], factory.collisionActors[k]) << "actor " << k;
        }
        // The kinds still sit at their own index: the archer's six animations,
        // the cursor's 25 frames.
        EXPECT_EQ(Assets()[26]->animations.size(), 6u);
        // One animation that holds all 25 frames, not 25 animations.
        EXPECT_EQ(FramesPerAnimation(*Assets()[37]), std::vector<int>{25});
    }

    // Frames per animation, then segments and circles on each of its frames.
    struct ActorShape
    {
        // One entry per animation, while the two counts below hold for any single frame of the
        // actor. An actor whose frames differ in their number of shapes could not be described by
        // this struct.
        std::vector<int> frames;
        std::size_t segments;
        std::size_t circles;
    };

    // Row k belongs to the actor in slot k, so a new actor in the middle shifts all rows after it.
    // Row 26 reads: six animations with 1, 2, 1, 1, 1 and 2 frames, no segments, one circle on
    // each frame.
    const ActorShape expectedShapes[actorsCount] = {
        /* 0 */ {{1}, 0, 0},  {{1}, 0, 0},  {{1}, 0, 0},  {{1}, 4, 0},  {{1}, 4, 0},
        /* 5 */ {{1}, 0, 1},  {{1}, 0, 0},  {{1}, 0, 0},  {{1}, 0, 0},  {{1}, 0, 0},
        /* 10 */ {{1}, 6, 0}, {{3}, 4, 0},  {{1}, 4, 0},  {{3}, 4, 0},  {{3}, 1, 0},
        /* 15 */ {{1}, 0, 0}, {{2}, 4, 0},  {{1}, 0, 0},  {{1}, 4, 0},  {{1}, 0, 0},
        /* 20 */ {{1}, 0, 1}, {{1}, 12, 0}, {{1}, 4, 0},  {{1}, 4, 0},  {{4}, 0, 1},
        /* 25 */ {{1}, 0, 0}, {{1, 2, 1, 1, 1, 2}, 0, 1}, {{1}, 0, 1}, {{3}, 1, 0}, {{1}, 0, 0},
        /* 30 */ {{2}, 0, 0}, {{2}, 0, 0},  {{2}, 0, 0},  {{2}, 0, 0},  {{2}, 0, 0},
        /* 35 */ {{2}, 4, 0}, {{2}, 0, 0},  {{25}, 0, 0}, {{1}, 0, 0},  {{2}, 4, 0},
        /* 40 */ {{2}, 4, 0}, {{2}, 4, 0},  {{1}, 4, 0},  {{1}, 0, 0},  {{1}, 0, 0},
        /* 45 */ {{1}, 0, 0}, {{1}, 0, 0},  {{1}, 0, 0},  {{4}, 0, 0},  {{1}, 0, 0},
        /* 50 */ {{1}, 4, 0}, {{1}, 4, 0},  {{3}, 1, 0},  {{1}, 4, 0},  {{2}, 6, 0},
        /* 55 */ {{2}, 0, 0}, {{2}, 0, 0},  {{2}, 0, 0},  {{1}, 0, 0},  {{1}, 0, 0},
        /* 60 */ {{1}, 0, 0}, {{1}, 0, 0},  {{1}, 0, 0},  {{1}, 0, 0},  {{1}, 0, 0},
        /* 65 */ {{1}, 0, 0}, {{1}, 0, 0},
    };

    TEST_F(CollisionActorsTest, EveryActorMatchesItsSpriteKindsAnimationsAndShapes)
    {
        ASSERT_EQ(Assets().size(), static_cast<std::size_t>(actorsCount));
        for (int k = 0; k < actorsCount; ++k)
            EXPECT_EQ(FramesPerAnimation(*Assets()[k]), expectedShapes[k].frames) << "actor " << k;
        // The counts are checked on each frame, so a second frame that lacks its shapes fails even
        // when the first one is complete.
        ForEachFrame(Assets(), [&](int k, int a, int f, const CollisionFrame& frame) {
            EXPECT_EQ(frame.lineSegments.size(), expectedShapes[k].segments) << k << "/" << a << "/" << f;
            EXPECT_EQ(frame.circles.size(), expectedShapes[k].circles) << k << "/" << a << "/" << f;
        });
    }

    TEST_F(CollisionActorsTest, OnlyThePlatformsSidesAndBottomsAndTheWallCarryUserIdOne)
    {
        // (actor, animation, frame, segment)
        std::vector<std::tuple<int, int, int, int>> marked;
        // Collects the places in visiting order, which is already the sorted order of the expected
        // list.
        ForEachFrame(Assets(), [&](int k, int a, int f, const CollisionFrame& frame) {
            for (std::size_t s = 0; s < frame.lineSegments.size(); ++s) {
                const int id = frame.lineSegments[s]->userId;
                // Without this check a third id would go unnoticed, because only 1 is collected.
                EXPECT_TRUE(id == 0 || id == 1) << k;
                if (id == 1)
                    marked.emplace_back(k, a, f, static_cast<int>(s));
            }
            for (const Collision2D::DynamicCollisionCircle* circle : frame.circles)
                EXPECT_EQ(circle->userId, 0) << k;
        });
        // Actor 10 has six segments, of which 1 to 3 are marked and 0, 4 and 5 keep id 0. Actor 54
        // shows the same pattern on both of its frames, and actor 53 has all four segments marked.
        const std::vector<std::tuple<int, int, int, int>> expected = {
            {10, 0, 0, 1}, {10, 0, 0, 2}, {10, 0, 0, 3},                              // moving platform
            {53, 0, 0, 0}, {53, 0, 0, 1}, {53, 0, 0, 2}, {53, 0, 0, 3},               // wall
            {54, 0, 0, 1}, {54, 0, 0, 2}, {54, 0, 0, 3}, {54, 0, 1, 1}, {54, 0, 1, 2}, // ignition platform
            {54, 0, 1, 3}};
        EXPECT_EQ(marked, expected);
    }

    TEST_F(CollisionActorsTest, ArchersHitCircleMirrorsPointByPoint)
    {
        // A horizontal flip negates x, a vertical flip negates y, and both together negate both;
        // the radius stays. The centre (3, -27) therefore becomes (-3, -27), (3, 27) and (-3, 27).
        const Collision2D::DynamicCollisionCircle& hit = *Frame(26, 3, 0).circles.at(0);
        ExpectCircle(hit.Variant(Collision2D::kNoFlip), 3, -27, 22);
        ExpectCircle(hit.Variant(Collision2D::kHFlip), -3, -27, 22);
        ExpectCircle(hit.Variant(Collision2D::kVFlip), 3, 27, 22);
        ExpectCircle(hit.Variant(Collision2D::kHVFlip), -3, 27, 22);
        // The other animations keep their own centres.
        ExpectCircle(Frame(26, 0, 0).circles.at(0)->Variant(Collision2D::kNoFlip), -4, -27, 22);
        // The second frame of the last animation, read flipped: x is 3 here, so the unflipped
        // centre lies at -3.
        ExpectCircle(Frame(26, 5, 1).circles.at(0)->Variant(Collision2D::kHFlip), 3, -27, 22);
    }

    // These rectangles lie off the origin, so they show which side each flip moves.
    TEST_F(CollisionActorsTest, TravelatorsLongFramesMirrorIntoOtherRectangles)
    {
        // A horizontal flip swaps left and right and negates them: -50 and 550 become -550 and 50.
        // A vertical flip does the same to top and bottom: 50 and -550 become 550 and -50.
        for (int f : {1, 2}) {
            const CollisionFrame& frame = Frame(28, 0, f);
            ExpectRect(frame.GetBoundingRectangle(Collision2D::kNoFlip), 50, -50, 550, -550);
            ExpectRect(frame.GetBoundingRectangle(Collision2D::kHFlip), 50, -550, 50, -550);
            ExpectRect(frame.GetBoundingRectangle(Collision2D::kVFlip), 550, -50, 550, -50);
            ExpectRect(frame.GetBoundingRectangle(Collision2D::kHVFlip), 550, -550, 50, -50);
        }
        const CollisionFrame& first = Frame(28, 0, 0);
        ExpectRect(first.GetBoundingRectangle(Collision2D::kHVFlip), 50, -50, 50, -50);
        // The belt runs from -40 to 41, so its mirror image, 40 to -41, differs from the original.
        // A belt from -40 to 40 could not show whether a flip took place.
        const Collision2D::DynamicCollisionLineSegment& belt = *first.lineSegments.at(0);
        ExpectSegment(belt.Variant(Collision2D::kNoFlip), -40, 19, 41, 19);
        ExpectSegmentEnds(belt.Variant(Collision2D::kHFlip), 40, 19, -41, 19);
        ExpectSegmentEnds(belt.Variant(Collision2D::kVFlip), -40, -19, 41, -19);
        ExpectSegmentEnds(belt.Variant(Collision2D::kHVFlip), 40, -19, -41, -19);
    }

    TEST_F(CollisionActorsTest, EveryOtherRectangleIsSymmetricAboutTheOrigin)
    {
        const FlipVariant variants[] = {Collision2D::kHVFlip, Collision2D::kHFlip, Collision2D::kVFlip};
        ForEachFrame(Assets(), [&](int k, int a, int f, const CollisionFrame& frame) {
            // The travelator's two long frames are the exception tested above; its first frame
            // stays in the check.
            if (k == 28 && f > 0)
                return;
            const MarrowRect& rect = frame.GetBoundingRectangle(Collision2D::kNoFlip);
            EXPECT_EQ(rect.top, -rect.bottom) << k << "/" << a << "/" << f;
            EXPECT_EQ(rect.left, -rect.right) << k << "/" << a << "/" << f;
            // An empty rectangle would pass the symmetry checks, since 0 equals -0, so the sides
            // must also be positive.
            EXPECT_GT(rect.top, 0.0f) << k;
            EXPECT_GT(rect.right, 0.0f) << k;
            for (FlipVariant variant : variants)
                ExpectRect(frame.GetBoundingRectangle(variant), rect.top, rect.left, rect.right, rect.bottom);
        });
    }

    TEST_F(CollisionActorsTest, SpotValuesOfEachGroup)
    {
        // HUD, backdrops and screens: rectangles only.
        ExpectRect(Frame(0, 0, 0).GetBoundingRectangle(Collision2D::kNoFlip), 50, -500, 500, -50);
        ExpectRect(Frame(7, 0, 0).GetBoundingRectangle(Collision2D::kNoFlip), 600, -750, 750, -600);
        ExpectRect(Frame(37, 0, 24).GetBoundingRectangle(Collision2D::kNoFlip), 32, -32, 32, -32);
        ExpectRect(Frame(53, 0, 0).GetBoundingRectangle(Collision2D::kNoFlip), 1000, -100, 100, -1000);
        ExpectRect(Frame(64, 0, 0).GetBoundingRectangle(Collision2D::kNoFlip), 222, -762, 762, -222);
        ExpectRect(Frame(66, 0, 0).GetBoundingRectangle(Collision2D::kNoFlip), 384, -640, 640, -384);

        // Pickups, enemies and bosses: segments in their listed order.
        const Collision2D::FlipVariant none = Collision2D::kNoFlip;
        ExpectRect(Frame(3, 0, 0).GetBoundingRectangle(none), 13, -19, 19, -13);
        ExpectSegment(Frame(3, 0, 0).lineSegments.at(0)->Variant(none), -16, 10, 18, 10);
        // Indices count from zero: this is the second segment of the third frame.
        ExpectSegment(Frame(11, 0, 2).lineSegments.at(1)->Variant(none), 69, 13, 67, -65);
        ExpectSegment(Frame(21, 0, 0).lineSegments.at(4)->Variant(none), -86, 76, 52, 76);
        // The last of this actor's twelve segments, so a list cut short makes at() throw.
        ExpectSegment(Frame(21, 0, 0).lineSegments.at(11)->Variant(none), 22, -67, -49, -67);
        ExpectSegment(Frame(50, 0, 0).lineSegments.at(1)->Variant(none), -132, -80, -132, 32);
        ExpectSegment(Frame(51, 0, 0).lineSegments.at(3)->Variant(none), 131, -79, -81, -79);

        // Platforms and the wall.
        ExpectSegment(Frame(10, 0, 0).lineSegments.at(4)->Variant(none), -53, 0, 53, 1);
        ExpectSegment(Frame(53, 0, 0).lineSegments.at(1)->Variant(none), -73, -898, -73, 961);
        ExpectSegment(Frame(54, 0, 1).lineSegments.at(5)->Variant(none), -54, -4, 53, -4);

        // Buttons: the frame's segments although the buttons test rectangles.
        ExpectSegment(Frame(40, 0, 1).lineSegments.at(3)->Variant(none), 100, -50, -99, -50);
        ExpectSegment(Frame(42, 0, 0).lineSegments.at(2)->Variant(none), 32, 29, 32, -32);

        // Circles.
        ExpectCircle(Frame(5, 0, 0).circles.at(0)->Variant(none), 25, 9, 19);
        ExpectCircle(Frame(20, 0, 0).circles.at(0)->Variant(none), -9, -6, 37);
        ExpectCircle(Frame(24, 0, 3).circles.at(0)->Variant(none), -3, 1, 47);
        ExpectCircle(Frame(27, 0, 0).circles.at(0)->Variant(none), 14, 2, 2);
    }
}

// A factory used without a running game (as its own tests do) has no owner
// for actors: it builds none, and its table holds no stale pointer.
TEST(CollisionActorsWithoutGame, BuildNothingAndEmptyTheTable)
{
    // Without this precondition, a game left alive by an earlier test would take the actors and
    // the test would prove nothing.
    ASSERT_EQ(Marrowgate::Game::GetInstance(), nullptr);
    MyLevelFactory factory;
    factory.AddReference();
    // The factory's own address merely serves as a value that is not null. With the slots filled
    // this way, a null found afterwards must have been written by the call.
    for (auto*& actor : factory.collisionActors)
        actor = reinterpret_cast<Collision2D::CollisionActor*>(&factory);
    factory.CreateCollisionActors();
    for (int k = 0; k < actorsCount; ++k)
        EXPECT_EQ(factory.collisionActors[k], nullptr) << "actor " << k;
}
