#include "Physics_PhysicsEngine.h"

#include "Core_ClassRegistrar.h"
#include "Core_ProcessValue.h"
#include "Core_ScriptBinding.h"
#include "Physics_Stream.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <unordered_set>
#include <utility>

namespace Physics2D
{

namespace
{
const Core::ClassRegistrar physicsEngineRegistrar("Physics2D::PhysicsEngine", &PhysicsEngine::Create);

// The process-wide values, which making or loading an engine sets.
Core::ProcessValue<float> plusInfinity("Physics2D::PhysicsEngine plus infinity", std::numeric_limits<float>::max());
Core::ProcessValue<float> simulationStep("Physics2D::PhysicsEngine simulation step", 0.0f);
Core::ProcessValue<float> inverseSimulationStep("Physics2D::PhysicsEngine inverse simulation step", 0.0f);
Core::ProcessValue<float> maximumSimulationStep("Physics2D::PhysicsEngine maximum simulation step", 0.02f);
Core::ProcessValue<float> scale("Physics2D::PhysicsEngine scale", 1.0f);
Core::ProcessValue<float> epsilon("Physics2D::PhysicsEngine epsilon", 1e-10f);
Core::ProcessValue<RigidBody*> processStaticBody("Physics2D::PhysicsEngine static body", nullptr);
} // namespace

float PhysicsEngine::GetScale() { return scale; }
float PhysicsEngine::GetPlusInfinity() { return plusInfinity; }
float PhysicsEngine::GetMinusInfinity() { return -plusInfinity; }
float PhysicsEngine::GetSimulationStep() { return simulationStep; }
float PhysicsEngine::GetSimulationInverseStep() { return inverseSimulationStep; }
float PhysicsEngine::GetMaximumSimulationStep() { return maximumSimulationStep; }
float PhysicsEngine::GetEpsilon() { return epsilon; }
RigidBody* PhysicsEngine::GetStaticBody() { return processStaticBody; }

void PhysicsEngine::SetMaximumSimulationStep(float value)
{
    // Zero or a negative step would freeze every body, an unbounded one let
    // a single pass throw them anywhere.
    if (value > 0.0f && std::isfinite(value))
        maximumSimulationStep = value;
}

PhysicsEngine::PhysicsEngine()
{
    plusInfinity = std::numeric_limits<float>::max();
    staticBody = MARROW_NEW RigidBody(MassProperties(0.0f, 0.0f, Math::Point2D(0.0f, 0.0f)), 0, nullptr, nullptr,
                                      nullptr);
    staticBody->isStaticBody = true;
    processStaticBody = staticBody.Get();
}

PhysicsEngine::~PhysicsEngine()
{
    if (processStaticBody == staticBody.Get())
        processStaticBody = nullptr;
    ResetRefusingAdditions("the engine's end");
}

void PhysicsEngine::ResetRefusingAdditions(const char* reason)
{
    const char* outer = std::exchange(emptyingFor, reason);
    Reset();
    emptyingFor = outer;
}

Core::Object* PhysicsEngine::Create()
{
    return MARROW_NEW PhysicsEngine();
}

void PhysicsEngine::PushToScript(lua_State* state)
{
    LuaBinding::PushObject(state, this, "PhysicsEngine");
}

void PhysicsEngine::SetScale(float value)
{
    // The scale multiplies every force and is process-wide: a NaN or an
    // infinity would make every body of every later game NaN, and every
    // save carry it.
    if (value != 0.0f && std::isfinite(value))
        scale = value;
}

void PhysicsEngine::SetAccuracy(int32_t iterations)
{
    solver.SetIterations(static_cast<uint32_t>(
        std::clamp(iterations, static_cast<int32_t>(MinimumAccuracy), static_cast<int32_t>(MaximumAccuracy))));
}

void PhysicsEngine::SetStep(float dt)
{
    simulationStep = dt > maximumSimulationStep ? maximumSimulationStep : dt;
    inverseSimulationStep = dt == 0.0f ? 0.0f : 1.0f / simulationStep;
}

namespace
{
// The least room the body table gets at the first pass.
constexpr std::size_t MinimumBodyTableRoom = 64;

// A joint may ask for one row more than its kind's count, at a limit.
uint32_t JointRowRoom(const Joint& joint)
{
    return joint.GetMaximumRowCount() + 1;
}
} // namespace

void PhysicsEngine::ReservePassRoom()
{
    passRoomDue = false;
    // The per-pass lists and the solver's arrays keep their room from frame
    // to frame. A pass meets this frame's new contacts and those kept from
    // the last: up to the contact limit, and past it by what the last new
    // contact keeps. Room for the limit's new contacts and as many kept
    // ones, every joint and every body of the table spares a level any
    // growth while its new contacts stay within the limit. Loaded limits
    // above the defaults get the defaults' room, so that a damaged file
    // cannot ask for gigabytes; passes that need more grow.
    const uint32_t limit = std::min(contactLimit, DefaultContactLimit);
    const uint32_t keptRoom = limit + std::min(contactsPerNewContact, DefaultContactsPerNewContact);
    const uint32_t contactRoom = limit + keptRoom;
    // Bodies added in play (a shot, a thrown item) take the table's spare
    // room, as many again as it holds now, before the table has to grow.
    const std::size_t tableRoom = std::max<std::size_t>(2 * bodies.size(), MinimumBodyTableRoom);
    bodies.reserve(tableRoom);
    freeIndices.reserve(bodies.capacity());
    const auto bodyRoom = static_cast<uint32_t>(bodies.capacity()) + 1;  // the static body's slot too
    contacts.reserve(contactRoom);
    oldContacts.reserve(contactRoom);
    keptContacts.reserve(keptRoom);
    activeJoints.Reserve(contactRoom + joints.Size());
    // A removal walks the joints over a copy of its own.
    joints.Reserve(joints.Size());
    activeBodies.reserve(bodyRoom);
    seenBodies.reserve(bodyRoom);
    solver.ReserveRoom(Contact::RowCount * contactRoom + jointRowRoom, bodyRoom);
}

uint32_t PhysicsEngine::NextMark()
{
    ++markCounter;
    if (markCounter == 0)
        ++markCounter;
    return markCounter;
}

// ---------------------------------------------------------------- bodies

bool PhysicsEngine::IsBody(uint32_t index) const
{
    return index != 0 && index <= bodies.size() && bodies[index - 1] != nullptr;
}

RigidBody* PhysicsEngine::BodyOrStatic(uint32_t index) const
{
    return IsBody(index) ? bodies[index - 1].Get() : staticBody.Get();
}

uint32_t PhysicsEngine::AddRigidBody(const Core::SmartPtr<RigidBody>& body)
{
    // A body listed already keeps its one slot; a world (this engine's or
    // another's) is in no slot.
    if (body == nullptr || body->IsListed() || body->IsStaticBody() || body == staticBody ||
        body.Get() == processStaticBody)
        return 0;
    // The table is about to be replaced or to go: a body listed now would be
    // in none, and name this engine for good.
    if (emptyingFor != nullptr)
    {
        std::fprintf(stderr, "Physics: a body added while %s empties the engine is refused\n", emptyingFor);
        return 0;
    }
    body->engine = this;
    body->UpdateMatrices(false);
    // A pass walks the slots it found; a body added in it takes a new one,
    // so that no walk under way reaches it.
    if (!freeIndices.empty() && !passRunning)
    {
        const uint32_t index = freeIndices.back();
        freeIndices.pop_back();
        bodies[index - 1] = body;
        return index;
    }
    bodies.push_back(body);
    if (freeIndices.capacity() < bodies.capacity())
        freeIndices.reserve(bodies.capacity());
    return static_cast<uint32_t>(bodies.size());
}

uint32_t PhysicsEngine::CloneRigidBody(uint32_t index, void* userData)
{
    if (!IsBody(index))
        return 0;
    Core::SmartPtr<RigidBody> copy(MARROW_NEW RigidBody(*bodies[index - 1], userData));
    return AddRigidBody(copy);
}

bool PhysicsEngine::RemoveRigidBody(uint32_t index)
{
    if (!IsBody(index))
        return false;
    const Core::SmartPtr<RigidBody> body = bodies[index - 1];
    bodies[index - 1] = nullptr;
    auto touches = [&body](const Core::SmartPtr<Contact>& contact) {
        return contact->GetBody1() == body.Get() || contact->GetBody2() == body.Get();
    };
    std::erase_if(contacts, [&](const Core::SmartPtr<Contact>& contact) {
        const bool dropped = touches(contact);
        if (dropped)
            contact->listed = false;
        return dropped;
    });
    // Last frame's contacts, held while the contact callback runs, must not
    // carry the body back into the pass.
    for (Core::SmartPtr<Contact>& old : oldContacts)
    {
        if (old != nullptr && touches(old))
        {
            old->listed = false;
            old = nullptr;
        }
    }
    // The last pass's bodies are saved with the engine: a removed one would
    // come back in no slot. A pass under way walks the list, which it fixes
    // when it ends.
    if (passRunning)
        LeaveDuringPass(body);
    else
        std::erase(activeBodies, body);
    freeIndices.push_back(index);
    // The table is whole before any code of a game runs. Both ends follow
    // the body: a joint may tie it to itself. A game's joint kind may change
    // the joints, or empty the table, from its UpdateAnchors.
    joints.ForEach([&](Joint& joint) {
        const bool first = joint.GetBody1() == body.Get();
        const bool second = joint.GetBody2() == body.Get();
        if (!first && !second)
            return;
        if (first)
            joint.SetBody1(staticBody.Get());
        if (second)
            joint.SetBody2(staticBody.Get());
        joint.UpdateAnchors();
    });
    Release(*body);
    return true;
}

void PhysicsEngine::LeaveDuringPass(const Core::SmartPtr<RigidBody>& body)
{
    // The pass's walk over its bodies skips one without a solver result,
    // and the body lives until the pass ends, whatever its owner does.
    body->SetConstraintAcceleration(nullptr);
    passLeavers.push_back(body);
}

void PhysicsEngine::Release(RigidBody& body)
{
    body.engine = nullptr;
    if (body.releaseCallback != nullptr)
        body.releaseCallback(&body, body.userData);
}

Core::SmartPtr<RigidBody> PhysicsEngine::GetRigidBody(uint32_t index) const
{
    if (index == 0 || index > bodies.size())
        return nullptr;
    return bodies[index - 1];
}

bool PhysicsEngine::SetMassProperties(uint32_t index, const MassProperties& properties)
{
    if (!IsBody(index))
        return false;
    bodies[index - 1]->SetMassProperties(properties);
    return true;
}

bool PhysicsEngine::GetMassProperties(uint32_t index, MassProperties& properties) const
{
    if (!IsBody(index))
        return false;
    properties = bodies[index - 1]->GetMassProperties();
    return true;
}

bool PhysicsEngine::SetRigidBodyPosition(uint32_t index, const Math::Point2D& point)
{
    if (!IsBody(index))
        return false;
    bodies[index - 1]->SetPosition(point);
    return true;
}

bool PhysicsEngine::SetRigidBodyOrientation(uint32_t index, float degrees)
{
    if (!IsBody(index))
        return false;
    bodies[index - 1]->SetOrientation(degrees);
    return true;
}

bool PhysicsEngine::SetRigidBodyVelocity(uint32_t index, const Math::Vector2D& velocity)
{
    if (!IsBody(index))
        return false;
    bodies[index - 1]->SetVelocity(velocity * scale);
    return true;
}

bool PhysicsEngine::GetRigidBodyVelocity(uint32_t index, Math::Vector2D& velocity) const
{
    if (!IsBody(index))
        return false;
    const Math::Vector2D& v = bodies[index - 1]->GetVelocity();
    velocity = Math::Vector2D(v.x / scale, v.y / scale);
    return true;
}

bool PhysicsEngine::SetRigidBodyAngularVelocity(uint32_t index, float degreesPerSecond)
{
    if (!IsBody(index))
        return false;
    bodies[index - 1]->SetAngularVelocity(degreesPerSecond);
    return true;
}

bool PhysicsEngine::GetRigidBodyAngularVelocity(uint32_t index, float& degreesPerSecond) const
{
    if (!IsBody(index))
        return false;
    degreesPerSecond = bodies[index - 1]->GetAngularVelocity();
    return true;
}

bool PhysicsEngine::GetRigidBodyCenterOfMass(uint32_t index, Math::Point2D& point) const
{
    if (!IsBody(index))
        return false;
    point = bodies[index - 1]->GetCenterOfMass();
    return true;
}

bool PhysicsEngine::AddRigidBodyForce(uint32_t index, const Core::SmartPtr<Force>& force, uint32_t& forceIndex)
{
    if (!IsBody(index))
        return false;
    forceIndex = bodies[index - 1]->AddForce(force);
    return forceIndex != Forces::NoIndex;
}

bool PhysicsEngine::RemoveRigidBodyForce(uint32_t index, uint32_t forceIndex)
{
    return IsBody(index) && bodies[index - 1]->RemoveForce(forceIndex);
}

bool PhysicsEngine::RemoveAllRigidBodyForces(uint32_t index)
{
    return IsBody(index) && bodies[index - 1]->RemoveAllForces();
}

// ------------------------------------------------------ joints, contacts

Core::SmartPtr<Contact> PhysicsEngine::AddContact(uint32_t indexA, uint32_t indexB,
                                                  const Core::SmartPtr<Contact>& contact)
{
    // A refused contact is left as it was.
    if (contact == nullptr || contact->listed || (!IsBody(indexA) && !IsBody(indexB)))
        return nullptr;
    contact->SetBody1(BodyOrStatic(indexA));
    contact->SetBody2(BodyOrStatic(indexB));
    if (!IsBody(indexA))
        contact->SetPositionA(Math::Point2D(0.0f, 0.0f));
    if (!IsBody(indexB))
        contact->SetPositionB(Math::Point2D(0.0f, 0.0f));
    contact->UpdateAnchors();
    contact->listed = true;
    contacts.push_back(contact);
    return contact;
}

Core::SmartPtr<Joint> PhysicsEngine::AddJoint(uint32_t index1, uint32_t index2, const Core::SmartPtr<Joint>& joint)
{
    // A listed joint keeps its bodies; a refused one is left as it was.
    if (joint == nullptr || joint->listed || (!IsBody(index1) && !IsBody(index2)))
        return nullptr;
    // The owners' callbacks may empty a slot or list the joint: the joint
    // takes its bodies from the table as it is after them.
    const Core::SmartPtr<RigidBody> first = BodyOrStatic(index1);
    first->UpdateMatrices(false);
    const Core::SmartPtr<RigidBody> second = BodyOrStatic(index2);
    second->UpdateMatrices(false);
    if (joint->listed || (!IsBody(index1) && !IsBody(index2)))
        return nullptr;
    joint->SetBody1(BodyOrStatic(index1));
    joint->SetBody2(BodyOrStatic(index2));
    joint->UpdateAnchors();
    joint->listed = true;
    joints.PushBack(joint);
    jointRowRoom += JointRowRoom(*joint);
    return joint;
}

bool PhysicsEngine::RemoveJoint(Joint* joint)
{
    if (joint == nullptr || !joints.Contains(joint))
        return false;
    const Core::SmartPtr<Joint> held = joint;
    jointRowRoom -= JointRowRoom(*held);
    held->listed = false;
    joints.RemoveFirst(joint);
    return true;
}

bool PhysicsEngine::RemoveContact(Contact* contact)
{
    if (contact == nullptr || std::erase(contacts, contact) == 0)
        return false;
    contact->listed = false;
    return true;
}

// ------------------------------------------------------------- the passes

void PhysicsEngine::CollectActiveJoints(bool correctionMode)
{
    activeJoints.Clear();
    if (!correctionMode)
    {
        for (const Core::SmartPtr<Joint>& joint : joints.Peek())
        {
            if (joint->IsActive())
                activeJoints.PushBack(joint);
        }
        for (const Core::SmartPtr<Contact>& contact : contacts)
        {
            if (contact->IsActive())
                activeJoints.PushBack(contact);
        }
        return;
    }

    // The active contacts, then every active joint connected to a body they
    // touch, directly or through other joints.
    const uint32_t seen = NextMark();
    seenBodies.clear();
    auto isSeen = [seen](const RigidBody* body) { return body != nullptr && body->passMark == seen; };
    auto see = [&](RigidBody* body) {
        if (body == nullptr)
            return;
        body->passMark = seen;
        seenBodies.push_back(body);
    };
    for (const Core::SmartPtr<Contact>& contact : contacts)
    {
        if (!contact->IsActive())
            continue;
        const bool newFirst = !isSeen(contact->GetBody1());
        const bool newSecond = !isSeen(contact->GetBody2());
        if (newFirst)
            see(contact->GetBody1());
        if (newSecond)
            see(contact->GetBody2());
        activeJoints.PushBack(contact);
    }

    const uint32_t taken = NextMark();
    for (std::size_t j = 0; j < joints.Size();)
    {
        Joint* joint = joints[j].Get();
        const bool firstSeen = isSeen(joint->GetBody1());
        const bool secondSeen = isSeen(joint->GetBody2());
        if (!joint->IsActive() || joint->passMark == taken || (!firstSeen && !secondSeen))
        {
            ++j;
            continue;
        }
        joint->passMark = taken;
        activeJoints.PushBack(joints[j]);
        if (firstSeen && secondSeen)
        {
            ++j;
            continue;
        }
        see(firstSeen ? joint->GetBody2() : joint->GetBody1());
        j = 0;  // a newly reached body may connect joints already passed
    }
}

uint32_t PhysicsEngine::CollectActiveBodies()
{
    activeBodies.clear();
    const uint32_t listed = NextMark();
    auto isListed = [listed](const RigidBody* body) { return body == nullptr || body->passMark == listed; };
    for (const Core::SmartPtr<Joint>& joint : activeJoints.Peek())
    {
        RigidBody* first = joint->GetBody1();
        RigidBody* second = joint->GetBody2();
        const bool addFirst = !isListed(first);
        const bool addSecond = !isListed(second);
        if (addFirst)
        {
            first->passMark = listed;
            activeBodies.push_back(first);
        }
        if (addSecond)
        {
            second->passMark = listed;
            activeBodies.push_back(second);
        }
    }
    return static_cast<uint32_t>(activeBodies.size());
}

void PhysicsEngine::AssembleRows()
{
    activeJoints.ForEach([](Joint& joint) { joint.UpdateRowCount(); });
    uint32_t rowSum = 0;
    for (const Core::SmartPtr<Joint>& joint : activeJoints.Peek())
        rowSum += joint->GetRowsThisPass();
    solver.Resize(rowSum, static_cast<uint32_t>(activeBodies.size()));

    uint32_t row = 0;
    for (const Core::SmartPtr<Joint>& joint : activeJoints.Peek())
    {
        for (uint32_t i = 0; i < joint->GetRowsThisPass(); ++i, ++row)
        {
            ConstraintRowLink& link = solver.GetLink(row);
            link.body1 = joint->GetBody1();
            link.body2 = joint->GetBody2();
            link.normalRow = -1;
        }
    }
}

void PhysicsEngine::FillActiveRows()
{
    // The joints keep their places until a reset, which ends the walk: each
    // one's rows follow the rows of those before it.
    uint32_t row = 0;
    activeJoints.ForEach([&](Joint& joint) {
        const uint32_t count = joint.GetRowsThisPass();
        if (count == 0)
            return;
        joint.SetRows(solver.GetRows(row, count));
        joint.FillRows();
        for (uint32_t i = 0; i < count; ++i)
        {
            ConstraintRowLink& link = solver.GetLink(row + i);
            // Joints link rows by their own numbering; the solver needs absolute rows.
            if (link.normalRow < 0 || static_cast<uint32_t>(link.normalRow) >= count)
                link.normalRow = -1;
            else
                link.normalRow += static_cast<int32_t>(row);
        }
        joint.SetRows(ConstraintRows());
        row += count;
    });
    // A body that left during the pass gets no slot: the solver takes it as
    // immovable, and nothing points it into the solver after the pass.
    for (std::size_t k = 0; k < activeBodies.size(); ++k)
    {
        RigidBody& body = *activeBodies[k];
        body.SetConstraintAcceleration(LeftDuringPass(body) ? nullptr
                                                            : solver.GetAcceleration(static_cast<uint32_t>(k)));
    }
}

// Marks a pass under way for its lifetime: the engine refuses a nested pass
// and keeps what the pass walks in place until it ends.
class PhysicsEngine::PassLock
{
public:
    PassLock(PhysicsEngine& owner, const char* passName) : engine(owner)
    {
        if (engine.passRunning)
        {
            std::fprintf(stderr, "Physics: %s asked from a callback of the engine's own pass is refused\n", passName);
            return;
        }
        taken = true;
        engine.passRunning = true;
        engine.passSlots = engine.bodies.size();
    }
    ~PassLock()
    {
        if (taken)
            engine.EndPass();
    }
    PassLock(const PassLock&) = delete;
    PassLock& operator=(const PassLock&) = delete;

    bool Taken() const { return taken; }

private:
    PhysicsEngine& engine;
    bool taken = false;
};

void PhysicsEngine::EndPass()
{
    passRunning = false;
    passSlots = 0;
    if (passReset)
        activeBodies.clear();
    else if (!passLeavers.empty())
        std::erase_if(activeBodies, [this](const Core::SmartPtr<RigidBody>& body) { return !IsOwnPassBody(*body); });
    passReset = false;
    // The engine lets go of the bodies taken out during the pass.
    passLeavers.clear();
}

bool PhysicsEngine::IsOwnPassBody(const RigidBody& body) const
{
    return body.engine == this || &body == staticBody.Get();
}

bool PhysicsEngine::LeftDuringPass(const RigidBody& body) const
{
    return !passLeavers.empty() && std::find(passLeavers.begin(), passLeavers.end(), &body) != passLeavers.end();
}

void PhysicsEngine::ClearSolverSlot(RigidBody& body) const
{
    if (solver.HoldsAcceleration(body.GetConstraintAcceleration()))
        body.SetConstraintAcceleration(nullptr);
}

void PhysicsEngine::Update(float dt)
{
    const PassLock lock(*this, "Update");
    if (!lock.Taken())
        return;
    if (passRoomDue)
        ReservePassRoom();
    SetStep(dt);
    CollectActiveJoints(false);
    CollectActiveBodies();
    AssembleRows();
    ApplyPassForces();
    // A reset during the pass (from a joint's or a force's code) ends its
    // work: the walks below find no slot and no joint left.
    if (!passReset)
    {
        FillActiveRows();
        if (!passReset)
            solver.Solve();
    }
    for (std::size_t i = 0; i < passSlots; ++i)
    {
        if (RigidBody* body = bodies[i].Get())
            body->Integrate(simulationStep);
    }
    for (const Core::SmartPtr<RigidBody>& body : activeBodies)
        ClearSolverSlot(*body);
    activeBodies.clear();
}

void PhysicsEngine::ApplyPassForces()
{
    // A force may add (the table may move), remove or reset: each slot is
    // read again, and only the slots the pass found are walked. A body taken
    // out lives on in passLeavers through its forces' walk.
    for (std::size_t i = 0; i < passSlots; ++i)
    {
        if (RigidBody* body = bodies[i].Get())
            body->ApplyForces(simulationStep);
    }
}

void PhysicsEngine::KeepOldContacts()
{
    // Kept contacts are taken out of the old list by clearing their entry.
    RigidBody* world = staticBody.Get();
    uint32_t total = 0;
    for (const Core::SmartPtr<Contact>& fresh : contacts)
    {
        if (total >= contactLimit)
            break;
        RigidBody* first = fresh->GetBody1();
        RigidBody* second = fresh->GetBody2();
        const bool matchFirst = first != world;
        const bool matchSecond = second != world;
        uint32_t kept = 0;
        for (Core::SmartPtr<Contact>& old : oldContacts)
        {
            if (kept >= contactsPerNewContact)
                break;
            if (old == nullptr)
                continue;
            const bool shares = (matchFirst && old->GetBody1() == first) || (matchSecond && old->GetBody2() == second);
            if (!shares)
                continue;
            old->UpdateAnchors();
            keptContacts.push_back(std::move(old));
            old = nullptr;
            ++kept;
            ++total;
        }
    }
}

void PhysicsEngine::PostCollisionUpdate(float dt)
{
    const PassLock lock(*this, "PostCollisionUpdate");
    if (!lock.Taken())
        return;
    if (passRoomDue)
        ReservePassRoom();
    SetStep(dt);
    solver.SetMode(ConstraintSolver::CorrectionMode);

    oldContacts.swap(contacts);
    contacts.clear();
    if (contactListUpdate != nullptr)
        contactListUpdate(this, contactListUpdateData);

    keptContacts.clear();
    KeepOldContacts();
    contacts.insert(contacts.end(), keptContacts.begin(), keptContacts.end());
    for (const Core::SmartPtr<Contact>& dropped : oldContacts)
    {
        if (dropped != nullptr)
            dropped->listed = false;
    }
    oldContacts.clear();

    CollectActiveJoints(true);
    CollectActiveBodies();
    AssembleRows();
    for (const Core::SmartPtr<RigidBody>& body : bodies)
    {
        if (body != nullptr)
            body->ClearForceSums();
    }
    FillActiveRows();
    solver.Solve();

    // The list stays as it is during the pass; a body taken out by a
    // callback has no solver result left and is skipped, and none is
    // touched after its own callback.
    const float h = simulationStep * simulationStep;
    for (const Core::SmartPtr<RigidBody>& body : activeBodies)
    {
        const float* a = body->GetConstraintAcceleration();
        if (a == nullptr)
            continue;
        body->ShiftPose(h * a[0], h * a[1], h * a[2]);
        body->SetConstraintAcceleration(nullptr);
        body->UpdateMatrices(true);
    }

    for (const Core::SmartPtr<Contact>& contact : contacts)
    {
        contact->UpdateAnchors();
        contact->SetPenetration(contact->UpdatePenetration());
    }
    solver.SetMode(ConstraintSolver::DynamicsMode);
}

void PhysicsEngine::Reset()
{
    // The owners learn of their bodies' release once the engine is empty.
    BodyTable released;
    released.swap(bodies);
    freeIndices.clear();
    if (passRunning)
        ResetDuringPass();
    else
        activeBodies.clear();
    for (const Core::SmartPtr<Joint>& joint : joints.Peek())
        joint->listed = false;
    joints.Clear();
    jointRowRoom = 0;
    for (const Core::SmartPtr<Contact>& contact : contacts)
        contact->listed = false;
    for (const Core::SmartPtr<Contact>& contact : oldContacts)
    {
        if (contact != nullptr)
            contact->listed = false;
    }
    contacts.clear();
    seenBodies.clear();
    keptContacts.clear();
    oldContacts.clear();
    // A walk of a pass under way skips the joints let go of.
    activeJoints.Clear();
    // The table's room stays for the next level's bodies.
    bodies.reserve(released.capacity());
    for (const Core::SmartPtr<RigidBody>& body : released)
    {
        if (body != nullptr)
            Release(*body);
    }
    if (passRunning)
        passLeavers.insert(passLeavers.end(), std::make_move_iterator(released.begin()),
                           std::make_move_iterator(released.end()));
}

void PhysicsEngine::ResetDuringPass()
{
    // The pass walks no more slots and moves none of the bodies it gathered;
    // the list itself is emptied when the pass ends.
    passSlots = 0;
    passReset = true;
    for (const Core::SmartPtr<RigidBody>& body : activeBodies)
        body->SetConstraintAcceleration(nullptr);
}

// ----------------------------------------------------------- persistence

void PhysicsEngine::Save(Core::File& file)
{
    // The records written call out (a force's or a joint kind's Save is a
    // game's code): the engine is written as it stood when the write began,
    // each object held until written.
    const Core::SmartPtr<RigidBody> world = staticBody;
    const std::vector<uint32_t> freeNow = freeIndices;
    const BodyTable bodiesNow = bodies;
    const BodyTable activeNow = activeBodies;
    JointList jointsNow;
    {
        const auto listed = joints.Peek();
        jointsNow.assign(listed.begin(), listed.end());
    }
    file.WriteValue(SavedTag);
    file.WriteObject(world.Get());
    file.WriteValue(static_cast<uint32_t>(freeNow.size()));
    for (auto it = freeNow.rbegin(); it != freeNow.rend(); ++it)
        file.WriteValue(*it);
    file.WriteValue(static_cast<uint32_t>(bodiesNow.size()));
    for (const Core::SmartPtr<RigidBody>& body : bodiesNow)
        file.WriteObject(body.Get());
    file.WriteValue(static_cast<uint32_t>(activeNow.size()));
    for (const Core::SmartPtr<RigidBody>& body : activeNow)
        file.WriteObject(body.Get());
    file.WriteValue(static_cast<uint32_t>(jointsNow.size()));
    for (const Core::SmartPtr<Joint>& joint : jointsNow)
        file.WriteObject(joint.Get());
    solver.Save(file);
    file.WriteValue(contactLimit);
    file.WriteValue(contactsPerNewContact);
    for (const float value : std::initializer_list<float>{plusInfinity, simulationStep, inverseSimulationStep,
                                                          maximumSimulationStep, scale, epsilon})
        file.WriteValue(value);
}

namespace
{
// The static body as an engine makes it: massless, at rest at the origin
// (its matrices the identity), with no force. A world with mass, a pose or
// a velocity would move (or turn NaN) under every joint and contact tied
// to it.
bool IsImmovableWorld(const RigidBody& body)
{
    const MassProperties& mass = body.GetMassProperties();
    const Math::Point2D& centre = mass.GetCenterOfMass();
    const Math::Point2D& position = body.GetPosition();
    const Math::Vector2D& velocity = body.GetVelocity();
    const Math::Vector2D& forceSum = body.GetForceSum();
    const Math::Point2D& worldCentre = body.GetCenterOfMass();
    for (float value : {mass.GetMass(), mass.GetInverseMass(), mass.GetInertia(), mass.GetInverseInertia(), centre.x,
                        centre.y, position.x, position.y, body.GetOrientationRadians(), velocity.x, velocity.y,
                        body.GetAngularVelocityRadians(), forceSum.x, forceSum.y, body.GetTorqueSum(),
                        worldCentre.x, worldCentre.y})
    {
        if (value != 0.0f)
            return false;
    }
    const Math::Matrix3x3 identity;
    if (!(body.GetRotationMatrix() == identity && body.GetMatrix() == identity &&
          body.GetInverseMatrix() == identity))
        return false;
    const Forces& forces = body.GetForces();
    for (uint32_t index = 0; index < forces.GetSlotCount(); ++index)
    {
        if (forces.GetForce(index) != nullptr)
            return false;
    }
    return true;
}

template <class T>
bool ReadReferences(Core::File& file, std::vector<Core::SmartPtr<T>>& list)
{
    uint32_t count = 0;
    if (!Stream::ReadCount(file, count, 1))  // an absent reference is one byte
        return false;
    list.resize(count);
    for (Core::SmartPtr<T>& element : list)
        Core::ReadSmartPointer(file, element);
    return !file.HasReadError();
}
} // namespace

void PhysicsEngine::Load(Core::File& file)
{
    if (passRunning)
    {
        std::fprintf(stderr, "Physics: a record loaded into the engine from a callback of its own pass is refused\n");
        file.SetReadError();
        return;
    }
    if (emptyingFor != nullptr)
    {
        std::fprintf(stderr, "Physics: a record loaded into the engine while %s empties it is refused\n",
                     emptyingFor);
        file.SetReadError();
        return;
    }
    uint32_t tag = 0;
    if (!Stream::Read(file, tag))
        return;
    if (tag != SavedTag)
    {
        file.SetReadError();
        return;
    }

    // Everything is read aside first; the engine changes only when the whole
    // record is sound. The smart pointers also keep the objects read alive
    // while later references to them are read.
    Core::SmartPtr<RigidBody> readStatic;
    Core::ReadSmartPointer(file, readStatic);
    uint32_t freeCount = 0;
    if (!Stream::ReadCount(file, freeCount, sizeof(uint32_t)))
        return;
    std::vector<uint32_t> readFree(freeCount);
    for (uint32_t& index : readFree)
    {
        if (!Stream::Read(file, index))
            return;
    }
    BodyTable readTable;
    BodyTable readActive;
    JointList readJoints;
    if (!ReadReferences(file, readTable) || !ReadReferences(file, readActive) || !ReadReferences(file, readJoints))
        return;
    ConstraintSolver readSettings;
    readSettings.Load(file);
    uint32_t readLimit = 0;
    uint32_t readPerContact = 0;
    Stream::Read(file, readLimit);
    Stream::Read(file, readPerContact);
    float values[6] = {};
    for (float& value : values)
        Stream::Read(file, value);
    if (file.HasReadError() || readStatic == nullptr || !IsImmovableWorld(*readStatic))
    {
        file.SetReadError();
        return;
    }

    // Free indices must name empty slots of the table, each once.
    std::vector<uint32_t> queue;
    queue.reserve(readTable.capacity());
    for (auto it = readFree.rbegin(); it != readFree.rend(); ++it)
    {
        const uint32_t index = *it;
        const bool usable = index != 0 && index <= readTable.size() && readTable[index - 1] == nullptr &&
                            std::find(queue.begin(), queue.end(), index) == queue.end();
        if (!usable)
        {
            file.SetReadError();
            return;
        }
        queue.push_back(index);
    }

    // The engine becomes the file's: what it held before is let go of, and
    // its owners' release callbacks may not list a body in the table the
    // file's replaces.
    ResetRefusingAdditions("a load");
    staticBody = readStatic;
    staticBody->isStaticBody = true;
    processStaticBody = staticBody.Get();
    freeIndices = std::move(queue);
    bodies = std::move(readTable);
    for (const Core::SmartPtr<RigidBody>& body : bodies)
    {
        if (body != nullptr)
            body->engine = this;
    }
    for (const Core::SmartPtr<RigidBody>& body : readActive)
    {
        if (body != nullptr)
            activeBodies.push_back(body);
    }
    for (const Core::SmartPtr<Joint>& joint : readJoints)
    {
        if (joint == nullptr)
            continue;
        // A joint always has two bodies; a missing one is the world.
        if (joint->GetBody1() == nullptr)
            joint->SetBody1(staticBody.Get());
        if (joint->GetBody2() == nullptr)
            joint->SetBody2(staticBody.Get());
        joint->listed = true;
        joints.PushBack(joint);
        jointRowRoom += JointRowRoom(*joint);
    }
    solver.SetIterations(readSettings.GetIterations());
    solver.SetWarmStart(readSettings.GetWarmStart());
    solver.SetRelaxation(readSettings.GetRelaxation());
    contactLimit = readLimit;
    contactsPerNewContact = readPerContact;
    plusInfinity = values[0];
    simulationStep = values[1];
    inverseSimulationStep = values[2];
    SetMaximumSimulationStep(values[3]);
    scale = values[4];
    epsilon = values[5];
    passRoomDue = true;
}

bool PhysicsEngine::Validate() const
{
    if (solver.GetIterations() > MaximumAccuracy)
        return false;
    // The world stays as an engine makes it (a record read inside the
    // world's own record could reach it after the engine's check).
    if (!staticBody->IsStaticBody() || !IsImmovableWorld(*staticBody))
        return false;
    // Each body in one slot; the static body in none.
    std::unordered_set<const RigidBody*> known{staticBody.Get()};
    for (const Core::SmartPtr<RigidBody>& body : bodies)
    {
        if (body != nullptr && !known.insert(body.Get()).second)
            return false;
    }
    // Each joint listed once, tying bodies of the table or the world.
    std::unordered_set<const Joint*> listedJoints;
    for (const Core::SmartPtr<Joint>& joint : joints.Peek())
    {
        if (!listedJoints.insert(joint.Get()).second || known.count(joint->GetBody1()) == 0 ||
            known.count(joint->GetBody2()) == 0)
            return false;
    }
    return true;
}

} // namespace Physics2D
