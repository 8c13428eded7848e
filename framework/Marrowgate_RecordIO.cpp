#include "Marrowgate_RecordIO.h"

#include "Marrowgate_Layer.h"

namespace Marrowgate
{
    namespace RecordIO
    {
        void WriteColour(Core::File& file, const Math::Color& colour)
        {
            file.WriteValue(colour.r);
            file.WriteValue(colour.g);
            file.WriteValue(colour.b);
            file.WriteValue(colour.a);
        }

        bool ReadColour(Core::File& file, Math::Color& colour)
        {
            Math::Color read;
            if (!file.ReadValue(read.r) || !file.ReadValue(read.g) || !file.ReadValue(read.b) ||
                !file.ReadValue(read.a))
                return false;
            colour = read;
            return true;
        }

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
