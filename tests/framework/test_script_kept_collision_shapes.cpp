// Shapes a script keeps of collision objects past what ends or replaces
// them: a static's circle or segment, a flip variant of a frame's segment or
// circle, and the current-pose segments and circles of a dynamic object.
// The shapes an object owns are its own while it lives (a script's calls
// change them in place); once the object is gone or has put another shape
// in their place, a userdata kept of one holds nothing and its calls give no
// result. The current-pose shapes, which the object places anew at every
// step, reach scripts as copies that keep answering. Under the sanitizers a
// kept userdata still pointing at a freed shape shows at its first call.

#include "saved_game_support.h"
#include "script_game_fixture.h"
#include "script_test_support.h"

#include "Collision_CollisionEngine.h"
#include "Collision_DynamicObject.h"

#include <lua.hpp>

#include <functional>
#include <string>

namespace
{
    using namespace GameTest;
    using namespace ScriptSupport;

    class KeptCollisionShapesTest;

    // One way to end or replace what a kept shape belongs to.
    using LetGo = std::function<void(KeptCollisionShapesTest&)>;

    struct KeptShape
    {
        const char* name;
        // Sets the global "kept".
        const char* keep;
        // A call on it that answers with a number while the shape is live.
        const char* use;
        LetGo letGo;
        // A copy keeps its answer; an owned shape answers nothing.
        bool copy = false;
    };

    // Its name, in the test's listing and its failures, as every listing
    // has it (the bytes of the pointers would change from run to run).
    void PrintTo(const KeptShape& shape, std::ostream* out)
    {
        *out << shape.name;
    }

    class KeptCollisionShapesTest : public CollisionScriptGameFixture, public ::testing::WithParamInterface<KeptShape>
    {
    public:
        // Two static circles and a static segment in the middle layer, and
        // an object there whose collision frame has a segment and a circle;
        // the frame's actor belongs to the game.
        void SetUp() override
        {
            CollisionScriptGameFixture::SetUp();
            if (IsSkipped() || HasFatalFailure())
                return;
            Marrowgate::Layer* middle = Middle();
            circleId = middle->AddStaticCircle(Math::Point2D(0.0f, 50.0f), 5.0f, 0, 1);
            middle->AddStaticCircle(Math::Point2D(50.0f, 50.0f), 7.0f, 0, 2);
            middle->AddStaticLineSegment(Math::Point2D(-20.0f, -30.0f), Math::Point2D(20.0f, -30.0f), 0, 3);
            ASSERT_NE(circleId, 0u);

            Collision2D::CollisionActor* actor = AddOneFrameActor(*game, 10.0f);
            Collision2D::CollisionFrame* frame = actor->GetFrame(0, 0);
            frame->AddCollisionData(Math::Point2D(-5.0f, 0.0f), Math::Point2D(5.0f, 0.0f), 4, true);
            frame->AddCollisionData(Math::Point2D(2.0f, 1.0f), 4.0f, 5, true);

            object = new Marrowgate::GameObject();
            auto* shape = new Collision2D::DynamicObject();
            shape->AddCollisionData(actor, 0, 0);
            ASSERT_NE(object->AddCollision(shape, MiddleLayer()), 0u);
            middle->AddGameObject(object);
            game->Step();
            game->Step();

            SetGlobal(state, "engine", game->GetCollisionEngine());
            SetGlobal(state, "object", object);
            SetGlobal(state, "layer", static_cast<double>(middle->GetCollisionId()));
            ASSERT_EQ(RunChunk(state, "circles = engine:GetStaticCircles(layer); "
                                      "segments = engine:GetStaticLineSegments(layer)"),
                      "");
        }

        // A script's chunk as a way to let go.
        static LetGo Script(const char* chunk)
        {
            return [chunk](KeptCollisionShapesTest& test) { ASSERT_EQ(RunChunk(test.state, chunk), ""); };
        }

        static void SwitchLevel(KeptCollisionShapesTest& test)
        {
            test.game->GoToLevel(1);
            test.game->Step();
            test.game->Step();
        }

        static void LoadOver(KeptCollisionShapesTest& test)
        {
            ASSERT_TRUE(LoadSavedBytes(*test.game, SavedBytes(*test.game)));
            test.game->Step();
        }

        static void RemoveStaticCircle(KeptCollisionShapesTest& test)
        {
            test.game->GetCollisionEngine()->RemoveCollision(test.circleId);
        }

        static void DestroyObject(KeptCollisionShapesTest& test)
        {
            test.object->Destroy();
            test.game->Step();
            test.game->Step();
        }

        uint32_t circleId = 0;
        Marrowgate::GameObject* object = nullptr;
    };

    const KeptShape keptShapes[] = {
        {"a static's circle, the static given another one", "kept = circles[1]:GetCircle()", "kept:GetRadius()",
         KeptCollisionShapesTest::Script("circles[1]:SetCircle(circles[2]:GetCircle())")},
        {"a static's circle, the static removed", "kept = circles[1].circle", "kept:GetRadius()",
         &KeptCollisionShapesTest::RemoveStaticCircle},
        {"a static's segment, the level switched", "kept = segments[1].lineSegment", "kept:GetPointB().X",
         &KeptCollisionShapesTest::SwitchLevel},
        {"a static's segment, the game loaded over", "kept = segments[1]:GetLineSegment()", "kept:GetPointA().Y",
         &KeptCollisionShapesTest::LoadOver},
        {"a frame segment's flip variant, the level switched",
         "kept = object:GetCollisionObject():GetLineSegments()[1].lineSegmentHFlip", "kept:GetPointB().X",
         &KeptCollisionShapesTest::SwitchLevel},
        {"a frame circle's flip variant, the game loaded over",
         "kept = engine:GetDynamicObjectCircles(object:GetCollisionId())[1].circleVFlip", "kept:GetRadius()",
         &KeptCollisionShapesTest::LoadOver},
        {"a current-pose segment, its object destroyed",
         "kept = object:GetCollisionObject():GetCurrentLineSegments()[1]", "kept:GetPointB().X", &KeptCollisionShapesTest::DestroyObject, true},
        {"a current-pose circle, its object destroyed",
         "kept = engine:GetCurrentDynamicObjectCircles(object:GetCollisionId())[1]", "kept:GetRadius()",
         &KeptCollisionShapesTest::DestroyObject, true},
    };

    TEST_P(KeptCollisionShapesTest, AShapeKeptPastItsOwnerAnswersNothingOrIsACopy)
    {
        const KeptShape& kept = GetParam();
        ASSERT_EQ(RunChunk(state, kept.keep), "");
        const std::string live = Answer(state, kept.use);
        ASSERT_FALSE(live.empty() || live.find("error") != std::string::npos) << live;

        kept.letGo(*this);

        // A call on nothing gives nothing (and indexing that nothing is a
        // script error).
        const std::string after = Answer(state, kept.use);
        if (kept.copy)
            EXPECT_EQ(after, live);
        else
            EXPECT_TRUE(after.empty() || after.find("attempt to index a nil value") != std::string::npos) << after;
    }

    INSTANTIATE_TEST_SUITE_P(Kinds, KeptCollisionShapesTest, ::testing::ValuesIn(keptShapes),
                             [](const ::testing::TestParamInfo<KeptShape>& info) {
                                 return "Case" + std::to_string(info.index);
                             });
}
