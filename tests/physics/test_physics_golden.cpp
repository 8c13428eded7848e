// Exact results of whole scenes: the pose and velocities of every body after
// 120 frames, as float bit patterns. Rewriting the solver or the passes for
// speed must not change a single bit of what they compute; a change that is
// meant to alter the results has to record new patterns here on purpose.

#include "physics_fixture.h"

#include "physics_small_scenes.h"
#include "Physics_GravityForce.h"
#include "Physics_JointAngularMotor.h"
#include "Physics_JointFixed.h"
#include "Physics_JointNail.h"
#include "Physics_JointSlider.h"

#include <bit>
#include <cstdio>
#include <string>
#include <vector>

using namespace PhysicsTest;

namespace
{
// Every digest and pattern below belongs to this number of frames; another value would invalidate
// them all.
constexpr int Frames = 120;

// FNV-1a over the patterns, for scenes too large to list.
uint64_t Digest(const std::vector<uint32_t>& bits)
{
    uint64_t hash = 14695981039346656037ull;
    for (uint32_t word : bits)
    {
        // Shifting takes the low byte first whatever the machine's byte order, so the digest is
        // portable. The multiplication after each byte makes the order of the words count as well
        // as their values.
        for (int shift = 0; shift < 32; shift += 8)
        {
            hash ^= (word >> shift) & 0xffu;
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

// The patterns as source text, so that a deliberate change can be recorded.
std::string AsSource(const std::vector<uint32_t>& bits)
{
    std::string text;
    // Ten characters for the number, a comma and a separator make 12, plus the terminator 13, so
    // 16 is enough.
    char word[16];
    for (std::size_t i = 0; i < bits.size(); ++i)
    {
        // Six patterns describe one body, so a line of output is a body, as in the expected table
        // of the joint scene.
        std::snprintf(word, sizeof(word), "0x%08x,%s", bits[i], i % 6 == 5 ? "\n" : " ");
        text += word;
    }
    return text;
}

// Builds a new scene on each call, so nothing carries over from one case to the next. The contact
// check at the end keeps a digest from standing for a scene in which the bodies no longer touch
// anything.
std::vector<uint32_t> RunBenchScene(void (*fill)(BenchScenes::Scene&), bool warmStart)
{
    BenchScenes::Scene scene(60);
    scene.GetEngine().GetSolver().SetWarmStart(warmStart);
    fill(scene);
    for (int i = 0; i < Frames; ++i)
        scene.Step(Frame);
    EXPECT_GT(scene.GetContactCount(), 0u);
    return Snapshot(scene.GetEngine());
}
} // namespace

TEST_F(PhysicsFixture, BenchmarkScenesKeepTheirExactResults)
{
    struct Case
    {
        const char* name;
        void (*fill)(BenchScenes::Scene&);
        bool warmStart;
        uint64_t digest;
    };
    // Warm start leads the solver to different bits, so each scene needs one digest with it and
    // one without.
    const Case cases[] = {
        {"circles", &FillCircles, false, 0x339ec27c8c9804d4ull},
        {"circles, warm start", &FillCircles, true, 0x5a154d12a42c50b0ull},
        {"pyramid", &FillPyramid, false, 0x4dbbb4d8c2caff28ull},
        {"pyramid, warm start", &FillPyramid, true, 0xd97c5535a99b8b9full},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> bits = RunBenchScene(c.fill, c.warmStart);
        // A mismatch prints the new digest in hex, in the form the table above takes.
        EXPECT_EQ(Digest(bits), c.digest) << std::hex << "digest 0x" << Digest(bits);
    }
}

// Every joint kind, the three integrators, warm start and relaxation below 1
// at the game's scale, with contacts against the floor.
TEST_F(PhysicsFixture, JointSceneKeepsItsExactResults)
{
    engine->SetScale(15.0f);
    engine->SetAccuracy(40);
    engine->GetSolver().SetWarmStart(true);
    engine->GetSolver().SetRelaxation(0.9f);

    // A pendulum of two links on an angle-limited, springy nail.
    const uint32_t link1 = engine->AddRigidBody(MakeBody(Math::Point2D(1.0f, 4.0f), 1.0f, 0.5f, RigidBody::HeunKind));
    const uint32_t link2 =
        engine->AddRigidBody(MakeBody(Math::Point2D(3.0f, 4.5f), 2.0f, 1.0f, RigidBody::RungeKuttaKind));
    // Index 0 is the fixed world, since bodies count from 1. This nail therefore pins link1 to a
    // point in space, while the next one ties the two links together.
    engine->AddJoint(link1, 0,
                     Core::SmartPtr<Joint>(MARROW_NEW JointNail(Math::Point2D(0.0f, 4.0f), Math::Vector2D(1.0f, 0.0f),
                                                                0.0f, 0.0f, 30.0f, 0.2f)));
    engine->AddJoint(link1, link2,
                     Core::SmartPtr<Joint>(MARROW_NEW JointNail(Math::Point2D(2.0f, 4.2f), Math::Vector2D(0.0f, 1.0f),
                                                                5.0f, 0.5f, 0.0f, 0.3f)));
    // A welded pair driven by a motor, and a car on a rail.
    const uint32_t wheel = engine->AddRigidBody(MakeBody(Math::Point2D(-3.0f, 2.0f), 1.0f, 1.0f));
    const uint32_t welded = engine->AddRigidBody(MakeBody(Math::Point2D(-2.0f, 2.5f), 1.0f, 0.7f));
    engine->AddJoint(wheel, welded, Core::SmartPtr<Joint>(MARROW_NEW JointFixed(0.5f)));
    engine->AddJoint(wheel, 0, Core::SmartPtr<Joint>(MARROW_NEW JointAngularMotor(2.0f, 4.0f)));
    const uint32_t car = engine->AddRigidBody(MakeBody(Math::Point2D(5.0f, 1.0f), 1.0f, 1.0f));
    // Here the world is the first side and the car the second, the reverse of the nail and the
    // motor, so both orders are covered.
    engine->AddJoint(0, car, Core::SmartPtr<Joint>(MARROW_NEW JointSlider(Math::Vector2D(1.0f, 0.2f), 0.2f)));
    // A free box that lands on the floor.
    const uint32_t box = engine->AddRigidBody(MakeBody(Math::Point2D(-6.0f, 0.3f), 1.0f, 0.2f));
    for (uint32_t index : {link1, link2, wheel, welded, car, box})
        AddGravity(*engine->GetRigidBody(index));
    engine->SetRigidBodyVelocity(car, Math::Vector2D(0.5f, 0.0f));
    engine->SetRigidBodyAngularVelocity(box, 40.0f);

    // A static function of a local struct converts to the plain function pointer that the engine
    // takes. It can't capture anything, so it reads the bodies from the engine it is given.
    struct Floor
    {
        static void FindContacts(PhysicsEngine* physics, void*)
        {
            // Body indices start at 1, hence the <= against the size.
            for (uint32_t index = 1; index <= physics->GetRigidBodies().size(); ++index)
            {
                const RigidBody& body = *physics->GetRigidBody(index);
                // Treats each body as reaching 0.25 below its centre, whatever its rotation. A
                // centre at 0.2 gives -0.05 and a contact of depth 0.05; at 0.255 it gives 0.005,
                // still a contact but of depth 0; at 0.3 there is none.
                const float y = body.GetPosition().y - 0.25f;
                if (y > 0.01f)
                    continue;
                // The point sits 0.1 to the right of the centre, so the upward push also turns the
                // body.
                const Math::Point2D point(body.GetPosition().x + 0.1f, 0.0f);
                physics->AddContact(index, 0,
                                    Core::SmartPtr<Contact>(MARROW_NEW Contact(
                                        point, Math::Vector2D(0.0f, 1.0f), body.GetPosition(), Math::Point2D(),
                                        y < 0.0f ? -y : 0.0f, 0.4f, 0.6f, 1)));
            }
        }
    };
    engine->SetContactListUpdate(&Floor::FindContacts);

    for (int i = 0; i < Frames; ++i)
    {
        engine->Update(Frame);
        engine->PostCollisionUpdate(Frame);
    }
    const std::vector<uint32_t> expected = {
        0x3f5df0be, 0x405f79c3, 0xbf081941, 0x3d7c295d, 0x3cf71138, 0x3d79fd04,
        0x3fad9e3d, 0x3e8a5a79, 0xbf081738, 0xbb6b0000, 0x40185d06, 0x3b1d1c00,
        0xc034e0a2, 0x3e885f31, 0xbef5591a, 0xbb2ecd94, 0xba8a98cf, 0x3c2d3ef7,
        0xbfdaaa80, 0x3e7ecffa, 0xbef55bc1, 0xbb0ba918, 0xba19cc96, 0x3c1a4eea,
        0x3f9d2cea, 0x3e8306ab, 0x3bdd0bd0, 0xb59ea6a0, 0xb4d8c22f, 0x369a2290,
        0x40e2e017, 0x3e79fe08, 0x41a7144c, 0x418693dd, 0xbf6f29aa, 0x411616e0,
    };
    const std::vector<uint32_t> bits = Snapshot(*engine);
    EXPECT_EQ(bits, expected) << AsSource(bits);
}

// The solver against a plain row-by-row reading of its sweeps, bit for bit,
// on rows that share their bodies, rows whose two sides are one body, a
// friction row bounded by its normal row and rows against a body that never
// moves (whose side has negative Jacobian values, so -0 mass-scaled ones).
TEST_F(PhysicsFixture, SolverSweepsMatchRowByRowReference)
{
    SetStep(0.02f);
    Core::SmartPtr<RigidBody> a = MakeBody(Math::Point2D(), 2.0f, 0.5f);
    Core::SmartPtr<RigidBody> b = MakeBody(Math::Point2D(), 1.0f, 0.25f);
    Core::SmartPtr<RigidBody> world = MakeBody(Math::Point2D(), 0.0f, 0.0f);
    // A row between two bodies. If normal is not negative, it is the index of the row whose
    // multiplier, times coefficient, bounds this one in both directions; -1 keeps the given
    // bounds.
    struct RowInput
    {
        RigidBody* first;
        RigidBody* second;
        float jacobian[6];
        float target, softness, lower, upper;
        int32_t normal;
        float coefficient;
    };
    const float inf = PhysicsEngine::GetPlusInfinity();
    // Rows 2 and 7 are bounded by rows 1 and 5, so their zero bounds are placeholders that the
    // sweeps overwrite. Each comes after its normal row and so uses the multiplier found in the
    // same sweep.
    const RowInput inputs[] = {
        {a.Get(), a.Get(), {0.3f, -1.0f, 0.2f, 0.7f, 0.1f, -0.4f}, 1.5f, 0.0f, -2.0f, 2.0f, -1, 0.0f},
        {a.Get(), b.Get(), {0.0f, 1.0f, 0.25f, 0.0f, -1.0f, -0.5f}, 3.0f, 0.1f, 0.0f, inf, -1, 0.0f},
        {a.Get(), b.Get(), {1.0f, 0.0f, -0.3f, -1.0f, 0.0f, 0.6f}, -0.5f, 0.0f, 0.0f, 0.0f, 1, 0.4f},
        {b.Get(), a.Get(), {0.6f, 0.8f, 0.1f, -0.6f, -0.8f, 0.2f}, 0.8f, 0.0f, -inf, 1.0f, -1, 0.0f},
        {a.Get(), b.Get(), {0.0f, 1.0f, 0.5f, 0.0f, -1.0f, 0.1f}, 2.0f, 0.0f, 0.0f, inf, -1, 0.0f},
        {b.Get(), world.Get(), {0.0f, 1.0f, -0.2f, 0.0f, -1.0f, -0.3f}, 1.0f, 0.0f, 0.0f, inf, -1, 0.0f},
        {world.Get(), a.Get(), {-0.8f, 0.6f, -0.1f, 0.8f, -0.6f, 0.4f}, 0.0f, 0.0f, 0.0f, inf, -1, 0.0f},
        {b.Get(), world.Get(), {1.0f, 0.0f, 0.3f, -1.0f, 0.0f, -0.2f}, 0.0f, 0.0f, 0.0f, 0.0f, 5, 0.6f},
    };
    const uint32_t count = 8;

    ConstraintSolver solver;
    solver.SetIterations(12);
    solver.SetRelaxation(0.9f);
    solver.SetMode(ConstraintSolver::CorrectionMode);
    solver.Resize(count, 3);
    // The bodies point into the solver's own storage. The slot numbers must agree with slotOf
    // below, or the final comparison would set one body against another.
    a->SetConstraintAcceleration(solver.GetAcceleration(0));
    b->SetConstraintAcceleration(solver.GetAcceleration(1));
    world->SetConstraintAcceleration(solver.GetAcceleration(2));
    for (uint32_t r = 0; r < count; ++r)
    {
        const RowInput& input = inputs[r];
        // A view of a single row: index 0 in each array is row r, and writing there fills the
        // solver itself.
        ConstraintRows rows = solver.GetRows(r, 1);
        for (int k = 0; k < 6; ++k)
            rows.jacobian[k] = input.jacobian[k];
        rows.target[0] = input.target;
        rows.softness[0] = input.softness;
        rows.lowerBound[0] = input.lower;
        rows.upperBound[0] = input.upper;
        rows.link[0].body1 = input.first;
        rows.link[0].body2 = input.second;
        rows.link[0].normalRow = input.normal;
        rows.link[0].coefficient = input.coefficient;
    }
    solver.Solve();
    solver.SetMode(ConstraintSolver::DynamicsMode);

    // The reference: every row visited in its own order, in every sweep.
    const float step = PhysicsEngine::GetSimulationInverseStep();
    float accelerations[3][3] = {};
    // The auto return type turns the array row into a float pointer, so the sweeps write to
    // accelerations and not to a copy.
    auto slotOf = [&](RigidBody* body) { return accelerations[body == a.Get() ? 0 : body == b.Get() ? 1 : 2]; };
    // The multipliers start at zero, as a first solve has nothing to start from.
    float J[count][6], B[count][6], rhs[count], diag[count], lower[count], upper[count], lambda[count] = {};
    for (uint32_t r = 0; r < count; ++r)
    {
        const RowInput& input = inputs[r];
        const float softness = input.softness * step;
        const MassProperties& m1 = input.first->GetMassProperties();
        const MassProperties& m2 = input.second->GetMassProperties();
        const float scale[6] = {m1.GetInverseMass(), m1.GetInverseMass(), m1.GetInverseInertia(),
                                m2.GetInverseMass(), m2.GetInverseMass(), m2.GetInverseInertia()};
        float dot = 0.0f;
        for (int k = 0; k < 6; ++k)
        {
            B[r][k] = scale[k] * input.jacobian[k];
            dot += input.jacobian[k] * B[r][k];
        }
        // 0.9 is the relaxation set on the solver. A row with neither effective mass nor softness
        // gets 0 instead of a division by zero, and then never acts.
        const float d = dot + softness == 0.0f ? 0.0f : 0.9f / (dot + softness);
        for (int k = 0; k < 6; ++k)
            J[r][k] = input.jacobian[k] * d;
        // Keep the order of these products. Float rounding depends on it, so step * (target * d)
        // may differ in the last bit and fail the test.
        rhs[r] = step * input.target * d;
        diag[r] = softness * d;
        lower[r] = input.lower;
        upper[r] = input.upper;
    }
    for (int sweep = 0; sweep < 12; ++sweep)
    {
        for (uint32_t r = 0; r < count; ++r)
        {
            float* a1 = slotOf(inputs[r].first);
            float* a2 = slotOf(inputs[r].second);
            const float old = lambda[r];
            // What the row still lacks: the scaled target, less the softness share of its
            // multiplier and the acceleration that both bodies already have along the row.
            float delta = rhs[r] - old * diag[r] - (J[r][0] * a1[0] + J[r][1] * a1[1] + J[r][2] * a1[2]) -
                          (J[r][3] * a2[0] + J[r][4] * a2[1] + J[r][5] * a2[2]);
            // The bounds follow the normal row in every sweep. If lambda[1] is 10, row 2 with
            // coefficient 0.4 may range from -4 to 4.
            if (inputs[r].normal >= 0)
            {
                upper[r] = lambda[inputs[r].normal] * inputs[r].coefficient;
                lower[r] = -upper[r];
            }
            const float x = old + delta;
            // A clamped row passes on only the change that was really made. With old 1.5, delta
            // 0.8 and an upper bound of 2, the multiplier becomes 2 and delta 0.5.
            if (x < lower[r])
                delta = (lambda[r] = lower[r]) - old;
            else if (x > upper[r])
                delta = (lambda[r] = upper[r]) - old;
            else
                lambda[r] = x;
            // In row 0 both pointers name the same slot, so the two halves add up there.
            for (int k = 0; k < 3; ++k)
                a1[k] += delta * B[r][k];
            for (int k = 0; k < 3; ++k)
                a2[k] += delta * B[r][3 + k];
        }
    }

    for (uint32_t r = 0; r < count; ++r)
    {
        SCOPED_TRACE(r);
        // Comparing bit patterns tells -0 from 0, which a float comparison would call equal.
        EXPECT_EQ(std::bit_cast<uint32_t>(solver.GetMultiplier(r)), std::bit_cast<uint32_t>(lambda[r]));
        // The bounds are compared too, because the friction rows' bounds are results of the last
        // sweep.
        EXPECT_EQ(std::bit_cast<uint32_t>(solver.GetLowerBound(r)), std::bit_cast<uint32_t>(lower[r]));
        EXPECT_EQ(std::bit_cast<uint32_t>(solver.GetUpperBound(r)), std::bit_cast<uint32_t>(upper[r]));
    }
    for (uint32_t slot = 0; slot < 3; ++slot)
    {
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(std::bit_cast<uint32_t>(solver.GetAcceleration(slot)[k]),
                      std::bit_cast<uint32_t>(accelerations[slot][k]));
    }
    EXPECT_NE(lambda[0], 0.0f);  // the rows did act
    EXPECT_NE(lambda[5], 0.0f);
    EXPECT_NE(lambda[7], 0.0f);
    // The solver is local to this test, so the bodies must let go of its storage before it is
    // destroyed.
    a->SetConstraintAcceleration(nullptr);
    b->SetConstraintAcceleration(nullptr);
    world->SetConstraintAcceleration(nullptr);
}
