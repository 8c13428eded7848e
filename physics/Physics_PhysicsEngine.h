#pragma once

// The physics engine: every rigid body of a game, the joints between them
// and the contacts made by collisions, advanced in two passes per frame.
// Update (before the collision step) sums forces, solves joints and the
// contacts kept from the last frame with restitution and friction, and
// integrates. PostCollisionUpdate (after it) asks the contact callback for
// this frame's contacts, keeps older contacts that still share a moving body
// with a new one, and moves the bodies out of penetration without touching
// their velocities.
//
// Bodies are addressed by 1-based indices; 0 names none. Scale, step and the
// other settings below are process-wide: the program has one engine.
//
// Callbacks. A pass calls out: the contact callback, the bodies' transform
// and correction callbacks (see RigidBody), the release callback of a body
// taken out, the forces' Evaluate, and the virtuals of a joint kind a game
// derives (UpdateRowCount, FillRows, UpdateAnchors). While a pass runs the
// engine is locked, and a callback may still ask what a program asks
// between passes:
// - A body it removes (or all of them, by Reset) leaves the table at once
//   and calls its release callback; the pass calls none of its callbacks
//   again, moves it no more, gives it no solver slot (also when it is added
//   back during the pass) and drops its hold on it when the pass ends. No
//   body points into the solver once a pass has ended.
// - A reset ends the pass's work on what it had gathered: its joints are
//   not called again and its bodies are not moved.
// - A body it adds is in the table at once under a new index (no freed
//   one is handed out during a pass); the pass under way does not move it,
//   the next one does. A body added by the contact callback is in place
//   before the correction gathers its bodies, as its contacts are.
// - Another pass of the same engine (Update, PostCollisionUpdate) and a
//   Load into it are refused, with a line on the standard error.
// A callback must not end the engine, which is in the middle of its pass.
//
// A release callback run while a load or the engine's end empties the table
// may not add a body there (the table is about to be replaced, or gone): the
// body is refused (0) with a line on the standard error, and stays free for
// another engine. A load asked there is refused the same way.

#include "Core_Object.h"
#include "Core_RecordFields.h"
#include "Core_SmartPtr.h"
#include "Core_WalkedList.h"
#include "Physics_ConstraintSolver.h"
#include "Physics_Contact.h"
#include "Physics_Joint.h"
#include "Physics_MassProperties.h"
#include "Physics_RigidBody.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Physics2D
{

class PhysicsEngine;

// Adds this frame's contacts through AddContact; called once per
// PostCollisionUpdate with the engine and the callback's user word.
using ContactListUpdate = void (*)(PhysicsEngine* engine, void* userData);

class PhysicsEngine : public Core::Object
{
    friend struct Core::RecordFields;

public:
    using BodyTable = std::vector<Core::SmartPtr<RigidBody>>;
    using JointList = std::vector<Core::SmartPtr<Joint>>;
    // The joints, and a pass's active joints: their walks call a joint's
    // virtuals, which a game's joint kind overrides.
    using JointTable = Core::WalkedList<Joint>;
    using ContactList = std::vector<Core::SmartPtr<Contact>>;

    static constexpr uint32_t DefaultContactLimit = 500;
    static constexpr uint32_t DefaultContactsPerNewContact = 25;
    static constexpr uint32_t MinimumAccuracy = 10;
    // Every contact and joint row is solved this often a pass: a count far
    // above what a game uses (a level of Brevonia: 200) would stop the game
    // for minutes a frame.
    static constexpr uint32_t MaximumAccuracy = 10000;
    static constexpr uint32_t SavedTag = 245;

    PhysicsEngine();
    ~PhysicsEngine() override;

    void PushToScript(lua_State* state) override;
    void Save(Core::File& file) override;
    // Replaces the engine's state only when the whole record was read, its
    // tag is right and its static body is as an engine makes it (massless,
    // at rest at the origin, no force); otherwise the file's read error is
    // set and the engine is left as it was.
    void Load(Core::File& file) override;
    // Whether an engine read from a file holds together: each body of the
    // table in one slot, the static body in none and as an engine makes it
    // (massless, at rest at the origin, no force), each joint listed once and
    // tying bodies of the table or the static body (a removed body's joints
    // are tied to the static body), and no more solver iterations than
    // SetAccuracy gives.
    bool Validate() const;
    const char* GetClassName() const override { return "Physics2D::PhysicsEngine"; }
    int GetSize() const override { return static_cast<int>(sizeof(PhysicsEngine)); }

    static Core::Object* Create();

    // Settings.
    void SetContactListUpdate(ContactListUpdate callback) { contactListUpdate = callback; }
    void SetContactListUpdateData(void* word) { contactListUpdateData = word; }
    void* GetContactListUpdateData() const { return contactListUpdateData; }
    // 0, NaN and the infinities are ignored.
    void SetScale(float value);
    // Solver iterations, from 10 to 10,000 (a negative count gives 10 too).
    void SetAccuracy(int32_t iterations);
    uint32_t GetAccuracy() const { return solver.GetIterations(); }
    ConstraintSolver& GetSolver() { return solver; }
    uint32_t GetContactLimit() const { return contactLimit; }

    // Process-wide values.
    static float GetScale();
    static float GetPlusInfinity();
    static float GetMinusInfinity();
    static float GetSimulationStep();
    static float GetSimulationInverseStep();
    static float GetMaximumSimulationStep();
    // Only a positive finite value is taken.
    static void SetMaximumSimulationStep(float value);
    static float GetEpsilon();
    static RigidBody* GetStaticBody();
    // Step and inverse step as a pass of dt sets them (dt clamped to the
    // maximum step; inverse 0 for dt 0).
    static void SetStep(float dt);
    RigidBody* GetOwnStaticBody() const { return staticBody.Get(); }

    // Bodies. A body has one slot: a body some table lists already, and any
    // engine's static body, are refused (0). A body leaving the table
    // (removed, the table reset, the engine ended) calls its release
    // callback once the engine is whole again, and its joints' ends on it
    // move to the static body.
    uint32_t AddRigidBody(const Core::SmartPtr<RigidBody>& body);
    uint32_t CloneRigidBody(uint32_t index, void* userData);
    bool RemoveRigidBody(uint32_t index);
    Core::SmartPtr<RigidBody> GetRigidBody(uint32_t index) const;
    const BodyTable& GetRigidBodies() const { return bodies; }

    bool SetMassProperties(uint32_t index, const MassProperties& properties);
    bool GetMassProperties(uint32_t index, MassProperties& properties) const;
    bool SetRigidBodyPosition(uint32_t index, const Math::Point2D& point);
    bool SetRigidBodyOrientation(uint32_t index, float degrees);
    // In physical units: multiplied by the scale going in, divided coming out.
    bool SetRigidBodyVelocity(uint32_t index, const Math::Vector2D& velocity);
    bool GetRigidBodyVelocity(uint32_t index, Math::Vector2D& velocity) const;
    bool SetRigidBodyAngularVelocity(uint32_t index, float degreesPerSecond);
    bool GetRigidBodyAngularVelocity(uint32_t index, float& degreesPerSecond) const;
    bool GetRigidBodyCenterOfMass(uint32_t index, Math::Point2D& point) const;
    // False also for a force some body's list holds already.
    bool AddRigidBodyForce(uint32_t index, const Core::SmartPtr<Force>& force, uint32_t& forceIndex);
    bool RemoveRigidBodyForce(uint32_t index, uint32_t forceIndex);
    bool RemoveAllRigidBodyForces(uint32_t index);

    // Joints and contacts. A missing body is replaced by the static body; a
    // contact or joint with no real body, or one an engine lists already, is
    // refused (null) and left as it was.
    Core::SmartPtr<Contact> AddContact(uint32_t indexA, uint32_t indexB, const Core::SmartPtr<Contact>& contact);
    Core::SmartPtr<Joint> AddJoint(uint32_t index1, uint32_t index2, const Core::SmartPtr<Joint>& joint);
    // False when the list does not hold it.
    bool RemoveJoint(Joint* joint);
    bool RemoveContact(Contact* contact);
    const JointTable& GetJoints() const { return joints; }
    const ContactList& GetContacts() const { return contacts; }
    const JointTable& GetActiveJoints() const { return activeJoints; }
    const BodyTable& GetActiveBodies() const { return activeBodies; }

    // The two passes. Either one asked while a pass of this engine runs (from
    // one of its callbacks) is refused with a line.
    void Update(float dt);
    void PostCollisionUpdate(float dt);

    // Empties table, queue and lists; keeps the static body, the callback,
    // the settings and the process-wide values. Asked during a pass, it also
    // ends that pass's work on the bodies it had gathered.
    void Reset();

private:
    class PassLock;

    // A body out of the table: no longer listed, its owner told.
    static void Release(RigidBody& body);
    // The parts of a removal and of a reset a pass under way finishes.
    void LeaveDuringPass(const Core::SmartPtr<RigidBody>& body);
    void ResetDuringPass();
    void EndPass();
    // Whether the body left the table during the pass under way (whether or
    // not it was added back since).
    bool LeftDuringPass(const RigidBody& body) const;
    // Takes back the body's solver slot if it is one of this engine's.
    void ClearSolverSlot(RigidBody& body) const;
    // Empties the table with additions refused; reason names who empties it.
    void ResetRefusingAdditions(const char* reason);
    // Whether a body the pass gathered is still this engine's own (the
    // static body or one of its table): a body taken out is not touched.
    bool IsOwnPassBody(const RigidBody& body) const;
    bool IsBody(uint32_t index) const;
    RigidBody* BodyOrStatic(uint32_t index) const;
    void CollectActiveJoints(bool correctionMode);
    uint32_t CollectActiveBodies();
    void AssembleRows();
    void ApplyPassForces();
    void FillActiveRows();
    void KeepOldContacts();
    uint32_t NextMark();
    // Gives the body table room for as many bodies again as it holds, and
    // the per-pass lists and the solver room for a pass of every joint, the
    // contact limit's contacts and every body the table has room for.
    // Done once, by the first pass after the engine is made or loaded, when
    // the level is built: later growth is left to the passes that need it,
    // so that a body or joint added in play costs no regrowth of its own.
    void ReservePassRoom();

    ContactListUpdate contactListUpdate = nullptr;
    void* contactListUpdateData = nullptr;
    Core::SmartPtr<RigidBody> staticBody;
    BodyTable bodies;
    // The indices of removed bodies, the last removed reused first. Its room
    // follows the table's, so that a removal never allocates.
    std::vector<uint32_t> freeIndices;
    BodyTable activeBodies;
    JointTable joints{"the physics engine's joints"};
    ContactList contacts;
    ContactList oldContacts;
    JointTable activeJoints{"a physics pass's joints"};
    std::vector<RigidBody*> seenBodies;
    ContactList keptContacts;
    ConstraintSolver solver;
    uint32_t contactLimit = DefaultContactLimit;
    uint32_t contactsPerNewContact = DefaultContactsPerNewContact;
    // The most rows the joints of the list may ask for in one pass.
    uint32_t jointRowRoom = 0;
    bool passRoomDue = true;
    uint32_t markCounter = 0;
    // A pass is under way: the table keeps its slots' places (a body added
    // takes a new slot), the gathered bodies list stays as it is.
    bool passRunning = false;
    // A reset during the pass: the list of its bodies is emptied at its end.
    bool passReset = false;
    // The slots of the table the pass walks: those it found, none after a
    // reset.
    std::size_t passSlots = 0;
    // The bodies taken out during the pass, held until it ends.
    BodyTable passLeavers;
    // Set while a load or the engine's end empties the table: what empties
    // it, for the line that refuses an addition.
    const char* emptyingFor = nullptr;
};

} // namespace Physics2D
