// Reusing an unchanged island's results must give exactly what solving it
// again gives: every scene runs twice, reuse off and on, and every body's
// pose and velocities and every row's multiplier must match bit for bit
// after each pass of each frame.

#include "physics_fixture.h"

#include "physics_small_scenes.h"
#include "Physics_GravityForce.h"
#include "Physics_JointFixed.h"
#include "Physics_JointNail.h"

#include <bit>
#include <functional>
#include <memory>
#include <vector>

using namespace PhysicsTest;

namespace
{

struct Recording
{
    std::vector<std::vector<uint32_t>> passes;  // the state after each pass
    uint32_t reusedIslands[2] = {};  // in the dynamics and the correction passes
};

// Every body's state and every row's multiplier and upper bound.
std::vector<uint32_t> State(PhysicsEngine& engine)
{
    std::vector<uint32_t> bits = Snapshot(engine);
    const ConstraintSolver& solver = engine.GetSolver();
    for (uint32_t row = 0; row < solver.GetRowCount(); ++row)
    {
        bits.push_back(std::bit_cast<uint32_t>(solver.GetMultiplier(row)));
        bits.push_back(std::bit_cast<uint32_t>(solver.GetUpperBound(row)));
    }
    return bits;
}

// Steps the engine frames times, recording the state after every pass.
Recording Record(PhysicsEngine& engine, int frames, const std::function<float(int)>& dtOf)
{
    Recording run;
    const ConstraintSolver& solver = engine.GetSolver();
    for (int frame = 0; frame < frames; ++frame)
    {
        const float dt = dtOf(frame);
        engine.Update(dt);
        run.passes.push_back(State(engine));
        run.reusedIslands[0] += solver.GetReusedIslandCount(ConstraintSolver::DynamicsMode);
        engine.PostCollisionUpdate(dt);
        run.passes.push_back(State(engine));
        run.reusedIslands[1] += solver.GetReusedIslandCount(ConstraintSolver::CorrectionMode);
    }
    return run;
}

void ExpectSameRuns(const Recording& solved, const Recording& reused)
{
    ASSERT_EQ(solved.passes.size(), reused.passes.size());
    for (std::size_t pass = 0; pass < solved.passes.size(); ++pass)
    {
        ASSERT_EQ(solved.passes[pass], reused.passes[pass]) << "frame " << pass / 2 << (pass % 2 ? ", correction" : "");
    }
    EXPECT_EQ(solved.reusedIslands[0] + solved.reusedIslands[1], 0u);
}

// Boxes resting on the floor (some welded in pairs), one dropped from above,
// a pendulum of two links swinging from a nail and one that hangs still; the
// floor contacts use the game's scale and accuracy.
class MixedScene
{
public:
    explicit MixedScene(bool warmStart)
    {
        engine = MARROW_NEW PhysicsEngine();
        ResetProcessValues(*engine);
        engine->SetScale(15.0f);
        engine->SetAccuracy(200);
        engine->GetSolver().SetWarmStart(warmStart);
        engine->SetContactListUpdate(&MixedScene::FindContacts);

        for (int i = 0; i < 3; ++i)
            AddBox(Math::Point2D(-20.0f + 3.0f * static_cast<float>(i), HalfHeight));
        const uint32_t left = AddBox(Math::Point2D(2.0f, HalfHeight));
        const uint32_t right = AddBox(Math::Point2D(3.0f, HalfHeight));
        engine->AddJoint(left, right, Core::SmartPtr<Joint>(MARROW_NEW JointFixed(0.5f)));
        AddBox(Math::Point2D(8.0f, 6.0f));
        engine->SetRigidBodyAngularVelocity(AddBox(Math::Point2D(12.0f, 9.0f)), 30.0f);

        const uint32_t link1 = AddBox(Math::Point2D(21.0f, 14.0f));
        const uint32_t link2 = AddBox(Math::Point2D(23.0f, 14.5f));
        engine->AddJoint(link1, 0,
                         Core::SmartPtr<Joint>(MARROW_NEW JointNail(Math::Point2D(20.0f, 14.0f),
                                                                    Math::Vector2D(1.0f, 0.0f), 0.0f, 0.0f, 0.0f, 0.0f)));
        engine->AddJoint(link1, link2,
                         Core::SmartPtr<Joint>(MARROW_NEW JointNail(Math::Point2D(22.0f, 14.2f),
                                                                    Math::Vector2D(0.0f, 1.0f), 0.0f, 0.0f, 0.0f, 0.0f)));
        const uint32_t hanging = AddBox(Math::Point2D(30.0f, 10.0f));
        engine->AddJoint(hanging, 0,
                         Core::SmartPtr<Joint>(MARROW_NEW JointNail(Math::Point2D(30.0f, 12.0f),
                                                                    Math::Vector2D(1.0f, 0.0f), 0.0f, 0.0f, 0.0f, 0.0f)));
    }

    ~MixedScene() { engine->Reset(); }

    PhysicsEngine& GetEngine() { return *engine; }

private:
    static constexpr float HalfHeight = 0.5f;

    uint32_t AddBox(const Math::Point2D& position)
    {
        Core::SmartPtr<RigidBody> body = MakeBody(position, 1.0f, 0.2f);
        AddGravity(*body);
        return engine->AddRigidBody(body);
    }

    // Two contacts under each box low enough to touch the floor.
    static void FindContacts(PhysicsEngine* physics, void*)
    {
        for (uint32_t index = 1; index <= physics->GetRigidBodies().size(); ++index)
        {
            const RigidBody& body = *physics->GetRigidBody(index);
            const float depth = HalfHeight - body.GetPosition().y;
            if (depth < -0.01f)
                continue;
            for (float side : {-0.5f, 0.5f})
            {
                const Math::Point2D point(body.GetPosition().x + side, 0.0f);
                physics->AddContact(index, 0,
                                    Core::SmartPtr<Contact>(MARROW_NEW Contact(
                                        point, Math::Vector2D(0.0f, 1.0f), body.GetPosition(), Math::Point2D(),
                                        depth > 0.0f ? depth : 0.0f, 0.3f, 0.5f, 1)));
            }
        }
    }

    Core::SmartPtr<PhysicsEngine> engine;
};

Recording RunMixed(bool warmStart, bool reuse, const std::function<float(int)>& dtOf)
{
    MixedScene scene(warmStart);
    scene.GetEngine().GetSolver().SetReuseIslands(reuse);
    return Record(scene.GetEngine(), 150, dtOf);
}

// The small pyramid with two circles off to the side that settle alone.
void FillPyramidAndCircles(BenchScenes::Scene& scene)
{
    FillPyramid(scene);
    scene.AddCircle(8.0f, 0.5f, 0.5f);
    scene.AddCircle(11.0f, 3.0f, 0.5f);
}

Recording RunBenchScene(void (*fill)(BenchScenes::Scene&), bool warmStart, bool reuse)
{
    BenchScenes::Scene scene(60);
    scene.GetEngine().GetSolver().SetWarmStart(warmStart);
    scene.GetEngine().GetSolver().SetReuseIslands(reuse);
    fill(scene);
    return Record(scene.GetEngine(), 180, [](int) { return Frame; });
}
} // namespace

TEST_F(PhysicsFixture, ReusedIslandsGiveTheSolvedBitsInEveryPass)
{
    struct Case
    {
        const char* name;
        bool warmStart;
        std::function<float(int)> dtOf;
    };
    const Case cases[] = {
        {"fixed step", false, [](int) { return Frame; }},
        {"fixed step, warm start", true, [](int) { return Frame; }},
        // A step that changes now and then: islands seen under the old step
        // must be solved again.
        {"changing step", false, [](int frame) { return frame % 50 < 25 ? Frame : 0.5f * Frame; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Recording solved = RunMixed(c.warmStart, false, c.dtOf);
        const Recording reused = RunMixed(c.warmStart, true, c.dtOf);
        ExpectSameRuns(solved, reused);
        // Islands at rest must actually have been reused, or this proves nothing.
        EXPECT_GT(reused.reusedIslands[0], 0u);
        EXPECT_GT(reused.reusedIslands[1], 0u);
    }
}

TEST_F(PhysicsFixture, BenchmarkScenesKeepTheirBitsWithIslandReuse)
{
    struct Case
    {
        const char* name;
        void (*fill)(BenchScenes::Scene&);
        bool warmStart;
    };
    const Case cases[] = {
        {"pyramid", &FillPyramidAndCircles, false},
        {"pyramid, warm start", &FillPyramidAndCircles, true},
        {"circles", &FillCircles, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ExpectSameRuns(RunBenchScene(c.fill, c.warmStart, false), RunBenchScene(c.fill, c.warmStart, true));
    }
}
