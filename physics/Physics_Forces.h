#pragma once

// The force list of one rigid body. A force's index is its slot; an emptied
// slot stays (as null) and is handed out again, the most recently freed first.
// Slots and free slots draw on the engine's pool, as bodies are spawned
// during play.
//
// A force's Evaluate is the game's code: it may remove itself, other forces
// or all of them, and add forces. The list's walk holds each force through
// its own evaluation; a force removed before its turn is not evaluated, one
// added during the walk (also into a slot just freed) acts from the next
// walk on. An expired force is taken out by identity, wherever it stands
// then, never the slot's new tenant. A body an evaluation takes out of its
// engine (or whose engine it resets) has the rest of its forces left for
// its next pass.

#include "Core_PooledVector.h"
#include "Core_RecordFields.h"
#include "Core_ScriptFaces.h"
#include "Core_SmartPtr.h"
#include "Core_WalkedList.h"
#include "Physics_Force.h"

#include <cstdint>

struct lua_State;
class LuaScript;

namespace Core { class File; }

namespace Physics2D
{

class Forces
{
    friend struct Core::RecordFields;

public:
    // Returned by AddForce for a force it refuses.
    static constexpr uint32_t NoIndex = 0xFFFFFFFFu;

    // Free slot indices; the last is handed out next.
    using FreeSlots = Core::PooledVector<uint32_t>;

    Forces() = default;
    Forces(const Forces&) = delete;
    Forces& operator=(const Forces&) = delete;
    // Lets go of every force, which may outlive the list without its body.
    virtual ~Forces();

    virtual LuaScript* GetScript() const { return nullptr; }
    // A userdata under "Forces", holding nothing once the list (its body)
    // is gone.
    virtual void PushToScript(lua_State* state);
    const LuaBinding::FaceMark& GetFaceMark() const noexcept { return faceMark; }

    void SetBody(RigidBody* owner) { body = owner; }
    RigidBody* GetBody() const { return body; }

    // Attaches the force to the list's body and stores it; returns its index.
    // A force some list holds already (this one too) is refused (NoIndex),
    // and so is every force on the static body's list.
    uint32_t AddForce(const Core::SmartPtr<Force>& force);
    // False for an index past the slots or an empty slot. The force removed
    // has no body any more.
    bool RemoveForce(uint32_t index);
    bool RemoveAllForces();

    // Adds every force's evaluation to the sums (which are not cleared) and
    // drops the forces that have expired. A force's evaluation counts also
    // when it removed itself there, as an expiring force's last one does.
    void UpdateForces(float dt, Math::Vector2D& forceSum, float& torqueSum);

    // Gives every force the list's body, keeping their saved local points
    // (for a list just loaded).
    void AttachLoadedForces();

    uint32_t GetSlotCount() const { return static_cast<uint32_t>(slots.Size()); }
    Force* GetForce(uint32_t index) const { return slots.At(index); }
    const FreeSlots& GetFreeIndices() const { return freeSlots; }

    void Save(Core::File& file) const;
    // Replaces the list only when the whole record could be read and holds
    // no force another list (or another slot) of the file holds.
    void Load(Core::File& file);

private:
    static void LetGo(Force& force);
    void RemoveExpired(const Force& force);

    using Slots = Core::WalkedList<Force, Core::PoolAllocator<Core::SmartPtr<Force>>>;

    Slots slots{"a body's forces"};
    FreeSlots freeSlots;
    RigidBody* body = nullptr;
    LuaBinding::FaceMark faceMark;
};

} // namespace Physics2D
