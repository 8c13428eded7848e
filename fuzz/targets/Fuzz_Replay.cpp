// A replay data file, read and, when it was sound, played: its first frames
// drive the running game's frames as a playback does.

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::FuzzGame* game = FuzzSupport::SharedGame();
    if (game == nullptr)
        return 0;
    Core::MemoryFile file(data, size);
    game->PlayReplay(file);
    return 0;
}
