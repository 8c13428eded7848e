#include "Marrowgate_RecordIO.h"

#include "Marrowgate_GameObject.h"
#include "Marrowgate_Layer.h"

namespace Marrowgate
{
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

        void WriteHeldRecord(Core::File& file, Core::Object& object)
        {
            const auto* held = dynamic_cast<const GameObject*>(&object);
            if (held != nullptr && !held->GetMounts().empty())
                file.RefuseWrite();
            object.Save(file);
        }

        bool IsPlainFileName(const Core::String& name)
        {
            return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/") == Core::String::npos;
        }
    }
}
