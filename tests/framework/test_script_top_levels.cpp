// What a script's top level and a managed object's hooks may do while the
// engine runs them: a top level that clones its own object starts the
// copy's top level one call deeper, and the engine's bound of nested script
// calls stops the chain with a script error before the stack runs out; a
// managed emitter's "Load" hook that adds objects to the emitter being
// loaded leaves that load's walk of its managed objects whole (under
// AddressSanitizer a walk of the list that grew fails the test).

#include "saved_game_support.h"
#include "script_game_fixture.h"
#include "script_test_support.h"

#include "Lua_ScriptEngine.h"
#include "Marrowgate_ParticleEmitter.h"
#include "Marrowgate_ParticleSystem.h"
#include "Marrowgate_Sprite.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
    using namespace GameTest;
    using namespace ScriptSupport;

    // A sprite that runs a script, as the game's scripted kinds do.
    class TopLevelScriptedSprite : public Marrowgate::Sprite
    {
    public:
        TopLevelScriptedSprite() { hasScript = 1; }
    };

    class ScriptTopLevels : public MasterScriptGameFixture
    {
    protected:
        void TearDown() override
        {
            MasterScriptGameFixture::TearDown();
            for (const std::filesystem::path& path : written)
                std::filesystem::remove(path);
            while (!LuaScript::GetScripts().empty())
                LuaScript::DeleteScript(LuaScript::GetScripts().back());
        }

        // Another script file of the test's own, beside the fixture's.
        std::string WriteOtherScript(const char* stem, const std::string& text)
        {
            const std::string name = UniqueName(stem) + ".lua";
            const std::filesystem::path path = scriptPath.parent_path() / name;
            std::ofstream(path) << text;
            written.push_back(path);
            return name;
        }

        std::vector<std::filesystem::path> written;
    };

    // The sprite's first start clones nothing (a copy takes the script only
    // once it has started); a copy's script runs the top level first.
    TEST_F(ScriptTopLevels, ATopLevelThatClonesItsObjectStopsAtTheNestingBound)
    {
        WriteScript("if _G.cloning then _G.copies = _G.copies + 1 self:Clone() end\n");
        ASSERT_EQ(RunChunk(state, "copies = 0 cloning = false"), "");
        Core::SmartPtr<Marrowgate::Sprite> object = new TopLevelScriptedSprite();
        object->SetScriptName(scriptName.c_str());
        object->StartScript(false);
        ASSERT_NE(object->GetScript(), nullptr);
        SetGlobal(state, "original", object.Get());
        ASSERT_EQ(RunChunk(state, "cloning = true original:Clone()"), "");
        EXPECT_EQ(Answer(state, "copies"), std::to_string(LuaScript::MaxNesting));
        object->Release();
    }

    // The emitter's script makes two managed emitters (copies of a template
    // whose script has a "Load" hook); at the load, the first one's hook
    // adds 64 objects to the emitter whose load reads it, before the
    // second one's record is read. The read ends whole; the game it made
    // holds copies whose own load would add more, which no save writes, so
    // the load is refused and the running game is as it was.
    TEST_F(ScriptTopLevels, AManagedEmittersLoadHookMayAddObjectsToTheEmitterLoadingIt)
    {
        const std::string inner = WriteOtherScript(
            "inner", "function Load() for i = 1, 64 do _G.outer:AddManagedObject(self:Clone(), 'extra' .. i) end end\n");
        WriteScript("_G.outer = self\nself:AddManagedObject(template:Clone(), 'helper')\n"
                    "self:AddManagedObject(template:Clone(), 'second')\n");
        Core::SmartPtr<Marrowgate::ParticleEmitter> templateEmitter = new Marrowgate::ParticleEmitter();
        templateEmitter->SetScriptName(inner.c_str());
        templateEmitter->RunScript();
        ASSERT_NE(templateEmitter->GetScript(), nullptr);
        SetGlobal(state, "template", templateEmitter.Get());

        auto* system = new Marrowgate::ParticleSystem(
            Marrowgate::Game::GetDirectory() + "\\Resources\\ParticleSystems\\EXPLOSION.png", 4, 8.0f,
            Math::Vector2D());
        system->SetName("system");
        game->GetCurrentLevel()->GetLayer(1)->AddGameObject(system);
        Core::SmartPtr<Marrowgate::ParticleEmitter> outer = new Marrowgate::ParticleEmitter();
        outer->SetScriptName(scriptName.c_str());
        outer->RunScript();
        system->SetEmitter(outer.Get());
        ASSERT_EQ(outer->GetManagedObjects().size(), 2u);
        outer = nullptr;
        game->Step();
        const std::vector<uint8_t> saved = SavedBytes(*game);
        ASSERT_FALSE(saved.empty());

        EXPECT_FALSE(LoadSavedBytes(*game, saved));
        game->Step();
        auto* running = static_cast<Marrowgate::ParticleSystem*>(Find(*game, "system"));
        ASSERT_EQ(running, system);
        ASSERT_NE(running->GetEmitter(), nullptr);
        EXPECT_EQ(running->GetEmitter()->GetManagedObjects().size(), 2u);
    }
}
