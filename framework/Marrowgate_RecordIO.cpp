#include "Marrowgate_RecordIO.h"

#include "Marrowgate_GameObject.h"
#include "Marrowgate_Layer.h"

#include <algorithm>

namespace Marrowgate
{
    namespace
    {
        // Whether the layer the object names holds it (committed or queued,
        // and not leaving): that layer writes it in its own record.
        bool HeldInItsLayer(const GameObject& object)
        {
            const Layer* layer = object.GetLayer();
            if (layer == nullptr)
                return false;
            Layer::ObjectList queued;
            Layer::ObjectList leaving;
            layer->ListPendingAdditions(queued);
            layer->ListPendingRemovals(leaving);
            const auto listed = [&object](const Layer::ObjectList& list) {
                return std::find(list.begin(), list.end(), &object) != list.end();
            };
            return (layer->FindGameObjectById(object.GetID()) == &object || listed(queued)) && !listed(leaving);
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
            return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/") == Core::String::npos;
        }
    }
}
