#include "physics_fixture.h"

#include "Core_File.h"
#include "Physics_JointNail.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

// What a callback may ask of the engine in the middle of a pass: each hook
// the engine calls out through (a body's transform and correction
// callbacks, the contact callback, a force's evaluation) against each
// request that changes the world under the pass. The test holds no body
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
    ForceOnFirst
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

// Bodies a, b and c moving right; a freed slot between b and c; contacts
// each correction pass: a and b on the ground and against each other. The
// acting hook fires once, at the actor's call: a, or c for the force (c,
// untouched by contacts, is held by the table alone, in its last slot); a
// and c each have a force, and the force on the first body acts at a's,
// whose slot the walk of the forces goes on from.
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
        if (hook == PassHook::Transform || IsForceHook())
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

struct PassRow
{
    PassHook hook;
    PassAction action;
};

std::string DescribePassRow(const PassRow& row)
{
    static const char* const hooks[] = {"transform", "correction", "contact", "force", "force on the first body"};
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
                              PassHook::ForceOnFirst};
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
            EXPECT_TRUE(world->GetJoints().empty());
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
