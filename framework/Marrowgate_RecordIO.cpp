#include "Marrowgate_RecordIO.h"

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

        bool IsPlainFileName(const Core::String& name)
        {
            return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/") == Core::String::npos;
        }
    }
}
