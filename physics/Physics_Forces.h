#pragma once

// The force list of one rigid body. A force's index is its slot; an emptied
// slot stays (as null) and is handed out again, the most recently freed first.
// Slots and free slots draw on the engine's pool, as bodies are spawned
// during play.

#include "Core_PooledVector.h"
#include "Core_RecordFields.h"
#include "Core_ScriptFaces.h"
#include "Core_SmartPtr.h"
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
    // drops the forces that have expired.
    void UpdateForces(float dt, Math::Vector2D& forceSum, float& torqueSum);

    // Gives every force the list's body, keeping their saved local points
    // (for a list just loaded).
    void AttachLoadedForces();

    uint32_t GetSlotCount() const { return static_cast<uint32_t>(slots.size()); }
    Force* GetForce(uint32_t index) const { return index < slots.size() ? slots[index].Get() : nullptr; }
    const FreeSlots& GetFreeIndices() const { return freeSlots; }

    void Save(Core::File& file) const;
    // Replaces the list only when the whole record could be read and holds
    // no force another list (or another slot) of the file holds.
    void Load(Core::File& file);

private:
    static void LetGo(Force& force);

    using Slots = Core::PooledVector<Core::SmartPtr<Force>>;

    Slots slots;
    FreeSlots freeSlots;
    RigidBody* body = nullptr;
    LuaBinding::FaceMark faceMark;
};

} // namespace Physics2D
