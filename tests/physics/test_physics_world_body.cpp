// The engine's static body is the world the solver takes as immovable:
// whatever a program or a script asks of it (mass, pose, velocities,
// forces, a record), it stays massless and at rest at the origin, and the
// bodies tied to it by joints and contacts move exactly as if nothing had
// been asked. An engine record whose world is anything else is refused.

#include "physics_fixture.h"

#include "Core_File.h"
#include "Physics_ConstantForce.h"
#include "Physics_JointNail.h"

#include <functional>
#include <string>
#include <vector>

using namespace PhysicsTest;

namespace
{
// Everything the solver reads of a body, and its force list, as bit patterns.
std::vector<uint32_t> BodyBits(const RigidBody& body)
{
    const MassProperties& mass = body.GetMassProperties();
    const Math::Matrix3x3& m = body.GetMatrix();
    std::vector<uint32_t> bits;
    for (float value : {mass.GetMass(), mass.GetInverseMass(), mass.GetInertia(), mass.GetInverseInertia(),
                        mass.GetCenterOfMass().x, mass.GetCenterOfMass().y, body.GetPosition().x,
                        body.GetPosition().y, body.GetOrientationRadians(), body.GetVelocity().x,
                        body.GetVelocity().y, body.GetAngularVelocityRadians(), body.GetForceSum().x,
                        body.GetForceSum().y, body.GetTorqueSum(), m.m00, m.m01, m.m02, m.m10, m.m11, m.m12})
        bits.push_back(std::bit_cast<uint32_t>(value));
    bits.push_back(body.GetForces().GetSlotCount());
    return bits;
}

// A ball resting on the ground (a contact to the world each frame) and a bob
// hanging from a nail to the world, both under gravity at the game's scale.
struct WorldScene
{
    uint32_t ball = 0;
    Core::SmartPtr<Joint> nail;

    static void TouchGround(PhysicsEngine* engine, void* word)
    {
        const uint32_t ball = static_cast<WorldScene*>(word)->ball;
        const Math::Point2D centre = engine->GetRigidBody(ball)->GetPosition();
        engine->AddContact(ball, 0,
                           Core::SmartPtr<Contact>(MARROW_NEW Contact(Math::Point2D(centre.x, centre.y - 1.0f),
                                                                      Math::Vector2D(0.0f, 1.0f), centre,
                                                                      Math::Point2D(), 0.0f, 0.2f, 0.5f, 1)));
    }

    void Build(PhysicsEngine& engine)
    {
        engine.SetScale(15.0f);
        engine.SetAccuracy(50);
        engine.SetContactListUpdate(&TouchGround);
        engine.SetContactListUpdateData(this);
        Core::SmartPtr<RigidBody> resting = MakeBody(Math::Point2D(0.0f, 1.0f), 1.0f, 1.0f);
        AddGravity(*resting);
        ball = engine.AddRigidBody(resting);
        Core::SmartPtr<RigidBody> bob = MakeBody(Math::Point2D(20.0f, -10.0f), 1.0f, 1.0f);
        AddGravity(*bob);
        nail = MARROW_NEW JointNail(Math::Point2D(20.0f, 0.0f), Math::Vector2D(1.0f, 0.0f), 0.0f, 0.0f, 360.0f, 0.2f);
        engine.AddJoint(0, engine.AddRigidBody(bob), nail);
    }
};

Core::SmartPtr<Force> UpwardPush()
{
    return Core::SmartPtr<Force>(MARROW_NEW ConstantForce(Math::Vector2D(0.0f, 100.0f), 0.0f));
}

class WorldBodyTest : public PhysicsScriptFixture
{
protected:
    // Builds the scene in a fresh engine (the script's "engine"), with the
    // nail as "nail" and a free force as "force".
    void StartScene()
    {
        engine = MARROW_NEW PhysicsEngine();
        ResetProcessValues(*engine);
        SetGlobal("engine", engine.Get());
        scene = WorldScene();
        scene.Build(*engine);
        SetGlobal("nail", scene.nail.Get());
        force = UpwardPush();
        SetGlobal("force", force.Get());
        RunFrames(*engine, 30);
    }

    struct Result
    {
        std::vector<uint32_t> bodies;
        std::vector<uint8_t> record;
    };

    // The table's bodies and the engine's record after the scene's frames,
    // with act done half way.
    Result Outcome(const std::function<void(RigidBody&)>& act)
    {
        StartScene();
        RigidBody& world = *engine->GetOwnStaticBody();
        const std::vector<uint32_t> before = BodyBits(world);
        act(world);
        EXPECT_EQ(BodyBits(world), before);
        RunFrames(*engine, 30);
        EXPECT_EQ(BodyBits(world), before);
        Core::MemoryFile file;
        file.WriteObject(engine.Get());
        return Result{Snapshot(*engine), std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize())};
    }

    WorldScene scene;
    Core::SmartPtr<Force> force;
};

// A body record: what a program could hand the world's Load.
std::vector<uint8_t> BodyRecord()
{
    Core::MemoryFile file;
    MakeBody(Math::Point2D(3.0f, 4.0f))->Save(file);
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
}
} // namespace

TEST_F(WorldBodyTest, TheWorldStaysImmovableWhateverAProgramOrAScriptAsks)
{
    const Result undisturbed = Outcome([](RigidBody&) {});
    const float nan = std::nanf("");
    const std::vector<uint8_t> record = BodyRecord();
    struct Case
    {
        const char* name;
        std::function<void(RigidBody&)> act;
    };
    const Case programs[] = {
        {"mass", [](RigidBody& w) { w.SetMassProperties(MassProperties(2.0f, 2.0f, Math::Point2D(1.0f, 0.0f))); }},
        {"NaN mass", [nan](RigidBody& w) { w.SetMassProperties(MassProperties(nan, nan, Math::Point2D())); }},
        {"position", [](RigidBody& w) { w.SetPosition(Math::Point2D(0.0f, 5.0f)); }},
        {"orientation", [](RigidBody& w) { w.SetOrientation(30.0f); }},
        {"velocity", [](RigidBody& w) { w.SetVelocity(Math::Vector2D(0.0f, 30.0f)); }},
        {"angular velocity", [](RigidBody& w) { w.SetAngularVelocity(90.0f); }},
        {"shifted pose", [](RigidBody& w) { w.ShiftPose(0.0f, 3.0f, 0.5f); }},
        {"force", [](RigidBody& w) { EXPECT_EQ(w.AddForce(UpwardPush()), Forces::NoIndex); }},
        {"force on its list", [](RigidBody& w) { EXPECT_EQ(w.GetForces().AddForce(UpwardPush()), Forces::NoIndex); }},
        {"integrated with an acceleration",
         [](RigidBody& w) {
             float kick[3] = {0.0f, 50.0f, 1.0f};
             w.SetConstraintAcceleration(kick);
             EXPECT_EQ(w.Integrate(0.1f), 0);
             w.SetConstraintAcceleration(nullptr);
         }},
        {"a body record loaded",
         [&record](RigidBody& w) {
             Core::MemoryFile file(record.data(), record.size());
             w.Load(file);
             EXPECT_TRUE(file.HasReadError());
         }},
    };
    for (const Case& c : programs)
    {
        SCOPED_TRACE(c.name);
        const Result result = Outcome(c.act);
        EXPECT_EQ(result.bodies, undisturbed.bodies);
        EXPECT_TRUE(result.record == undisturbed.record);
    }

    // Script routes to the world: the engine's entry and a joint's end.
    // Setters answer nothing, AddForce nil.
    const char* const scripts[] = {
        "local m = w:GetMassProperties() m:SetMass(3) m:SetInertia(3) w:SetMassProperties(m)",
        "local m = w:GetMassProperties() m:SetMass(0/0) m:SetCenterOfMass({X = 1, Y = 0}) w:SetMassProperties(m)",
        "w:SetVelocity({X = 0, Y = 30})",
        "w:SetVelocity({X = 1/0, Y = 0/0})",
        "w:SetAngularVelocity(90)",
        "w:SetAngularVelocity(-1/0)",
        "w:SetPosition({X = 0, Y = 5})",
        "w:SetOrientation(30)",
        "w:SetOrientation(0/0)",
        "assert(w:AddForce(force) == nil)",
    };
    for (const char* route : {"local w = engine:GetStaticBody() ", "local w = nail:GetBody1() "})
    {
        for (const char* chunk : scripts)
        {
            SCOPED_TRACE(std::string(route) + chunk);
            const Result result = Outcome([&](RigidBody&) { EXPECT_EQ(Run(std::string(route) + chunk), ""); });
            EXPECT_EQ(result.bodies, undisturbed.bodies);
            EXPECT_TRUE(result.record == undisturbed.record);
        }
    }
    // The refused force stays free for a body that may take it.
    EXPECT_EQ(engine->GetRigidBody(scene.ball)->AddForce(force), 1u);
}

// A loaded world is the loaded engine's immovable world too.
TEST_F(WorldBodyTest, ALoadedWorldStaysImmovable)
{
    StartScene();
    Core::SmartPtr<PhysicsEngine> loaded = SaveAndLoad(*engine);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->Validate());
    RigidBody& world = *loaded->GetOwnStaticBody();
    const std::vector<uint32_t> before = BodyBits(world);
    SetGlobal("engine", loaded.Get());
    EXPECT_EQ(Run("local w = engine:GetStaticBody() local m = w:GetMassProperties() m:SetMass(3) "
                  "w:SetMassProperties(m) w:SetVelocity({X = 0, Y = 30}) w:SetPosition({X = 0, Y = 5}) "
                  "assert(w:AddForce(force) == nil)"),
              "");
    world.SetOrientation(45.0f);
    loaded->SetContactListUpdate(&WorldScene::TouchGround);
    loaded->SetContactListUpdateData(&scene);
    RunFrames(*loaded, 30);
    EXPECT_EQ(BodyBits(world), before);
    EXPECT_TRUE(loaded->Validate());
}

// An engine record is its tag, its static body's record, then the rest; an
// empty engine's rest names no object, so any body record fits before it.
TEST_F(PhysicsFixture, AnEngineRecordWhoseWorldCouldMoveIsRefused)
{
    Core::MemoryFile empty;
    PhysicsEngine().Save(empty);
    const std::vector<uint8_t> emptyRecord(empty.GetData(), empty.GetData() + empty.GetSize());
    auto worldLike = [] {
        return Core::SmartPtr<RigidBody>(
            MARROW_NEW RigidBody(MassProperties(0.0f, 0.0f, Math::Point2D()), 0, nullptr, nullptr, nullptr));
    };
    Core::MemoryFile plainWorld;
    plainWorld.WriteObject(worldLike().Get());
    const std::size_t restAt = sizeof(uint32_t) + plainWorld.GetSize();
    ASSERT_LT(restAt, emptyRecord.size());

    auto recordWith = [&](const Core::SmartPtr<RigidBody>& world) {
        Core::MemoryFile file;
        file.WriteValue(PhysicsEngine::SavedTag);
        file.WriteObject(world.Get());
        std::vector<uint8_t> bytes(file.GetData(), file.GetData() + file.GetSize());
        bytes.insert(bytes.end(), emptyRecord.begin() + static_cast<std::ptrdiff_t>(restAt), emptyRecord.end());
        return bytes;
    };

    struct Case
    {
        const char* name;
        std::function<void(RigidBody&)> change;
    };
    const Case cases[] = {
        {"mass", [](RigidBody& w) { w.SetMassProperties(MassProperties(2.0f, 0.0f, Math::Point2D())); }},
        {"inertia", [](RigidBody& w) { w.SetMassProperties(MassProperties(0.0f, 2.0f, Math::Point2D())); }},
        {"NaN mass", [](RigidBody& w) { w.SetMassProperties(MassProperties(std::nanf(""), 0.0f, Math::Point2D())); }},
        {"centre of mass", [](RigidBody& w) { w.SetMassProperties(MassProperties(0.0f, 0.0f, Math::Point2D(1.0f, 0.0f))); }},
        {"position", [](RigidBody& w) { w.SetPosition(Math::Point2D(0.0f, 5.0f)); }},
        {"orientation", [](RigidBody& w) { w.SetOrientation(30.0f); }},
        {"velocity", [](RigidBody& w) { w.SetVelocity(Math::Vector2D(0.0f, 30.0f)); }},
        {"angular velocity", [](RigidBody& w) { w.SetAngularVelocity(90.0f); }},
        {"matrices of another pose",
         [](RigidBody& w) {
             w.SetOrientation(30.0f);
             w.ShiftPose(0.0f, 0.0f, -w.GetOrientationRadians());
         }},
        {"a force", [](RigidBody& w) { w.AddForce(UpwardPush()); }},
        {"a force sum",
         [](RigidBody& w) {
             w.AddForce(UpwardPush());
             w.ApplyForces(Frame);
             w.RemoveAllForces();
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Core::SmartPtr<RigidBody> world = worldLike();
        c.change(*world);
        const std::vector<uint8_t> bytes = recordWith(world);
        Core::MemoryFile file(bytes.data(), bytes.size());
        PhysicsEngine target;
        RigidBody* ownWorld = target.GetOwnStaticBody();
        const Core::SmartPtr<RigidBody> kept = MakeBody(Math::Point2D(1.0f, 2.0f));
        target.AddRigidBody(kept);
        target.Load(file);
        EXPECT_TRUE(file.HasReadError());
        EXPECT_EQ(target.GetOwnStaticBody(), ownWorld);
        EXPECT_EQ(target.GetRigidBody(1), kept);
    }

    // The unchanged world-like record loads, as the target's immovable world,
    // and is saved again as it was read.
    const std::vector<uint8_t> bytes = recordWith(worldLike());
    Core::MemoryFile file(bytes.data(), bytes.size());
    PhysicsEngine target;
    target.Load(file);
    EXPECT_FALSE(file.HasReadError());
    EXPECT_TRUE(target.GetOwnStaticBody()->IsStaticBody());
    EXPECT_TRUE(target.Validate());
    Core::MemoryFile again;
    target.Save(again);
    EXPECT_TRUE(std::vector<uint8_t>(again.GetData(), again.GetData() + again.GetSize()) == bytes);
}
