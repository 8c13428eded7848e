#include "Marrowgate_RecordIO.h"

#if 1
#include "Marrowgate_Layer.h"
#define MARROW_HAS_LAYER 1
#else
#define MARROW_HAS_LAYER 0
#endif

namespace Marrowgate
{
    namespace RecordIO
    {
#if MARROW_HAS_LAYER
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
#else
        Core::Object* AsObject(Layer* layer)
        {
            (void)layer;
            return nullptr;
        }

        Layer* ReadLayer(Core::File& file)
        {
            Core::Object* object = file.ReadObject();
            (void)object;
            return nullptr;
        }
#endif
    }
}
