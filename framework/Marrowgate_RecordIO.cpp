#include "Marrowgate_RecordIO.h"

#include "Marrowgate_GameAccess.h"
#include "Marrowgate_GameObject.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_ParticleEmitter.h"
#include "Marrowgate_Viewport.h"

namespace Marrowgate
{
    namespace
    {
        // Whether the layer the object names holds it: that layer writes it
        // in its own record, also while it is leaving (the removal is
        // written with it).
        bool HeldInItsLayer(const GameObject& object)
        {
            const Layer* layer = object.GetLayer();
            return layer != nullptr && layer->Holds(&object);
        }

        // Whether the object is a holder whose script's start added managed
        // objects (a game object or an emitter).
        bool StartAddedManagedObjects(const Core::Object& object)
        {
            if (const auto* held = dynamic_cast<const GameObject*>(&object))
                return held->GetManagedShape().StartAddedAny();
            const auto* emitter = dynamic_cast<const ParticleEmitter*>(&object);
            return emitter != nullptr && emitter->GetManagedShape().StartAddedAny();
        }

        // Whether a load's start, run while the level it reads stands whole,
        // finds the object again, its record readable into it once more: a
        // game object a layer of the level being saved (the running game's
        // current level) writes, or a viewport of that level.
        bool FoundAgainByALoad(const Core::Object& object)
        {
            const Level* level = GameAccess::GetCurrentLevel();
            if (level == nullptr)
                return false;
            if (const auto* viewport = dynamic_cast<const Viewport*>(&object))
            {
                for (uint32_t v = 0; v < level->GetViewportsCount(); ++v)
                {
                    if (level->GetViewport(v) == viewport)
                        return true;
                }
                return false;
            }
            const auto* held = dynamic_cast<const GameObject*>(&object);
            if (held == nullptr || held->IsTransient() || !HeldInItsLayer(*held))
                return false;
            const Layer* layer = held->GetLayer();
            return level->GetLayer(layer->GetIndex()) == layer;
        }
    }

    namespace RecordIO
    {
        Core::Object* AsObject(Layer* layer)
        {
            return layer;
        }

        Layer* ReadLayer(Core::File& file)
        {
            Layer* layer = nullptr;
            Core::ReadObjectPointer(file, layer);
            return layer;
        }

        void WriteHeldRecord(Core::File& file, Core::Object& object, HeldBy by)
        {
            const auto* held = dynamic_cast<const GameObject*>(&object);
            if (held != nullptr && !held->GetMounts().empty())
                file.RefuseWrite();
            if (held != nullptr && by.again == HeldAgain::MadeAnew && HeldInItsLayer(*held))
                file.RefuseWrite();
            if (by.again == HeldAgain::Found && !FoundAgainByALoad(object))
                file.RefuseWrite();
            if (by.fromTheStart && StartAddedManagedObjects(object))
                file.RefuseWrite();
            object.Save(file);
        }

        bool IsPlainFileName(const Core::String& name)
        {
            return !name.empty() && Core::IsNameInFolder(name);
        }
    }
}
