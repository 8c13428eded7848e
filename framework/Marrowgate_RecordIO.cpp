#include "Marrowgate_RecordIO.h"

#include "Marrowgate_GameObject.h"
#include "Marrowgate_Layer.h"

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
