// A tile map: the input as its text file and as its saved record.

#include "Collision_TileMap.h"
#include "Core_File.h"
#include "FuzzVerdict.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    bool text = false;
    bool record = false;
    {
        // Not saved again: the text may ask for millions of cells, which
        // the saved record then spells out one by one (slow under the
        // sanitizers, not a fault); the record's own round trip is below.
        Collision2D::TileMap map;
        text = map.ReadInformationFromText(std::string(reinterpret_cast<const char*>(data), size));
    }
    {
        Collision2D::TileMap map;
        Core::MemoryFile file(data, size);
        record = map.Load(file);
        if (record)
        {
            Core::MemoryFile copy;
            map.Save(copy);
        }
    }
    return FuzzSupport::Verdict(text || record);
}
