// A tile map: the input as its text file and as its saved record.

#include "Collision_TileMap.h"
#include "Core_File.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        Collision2D::TileMap map;
        map.ReadInformationFromText(std::string(reinterpret_cast<const char*>(data), size));
        Core::MemoryFile copy;
        map.Save(copy);
    }
    {
        Collision2D::TileMap map;
        Core::MemoryFile file(data, size);
        if (map.Load(file))
        {
            Core::MemoryFile copy;
            map.Save(copy);
        }
    }
    return 0;
}
