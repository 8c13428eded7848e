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
    for (const Core::SmartPtr<Force>& force : slots)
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
        slots[index] = force;
        freeSlots.pop_back();
        return index;
    }
    slots.push_back(force);
    return static_cast<uint32_t>(slots.size() - 1);
}

bool Forces::RemoveForce(uint32_t index)
{
    if (index >= slots.size() || slots[index] == nullptr)
        return false;
    LetGo(*slots[index]);
    slots[index] = nullptr;
    freeSlots.push_back(index);
    return true;
}

bool Forces::RemoveAllForces()
{
    for (uint32_t index = 0; index < slots.size(); ++index)
        RemoveForce(index);
    return true;
}

void Forces::UpdateForces(float dt, Math::Vector2D& forceSum, float& torqueSum)
{
    for (uint32_t index = 0; index < slots.size(); ++index)
    {
        Force* force = slots[index].Get();
        if (force == nullptr)
            continue;
        const bool alive = force->Update(dt);
        forceSum += force->GetEvaluatedForce();
        torqueSum += force->GetEvaluatedTorque();
        if (!alive)
            RemoveForce(index);
    }
}

void Forces::AttachLoadedForces()
{
    for (const Core::SmartPtr<Force>& force : slots)
    {
        if (force != nullptr)
            force->Reattach(body);
    }
}

void Forces::Save(Core::File& file) const
{
    file.WriteValue(static_cast<uint32_t>(freeSlots.size()));
    for (auto it = freeSlots.rbegin(); it != freeSlots.rend(); ++it)
        file.WriteValue(*it);
    file.WriteValue(static_cast<uint32_t>(slots.size()));
    for (const Core::SmartPtr<Force>& force : slots)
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
    Slots readSlots(slotCount);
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

    for (const Core::SmartPtr<Force>& force : slots)
    {
        if (force != nullptr)
            LetGo(*force);
    }
    slots = std::move(readSlots);
    freeSlots = std::move(readFree);
}

} // namespace Physics2D
