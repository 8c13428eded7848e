// A force's Evaluate is the game's code, called while the engine walks its
// body's force list: each row has the middle one of three forces act on the
// list, its body or the engine from inside its evaluation, once, and checks
// whom the pass evaluated, what the body's force sum counted, what the list
// holds after it and what the next pass evaluates. The test holds neither the
// body nor the forces, so that anything the walk touches after letting it go
// is a use after free.

#include "physics_fixture.h"

#include "Core_File.h"
#include "Physics_ConstantForce.h"

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace PhysicsTest;

namespace
{

struct ForceWalkScene;

// Force id pushes with 2^id along x: a force sum names who counted.
class ProbeForce : public Force
{
public:
    ProbeForce(ForceWalkScene& owner, int probeId)
        : Force(Math::Point2D(), Math::Vector2D(static_cast<float>(1 << probeId), 0.0f), 0.0f), scene(owner),
          id(probeId)
    {
    }
    Core::Object* Clone() const override { return MARROW_NEW ProbeForce(*this); }
    void Evaluate(float dt) override;

    ForceWalkScene& scene;
    int id;
};

constexpr int ActingId = 1;
constexpr int AddedId = 3;

struct ForceWalkScene
{
    PhysicsEngine* engine = nullptr;
    uint32_t bodyIndex = 0;
    std::function<void(ForceWalkScene&, ProbeForce&)> act;
    bool armed = false;
    std::vector<int> evaluated;

    void Build(PhysicsEngine& target)
    {
        engine = &target;
        bodyIndex = engine->AddRigidBody(MakeBody(Math::Point2D()));
        for (int id = 0; id < 3; ++id)
            Body()->AddForce(Probe(id));
    }

    Core::SmartPtr<Force> Probe(int id) { return Core::SmartPtr<Force>(MARROW_NEW ProbeForce(*this, id)); }
    RigidBody* Body() const { return engine->GetRigidBody(bodyIndex).Get(); }

    // The slots' ids, -1 for an empty slot.
    std::vector<int> Slots() const
    {
        std::vector<int> ids;
        const Forces& forces = Body()->GetForces();
        for (uint32_t slot = 0; slot < forces.GetSlotCount(); ++slot)
        {
            const auto* probe = static_cast<const ProbeForce*>(forces.GetForce(slot));
            ids.push_back(probe != nullptr ? probe->id : -1);
        }
        return ids;
    }

    // One dynamics pass; the ids it evaluated.
    std::vector<int> Pass()
    {
        evaluated.clear();
        engine->Update(Frame);
        return evaluated;
    }
};

void ProbeForce::Evaluate(float)
{
    evaluatedForce = vector;
    scene.evaluated.push_back(id);
    if (id == ActingId && scene.armed)
    {
        scene.armed = false;
        scene.act(scene, *this);
    }
}

void AddSuccessor(ForceWalkScene& s)
{
    uint32_t index = 0;
    EXPECT_TRUE(s.engine->AddRigidBodyForce(s.bodyIndex, s.Probe(AddedId), index));
}

struct ForceWalkRow
{
    const char* name;
    std::function<void(ForceWalkScene&, ProbeForce&)> act;
    // The acting force's time runs out in the acting pass.
    bool expires;
    std::vector<int> evaluated;
    float forceSum;
    // Empty when the body is gone.
    std::vector<int> slotsAfter;
    std::vector<int> nextEvaluated;
    float nextForceSum;
};

void PrintTo(const ForceWalkRow& row, std::ostream* out)
{
    *out << row.name;
}

const ForceWalkRow forceWalkRows[] = {
    {"Nothing", [](ForceWalkScene&, ProbeForce&) {}, false, {0, 1, 2}, 7.0f, {0, 1, 2}, {0, 1, 2}, 7.0f},
    // Its own evaluation counts, as an expiring force's last one does.
    {"RemovesItself", [](ForceWalkScene& s, ProbeForce&) { EXPECT_TRUE(s.engine->RemoveRigidBodyForce(s.bodyIndex, 1)); },
     false, {0, 1, 2}, 7.0f, {0, -1, 2}, {0, 2}, 5.0f},
    {"RemovesTheNext", [](ForceWalkScene& s, ProbeForce&) { s.Body()->RemoveForce(2); }, false, {0, 1}, 3.0f,
     {0, 1, -1}, {0, 1}, 3.0f},
    {"RemovesAnEarlierOne", [](ForceWalkScene& s, ProbeForce&) { s.Body()->RemoveForce(0); }, false, {0, 1, 2},
     7.0f, {-1, 1, 2}, {1, 2}, 6.0f},
    {"RemovesEveryForceOfItsBody",
     [](ForceWalkScene& s, ProbeForce&) { EXPECT_TRUE(s.engine->RemoveAllRigidBodyForces(s.bodyIndex)); }, false,
     {0, 1}, 3.0f, {-1, -1, -1}, {}, 0.0f},
    {"AddsAForce", [](ForceWalkScene& s, ProbeForce&) { AddSuccessor(s); }, false, {0, 1, 2}, 7.0f, {0, 1, 2, 3},
     {0, 1, 2, 3}, 15.0f},
    // The successor takes the freed slot and acts from the next pass.
    {"ReplacesItself",
     [](ForceWalkScene& s, ProbeForce&) {
         s.Body()->RemoveForce(1);
         AddSuccessor(s);
     },
     false, {0, 1, 2}, 7.0f, {0, 3, 2}, {0, 3, 2}, 13.0f},
    // Dropping the expired force by its old slot would drop the successor.
    {"ExpiresAndReplacesItself",
     [](ForceWalkScene& s, ProbeForce&) {
         s.Body()->RemoveForce(1);
         AddSuccessor(s);
     },
     true, {0, 1, 2}, 7.0f, {0, 3, 2}, {0, 3, 2}, 13.0f},
    {"ExpiresAndMovesToAnotherSlot",
     [](ForceWalkScene& s, ProbeForce& self) {
         const Core::SmartPtr<Force> held = &self;
         s.Body()->RemoveForce(1);
         AddSuccessor(s);
         s.Body()->AddForce(held);
     },
     true, {0, 1, 2}, 7.0f, {0, 3, 2, -1}, {0, 3, 2}, 13.0f},
    // The body (the walked list's owner) leaves: the rest of its forces are
    // not called, and nothing holds it once the pass has ended.
    {"RemovesItsBody", [](ForceWalkScene& s, ProbeForce&) { EXPECT_TRUE(s.engine->RemoveRigidBody(s.bodyIndex)); },
     false, {0, 1}, 0.0f, {}, {}, 0.0f},
    {"ResetsTheEngine", [](ForceWalkScene& s, ProbeForce&) { s.engine->Reset(); }, false, {0, 1}, 0.0f, {}, {},
     0.0f},
};

class ForceWalkRows : public PhysicsFixture, public testing::WithParamInterface<ForceWalkRow>
{
};

TEST_P(ForceWalkRows, AForceActingFromItsEvaluateLeavesTheDocumentedList)
{
    const ForceWalkRow& row = GetParam();
    ForceWalkScene scene;
    scene.Build(*engine);
    scene.act = row.act;
    EXPECT_EQ(scene.Pass(), (std::vector<int>{0, 1, 2}));
    if (row.expires)
    {
        Force* acting = scene.Body()->GetForces().GetForce(ActingId);
        acting->SetTimeToLive(acting->GetTime() + Frame / 2.0f);
    }

    scene.armed = true;
    EXPECT_EQ(scene.Pass(), row.evaluated);
    EXPECT_FALSE(scene.armed) << "the acting force was not evaluated";
    if (row.slotsAfter.empty())
    {
        EXPECT_EQ(scene.Body(), nullptr);
        EXPECT_TRUE(scene.Pass().empty());
    }
    else
    {
        EXPECT_EQ(scene.Body()->GetForceSum().x, row.forceSum);
        EXPECT_EQ(scene.Slots(), row.slotsAfter);
        EXPECT_EQ(scene.Pass(), row.nextEvaluated);
        EXPECT_EQ(scene.Body()->GetForceSum().x, row.nextForceSum);
    }

    // The world goes on: a body added now is stepped.
    RunFrames(*engine, 1);
    Core::SmartPtr<RigidBody> late = MakeBody(Math::Point2D());
    late->SetVelocity(Math::Vector2D(1.0f, 0.0f));
    const uint32_t lateIndex = engine->AddRigidBody(late);
    RunFrames(*engine, 1);
    EXPECT_GT(engine->GetRigidBody(lateIndex)->GetPosition().x, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Actions, ForceWalkRows, testing::ValuesIn(forceWalkRows),
                         [](const testing::TestParamInfo<ForceWalkRow>& info) { return std::string(info.param.name); });

// A force kind whose Save or Clone, the game's code, acts once; it is
// saved as the constant force it is.
class ActingCopyForce : public ConstantForce
{
public:
    ActingCopyForce() : ConstantForce(Math::Vector2D(1.0f, 0.0f), 0.0f) {}
    Core::Object* Clone() const override
    {
        Act();
        return MARROW_NEW ConstantForce(vector, timeToLive);
    }
    void Save(Core::File& file) override
    {
        Act();
        ConstantForce::Save(file);
    }

    mutable std::function<void()> act;

private:
    void Act() const
    {
        if (act)
            std::exchange(act, nullptr)();
    }
};

struct CopyRow
{
    const char* name;
    std::function<void(PhysicsEngine&, uint32_t body)> act;
};

// The acting force first in its body's list, two constant forces after it;
// another body beside. The test holds none of them. The acting force's first
// copy sets `acted` and does `action` to the engine and the body; the body's
// number is returned.
uint32_t BuildCopyScene(PhysicsEngine& engine, const std::function<void(PhysicsEngine&, uint32_t)>& action,
                        bool& acted)
{
    const uint32_t body = engine.AddRigidBody(MakeBody(Math::Point2D()));
    engine.AddRigidBody(MakeBody(Math::Point2D(3.0f, 0.0f)));
    auto* acting = MARROW_NEW ActingCopyForce();
    acting->act = [&engine, &action, &acted, body] {
        acted = true;
        action(engine, body);
    };
    engine.GetRigidBody(body)->AddForce(Core::SmartPtr<Force>(acting));
    for (int i = 0; i < 2; ++i)
        engine.GetRigidBody(body)->AddForce(
            Core::SmartPtr<Force>(MARROW_NEW ConstantForce(Math::Vector2D(1.0f, 0.0f), 0.0f)));
    return body;
}

uint32_t ForceCount(const RigidBody& body)
{
    uint32_t count = 0;
    for (uint32_t slot = 0; slot < body.GetForces().GetSlotCount(); ++slot)
        count += body.GetForces().GetForce(slot) != nullptr ? 1 : 0;
    return count;
}

const CopyRow copyRows[] = {
    {"removes every force of its body", [](PhysicsEngine& e, uint32_t body) { e.RemoveAllRigidBodyForces(body); }},
    {"adds forces to its body",
     [](PhysicsEngine& e, uint32_t body) {
         for (int i = 0; i < 40; ++i)
             e.GetRigidBody(body)->AddForce(
                 Core::SmartPtr<Force>(MARROW_NEW ConstantForce(Math::Vector2D(0.0f, 1.0f), 0.0f)));
     }},
    {"adds bodies to the engine",
     [](PhysicsEngine& e, uint32_t) {
         for (int i = 0; i < 200; ++i)
             e.AddRigidBody(MakeBody(Math::Point2D(0.0f, 9.0f)));
     }},
    {"removes its body from the engine", [](PhysicsEngine& e, uint32_t body) { e.RemoveRigidBody(body); }},
};

} // namespace

// The record is the engine as it stood when the write began: each body and
// force written is held until written, and changes made meanwhile are the
// engine's, not the record's.
TEST_F(PhysicsFixture, AForceWrittenWithItsEngineMayChangeItFromItsSave)
{
    for (const CopyRow& row : copyRows)
    {
        SCOPED_TRACE(row.name);
        engine = Core::SmartPtr<PhysicsEngine>(MARROW_NEW PhysicsEngine());
        bool acted = false;
        const uint32_t body = BuildCopyScene(*engine, row.act, acted);

        Core::MemoryFile record;
        engine->Save(record);
        EXPECT_TRUE(acted) << "the force's Save never ran";

        Core::SmartPtr<PhysicsEngine> loaded(MARROW_NEW PhysicsEngine());
        loaded->Load(record);
        ASSERT_FALSE(record.HasReadError());
        EXPECT_TRUE(loaded->Validate());
        ASSERT_EQ(loaded->GetRigidBodies().size(), 2u);
        EXPECT_EQ(ForceCount(*loaded->GetRigidBody(body)), 3u);
        RunFrames(*loaded, 1);
        ResetProcessValues(*engine);
    }
}

// A clone takes copies of the forces its source holds as each is reached:
// one removed by an earlier force's Clone is not copied.
TEST_F(PhysicsFixture, AForceClonedWithItsBodyMayChangeItsBodysForcesFromItsClone)
{
    struct CloneRow
    {
        const char* name;
        std::function<void(PhysicsEngine&, uint32_t)> act;
        uint32_t sourceAfter;
        uint32_t cloneForces;
    };
    const CloneRow rows[] = {
        {"removes itself", [](PhysicsEngine& e, uint32_t body) { e.RemoveRigidBodyForce(body, 0); }, 2, 3},
        {"removes every force of its body", [](PhysicsEngine& e, uint32_t body) { e.RemoveAllRigidBodyForces(body); },
         0, 1},
        {"adds forces to its body", copyRows[1].act, 43, 43},
    };
    for (const CloneRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        engine = Core::SmartPtr<PhysicsEngine>(MARROW_NEW PhysicsEngine());
        bool acted = false;
        const uint32_t body = BuildCopyScene(*engine, row.act, acted);

        const uint32_t clone = engine->CloneRigidBody(body, nullptr);
        ASSERT_NE(clone, 0u);
        EXPECT_TRUE(acted) << "the force's Clone never ran";
        EXPECT_EQ(ForceCount(*engine->GetRigidBody(body)), row.sourceAfter);
        EXPECT_EQ(ForceCount(*engine->GetRigidBody(clone)), row.cloneForces);
        RunFrames(*engine, 1);
    }
}
