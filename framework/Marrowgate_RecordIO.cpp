#include "Marrowgate_RecordIO.h"

#include "Marrowgate_GameObject.h"
#include "Marrowgate_Layer.h"

#include <algorithm>

namespace Marrowgate
{
    namespace
    {
        // Whether the layer the object names holds it, committed or queued:
        // that layer writes it in its own record, also while it is leaving
        // (the removal is written with it).
        bool HeldInItsLayer(const GameObject& object)
        {
            const Layer* layer = object.GetLayer();
            if (layer == nullptr)
                return false;
            if (layer->FindGameObjectById(object.GetID()) == &object)
                return true;
            Layer::ObjectList queued;
            layer->ListPendingAdditions(queued);
            return std::find(queued.begin(), queued.end(), &object) != queued.end();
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

        void WriteHeldRecord(Core::File& file, Core::Object& object, bool madeAnewByTheLoad)
        {
            const auto* held = dynamic_cast<const GameObject*>(&object);
            if (held != nullptr && !held->GetMounts().empty())
                file.RefuseWrite();
            if (held != nullptr && madeAnewByTheLoad && HeldInItsLayer(*held))
                file.RefuseWrite();
            object.Save(file);
        }

        bool IsPlainFileName(const Core::String& name)
        {
            return !name.empty() && Core::IsNameInFolder(name);
        }
    }
}
