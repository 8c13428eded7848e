// The object messages (full state, create, sync) on arbitrary bytes: their
// heads and the network stream's texts, with a record of a name and a
// position per object, as a small object writes it.

#include "FuzzVerdict.h"
#include "Network_Messages.h"
#include "Network_NetworkFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    bool entries = false;
    {
        Marrowgate::NetworkFile file(data, size);
        uint32_t count = 0;
        if (file.ReadValue(count))
        {
            uint32_t read = 0;
            for (; read < count && !file.HasReadError(); ++read)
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
            entries = read == count && !file.HasReadError();
        }
    }
    Marrowgate::NetworkFile sync(data, size);
    uint32_t ownerId = 0;
    uint32_t objectId = 0;
    const bool syncHead = Marrowgate::ReadSyncHead(sync, ownerId, objectId);
    return FuzzSupport::Verdict(entries || syncHead);
}
