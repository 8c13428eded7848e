// Static collision files: the grammar, the collision level byte, counts of 0
// and files that cannot be read to the end; and the collision-data display.

#include "game_test_fixture.h"

#include "Collision_CollisionEngine.h"
#include "Collision_CollisionLayer.h"
#include "Collision_StaticShapes.h"
#include "Math_Circle2D.h"
#include "Math_LineSegment2D.h"

namespace
{
    using namespace GameTest;

    // A test's own flat copy of one stored line segment, so expectations can compare plain
    // numbers; the level is an int, wide enough to show a byte such as 255 as a number.
    struct Segment
    {
        float x1, y1, x2, y2;
        int z;
        int32_t id;
    };

    struct Circle
    {
        float x, y, r;
        int z;
        int32_t id;
    };

    class StaticCollisionTest : public StartedGameFixture
    {
    protected:
        void SetUp() override
        {
            StartedGameFixture::SetUp();
            // A skip or fatal failure in the base SetUp only returns from that function, so
            // without this check the next line would use a game that may not have started.
            if (IsSkipped() || HasFatalFailure())
                return;
            // Tests that never call Read work on this layer of the started level; it is not put in
            // layers, so TearDown does not release it.
            layer = game->GetCurrentLevel()->GetLayer(1);
            path = std::filesystem::temp_directory_path() / (UniqueName("static") + ".txt");
        }
        void TearDown() override
        {
            // Each layer made by a test leaves the engines before clear() drops the reference held
            // here, and both happen before the base TearDown.
            for (auto& l : layers)
                l->ReleaseFromEngines();
            layers.clear();
            // The path is still empty when SetUp returned early. Removing a file that was never
            // written is no error, so tests without a file pass through here too.
            if (!path.empty())
                std::filesystem::remove(path);
            StartedGameFixture::TearDown();
        }

        // Reads into a new layer (a collision layer's static tables take no
        // shapes once cleared).
        bool Read(const std::string& text)
        {
            WriteBytes(path, std::vector<char>(text.begin(), text.end()));
            layers.push_back(new Marrowgate::Layer(0.0f));
            // From here Segments, Circles and Shapes look at the new layer; those of earlier reads
            // stay alive in layers until TearDown.
            layer = layers.back();
            return layer->ReadInformation_StaticCollision(path.c_str());
        }

        Collision2D::CollisionLayer& Shapes()
        {
            // Looked up afresh on each call, so it follows layer when Read replaces it. The result
            // is dereferenced unchecked: the layer must have a collision layer in the engine.
            return *game->GetCollisionEngine()->GetLayer(layer->GetCollisionId());
        }

        std::vector<Segment> Segments()
        {
            std::vector<Segment> list;
            // Slot 0 is passed over and the number is one past the last used slot: an empty table
            // gives 1 and the loop does not run, two segments give 3 and slots 1 and 2 are copied.
            for (int32_t slot = 1; slot < Shapes().GetStaticLineSegmentsNumber(); ++slot)
            {
                const Collision2D::StaticCollisionLineSegment* s = Shapes().GetStaticLineSegment(slot);
                const Math::LineSegment2D& g = *s->GetLineSegment();
                list.push_back({g.pointA.x, g.pointA.y, g.pointB.x, g.pointB.y, s->GetZCollision(), s->GetUserId()});
            }
            return list;
        }

        std::vector<Circle> Circles()
        {
            std::vector<Circle> list;
            for (int32_t slot = 1; slot < Shapes().GetStaticCirclesNumber(); ++slot)
            {
                const Collision2D::StaticCollisionCircle* c = Shapes().GetStaticCircle(slot);
                const Math::Circle2D& g = *c->GetCircle();
                list.push_back({g.center.x, g.center.y, g.radius, c->GetZCollision(), c->GetUserId()});
            }
            return list;
        }

        // The layer under test, not owned through this pointer.
        Marrowgate::Layer* layer = nullptr;
        std::vector<Core::SmartPtr<Marrowgate::Layer>> layers;
        std::filesystem::path path;
    };

    TEST_F(StaticCollisionTest, ReadsSegmentsThenCirclesWhateverTheSeparatorsAndSpacing)
    {
        // Four spellings of the same two records. In the last one x is a separator, so "0x0x1e2"
        // must give 0, 0 and 100; a reader that took "0x0" as a hexadecimal number would fail
        // here.
        const char* files[] = {
            "Segments 1 0,0,100,0,1,7 Circles 1 50,50,10,1,8",
            "Segments\n1\n0;0;100;0;1;7\nCircles\n1\n50;50;10;1;8\n",
            "S 1 0 / 0 / 100 / 0 / 1 / 7\tC 1 50 /50/ 10/1 /8",
            "S 1 0x0x1e2x0x1x7 C 1 5.0e1,50.,10,1.0,8",
        };
        for (const char* text : files)
        {
            EXPECT_TRUE(Read(text)) << text;
            const std::vector<Segment> segments = Segments();
            const std::vector<Circle> circles = Circles();
            // The sizes are asserted, not just expected, because the lines below index the first
            // element.
            ASSERT_EQ(segments.size(), 1u) << text;
            ASSERT_EQ(circles.size(), 1u) << text;
            EXPECT_EQ(segments[0].x1, 0.0f);
            EXPECT_EQ(segments[0].x2, 100.0f);
            EXPECT_EQ(segments[0].y2, 0.0f);
            EXPECT_EQ(segments[0].z, 1);
            EXPECT_EQ(segments[0].id, 7);
            EXPECT_EQ(circles[0].x, 50.0f);
            EXPECT_EQ(circles[0].y, 50.0f);
            EXPECT_EQ(circles[0].r, 10.0f);
            EXPECT_EQ(circles[0].z, 1);
            EXPECT_EQ(circles[0].id, 8);
        }
    }

    TEST_F(StaticCollisionTest, TheCollisionLevelIsTheTruncatedNumbersLowByte)
    {
        // The fraction is dropped toward zero, then the low byte is kept: 2.7 gives 2, -0.5 gives
        // 0, -1 wraps to 255, and 1e3 is 1000 = 3 * 256 + 232, so 232.
        const struct
        {
            const char* z;
            int level;
        } cases[] = {{"2.7", 2}, {"1.9", 1}, {"256", 0}, {"257", 1}, {"-0.5", 0}, {"-1", 255}, {"1e3", 232}};
        // The count comes from the table, so a case added there keeps the file's header right.
        std::string text = "S " + std::to_string(std::size(cases));
        for (const auto& c : cases)
            text += std::string(" 0,0,1,1,") + c.z + ",3";
        text += " C 0";
        EXPECT_TRUE(Read(text));
        const std::vector<Segment> segments = Segments();
        ASSERT_EQ(segments.size(), std::size(cases));
        for (std::size_t i = 0; i < segments.size(); ++i)
            EXPECT_EQ(segments[i].z, cases[i].level) << cases[i].z;
    }

    TEST_F(StaticCollisionTest, CountsOfZeroOrLessReadNoRecordsOfThatKind)
    {
        EXPECT_TRUE(Read("Segments 0 Circles 2 1,2,3,4,5 6,7,8,9,10"));
        EXPECT_TRUE(Segments().empty());
        EXPECT_EQ(Circles().size(), 2u);
        // A negative count must not end the reading: the circle part after it is still read, and
        // the file counts as complete.
        EXPECT_TRUE(Read("Segments -3 Circles 0"));
        EXPECT_TRUE(Segments().empty());
        EXPECT_TRUE(Circles().empty());
    }

    TEST_F(StaticCollisionTest, ReadingStopsAtTheFirstValueItCannotRead)
    {
        // Each row gives the shapes that remain after a failed read. Records completed before the
        // bad value are kept, and nothing after it is read, not even a well-formed circle part as
        // in the fifth row.
        const struct
        {
            const char* text;
            std::size_t segments;
            std::size_t circles;
        } cases[] = {
            {"", 0, 0},
            {"Segments", 0, 0},
            {"Segments many", 0, 0},
            {"S 2 0,0,1,1,1,1 0,0,1,1", 1, 0},              // short second record
            {"S 2 0,0,1,1,1,1 0,0,x,1,1,1 C 1 1,1,1,1,1", 1, 0},
            {"S 1 0,0,1,1,1,-4 C 0", 0, 0},                 // ids are unsigned
            {"S 1 0,0,1,1,1,99999999999 C 0", 0, 0},        // beyond 32 bits
            {"S 1 0-5,1,1,1,1 C 0", 0, 0},                  // a sign is no separator
            {"S 1 0.5.5,1,1,1,1 C 0", 0, 0},                // neither is a point
            {"S 1 0,0,1,1,1,1 C 1 1,1,1,1", 1, 0},
            {"S 1 0,0,1,1,1,1 C 3 1,1,1,1,1", 1, 1},        // count beyond the records
            {"S 1 0,0,1,1,1,1", 1, 0},                      // no circle part
            {"S 99999999999999999999 0,0,1,1,1,1", 1, 0},   // an absurd count
        };
        for (const auto& c : cases)
        {
            EXPECT_FALSE(Read(c.text)) << c.text;
            EXPECT_EQ(Segments().size(), c.segments) << c.text;
            EXPECT_EQ(Circles().size(), c.circles) << c.text;
        }
    }

    // A file larger than any level's geometry (16 MiB), or one that never
    // ends, is not read: no shapes, whatever its first records hold.
    TEST_F(StaticCollisionTest, AFileBeyondTheSizeReadIsRefusedWhole)
    {
        // 16,777,216 bytes: a file of exactly this size is read, one byte more is refused.
        constexpr std::uintmax_t most = std::uintmax_t{1} << 24;
        const std::string records = "S 1 0,0,1,1,1,1 C 0 ";
        const struct
        {
            std::uintmax_t size;
            bool read;
        } cases[] = {{most, true}, {most + 1, false}};
        // Written once, then only lengthened. The added bytes are zeros after the final "C 0 ", so
        // both sizes start with the same complete records and only the length can decide the
        // outcome.
        WriteBytes(path, std::vector<char>(records.begin(), records.end()));
        for (const auto& c : cases)
        {
            std::filesystem::resize_file(path, c.size);
            layers.push_back(new Marrowgate::Layer(0.0f));
            layer = layers.back();
            EXPECT_EQ(layer->ReadInformation_StaticCollision(path.c_str()), c.read) << c.size;
            EXPECT_EQ(Segments().size(), c.read ? 1u : 0u) << c.size;
        }
        ::testing::internal::CaptureStderr();
        // Read into the layer of the refused case, which is still empty. With the separators
        // turned, this names a device that yields bytes without end, so a reader waiting for the
        // end would hang.
        EXPECT_FALSE(layer->ReadInformation_StaticCollision("\\dev\\zero"));
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(Segments().size(), 0u);
    }

    // The report names the file as the host writes paths.
    TEST_F(StaticCollisionTest, AMissingFileIsReportedAndAddsNothing)
    {
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(layer->ReadInformation_StaticCollision("\\no\\such\\file.txt"));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "Static collision file \"/no/such/file.txt\" could not be read.\n");
        // An empty table reports 1, not 0, since slots are counted from 1.
        EXPECT_EQ(Shapes().GetStaticLineSegmentsNumber(), 1);
        EXPECT_TRUE(Segments().empty());
        EXPECT_TRUE(Circles().empty());
    }

    TEST_F(StaticCollisionTest, ShowingTheCollisionDataTwiceAddsOneSetAndHidingDestroysIt)
    {
        ASSERT_TRUE(Read("S 2 0,0,10,0,1,1 10,0,10,10,1,2 C 1 5,5,2,1,3"));
        game->GetCurrentLevel()->AddLayer(layer);
        // Called twice on purpose: the counts below must be 2 and 1, not 4 and 2.
        layer->SetVisibleCollisionData(true);
        layer->SetVisibleCollisionData(true);
        EXPECT_EQ(layer->GetStaticLineObjectsCount(), 2u);
        EXPECT_EQ(layer->GetStaticCircleObjectsCount(), 1u);
        game->Step();
        // Two lines and one circle make three objects, counted only after a step of the game, as
        // is their removal below.
        EXPECT_EQ(layer->GetGameObjectsCount(), 3u);
        layer->SetVisibleCollisionData(false);
        EXPECT_EQ(layer->GetStaticLineObjectsCount(), 0u);
        game->Step();
        EXPECT_EQ(layer->GetGameObjectsCount(), 0u);
    }
}
