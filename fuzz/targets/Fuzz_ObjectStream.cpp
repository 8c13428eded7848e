// The object stream with every registered class: one object reference and
// everything it names, read in a running game (some classes load textures).

#include "FuzzSupport.h"
#include "FuzzVerdict.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (FuzzSupport::SharedGame() == nullptr)
        return FuzzSupport::Verdict(false);
    Core::SmartPtr<Core::Object> object;
    bool sound = false;
    {
        Core::MemoryFile file(data, size);
        object = file.ReadObject();
        sound = !file.HasReadError();
    }
    if (object && sound)
    {
        Core::MemoryFile copy;
        copy.WriteObject(object.Get());
    }
    const bool taken = object && sound;
    object = nullptr;
    FuzzSupport::ForgetUnusedFonts();
    return FuzzSupport::Verdict(taken);
}
