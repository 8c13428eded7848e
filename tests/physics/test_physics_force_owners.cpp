// A force acts on one body: the body's list holds it once, no other list may
// take it, and no entry points it at another body; a force the list lets go
// of (removed, expired, the body gone) has no body, so a force a program or a
// script still holds never names a body that has gone. A record giving one
// force to two lists is refused.

#include "physics_fixture.h"

#include "Core_File.h"
#include "Physics_ConstantForce.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace PhysicsTest;

namespace
{
Core::SmartPtr<Force> Pushing(float timeToLive = 0.0f)
{
    return Core::SmartPtr<Force>(MARROW_NEW ConstantForce(Math::Vector2D(1.0f, 0.0f), timeToLive));
}

class ForceOwnerFixture : public PhysicsScriptFixture
{
public:
    PhysicsEngine& Engine() { return *engine; }

    Core::SmartPtr<RigidBody> owner;
    Core::SmartPtr<RigidBody> other;
    Core::SmartPtr<Force> force;
    Core::SmartPtr<Force> spare;
};
} // namespace

TEST_F(ForceOwnerFixture, NoEntryGivesAListedForceASecondBody)
{
    struct Case
    {
        const char* route;
        std::function<bool(ForceOwnerFixture&)> refused;
    };
    const Case routes[] = {
        {"RigidBody::AddForce of the other body",
         [](ForceOwnerFixture& t) { return t.other->AddForce(t.force) == Forces::NoIndex; }},
        {"RigidBody::AddForce of its own body",
         [](ForceOwnerFixture& t) { return t.owner->AddForce(t.force) == Forces::NoIndex; }},
        {"PhysicsEngine::AddRigidBodyForce",
         [](ForceOwnerFixture& t) {
             uint32_t index = 0;
             return !t.Engine().AddRigidBodyForce(2, t.force, index);
         }},
        {"the script's RigidBody:AddForce",
         [](ForceOwnerFixture& t) { return t.Answer("other:AddForce(force)") == "nil"; }},
        {"the script's Forces:AddForce",
         [](ForceOwnerFixture& t) { return t.Answer("otherForces:AddForce(force)") == "nil"; }},
        {"the script's Force:Initialize", [](ForceOwnerFixture& t) { return t.Run("force:Initialize(other)").empty(); }},
        {"the script's Forces:SetBody, then a force added",
         [](ForceOwnerFixture& t) {
             return t.Run("ownerForces:SetBody(other)").empty() && t.Answer("ownerForces:AddForce(spare)") == "1" &&
                    t.spare->GetBody() == t.owner.Get();
         }},
    };
    for (const Case& c : routes)
    {
        SCOPED_TRACE(c.route);
        engine->Reset();
        owner = MakeBody(Math::Point2D());
        other = MakeBody(Math::Point2D(5.0f, 0.0f));
        force = Pushing();
        spare = Pushing();
        ASSERT_EQ(engine->AddRigidBody(owner), 1u);
        ASSERT_EQ(engine->AddRigidBody(other), 2u);
        ASSERT_EQ(owner->AddForce(force), 0u);
        SetGlobal("owner", owner.Get());
        SetGlobal("other", other.Get());
        SetGlobal("force", force.Get());
        SetGlobal("spare", spare.Get());
        SetGlobal("ownerForces", &owner->GetForces());
        SetGlobal("otherForces", &other->GetForces());

        EXPECT_TRUE(c.refused(*this));
        EXPECT_EQ(force->GetBody(), owner.Get());
        EXPECT_EQ(owner->GetForces().GetForce(0), force.Get());
        EXPECT_NE(owner->GetForces().GetForce(1), force.Get());
        EXPECT_EQ(other->GetForces().GetSlotCount(), 0u);
        // The other body goes; the owner's forces act on it alone.
        engine->RemoveRigidBody(2);
        other = nullptr;
        engine->Update(Frame);
        EXPECT_EQ(Answer("force:GetBody() == owner"), "true");
    }
}

TEST_F(ForceOwnerFixture, AForceLetGoOfHasNoBody)
{
    struct Case
    {
        const char* route;
        std::function<void(Core::SmartPtr<RigidBody>&, uint32_t)> letGo;
    };
    const Case routes[] = {
        {"removed", [](Core::SmartPtr<RigidBody>& body, uint32_t index) { body->RemoveForce(index); }},
        {"all removed", [](Core::SmartPtr<RigidBody>& body, uint32_t) { body->RemoveAllForces(); }},
        {"expired", [](Core::SmartPtr<RigidBody>& body, uint32_t) { body->ApplyForces(1.0f); }},
        {"its body gone", [](Core::SmartPtr<RigidBody>& body, uint32_t) { body = nullptr; }},
    };
    for (const Case& c : routes)
    {
        SCOPED_TRACE(c.route);
        Core::SmartPtr<RigidBody> body = MakeBody(Math::Point2D());
        Core::SmartPtr<Force> held = Pushing(0.5f);
        const uint32_t index = body->AddForce(held);
        ASSERT_EQ(held->GetBody(), body.Get());
        SetGlobal("held", held.Get());
        c.letGo(body, index);
        EXPECT_EQ(held->GetBody(), nullptr);
        EXPECT_FALSE(held->IsListed());
        EXPECT_EQ(Answer("held:GetBody()"), "nil");
        EXPECT_EQ(Run("held:Update(0.1) held:Initialize(nil)"), "");
        // Free again, it may join another body.
        Core::SmartPtr<RigidBody> next = MakeBody(Math::Point2D());
        EXPECT_EQ(next->AddForce(held), 0u);
        EXPECT_EQ(held->GetBody(), next.Get());
    }
}

// A reference to an object read before is its class name and id, without a
// record: the bytes that make a second slot name the first force again.
std::vector<uint8_t> BackReference(const std::string& name, uint32_t id)
{
    std::vector<uint8_t> bytes(1, 1);
    const auto length = static_cast<uint32_t>(name.size());
    bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&length), reinterpret_cast<const uint8_t*>(&length) + 4);
    bytes.insert(bytes.end(), name.begin(), name.end());
    bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&id), reinterpret_cast<const uint8_t*>(&id) + 4);
    return bytes;
}

TEST_F(ForceOwnerFixture, ARecordGivingOneForceToTwoListsIsRefused)
{
    // A list of one force: no free index, one slot, the force's record.
    Forces single;
    single.AddForce(Pushing());
    Core::MemoryFile file;
    single.Save(file);
    const std::vector<uint8_t> one(file.GetData(), file.GetData() + file.GetSize());
    const std::vector<uint8_t> again = BackReference("Physics2D::ConstantForce", 1);

    // The same list with a second slot naming that force again.
    std::vector<uint8_t> twice = one;
    const uint32_t two = 2;
    std::memcpy(twice.data() + 4, &two, 4);
    twice.insert(twice.end(), again.begin(), again.end());
    // The list of one, then a second list whose one slot names its force.
    std::vector<uint8_t> shared = one;
    const uint32_t second[2] = {0, 1};
    shared.insert(shared.end(), reinterpret_cast<const uint8_t*>(second), reinterpret_cast<const uint8_t*>(second) + 8);
    shared.insert(shared.end(), again.begin(), again.end());

    struct Case
    {
        const char* scene;
        const std::vector<uint8_t>& bytes;
        int lists;
    };
    for (const Case& c : {Case{"one force in two slots of a list", twice, 1},
                          Case{"a force of another list of the file", shared, 2}})
    {
        SCOPED_TRACE(c.scene);
        Core::MemoryFile damaged(c.bytes.data(), c.bytes.size());
        Forces firstRead;
        if (c.lists == 2)
        {
            firstRead.Load(damaged);
            ASSERT_FALSE(damaged.HasReadError());
        }
        Forces target;
        Core::SmartPtr<Force> kept = Pushing();
        target.AddForce(kept);
        target.Load(damaged);
        EXPECT_TRUE(damaged.HasReadError());
        EXPECT_EQ(target.GetSlotCount(), 1u) << "left as it was";
        EXPECT_EQ(target.GetForce(0), kept.Get());
        damaged.FinishRead();
    }
}
