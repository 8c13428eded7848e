// The saved record of the collision engine: its layers and dynamic objects.

#include "Collision_CollisionEngine.h"
#include "Core_File.h"
#include "FuzzVerdict.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Collision2D::CollisionEngine engine;
    bool sound = false;
    {
        Core::MemoryFile file(data, size);
        sound = engine.Load(file) && !file.HasReadError();
    }
    if (sound)
    {
        Core::MemoryFile copy;
        engine.Save(copy);
    }
    return FuzzSupport::Verdict(sound);
}
