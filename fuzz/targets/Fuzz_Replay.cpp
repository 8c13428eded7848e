// A replay data file, read and, when it was sound, played from a snapshot of
// a lively level (FuzzSupport::BuildScene): its first frames drive the
// game's frames as a playback does.

#include "FuzzScene.h"
#include "FuzzVerdict.h"

#include <vector>

namespace
{
    // The snapshot every playback starts from, saved once.
    const std::vector<uint8_t>& StartSnapshot(FuzzSupport::FuzzGame& game)
    {
        static const std::vector<uint8_t> bytes = [&game] {
            FuzzSupport::BuildScene(game);
            Core::MemoryFile file;
            game.Save(file);
            return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
        }();
        return bytes;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::FuzzGame* game = FuzzSupport::SharedGame();
    if (game == nullptr)
        return 0;
    const std::vector<uint8_t>& snapshot = StartSnapshot(*game);
    Core::MemoryFile file(data, size);
    return FuzzSupport::Verdict(game->PlayReplay(file, snapshot));
}
