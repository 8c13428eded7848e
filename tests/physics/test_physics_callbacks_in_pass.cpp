#include "physics_fixture.h"

#include "Core_File.h"
#include "Physics_JointNail.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// What a callback may ask of the engine in the middle of a pass: each hook
// the engine calls out through (a body's transform and correction
// callbacks, the contact callback, a force's evaluation, a game's joint
// kind filling its rows) against each request that changes the world under
// the pass. The test holds no body
// itself, so that a body the engine still touches after letting it go is a
// use after free.

using namespace PhysicsTest;

namespace
{

enum class PassHook
{
    Transform,
    Correction,
    Contact,
    Force,
    ForceOnFirst,
    JointRows
};

enum class PassAction
{
    RemoveOwn,
    RemoveOther,
    AddMany,
    Reset,
    NestedUpdate,
    NestedCorrection
};

constexpr uint32_t AddedInPassCount = 200;

struct CallbackScene;

// The user word of a watched body.
struct WatchedBody
{
    CallbackScene* scene = nullptr;
    uint32_t index = 0;
    int callsThisPass = 0;
    int callsAfterAction = 0;
    int releases = 0;
};

// A force on a watched body that acts when the scene's hook is a force and
// its body the actor.
class ActingForce : public Physics2D::Force
{
public:
    ActingForce(CallbackScene& scene, WatchedBody& body) : scene(scene), body(body) {}
    Core::Object* Clone() const override { return MARROW_NEW ActingForce(*this); }
    void Evaluate(float dt) override;

private:
    CallbackScene& scene;
    WatchedBody& body;
};

// A game's joint kind: a nail that acts once it has filled its rows, when
// the scene's hook is a joint's.
class ActingJoint : public Physics2D::JointNail
{
public:
    explicit ActingJoint(CallbackScene& scene)
        : JointNail(Math::Point2D(2.0f, 0.5f), Math::Vector2D(1.0f, 0.0f), 0.0f, 0.0f, 0.0f, 0.2f), scene(scene)
    {
    }
    void FillRows() override;

private:
    CallbackScene& scene;
};

// Bodies a, b and c moving right; a freed slot between b and c; contacts
// each correction pass: a and b on the ground and against each other; for
// the joint's hook, a game's joint ties a to b. The acting hook fires once,
// at the actor's call: a, or c for the force (c, untouched by contacts, is
// held by the table alone, in its last slot); a and c each have a force, and
// the force on the first body acts at a's, whose slot the walk of the forces
// goes on from.
struct CallbackScene
{
    PhysicsEngine* engine = nullptr;
    PassHook hook = PassHook::Transform;
    PassAction action = PassAction::RemoveOwn;
    bool armed = false;
    bool acted = false;
    bool answer = false;
    WatchedBody a, b, c;
    uint32_t freedIndex = 0;
    std::vector<uint32_t> added;

    static int32_t OnTransform(RigidBody*, void* word) { return Called(word, PassHook::Transform); }
    static int32_t OnCorrection(RigidBody*, void* word) { return Called(word, PassHook::Correction); }

    static int32_t OnRelease(RigidBody*, void* word)
    {
        ++static_cast<WatchedBody*>(word)->releases;
        return 0;
    }

    static int32_t Called(void* word, PassHook kind)
    {
        auto* watched = static_cast<WatchedBody*>(word);
        CallbackScene& scene = *watched->scene;
        ++watched->callsThisPass;
        if (scene.acted)
            ++watched->callsAfterAction;
        if (watched == &scene.Actor() && kind == scene.hook)
            scene.Act();
        return 0;
    }

    static void OnContacts(PhysicsEngine* engine, void* word)
    {
        auto& scene = *static_cast<CallbackScene*>(word);
        engine->AddContact(scene.a.index, 0, Touch(Math::Point2D(0.0f, 0.0f)));
        if (scene.hook == PassHook::Contact)
            scene.Act();
        engine->AddContact(scene.b.index, 0, Touch(Math::Point2D(4.0f, 0.0f)));
        engine->AddContact(scene.a.index, scene.b.index, Touch(Math::Point2D(2.0f, 0.0f)));
    }

    static Core::SmartPtr<Contact> Touch(const Math::Point2D& at)
    {
        return Core::SmartPtr<Contact>(MARROW_NEW Contact(at, Math::Vector2D(0.0f, 1.0f), Math::Point2D(),
                                                          Math::Point2D(), 0.1f, 0.0f, 0.5f, 1));
    }

    void Act()
    {
        if (!armed)
            return;
        armed = false;
        acted = true;
        switch (action)
        {
        case PassAction::RemoveOwn:
            answer = engine->RemoveRigidBody(Actor().index);
            break;
        case PassAction::RemoveOther:
            answer = engine->RemoveRigidBody(b.index);
            break;
        case PassAction::AddMany:
            for (uint32_t i = 0; i < AddedInPassCount; ++i)
            {
                Core::SmartPtr<RigidBody> body = MakeBody(Math::Point2D(0.0f, 100.0f));
                body->SetVelocity(Math::Vector2D(0.0f, -5.0f));
                added.push_back(engine->AddRigidBody(body));
            }
            break;
        case PassAction::Reset:
            engine->Reset();
            break;
        case PassAction::NestedUpdate:
            engine->Update(Frame);
            break;
        case PassAction::NestedCorrection:
            engine->PostCollisionUpdate(Frame);
            break;
        }
    }

    WatchedBody& Actor() { return hook == PassHook::Force ? c : a; }

    bool IsForceHook() const { return hook == PassHook::Force || hook == PassHook::ForceOnFirst; }

    uint32_t AddWatched(WatchedBody& watched, float x)
    {
        Core::SmartPtr<RigidBody> body = MakeBody(Math::Point2D(x, 0.5f));
        body->SetVelocity(Math::Vector2D(1.0f, 0.0f));
        body->SetTransformCallback(&OnTransform);
        body->SetCorrectionCallback(&OnCorrection);
        body->SetReleaseCallback(&OnRelease);
        body->SetUserData(&watched);
        watched.scene = this;
        watched.index = engine->AddRigidBody(body);
        return watched.index;
    }

    void Build(PhysicsEngine& target)
    {
        engine = &target;
        AddWatched(a, 0.0f);
        AddWatched(b, 4.0f);
        freedIndex = engine->AddRigidBody(MakeBody(Math::Point2D()));
        AddWatched(c, 8.0f);
        for (WatchedBody* forced : {&a, &c})
            engine->GetRigidBody(forced->index)->AddForce(Core::SmartPtr<Force>(MARROW_NEW ActingForce(*this, *forced)));
        if (hook == PassHook::JointRows)
            engine->AddJoint(a.index, b.index, Core::SmartPtr<Joint>(MARROW_NEW ActingJoint(*this)));
        engine->RemoveRigidBody(freedIndex);
        engine->SetContactListUpdate(&OnContacts);
        engine->SetContactListUpdateData(this);
        RunFrames(*engine, 1);  // last frame's contacts, kept or not by the next
    }

    // The pass the hook runs in, the action armed.
    void RunActingPass()
    {
        for (WatchedBody* watched : {&a, &b, &c})
            watched->callsThisPass = 0;
        armed = true;
        if (hook == PassHook::Transform || IsForceHook() || hook == PassHook::JointRows)
            engine->Update(Frame);
        else
            engine->PostCollisionUpdate(Frame);
    }
};

void ActingForce::Evaluate(float)
{
    if (scene.IsForceHook() && &body == &scene.Actor())
        scene.Act();
}

void ActingJoint::FillRows()
{
    JointNail::FillRows();
    scene.Act();
}

struct PassRow
{
    PassHook hook;
    PassAction action;
};

std::string DescribePassRow(const PassRow& row)
{
    static const char* const hooks[] = {"transform", "correction", "contact", "force", "force on the first body",
                                        "joint rows"};
    static const char* const actions[] = {"remove own body", "remove another body", "add 200 bodies",
                                          "reset",           "nested Update",       "nested PostCollisionUpdate"};
    return std::string(hooks[static_cast<int>(row.hook)]) + " callback x " + actions[static_cast<int>(row.action)];
}

int CountSaidLines(const std::string& text, const std::string& part)
{
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        count += line.find(part) != std::string::npos ? 1 : 0;
    return count;
}

void ExpectGoneAndQuiet(PhysicsEngine& engine, const WatchedBody& body)
{
    EXPECT_EQ(engine.GetRigidBody(body.index), nullptr);
    EXPECT_EQ(body.releases, 1);
    EXPECT_EQ(body.callsAfterAction, 0) << "a body taken out was called back in the same pass";
}

// The last pass's bodies, saved with the engine, are the world and bodies
// of its table.
void ExpectActiveBodiesListed(const PhysicsEngine& engine)
{
    for (const Core::SmartPtr<RigidBody>& body : engine.GetActiveBodies())
        EXPECT_TRUE(body.Get() == engine.GetOwnStaticBody() || body->GetEngine() == &engine);
}

void ExpectAddedJoinNextStep(CallbackScene& scene)
{
    ASSERT_EQ(scene.added.size(), AddedInPassCount);
    for (uint32_t index : scene.added)
    {
        ASSERT_NE(index, 0u);
        EXPECT_NE(index, scene.freedIndex) << "a freed slot was handed out during a pass";
        ASSERT_NE(scene.engine->GetRigidBody(index), nullptr);
        EXPECT_EQ(scene.engine->GetRigidBody(index)->GetPosition().y, 100.0f) << "moved by the pass it joined";
    }
    scene.engine->Update(Frame);
    for (uint32_t index : scene.added)
        EXPECT_LT(scene.engine->GetRigidBody(index)->GetPosition().y, 100.0f) << "not stepped by the next pass";
}

} // namespace

TEST_F(PhysicsFixture, CallbacksChangingTheWorldDuringAPass)
{
    const PassHook hooks[] = {PassHook::Transform, PassHook::Correction, PassHook::Contact, PassHook::Force,
                              PassHook::ForceOnFirst, PassHook::JointRows};
    const PassAction actions[] = {PassAction::RemoveOwn, PassAction::RemoveOther,  PassAction::AddMany,
                                  PassAction::Reset,     PassAction::NestedUpdate, PassAction::NestedCorrection};
    for (PassHook hook : hooks)
    {
        for (PassAction action : actions)
        {
            const PassRow row{hook, action};
            SCOPED_TRACE(DescribePassRow(row));
            // The scene outlives the engine, whose end calls its bodies' release.
            CallbackScene scene;
            Core::SmartPtr<PhysicsEngine> world(MARROW_NEW PhysicsEngine());
            scene.hook = hook;
            scene.action = action;
            scene.Build(*world);

            // Only the refusals' rows listen to the error stream, so that a
            // sanitizer's report on another row is not swallowed.
            const bool nested = action == PassAction::NestedUpdate || action == PassAction::NestedCorrection;
            if (nested)
                testing::internal::CaptureStderr();
            scene.RunActingPass();
            const std::string said = nested ? testing::internal::GetCapturedStderr() : std::string();
            ASSERT_TRUE(scene.acted);
            ExpectActiveBodiesListed(*world);

            switch (action)
            {
            case PassAction::RemoveOwn:
                EXPECT_TRUE(scene.answer);
                ExpectGoneAndQuiet(*world, scene.Actor());
                EXPECT_NE(world->GetRigidBody(scene.b.index), nullptr);
                break;
            case PassAction::RemoveOther:
                EXPECT_TRUE(scene.answer);
                ExpectGoneAndQuiet(*world, scene.b);
                EXPECT_NE(world->GetRigidBody(scene.a.index), nullptr);
                break;
            case PassAction::AddMany:
                ExpectAddedJoinNextStep(scene);
                break;
            case PassAction::Reset:
                for (const WatchedBody* body : {&scene.a, &scene.b, &scene.c})
                    ExpectGoneAndQuiet(*world, *body);
                EXPECT_TRUE(world->GetRigidBodies().empty());
                EXPECT_TRUE(world->GetActiveBodies().empty());
                EXPECT_TRUE(world->GetContacts().empty());
                break;
            case PassAction::NestedUpdate:
            case PassAction::NestedCorrection:
                EXPECT_EQ(CountSaidLines(said, "refused"), 1) << said;
                // The outer pass did its work once, the nested one none.
                EXPECT_EQ(scene.b.callsThisPass, 1);
                break;
            }
            // The world goes on: more frames, and a body added now is stepped.
            RunFrames(*world, 2);
            Core::SmartPtr<RigidBody> late = MakeBody(Math::Point2D(0.0f, 0.0f));
            late->SetVelocity(Math::Vector2D(1.0f, 0.0f));
            const uint32_t lateIndex = world->AddRigidBody(late);
            RunFrames(*world, 1);
            EXPECT_GT(world->GetRigidBody(lateIndex)->GetPosition().x, 0.0f);
        }
    }
}

namespace
{

// A body whose transform callback, once armed, removes bodies of the table:
// its own, and another when one is named.
struct SelfRemover
{
    PhysicsEngine* engine = nullptr;
    uint32_t index = 0;
    uint32_t alsoRemoved = 0;
    bool armed = false;

    static int32_t OnTransform(RigidBody*, void* word)
    {
        auto* self = static_cast<SelfRemover*>(word);
        if (self->armed)
        {
            self->armed = false;
            self->engine->RemoveRigidBody(self->index);
            if (self->alsoRemoved != 0)
                self->engine->RemoveRigidBody(self->alsoRemoved);
        }
        return 0;
    }
};

} // namespace

TEST_F(PhysicsFixture, AJointTakesTheBodiesTheTableHoldsAfterTheirCallbacks)
{
    // Adding a joint calls its bodies' transform callbacks; one removes its
    // body, whose end of the joint is then the world's, or both bodies, and
    // a joint of the world to itself is refused.
    for (const bool both : {false, true})
    {
        SCOPED_TRACE(both ? "both bodies removed" : "the first body removed");
        Core::SmartPtr<PhysicsEngine> world(MARROW_NEW PhysicsEngine());
        SelfRemover remover;
        remover.engine = world.Get();
        Core::SmartPtr<RigidBody> leaving = MakeBody(Math::Point2D(0.0f, 0.0f));
        leaving->SetTransformCallback(&SelfRemover::OnTransform);
        leaving->SetUserData(&remover);
        remover.index = world->AddRigidBody(leaving);
        const uint32_t staying = world->AddRigidBody(MakeBody(Math::Point2D(1.0f, 0.0f)));
        remover.alsoRemoved = both ? staying : 0;
        remover.armed = true;

        Core::SmartPtr<Joint> joint =
            world->AddJoint(remover.index, staying, Core::SmartPtr<Joint>(MARROW_NEW JointNail()));
        EXPECT_EQ(world->GetRigidBody(remover.index), nullptr);
        if (both)
        {
            EXPECT_EQ(joint, nullptr);
            EXPECT_EQ(world->GetRigidBody(staying), nullptr);
            EXPECT_TRUE(world->GetJoints().Empty());
            continue;
        }
        ASSERT_NE(joint, nullptr);
        EXPECT_EQ(joint->GetBody1(), world->GetOwnStaticBody());
        EXPECT_EQ(joint->GetBody2(), world->GetRigidBody(staying).Get());
    }
}

namespace
{

struct LoadingContacts
{
    Core::MemoryFile* record = nullptr;
    bool readError = false;

    static void OnContacts(PhysicsEngine* engine, void* word)
    {
        auto* self = static_cast<LoadingContacts*>(word);
        engine->Load(*self->record);
        self->readError = self->record->HasReadError();
    }
};

} // namespace

TEST_F(PhysicsFixture, ALoadIntoTheEngineFromItsOwnPassIsRefused)
{
    Core::MemoryFile record;
    engine->Save(record);
    const uint32_t index = engine->AddRigidBody(MakeBody(Math::Point2D(0.0f, 0.0f)));
    LoadingContacts loader{&record};
    engine->SetContactListUpdate(&LoadingContacts::OnContacts);
    engine->SetContactListUpdateData(&loader);

    testing::internal::CaptureStderr();
    engine->PostCollisionUpdate(Frame);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(loader.readError);
    EXPECT_EQ(CountSaidLines(said, "refused"), 1) << said;
    EXPECT_NE(engine->GetRigidBody(index), nullptr);
}

namespace
{

// A game's joint kind that acts from its UpdateAnchors, which a body's
// removal calls for each joint the body was in.
struct AnchorActingJoint : Physics2D::JointNail
{
    std::function<void()> act;
    void UpdateAnchors() override
    {
        JointNail::UpdateAnchors();
        if (act)
            std::exchange(act, nullptr)();
    }
};

Core::SmartPtr<Joint> PlainNail()
{
    return Core::SmartPtr<Joint>(
        MARROW_NEW JointNail(Math::Point2D(1.0f, 0.0f), Math::Vector2D(1.0f, 0.0f), 0.0f, 0.0f, 0.0f, 0.2f));
}

struct AnchorRow
{
    const char* name;
    // What the acting joint's UpdateAnchors does, given the engine and the
    // joints j0 (itself: a-b), j1 (a-c) and j2 (b-c).
    std::function<void(PhysicsEngine&, const std::vector<Joint*>&)> act;
    // The joints listed after the removal of a, by their place in j0..j3.
    std::vector<int> listedAfter;
};

} // namespace

TEST_F(PhysicsFixture, AJointKindsUpdateAnchorsMayChangeTheJointsWhileABodyLeaves)
{
    const AnchorRow rows[] = {
        {"removes itself", [](PhysicsEngine& e, const std::vector<Joint*>& j) { e.RemoveJoint(j[0]); }, {1, 2}},
        {"removes the next joint", [](PhysicsEngine& e, const std::vector<Joint*>& j) { e.RemoveJoint(j[1]); },
         {0, 2}},
        {"adds a joint", [](PhysicsEngine& e, const std::vector<Joint*>&) { e.AddJoint(2, 3, PlainNail()); },
         {0, 1, 2, 3}},
        {"resets the engine", [](PhysicsEngine& e, const std::vector<Joint*>&) { e.Reset(); }, {}},
    };
    for (const AnchorRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        engine = Core::SmartPtr<PhysicsEngine>(MARROW_NEW PhysicsEngine());
        for (float x : {0.0f, 2.0f, 4.0f})
            engine->AddRigidBody(MakeBody(Math::Point2D(x, 0.0f)));
        Core::SmartPtr<AnchorActingJoint> acting(MARROW_NEW AnchorActingJoint());
        engine->AddJoint(1, 2, acting);
        engine->AddJoint(1, 3, PlainNail());
        engine->AddJoint(2, 3, PlainNail());
        std::vector<Joint*> known;
        for (const Core::SmartPtr<Joint>& joint : engine->GetJoints().Peek())
            known.push_back(joint.Get());
        PhysicsEngine& world = *engine;
        acting->act = [&] { row.act(world, known); };

        EXPECT_TRUE(engine->RemoveRigidBody(1));
        if (engine->GetJoints().Size() == 4)
            known.push_back(engine->GetJoints()[3].Get());
        std::vector<int> listed;
        for (const Core::SmartPtr<Joint>& joint : engine->GetJoints().Peek())
            listed.push_back(static_cast<int>(std::find(known.begin(), known.end(), joint.Get()) - known.begin()));
        EXPECT_EQ(listed, row.listedAfter);
        // Every joint still listed that tied the body leaving ties the world.
        EXPECT_TRUE(engine->Validate());

        // The table is whole: bodies added now take slots of their own in
        // it, and passes move them.
        std::vector<Core::SmartPtr<RigidBody>> later;
        for (int i = 0; i < 2; ++i)
        {
            later.push_back(MakeBody(Math::Point2D(0.0f, 0.0f)));
            later.back()->SetVelocity(Math::Vector2D(1.0f, 0.0f));
            const uint32_t index = engine->AddRigidBody(later.back());
            ASSERT_NE(index, 0u);
            EXPECT_EQ(engine->GetRigidBody(index), later.back());
        }
        EXPECT_TRUE(engine->Validate());
        RunFrames(*engine, 2);
        for (const Core::SmartPtr<RigidBody>& body : later)
            EXPECT_GT(body->GetPosition().x, 0.0f);
    }
}

namespace
{

// A force that pushes with nothing and, once armed, takes its own body out
// of the engine, and puts it back at once when it holds it.
struct LeavingForce : Physics2D::Force
{
    PhysicsEngine* engine = nullptr;
    uint32_t bodyIndex = 0;
    bool armed = false;
    Core::SmartPtr<RigidBody> putBack;
    Core::Object* Clone() const override { return MARROW_NEW LeavingForce(*this); }
    void Evaluate(float) override
    {
        evaluatedForce = Math::Vector2D(0.0f, 0.0f);
        if (!std::exchange(armed, false))
            return;
        engine->RemoveRigidBody(bodyIndex);
        if (putBack != nullptr)
            bodyIndex = engine->AddRigidBody(std::exchange(putBack, nullptr));
    }
};

// Twins at rest on the ground, in contact with it for one frame only, and a
// box pressed into the ground every frame, whose solver slot is the first
// once the twins' contacts have gone. The second twin's transform callback
// notes the first one's solver slot.
struct TwinScene
{
    uint32_t twins[2] = {0, 0};
    uint32_t box = 0;
    int frame = 0;
    RigidBody* leaver = nullptr;
    const float* leaverSlotSeen = nullptr;

    static void OnContacts(PhysicsEngine* engine, void* word)
    {
        auto& scene = *static_cast<TwinScene*>(word);
        if (scene.frame++ == 0)
        {
            for (uint32_t twin : scene.twins)
                engine->AddContact(twin, 0, Ground(engine, twin, 0.0f));
        }
        engine->AddContact(scene.box, 0, Ground(engine, scene.box, 0.05f));
    }

    static int32_t OnTwinMoved(RigidBody*, void* word)
    {
        auto& scene = *static_cast<TwinScene*>(word);
        if (scene.leaver != nullptr)
            scene.leaverSlotSeen = scene.leaver->GetConstraintAcceleration();
        return 0;
    }

    static Core::SmartPtr<Contact> Ground(PhysicsEngine* engine, uint32_t index, float depth)
    {
        const Math::Point2D at = engine->GetRigidBody(index)->GetPosition();
        return Core::SmartPtr<Contact>(MARROW_NEW Contact(Math::Point2D(at.x, at.y - 0.5f), Math::Vector2D(0.0f, 1.0f),
                                                          at, Math::Point2D(), depth, 0.0f, 0.5f, 1));
    }
};

} // namespace

// The release build's row too: a body left with a slot in the solver takes
// another body's acceleration on every later step.
TEST_F(PhysicsFixture, ABodyItsForceTakesOutAndItsOwnerAddsBackStaysPutAsItsTwin)
{
    for (bool backInThePass : {false, true})
    {
        SCOPED_TRACE(backInThePass ? "added back by the force" : "added back after the pass");
        engine = Core::SmartPtr<PhysicsEngine>(MARROW_NEW PhysicsEngine());
        TwinScene scene;
        Core::SmartPtr<RigidBody> twinBodies[2];
        Core::SmartPtr<LeavingForce> leaving(MARROW_NEW LeavingForce());
        for (int i = 0; i < 2; ++i)
        {
            twinBodies[i] = MakeBody(Math::Point2D(static_cast<float>(3 * i), 0.5f));
            twinBodies[i]->AddForce(i == 0 ? Core::SmartPtr<Force>(leaving)
                                           : Core::SmartPtr<Force>(MARROW_NEW LeavingForce()));
            scene.twins[i] = engine->AddRigidBody(twinBodies[i]);
        }
        twinBodies[1]->SetTransformCallback(&TwinScene::OnTwinMoved);
        twinBodies[1]->SetUserData(&scene);
        Core::SmartPtr<RigidBody> box = MakeBody(Math::Point2D(10.0f, 0.5f));
        AddGravity(*box);
        scene.box = engine->AddRigidBody(box);
        engine->SetContactListUpdate(&TwinScene::OnContacts);
        engine->SetContactListUpdateData(&scene);
        RunFrames(*engine, 1);

        // The next dynamics pass gathers both twins through their contacts;
        // the first one's force takes it out.
        leaving->engine = engine.Get();
        leaving->bodyIndex = scene.twins[0];
        leaving->armed = true;
        if (backInThePass)
            leaving->putBack = twinBodies[0];
        scene.leaver = twinBodies[0].Get();
        scene.leaverSlotSeen = twinBodies[0]->GetConstraintAcceleration();
        RunFrames(*engine, 1);
        EXPECT_EQ(scene.leaverSlotSeen, nullptr) << "a body that left during the pass had a solver slot in it";
        EXPECT_EQ(twinBodies[0]->GetConstraintAcceleration(), nullptr) << "a body points into the solver after a pass";
        if (!backInThePass)
        {
            ASSERT_EQ(engine->GetRigidBody(scene.twins[0]), nullptr);
            leaving->bodyIndex = engine->AddRigidBody(twinBodies[0]);
        }
        ASSERT_NE(leaving->bodyIndex, 0u);
        EXPECT_EQ(engine->GetRigidBody(leaving->bodyIndex), twinBodies[0]);

        RunFrames(*engine, 30);
        for (const Core::SmartPtr<RigidBody>& twin : twinBodies)
        {
            EXPECT_NEAR(twin->GetPosition().y, 0.5f, 1e-5f);
            EXPECT_NEAR(twin->GetVelocity().y, 0.0f, 1e-5f);
        }
        EXPECT_EQ(twinBodies[0]->GetPosition().y, twinBodies[1]->GetPosition().y);
        engine->SetContactListUpdate(nullptr);
    }
}

namespace
{

enum class Emptier
{
    Load,
    End
};

enum class ReleaseAction
{
    AddsItsBodyBack,
    AddsANewBody,
    LoadsARecord
};

// The release callback of a body in an engine being emptied: acts once.
struct RefillingOwner
{
    PhysicsEngine* engine = nullptr;
    ReleaseAction action = ReleaseAction::AddsItsBodyBack;
    Core::MemoryFile* record = nullptr;
    Core::SmartPtr<RigidBody> tried;
    uint32_t answer = 99;
    bool loadRefused = false;
    int releases = 0;

    static int32_t OnRelease(RigidBody* body, void* word)
    {
        auto& self = *static_cast<RefillingOwner*>(word);
        if (self.releases++ > 0)
            return 0;
        switch (self.action)
        {
        case ReleaseAction::AddsItsBodyBack:
            self.tried = body;
            self.answer = self.engine->AddRigidBody(self.tried);
            break;
        case ReleaseAction::AddsANewBody:
            self.tried = MakeBody(Math::Point2D(1.0f, 1.0f));
            self.answer = self.engine->AddRigidBody(self.tried);
            break;
        case ReleaseAction::LoadsARecord:
            self.engine->Load(*self.record);
            self.loadRefused = self.record->HasReadError();
            break;
        }
        return 0;
    }
};

} // namespace

TEST_F(PhysicsFixture, AReleaseCallbackRunWhileALoadOrTheEndEmptiesTheTableListsNoBodyThere)
{
    // The record: an engine of two bodies.
    Core::MemoryFile saved;
    {
        Core::SmartPtr<PhysicsEngine> source(MARROW_NEW PhysicsEngine());
        source->AddRigidBody(MakeBody(Math::Point2D(0.0f, 0.0f)));
        source->AddRigidBody(MakeBody(Math::Point2D(5.0f, 0.0f)));
        source->Save(saved);
    }
    const std::vector<uint8_t> bytes(saved.GetData(), saved.GetData() + saved.GetSize());
    ResetProcessValues(*engine);

    for (Emptier emptier : {Emptier::Load, Emptier::End})
    {
        for (ReleaseAction action :
             {ReleaseAction::AddsItsBodyBack, ReleaseAction::AddsANewBody, ReleaseAction::LoadsARecord})
        {
            SCOPED_TRACE(std::string(emptier == Emptier::Load ? "a load" : "the engine's end") + ", action " +
                         std::to_string(static_cast<int>(action)));
            Core::MemoryFile record(bytes.data(), bytes.size());
            Core::MemoryFile nested(bytes.data(), bytes.size());
            RefillingOwner owner;
            owner.action = action;
            owner.record = &nested;
            Core::SmartPtr<PhysicsEngine> target(MARROW_NEW PhysicsEngine());
            owner.engine = target.Get();
            Core::SmartPtr<RigidBody> watched = MakeBody(Math::Point2D(2.0f, 2.0f));
            watched->SetReleaseCallback(&RefillingOwner::OnRelease);
            watched->SetUserData(&owner);
            ASSERT_EQ(target->AddRigidBody(watched), 1u);

            testing::internal::CaptureStderr();
            if (emptier == Emptier::Load)
                target->Load(record);
            else
                target = nullptr;
            const std::string said = testing::internal::GetCapturedStderr();

            EXPECT_EQ(owner.releases, 1);
            EXPECT_EQ(CountSaidLines(said, "refused"), 1) << said;
            if (action == ReleaseAction::LoadsARecord)
            {
                EXPECT_TRUE(owner.loadRefused);
            }
            else
            {
                EXPECT_EQ(owner.answer, 0u);
                // Free for another engine, naming none that is gone.
                ASSERT_NE(owner.tried, nullptr);
                EXPECT_EQ(owner.tried->GetEngine(), nullptr);
                Core::SmartPtr<PhysicsEngine> other(MARROW_NEW PhysicsEngine());
                EXPECT_EQ(other->AddRigidBody(owner.tried), 1u);
                other = nullptr;
                ResetProcessValues(*engine);
            }
            if (emptier == Emptier::Load)
            {
                // The engine is the file's, and goes on.
                EXPECT_FALSE(record.HasReadError());
                EXPECT_EQ(target->GetRigidBodies().size(), 2u);
                EXPECT_TRUE(target->Validate());
                RunFrames(*target, 2);
                target = nullptr;
                ResetProcessValues(*engine);
            }
        }
    }
}
