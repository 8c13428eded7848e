// A saved game loaded into a running game. A load that fails must leave the
// running game as it was: the same level, engines, collision assets, scene,
// object ids and sound listener, a save of the same bytes, and every process
// value its records may set (Core_ProcessValue.h) as it was. A load that
// succeeds must give a game that runs: a few frames follow it, and it is one
// its own save writes: saved at once, that save loads back into a game that
// saves the same bytes again.

#include "FuzzSupport.h"
#include "FuzzVerdict.h"

#include "Core_ProcessValue.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
    void RequireSavesBack(FuzzSupport::FuzzGame& game)
    {
        const std::vector<uint8_t> saved = game.SavedBytes();
        if (saved.empty())
        {
            std::fprintf(stderr, "a load was taken that no save writes\n");
            std::abort();
        }
        Core::MemoryFile file(saved.data(), saved.size());
        game.Load(file);
        if (file.HasReadError())
        {
            std::fprintf(stderr, "the save of a taken load is refused when loaded\n");
            std::abort();
        }
        if (game.SavedBytes() != saved)
        {
            std::fprintf(stderr, "the save of a taken load, loaded, saves other bytes\n");
            std::abort();
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::FuzzGame* game = FuzzSupport::SharedGame();
    if (game == nullptr)
        return 0;
    Marrowgate::Level* level = game->GetCurrentLevel();
    auto* collision = game->GetCollisionEngine();
    auto* physics = game->GetPhysicsEngine();
    const auto assets = game->GetCollisionAssetList();
    const std::size_t shown = game->GetSceneGraph()->GetChildrenCount();
    const uint32_t ids = Marrowgate::GameObject::GetIdCounter();
    const uint32_t levelIndex = game->GetCurrentLevelIndex();
    Marrowgate::Camera* listener = Marrowgate::Camera::GetActiveListener();
    const std::vector<uint8_t> saved = game->SavedBytes();
    const Core::ProcessValueSnapshot values;
    bool loaded = false;
    {
        Core::MemoryFile file(data, size);
        game->Load(file);
        loaded = !file.HasReadError();
    }
    if (!loaded && (game->GetCurrentLevel() != level || game->GetCollisionEngine() != collision ||
                    game->GetPhysicsEngine() != physics || game->GetCollisionAssetList() != assets ||
                    game->GetSceneGraph()->GetChildrenCount() != shown || Marrowgate::GameObject::GetIdCounter() != ids ||
                    game->GetCurrentLevelIndex() != levelIndex || Marrowgate::Camera::GetActiveListener() != listener))
    {
        std::fprintf(stderr, "a failed load changed the running game\n");
        std::abort();
    }
    if (!loaded && Core::ProcessValueSnapshot() != values)
    {
        std::fprintf(stderr, "a failed load changed process values; before:\n%s\nafter:\n%s",
                     values.Describe().c_str(), Core::ProcessValueSnapshot().Describe().c_str());
        std::abort();
    }
    if (!loaded && game->SavedBytes() != saved)
    {
        std::fprintf(stderr, "a failed load changed what the running game saves\n");
        std::abort();
    }
    if (loaded)
        RequireSavesBack(*game);
    if (loaded)
        game->RunFrames(FuzzSupport::FramesAfterLoad);
    FuzzSupport::ForgetUnusedFonts();
    return FuzzSupport::Verdict(loaded);
}
