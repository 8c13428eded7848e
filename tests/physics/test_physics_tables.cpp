// The engine's tables hold whatever its callers ask: a body has one slot in
// one engine, the static body none; a body leaving the table tells its owner
// once; both ends of a joint follow a body that leaves, whatever the joint's
// kind and also when it ties the body to itself; a refused joint or contact
// is left as it was.

#include "physics_fixture.h"

#include "Core_File.h"
#include "Physics_JointAngularMotor.h"
#include "Physics_JointFixed.h"
#include "Physics_JointNail.h"
#include "Physics_JointSlider.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace PhysicsTest;

namespace
{
// Makes a new nail on each call, because an engine refuses a joint that is already listed.
Core::SmartPtr<Joint> TableNail()
{
    return Core::SmartPtr<Joint>(
        MARROW_NEW JointNail(Math::Point2D(1.0f, 0.0f), Math::Vector2D(1.0f, 0.0f), 0.0f, 0.0f, 30.0f, 0.2f));
}

Core::SmartPtr<Contact> TableTouch()
{
    return Core::SmartPtr<Contact>(MARROW_NEW Contact(Math::Point2D(), Math::Vector2D(0.0f, 1.0f), Math::Point2D(),
                                                      Math::Point2D(), 0.1f, 0.3f, 0.5f, 1));
}

// Runs both halves of a frame in order: Update solves and moves the bodies, then
// PostCollisionUpdate drops the contacts it did not keep.
void TableFrames(PhysicsEngine& engine, int count)
{
    for (int i = 0; i < count; ++i)
    {
        engine.Update(Frame);
        engine.PostCollisionUpdate(Frame);
    }
}

// Counts the release calls a body makes, and what the engine held then.
struct ReleaseWitness
{
    int releases = 0;
    // Starts as true, the failing value, so a callback that never runs cannot pass the check for
    // an unlisted body.
    bool listedWhenTold = true;

    static int32_t Released(RigidBody* body, void* word)
    {
        // The word is the owner address given to the RigidBody constructor in WitnessedBody.
        auto* owner = static_cast<ReleaseWitness*>(word);
        ++owner->releases;
        owner->listedWhenTold = body->IsListed();
        return 1;
    }
};

// The body keeps a bare pointer to owner, so owner must outlive any release the body may still
// report.
Core::SmartPtr<RigidBody> WitnessedBody(ReleaseWitness& owner)
{
    Core::SmartPtr<RigidBody> body(
        MARROW_NEW RigidBody(MassProperties(1.0f, 1.0f, Math::Point2D()), 0, nullptr, nullptr, &owner));
    body->SetReleaseCallback(&ReleaseWitness::Released);
    return body;
}
} // namespace

TEST_F(PhysicsFixture, ABodyHasOneSlotInOneEngine)
{
    Core::SmartPtr<RigidBody> body = MakeBody(Math::Point2D());
    // Slot 0 stands for the world, so the first free body gets 1, and a returned 0 can only mean
    // refusal.
    ASSERT_EQ(engine->AddRigidBody(body), 1u);
    PhysicsEngine other;
    // A world a script or program still holds after a load replaced it.
    const Core::SmartPtr<RigidBody> replacedWorld = other.GetOwnStaticBody();
    Core::MemoryFile saved;
    // Loading an empty engine's record swaps the static body of other for a new one and leaves its
    // table empty, while replacedWorld keeps the old one alive for the last case.
    PhysicsEngine().Save(saved);
    other.Load(saved);
    ASSERT_FALSE(saved.HasReadError());
    ASSERT_NE(other.GetOwnStaticBody(), replacedWorld.Get());
    struct Case
    {
        const char* name;
        PhysicsEngine& target;
        RigidBody* body;
    };
    const Case refused[] = {
        {"the body again", *engine, body.Get()},
        {"the body into another engine", other, body.Get()},
        {"the engine's static body", *engine, engine->GetOwnStaticBody()},
        {"another engine's static body", *engine, other.GetOwnStaticBody()},
        {"a static body a load replaced", *engine, replacedWorld.Get()},
    };
    for (const Case& c : refused)
    {
        SCOPED_TRACE(c.name);
        // The slot count is compared as well as the result, since a refused add must not leave an
        // empty slot behind.
        const std::size_t slots = c.target.GetRigidBodies().size();
        EXPECT_EQ(c.target.AddRigidBody(c.body), 0u);
        EXPECT_EQ(c.target.GetRigidBodies().size(), slots);
        EXPECT_TRUE(c.target.Validate());
    }
    // Once out of its table, a body may join one again.
    ASSERT_TRUE(engine->RemoveRigidBody(1));
    EXPECT_FALSE(body->IsListed());
    // Slot 1 again: the earlier refused add left nothing in the table of other.
    EXPECT_EQ(other.AddRigidBody(body), 1u);
}

TEST_F(PhysicsFixture, ABodyLeavingTheTableTellsItsOwnerOnceTheEngineIsWhole)
{
    struct Case
    {
        const char* route;
        // Takes the engine's smart pointer by reference, so that a route can end the engine by
        // clearing the caller's own pointer.
        std::function<void(Core::SmartPtr<PhysicsEngine>&, uint32_t)> leave;
    };
    const Case routes[] = {
        {"removed", [](Core::SmartPtr<PhysicsEngine>& e, uint32_t index) { e->RemoveRigidBody(index); }},
        {"the table reset", [](Core::SmartPtr<PhysicsEngine>& e, uint32_t) { e->Reset(); }},
        {"the engine ended", [](Core::SmartPtr<PhysicsEngine>& e, uint32_t) { e = nullptr; }},
        {"the engine replaced by a loaded one",
         [](Core::SmartPtr<PhysicsEngine>& e, uint32_t) {
             PhysicsEngine empty;
             Core::MemoryFile file;
             empty.Save(file);
             e->Load(file);
         }},
    };
    for (const Case& c : routes)
    {
        SCOPED_TRACE(c.route);
        Core::SmartPtr<PhysicsEngine> target(MARROW_NEW PhysicsEngine());
        ReleaseWitness owner;
        // This reference keeps the body alive on all routes, so the one release counted comes from
        // leaving the table and not from the body's destruction. The witness is declared first and
        // so outlives this reference.
        Core::SmartPtr<RigidBody> body = WitnessedBody(owner);
        const uint32_t index = target->AddRigidBody(body);
        EXPECT_EQ(target->AddRigidBody(body), 0u);
        EXPECT_EQ(owner.releases, 0) << "a refused add lets go of nothing";
        c.leave(target, index);
        EXPECT_EQ(owner.releases, 1);
        // The body must already be unlisted when its owner hears of it, so that an owner acting
        // inside the callback finds the table settled.
        EXPECT_FALSE(owner.listedWhenTold);
        // The route that ends the engine leaves target null. On the others a further Reset must
        // not tell the owner a second time.
        if (target != nullptr)
        {
            EXPECT_EQ(target->GetRigidBody(index), nullptr);
            target->Reset();
        }
        EXPECT_EQ(owner.releases, 1);
    }
}

TEST_F(PhysicsFixture, BothEndsOfEveryJointKindFollowABodyThatLeaves)
{
    struct Case
    {
        const char* kind;
        // A factory and not a joint, because each kind is needed twice per case: once tying the
        // body to itself and once as a pair.
        std::function<Core::SmartPtr<Joint>()> make;
    };
    const Case kinds[] = {
        {"nail", [] { return TableNail(); }},
        {"slider", [] { return Core::SmartPtr<Joint>(MARROW_NEW JointSlider(Math::Vector2D(1.0f, 0.0f), 0.2f)); }},
        {"fixed", [] { return Core::SmartPtr<Joint>(MARROW_NEW JointFixed(0.5f)); }},
        {"angular motor", [] { return Core::SmartPtr<Joint>(MARROW_NEW JointAngularMotor(2.0f, 4.0f)); }},
        {"contact listed as a joint", [] { return Core::SmartPtr<Joint>(TableTouch()); }},
    };
    for (const Case& c : kinds)
    {
        SCOPED_TRACE(c.kind);
        Core::SmartPtr<PhysicsEngine> target(MARROW_NEW PhysicsEngine());
        const uint32_t body = target->AddRigidBody(MakeBody(Math::Point2D(), 1.0f, 1.0f));
        const uint32_t other = target->AddRigidBody(MakeBody(Math::Point2D(0.0f, 2.0f), 1.0f, 1.0f));
        Core::SmartPtr<Joint> self = target->AddJoint(body, body, c.make());
        // The leaving body is the second end here, while in self it is both ends, so an engine
        // that moved just one end per joint would fail.
        Core::SmartPtr<Joint> pair = target->AddJoint(other, body, c.make());
        ASSERT_NE(self, nullptr);
        ASSERT_NE(pair, nullptr);
        // A contact on the world keeps the correction pass reaching the
        // joints tied to it.
        target->AddContact(other, 0, TableTouch());
        // Frames run before the removal, so the joints have already been solved against the body
        // that is about to leave.
        TableFrames(*target, 2);

        ASSERT_TRUE(target->RemoveRigidBody(body));
        // The ends that named the body now name the world. The pair keeps its other end, and self
        // ends up tying the world to itself, which must still validate, run and be saved.
        RigidBody* world = target->GetOwnStaticBody();
        EXPECT_EQ(self->GetBody1(), world);
        EXPECT_EQ(self->GetBody2(), world);
        EXPECT_EQ(pair->GetBody1(), target->GetRigidBody(other).Get());
        EXPECT_EQ(pair->GetBody2(), world);
        EXPECT_TRUE(target->Validate());
        target->AddContact(other, 0, TableTouch());
        TableFrames(*target, 3);

        Core::SmartPtr<PhysicsEngine> loaded = SaveAndLoad(*target);
        ASSERT_NE(loaded, nullptr);
        EXPECT_TRUE(loaded->Validate());
        // Both joints must come back, including the one with the world at both ends.
        EXPECT_EQ(loaded->GetJoints().Size(), 2u);
        TableFrames(*loaded, 3);
    }
}

TEST_F(PhysicsFixture, ARefusedJointOrContactIsLeftAsItWas)
{
    const uint32_t a = engine->AddRigidBody(MakeBody(Math::Point2D()));
    const uint32_t b = engine->AddRigidBody(MakeBody(Math::Point2D(2.0f, 0.0f)));
    Core::SmartPtr<Joint> joint = engine->AddJoint(a, b, TableNail());
    Core::SmartPtr<Contact> contact = engine->AddContact(a, b, TableTouch());
    ASSERT_NE(joint, nullptr);
    ASSERT_NE(contact, nullptr);
    PhysicsEngine other;
    // Slots 1 and 2 of other are filled, so the refusal of AddJoint(1, 2) there is due to the
    // joint being listed elsewhere and not to missing bodies.
    other.AddRigidBody(MakeBody(Math::Point2D()));
    other.AddRigidBody(MakeBody(Math::Point2D()));

    struct Case
    {
        const char* call;
        // Returns true when the call was refused. The cases share one engine and run in turn, so a
        // call that changed anything would also upset the checks after it.
        std::function<bool()> refused;
    };
    const Case cases[] = {
        {"AddJoint(0, 0) of a listed joint", [&] { return engine->AddJoint(0, 0, joint) == nullptr; }},
        {"AddJoint(b, a) of a listed joint", [&] { return engine->AddJoint(b, a, joint) == nullptr; }},
        {"AddJoint of a listed joint into another engine", [&] { return other.AddJoint(1, 2, joint) == nullptr; }},
        {"AddJoint of a listed contact", [&] { return engine->AddJoint(a, b, contact) == nullptr; }},
        {"AddContact(0, 0) of a listed contact", [&] { return engine->AddContact(0, 0, contact) == nullptr; }},
        {"AddContact(b, 0) of a listed contact", [&] { return engine->AddContact(b, 0, contact) == nullptr; }},
        {"RemoveJoint of a contact", [&] { return !engine->RemoveJoint(contact.Get()); }},
        {"RemoveContact of a contact another engine lists", [&] { return !other.RemoveContact(contact.Get()); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.call);
        EXPECT_TRUE(c.refused());
        EXPECT_EQ(joint->GetBody1(), engine->GetRigidBody(a).Get());
        EXPECT_EQ(joint->GetBody2(), engine->GetRigidBody(b).Get());
        EXPECT_EQ(contact->GetBody1(), engine->GetRigidBody(a).Get());
        EXPECT_EQ(contact->GetBody2(), engine->GetRigidBody(b).Get());
        EXPECT_EQ(engine->GetJoints().Size(), 1u);
        EXPECT_EQ(engine->GetContacts().size(), 1u);
        EXPECT_TRUE(other.GetJoints().Empty());
        EXPECT_TRUE(other.GetContacts().empty());
    }

    // A joint without a real body is refused before it is touched.
    Core::SmartPtr<Joint> loose = TableNail();
    // Slot 0 is the world and slot 9 holds nothing. Both ends must stay null, so the valid end may
    // not be attached before the other is found missing.
    EXPECT_EQ(engine->AddJoint(0, 9, loose), nullptr);
    EXPECT_EQ(loose->GetBody1(), nullptr);
    EXPECT_EQ(loose->GetBody2(), nullptr);

    // Taken out, each may be added again, once.
    EXPECT_TRUE(engine->RemoveJoint(joint.Get()));
    EXPECT_FALSE(engine->RemoveJoint(joint.Get()));
    EXPECT_TRUE(engine->RemoveContact(contact.Get()));
    // Removal frees the joint for a different engine, and the contact for the same engine with its
    // ends swapped; the repeated add of the contact is refused again.
    EXPECT_NE(other.AddJoint(1, 2, joint), nullptr);
    EXPECT_NE(engine->AddContact(b, a, contact), nullptr);
    EXPECT_EQ(engine->AddContact(b, a, contact), nullptr);
    // A contact the correction pass did not keep leaves the list.
    engine->PostCollisionUpdate(Frame);
    EXPECT_TRUE(engine->GetContacts().empty());
    // Leaving the list through the correction pass must free the contact just as RemoveContact
    // does, or this add would be refused.
    EXPECT_NE(engine->AddContact(a, 0, contact), nullptr);
}

TEST_F(PhysicsFixture, AnEngineRecordListingAJointTwiceIsRefused)
{
    const uint32_t a = engine->AddRigidBody(MakeBody(Math::Point2D()));
    const uint32_t b = engine->AddRigidBody(MakeBody(Math::Point2D(2.0f, 0.0f)));
    ASSERT_NE(engine->AddJoint(a, b, TableNail()), nullptr);
    ASSERT_NE(engine->AddJoint(b, a, TableNail()), nullptr);
    Core::MemoryFile file;
    engine->Save(file);
    std::vector<uint8_t> bytes(file.GetData(), file.GetData() + file.GetSize());

    // The second joint's reference, up to the settings that end the record
    // (solver 9 bytes, two limits, six values), becomes a reference to the
    // first joint: its class name and id without a record.
    const std::string name = "Physics2D::JointNail";
    auto first = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    // Starts one byte past the first match, or the search would find the same name again.
    auto second = std::search(first + 1, bytes.end(), name.begin(), name.end());
    ASSERT_NE(second, bytes.end());
    uint32_t firstId = 0;
    // The four id bytes follow the name directly and may not be aligned for a uint32_t, so they
    // are copied out.
    std::memcpy(&firstId, &*(first + static_cast<std::ptrdiff_t>(name.size())), 4);
    const std::ptrdiff_t start = (second - bytes.begin()) - 5;  // presence byte and name length
    // The settings take 9 + 8 + 24 = 41 bytes, so the second joint's record ends 41 bytes before
    // the end of the file.
    const std::ptrdiff_t end = static_cast<std::ptrdiff_t>(bytes.size()) - (9 + 2 * 4 + 6 * 4);
    // Built before the erase, which invalidates second; start and end are offsets and stay usable.
    // The reference is 5 bytes, the 20 letters of the name and the 4 id bytes: 29 in all.
    std::vector<uint8_t> again(bytes.begin() + start, second + static_cast<std::ptrdiff_t>(name.size()));
    again.insert(again.end(), reinterpret_cast<const uint8_t*>(&firstId), reinterpret_cast<const uint8_t*>(&firstId) + 4);
    bytes.erase(bytes.begin() + start, bytes.begin() + end);
    bytes.insert(bytes.begin() + start, again.begin(), again.end());

    Core::MemoryFile damaged(bytes.data(), bytes.size());
    PhysicsEngine target;
    // Load accepts these bytes and resolves the repeated id to the first joint, so the list holds
    // one object twice. It is Validate that turns the engine down.
    target.Load(damaged);
    ASSERT_FALSE(damaged.HasReadError()) << "the record itself reads whole";
    ASSERT_EQ(target.GetJoints().Size(), 2u);
    EXPECT_EQ(target.GetJoints()[0], target.GetJoints()[1]);
    EXPECT_FALSE(target.Validate());
    damaged.FinishRead();
}
