// The object messages (full state, create, sync) on arbitrary bytes: their
// heads and the network stream's texts, with a record of a name and a
// position per object, as a small object writes it.

#include "Network_Messages.h"
#include "Network_NetworkFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        Marrowgate::NetworkFile file(data, size);
        uint32_t count = 0;
        if (file.ReadValue(count))
        {
            for (uint32_t i = 0; i < count && !file.HasReadError(); ++i)
            {
                uint32_t layerIndex = 0;
                Core::String networkName;
                Core::String objectName;
                float x = 0.0f;
                if (!Marrowgate::ReadObjectEntryHead(file, layerIndex, networkName))
                    break;
                Marrowgate::NetworkFile::ReadString(file, objectName);
                file.ReadValue(x);
            }
        }
    }
    Marrowgate::NetworkFile sync(data, size);
    uint32_t ownerId = 0;
    uint32_t objectId = 0;
    Marrowgate::ReadSyncHead(sync, ownerId, objectId);
    return 0;
}
