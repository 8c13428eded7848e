/*
 * Tells whether one object keeps another alive, directly or through a chain of holders, so that a
 * hold that would close a ring can be refused. Reaches walks the holdings depth first with its own
 * stack, and PushHeld adds what a single object holds. Before A takes B, the question to ask is
 * Reaches(B, A).
 */
#include "Marrowgate_Holding.h"

#include "Marrowgate_GameObject.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_ParticleEmitter.h"
#include "Marrowgate_ParticleSystem.h"

#include <unordered_set>
#include <vector>

namespace Marrowgate
{
    namespace
    {
        // Appends what object holds by counted reference.
        void PushHeld(const Core::Object* object, std::vector<const Core::Object*>& pending)
        {
            // A particle system is also a game object, so its emitter is added on top of its
            // managed objects. An object of no listed kind adds nothing, and its path ends there.
            if (const auto* gameObject = dynamic_cast<const GameObject*>(object))
            {
                for (const Core::SmartPtr<GameObject>& managed : gameObject->GetManagedObjects())
                    pending.push_back(managed.Get());
                if (const auto* system = dynamic_cast<const ParticleSystem*>(gameObject))
                    pending.push_back(system->GetEmitter());
            }
            else if (const auto* emitter = dynamic_cast<const ParticleEmitter*>(object))
            {
                for (const Core::SmartPtr<Core::Object>& managed : emitter->GetManagedObjects())
                    pending.push_back(managed.Get());
            }
            else if (const auto* layer = dynamic_cast<const Layer*>(object))
            {
                layer->ForEachHeldObject([&pending](const GameObject* held) { pending.push_back(held); });
            }
            else if (const auto* level = dynamic_cast<const Level*>(object))
            {
                for (uint32_t i = 0; i < level->GetLayersCount(); ++i)
                    pending.push_back(level->GetLayer(i));
                for (const Core::SmartPtr<Core::Object>& managed : level->GetManagedObjects())
                    pending.push_back(managed.Get());
            }
        }
    }

    namespace Holding
    {
        bool Reaches(const Core::Object* holder, const Core::Object* held)
        {
            if (holder == nullptr || held == nullptr)
                return false;
            // An object reaches itself, so self-holding is caught as well.
            if (holder == held)
                return true;
            // Most holders hold nothing: no set is made for them.
            std::vector<const Core::Object*> pending;
            PushHeld(holder, pending);
            std::unordered_set<const Core::Object*> seen;
            if (!pending.empty())
                seen.insert(holder);
            while (!pending.empty())
            {
                const Core::Object* next = pending.back();
                pending.pop_back();
                // Holders may push null, and two paths may lead to the same object. Skipping both
                // here means each object is expanded once, so the walk ends even if a ring already
                // exists.
                if (next == nullptr || !seen.insert(next).second)
                    continue;
                if (next == held)
                    return true;
                PushHeld(next, pending);
            }
            return false;
        }
    }
}
