// A game layer's static circles and line segments past the 2,999 of each
// kind that collision ids name: the program's adds, a static collision file
// and a script's AddCollisionData leave them out, so that every id of a
// static names the one it was handed for; a saved game holding a full table
// loads whole, here and in a fresh process, and one whose layer claims a
// static more is refused with the running game as it was.

#include "saved_game_support.h"
#include "script_game_fixture.h"
#include "script_test_support.h"

#include "Collision_CollisionEngine.h"
#include "Collision_CollisionLayer.h"
#include "Collision_StaticShapes.h"
#include "Math_Circle2D.h"
#include "Math_LineSegment2D.h"

#include <filesystem>
#include <string>

namespace
{
    using namespace GameTest;

    constexpr int32_t lastNamedStatic = 2999;

    struct StaticTableKind
    {
        const char* name;
        int32_t type;
        // The static of the number in a layer's table, null for none.
        const Collision2D::StaticCollisionShape* (*inSlot)(const Collision2D::CollisionLayer&, int32_t slot);
        int32_t (*next)(const Collision2D::CollisionLayer&);
    };

    const StaticTableKind staticCircleTable{"static circle", Collision2D::kTypeStaticCircle,
                       [](const Collision2D::CollisionLayer& l, int32_t s)
                           -> const Collision2D::StaticCollisionShape* { return l.GetStaticCircle(s); },
                       [](const Collision2D::CollisionLayer& l) { return l.GetStaticCirclesNumber(); }};
    const StaticTableKind staticSegmentTable{"static line segment", Collision2D::kTypeStaticLineSegment,
                        [](const Collision2D::CollisionLayer& l, int32_t s)
                            -> const Collision2D::StaticCollisionShape* { return l.GetStaticLineSegment(s); },
                        [](const Collision2D::CollisionLayer& l) { return l.GetStaticLineSegmentsNumber(); }};

    // Where the static of a number lies: spread over a few hundred units.
    float SpreadX(int32_t number) { return static_cast<float>(number % 60) * 10.0f; }
    float SpreadY(int32_t number) { return static_cast<float>(number / 60) * 9.0f; }

    // The program's add of the static of the number (its user id), by kind.
    uint32_t AddStaticOfNumber(Marrowgate::Layer& layer, const StaticTableKind& kind, int32_t number)
    {
        const Math::Point2D at(SpreadX(number), SpreadY(number));
        if (kind.type == Collision2D::kTypeStaticCircle)
            return layer.AddStaticCircle(at, 3.0f, 0, static_cast<uint32_t>(number));
        return layer.AddStaticLineSegment(at, Math::Point2D(at.x + 5.0f, at.y), 0, static_cast<uint32_t>(number));
    }

    // What is wrong with the kind's table of a layer: it must hold the
    // statics 1 to count, each in the slot of its number.
    std::string StaticTableWrong(const Collision2D::CollisionLayer& shapes, const StaticTableKind& kind, int32_t count)
    {
        if (kind.next(shapes) != count + 1)
            return std::string(kind.name) + "s: " + std::to_string(kind.next(shapes) - 1) + " slots taken";
        for (int32_t slot = 1; slot <= count; ++slot)
        {
            const Collision2D::StaticCollisionShape* shape = kind.inSlot(shapes, slot);
            if (shape == nullptr || shape->GetUserId() != slot)
                return std::string(kind.name) + " slot " + std::to_string(slot) + " holds another";
        }
        return "";
    }

    class StaticIdRangeTest : public CollisionScriptGameFixture
    {
    protected:
        void TearDown() override
        {
            for (auto& layer : layers)
                layer->ReleaseFromEngines();
            layers.clear();
            if (!path.empty())
                std::filesystem::remove(path);
            CollisionScriptGameFixture::TearDown();
        }

        // A new layer of the game (a released layer's tables take no
        // statics).
        Marrowgate::Layer& NewLayer()
        {
            layers.push_back(new Marrowgate::Layer(0.0f));
            return *layers.back();
        }

        Collision2D::CollisionLayer& Shapes(const Marrowgate::Layer& layer)
        {
            return *game->GetCollisionEngine()->GetLayer(layer.GetCollisionId());
        }

        std::vector<Core::SmartPtr<Marrowgate::Layer>> layers;
        std::filesystem::path path;
    };

    // Past the 2,999th static of a kind, the program's add is refused (id 0,
    // the shape freed), and the ids handed out each name the static they
    // were handed for: before, the 3,000th circle's id named no object and
    // the next ones the line segments'.
    TEST_F(StaticIdRangeTest, TheProgramsAddPastTheLastSlotIsRefusedAndEveryIdNamesItsOwnStatic)
    {
        Marrowgate::Layer& layer = NewLayer();
        Collision2D::CollisionEngine& engine = *game->GetCollisionEngine();
        ASSERT_NE(AddStaticOfNumber(layer, staticSegmentTable, 1), 0u);
        for (const StaticTableKind* kind : {&staticCircleTable, &staticSegmentTable})
        {
            SCOPED_TRACE(kind->name);
            for (int32_t number = kind == &staticSegmentTable ? 2 : 1; number <= lastNamedStatic + 2; ++number)
            {
                const uint32_t id = AddStaticOfNumber(layer, *kind, number);
                if (number > lastNamedStatic)
                {
                    EXPECT_EQ(id, 0u) << number;
                    continue;
                }
                const auto* named = static_cast<const Collision2D::StaticCollisionShape*>(engine.GetCollisionObject(id));
                ASSERT_TRUE(named != nullptr && named->GetType() == kind->type && named->GetUserId() == number)
                    << number;
            }
            EXPECT_EQ(StaticTableWrong(Shapes(layer), *kind, lastNamedStatic), "");
        }
    }

    // A static collision file or a script's AddCollisionData with 3,001
    // statics of a kind: the first 2,999 are kept in order, the rest left
    // out; the file is read to its end, and says on the error stream what
    // it left out.
    TEST_F(StaticIdRangeTest, AFileOrAScriptWithMoreStaticsThanIdsNameKeepsTheFirstOnes)
    {
        path = std::filesystem::temp_directory_path() / (UniqueName("statics") + ".txt");
        const int32_t given = lastNamedStatic + 2;
        const struct
        {
            const char* route;
            const StaticTableKind& kind;
            const char* expectedReport;
        } cases[] = {
            {"file", staticSegmentTable, "2 line segments and 0 circles"},
            {"file", staticCircleTable, "0 line segments and 2 circles"},
            {"script", staticSegmentTable, nullptr},
            {"script", staticCircleTable, nullptr},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(c.route) + ", " + c.kind.name);
            Marrowgate::Layer& layer = NewLayer();
            const bool circle = &c.kind == &staticCircleTable;
            if (std::string(c.route) == "file")
            {
                std::string records;
                for (int32_t n = 1; n <= given; ++n)
                {
                    records += " " + std::to_string(SpreadX(n)) + "," + std::to_string(SpreadY(n)) + ",";
                    records += circle ? "3," : std::to_string(SpreadX(n) + 5.0f) + "," + std::to_string(SpreadY(n)) + ",";
                    records += "0," + std::to_string(n);
                }
                const std::string text = circle ? "Segments 0 Circles " + std::to_string(given) + records
                                                : "Segments " + std::to_string(given) + records + " Circles 0";
                WriteBytes(path, std::vector<char>(text.begin(), text.end()));
                ::testing::internal::CaptureStderr();
                EXPECT_TRUE(layer.ReadInformation_StaticCollision(path.c_str()));
                EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                          "Static collision file \"" + path.string() + "\": " + c.expectedReport +
                              " were not added: the layer's collision tables are full (2999 of each kind) or "
                              "it has none.\n");
            }
            else
            {
                ScriptSupport::SetGlobal(state, "layer", &layer);
                const std::string add = circle ? "layer:AddCollisionData({X = x, Y = y}, 3, 0, n)"
                                               : "layer:AddCollisionData({X = x, Y = y}, {X = x + 5, Y = y}, 0, n)";
                EXPECT_EQ(ScriptSupport::RunChunk(state, "for n = 1, " + std::to_string(given) +
                                                             " do local x, y = n % 60 * 10, math.floor(n / 60) * 9 " +
                                                             add + " end"),
                          "");
            }
            EXPECT_EQ(StaticTableWrong(Shapes(layer), c.kind, lastNamedStatic), "");
        }
    }

    // The current level's middle layer with a full table of each kind.
    void FillTheMiddle(TestGame& game)
    {
        Marrowgate::Layer& middle = *game.GetCurrentLevel()->GetLayer(1);
        middle.SetCollisionProperties(Math::Point2D(-100.0f, -100.0f), 800, 600, 100);
        for (const StaticTableKind* kind : {&staticCircleTable, &staticSegmentTable})
        {
            for (int32_t number = 1; number <= lastNamedStatic; ++number)
                AddStaticOfNumber(middle, *kind, number);
        }
    }

    std::string MiddleTablesWrong(TestGame& game)
    {
        const Collision2D::CollisionLayer* shapes =
            game.GetCollisionEngine()->GetLayer(game.GetCurrentLevel()->GetLayer(1)->GetCollisionId());
        if (shapes == nullptr)
            return "no middle collision layer";
        for (const StaticTableKind* kind : {&staticCircleTable, &staticSegmentTable})
        {
            if (const std::string wrong = StaticTableWrong(*shapes, *kind, lastNamedStatic); !wrong.empty())
                return wrong;
        }
        return "";
    }

    using StaticIdRangeSaveTest = SavedScenesFixture;

    TEST_F(StaticIdRangeSaveTest, ALayerWithAFullStaticTableOfEachKindLoadsAsSaved)
    {
        CheckEachScene({{"2,999 static circles and 2,999 static line segments in a layer",
                         [](TestGame& game, HeldObjects&) { FillTheMiddle(game); }}},
                       LoadedAsSaved, &MiddleTablesWrong);
    }

    // Written as an engine that took the 3,000th static would have saved it.
    TEST_F(StaticIdRangeSaveTest, ALayerClaimingAStaticPastTheLastSlotIsRefusedWhole)
    {
        const auto past = [](auto& table, int32_t& capacity, int32_t& next, auto* shape) {
            capacity = lastNamedStatic + 10;
            table.resize(static_cast<std::size_t>(capacity), nullptr);
            table[static_cast<std::size_t>(lastNamedStatic + 1)] = shape;
            next = lastNamedStatic + 2;
        };
        CheckEachScene(
            {{"a 3,000th static circle",
              [past](TestGame& game, HeldObjects&) {
                  FillTheMiddle(game);
                  Collision2D::CollisionLayer& l =
                      *game.GetCollisionEngine()->GetLayer(game.GetCurrentLevel()->GetLayer(1)->GetCollisionId());
                  auto* extra = new Collision2D::StaticCollisionCircle();
                  extra->SetCircle(new Math::Circle2D(Math::Point2D(0.0f, 0.0f), 3.0f));
                  past(l.staticCircles, l.staticCircleCapacity, l.nextStaticCircle, extra);
              }},
             {"a 3,000th static line segment",
              [past](TestGame& game, HeldObjects&) {
                  FillTheMiddle(game);
                  Collision2D::CollisionLayer& l =
                      *game.GetCollisionEngine()->GetLayer(game.GetCurrentLevel()->GetLayer(1)->GetCollisionId());
                  auto* extra = new Collision2D::StaticCollisionLineSegment();
                  extra->SetLineSegment(
                      new Math::LineSegment2D(Math::Point2D(0.0f, 0.0f), Math::Point2D(5.0f, 0.0f)));
                  past(l.staticLineSegments, l.staticLineSegmentCapacity, l.nextStaticLineSegment, extra);
              }}},
            RefusedWhole, {}, SaveWriter::Record);
    }
}
