#include "Physics_Forces.h"

#include "Core_ScriptBinding.h"
#include "Physics_RigidBody.h"
#include "Physics_Stream.h"

#include <algorithm>

namespace Physics2D
{

void Forces::PushToScript(lua_State* state)
{
    LuaBinding::PushObject(state, this, "Forces");
}

Forces::~Forces()
{
    for (const Core::SmartPtr<Force>& force : slots.Peek())
    {
        if (force != nullptr)
            LetGo(*force);
    }
}

void Forces::LetGo(Force& force)
{
    force.listed = false;
    force.body = nullptr;
}

uint32_t Forces::AddForce(const Core::SmartPtr<Force>& force)
{
    // The static body's list stays empty: the solver takes the world as
    // immovable, and a force kept there would only be saved with it.
    const bool staticList = body != nullptr && body->IsStaticBody();
    if (force == nullptr || force->listed || staticList)
        return NoIndex;
    force->listed = true;
    force->Initialize(body);
    if (!freeSlots.empty())
    {
        const uint32_t index = freeSlots.back();
        freeSlots.pop_back();
        slots.Set(index, force);
        return index;
    }
    slots.PushBack(force);
    return static_cast<uint32_t>(slots.Size() - 1);
}

bool Forces::RemoveForce(uint32_t index)
{
    if (index >= slots.Size() || slots[index] == nullptr)
        return false;
    // Let go of last, once the list is whole: the force's destructor is the
    // game's code too.
    const Core::SmartPtr<Force> removed = slots[index];
    LetGo(*removed);
    slots.Set(index, nullptr);
    freeSlots.push_back(index);
    return true;
}

bool Forces::RemoveAllForces()
{
    for (uint32_t index = 0; index < slots.Size(); ++index)
        RemoveForce(index);
    return true;
}

void Forces::UpdateForces(float dt, Math::Vector2D& forceSum, float& torqueSum)
{
    // A body an evaluation takes out of its engine is called back no more
    // in that pass: the rest of its forces are left.
    const PhysicsEngine* engine = body != nullptr ? body->GetEngine() : nullptr;
    slots.ForEachUntil([&](Force& force) {
        const bool alive = force.Update(dt);
        forceSum += force.GetEvaluatedForce();
        torqueSum += force.GetEvaluatedTorque();
        if (!alive)
            RemoveExpired(force);
        return engine != nullptr && body->GetEngine() != engine;
    });
}

void Forces::RemoveExpired(const Force& force)
{
    // Its evaluation may have moved it, or removed it and handed its slot
    // to a successor.
    const std::size_t index = slots.IndexOf(&force);
    if (index < slots.Size())
        RemoveForce(static_cast<uint32_t>(index));
}

void Forces::AttachLoadedForces()
{
    for (const Core::SmartPtr<Force>& force : slots.Peek())
    {
        if (force != nullptr)
            force->Reattach(body);
    }
}

void Forces::Save(Core::File& file) const
{
    // A force's Save is the game's code: the record is the list as it stood
    // when the write began, each force held until written.
    const FreeSlots freeNow = freeSlots;
    Slots::Items held;
    {
        const auto now = slots.Peek();
        held.assign(now.begin(), now.end());
    }
    file.WriteValue(static_cast<uint32_t>(freeNow.size()));
    for (auto it = freeNow.rbegin(); it != freeNow.rend(); ++it)
        file.WriteValue(*it);
    file.WriteValue(static_cast<uint32_t>(held.size()));
    for (const Core::SmartPtr<Force>& force : held)
        file.WriteObject(force.Get());
}

void Forces::Load(Core::File& file)
{
    uint32_t freeCount = 0;
    if (!Stream::ReadCount(file, freeCount, sizeof(uint32_t)))
        return;
    std::vector<uint32_t> savedFree(freeCount);
    for (uint32_t& index : savedFree)
    {
        if (!Stream::Read(file, index))
            return;
    }

    uint32_t slotCount = 0;
    if (!Stream::ReadCount(file, slotCount, 1))  // an absent reference is one byte
        return;
    Slots::Items readSlots(slotCount);
    for (Core::SmartPtr<Force>& slot : readSlots)
        Core::ReadSmartPointer(file, slot);
    if (file.HasReadError())
        return;

    // Saved back to front: the last one read goes to the back of the queue.
    // Only indices of empty slots, each once, can be handed out again.
    FreeSlots readFree;
    for (auto it = savedFree.rbegin(); it != savedFree.rend(); ++it)
    {
        const uint32_t index = *it;
        const bool usable = index < slotCount && readSlots[index] == nullptr &&
                            std::find(readFree.begin(), readFree.end(), index) == readFree.end();
        if (!usable)
        {
            file.SetReadError();
            return;
        }
        readFree.push_back(index);
    }

    // A force acts on one body: one the file gives another list, or this
    // list twice, is refused.
    std::size_t taken = 0;
    for (; taken < readSlots.size(); ++taken)
    {
        Force* force = readSlots[taken].Get();
        if (force == nullptr)
            continue;
        if (force->listed)
            break;
        force->listed = true;
    }
    if (taken < readSlots.size())
    {
        for (std::size_t i = 0; i < taken; ++i)
        {
            if (readSlots[i] != nullptr)
                LetGo(*readSlots[i]);
        }
        file.SetReadError();
        return;
    }

    for (const Core::SmartPtr<Force>& force : slots.Peek())
    {
        if (force != nullptr)
            LetGo(*force);
    }
    // The forces let go of are released once the list is the file's.
    freeSlots = std::move(readFree);
    slots.Swap(readSlots);
}

} // namespace Physics2D
