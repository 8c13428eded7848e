// What an emitter's script may do to the emitter and its particle system.
// It may let go of the emitter while it runs: the system's SetEmitter drops
// the system's reference, often the last one. Whichever call ran the script
// (the system's step, its Reset, a script entry of the emitter, a copy's
// OnClone, a saved game's Save hook), the emitter and its script last until
// that call is over, and the system goes on with the emitter it was given.
// No script makes emitters and systems hold each other in a ring that
// nothing ends: an emitter takes no managed object that holds it, a system
// no emitter that holds the system, so that all of them end with their
// level. And a warm-up the script asks for from a step of a warm-up does
// nothing. Under AddressSanitizer a call that touches a freed emitter or
// script fails its row.

#include "saved_game_support.h"
#include "script_game_fixture.h"
#include "script_test_support.h"

#include "Lua_ScriptEngine.h"
#include "Marrowgate_ParticleEmitterShapes.h"
#include "Marrowgate_ParticleSystem.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace
{
    using namespace GameTest;
    using namespace ScriptSupport;

    // The hook named by the master's global "dropIn" hands the system the
    // spare emitter, and a full collection follows, as a script may cause.
    const char* const droppingScript = R"(
function Drop() system:SetEmitter(spare) collectgarbage() end
function Constructor() if dropIn == 'Constructor' then Drop() end end
function Update(dt) if dropIn == 'Update' then Drop() end end
function GetPositionAndDirection(dt)
  if dropIn == 'GetPositionAndDirection' then Drop() end
  return CreatePoint(), CreateVector()
end
function Save() if dropIn == 'Save' then Drop() end end
function OnClone(source) if dropIn == 'OnClone' then Drop() end end
)";

    struct DroppingCall
    {
        const char* call;
        const char* hook;
        // Runs the call; its Lua error, if any, is the answer.
        std::function<std::string(TestGame&, lua_State*)> run;
    };

    std::function<std::string(TestGame&, lua_State*)> InLua(const char* chunk)
    {
        return [chunk](TestGame&, lua_State* state) { return RunChunk(state, chunk); };
    }

    const DroppingCall droppingCalls[] = {
        {"the system's step", "Update", [](TestGame& game, lua_State*) { game.Step(); return std::string(); }},
        {"a birth in the system's step", "GetPositionAndDirection",
         [](TestGame& game, lua_State*) { game.Step(); return std::string(); }},
        {"the system's Reset", "GetPositionAndDirection", InLua("system:Reset()")},
        {"the emitter's GetPositionAndDirection", "GetPositionAndDirection",
         InLua("emitter:GetPositionAndDirection(0)")},
        {"the emitter's ObjectFunction", "", InLua("emitter:ObjectFunction('Drop', 0)")},
        {"the emitter's RunScript", "Constructor", InLua("emitter:RunScript()")},
        {"the emitter's Clone", "OnClone", InLua("holder:SetEmitter(emitter:Clone())")},
        {"the system's Clone", "OnClone", InLua("game:AddManagedObject(system:Clone(), 'copy')")},
        {"a save of the game", "Save",
         [](TestGame& game, lua_State*) { SavedBytes(game); return std::string(); }},
    };

    class EmitterScripts : public MasterScriptGameFixture
    {
    protected:
        void SetUp() override
        {
            MasterScriptGameFixture::SetUp();
            if (IsSkipped() || HasFatalFailure())
                return;
            WriteScript(droppingScript);
        }

        void TearDown() override
        {
            MasterScriptGameFixture::TearDown();
            while (!LuaScript::GetScripts().empty())
                LuaScript::DeleteScript(LuaScript::GetScripts().back());
        }

        // A system whose particles live one step, so that every step gives
        // births.
        Marrowgate::ParticleSystem* AddSystem(const char* name)
        {
            auto* system = new Marrowgate::ParticleSystem(
                Marrowgate::Game::GetDirectory() + "\\Resources\\ParticleSystems\\EXPLOSION.png", 4, 8.0f,
                Math::Vector2D(0.0f, 0.0f));
            system->SetName(name);
            system->SetEmissionRate(1000.0f, 1000.0f);
            system->SetParticleLifeTime(0.001f, 0.001f);
            game->GetCurrentLevel()->GetLayer(1)->AddGameObject(system);
            return system;
        }
    };

    TEST_F(EmitterScripts, AnEmitterLastsUntilTheCallThatRanItsScriptIsOver)
    {
        Marrowgate::ParticleSystem* system = AddSystem("system");
        Marrowgate::ParticleSystem* holder = AddSystem("holder");
        game->Step();
        Core::SmartPtr<Marrowgate::ParticleEmitter> spare = MARROW_NEW Marrowgate::PointEmitter();
        SetGlobal(state, "game", game.get());
        SetGlobal(state, "system", system);
        SetGlobal(state, "holder", holder);
        SetGlobal(state, "spare", spare.Get());
        for (const DroppingCall& dropping : droppingCalls)
        {
            SCOPED_TRACE(dropping.call);
            auto* emitter = MARROW_NEW Marrowgate::ParticleEmitter();
            system->SetEmitter(emitter);
            SetGlobal(state, "emitter", emitter);
            lua_pushstring(state, "");
            lua_setglobal(state, "dropIn");
            ASSERT_EQ(RunChunk(state, ("emitter:SetScript('" + scriptName + "') emitter:RunScript()").c_str()), "");
            lua_pushstring(state, dropping.hook);
            lua_setglobal(state, "dropIn");

            EXPECT_EQ(dropping.run(*game, state), "");
            EXPECT_EQ(system->GetEmitter(), spare.Get());
            // The script's userdata of the emitter now holds nothing.
            EXPECT_EQ(Answer(state, "emitter:GetPositionAndDirection(0)"), "");
            lua_pushstring(state, "");
            lua_setglobal(state, "dropIn");
            game->Step();
            game->Step();
        }
        EXPECT_TRUE(boxes.GetRequests().empty()) << boxes.GetRequests().front().text;
    }

    // Each call would close a ring of references between the emitters
    // "emitter" (of "system"), "other" (of "spareSystem") and the systems.
    const char* const ringCalls[] = {
        "emitter:AddManagedObject(emitter, 'itself')",
        "emitter:AddManagedObject(system, 'its system')",
        "other:AddManagedObject(emitter, 'managed') emitter:AddManagedObject(other, 'its manager')",
        "other:AddManagedObject(system, 'managed') system:SetEmitter(other)",
        "local copy = system:Clone() emitter:AddManagedObject(copy, 'copy') copy:SetEmitter(emitter)",
    };

    TEST_F(EmitterScripts, NoCallMakesARingThatOutlivesTheLevel)
    {
        for (const char* ring : ringCalls)
        {
            SCOPED_TRACE(ring);
            game->GoToLevel(0);
            game->Step();
            Marrowgate::ParticleSystem* system = AddSystem("system");
            Marrowgate::ParticleSystem* spareSystem = AddSystem("spareSystem");
            spareSystem->SetEmitter(MARROW_NEW Marrowgate::PointEmitter());
            game->Step();
            SetGlobal(state, "system", system);
            SetGlobal(state, "emitter", system->GetEmitter());
            SetGlobal(state, "other", spareSystem->GetEmitter());
            ASSERT_EQ(RunChunk(state, ring), "");
            EXPECT_EQ(Answer(state, "system:GetEmitter() == emitter"), "true");

            game->GoToLevel(1);
            game->Step();
            game->Step();
            // Their userdata now hold nothing: no call answers.
            for (const char* gone : {"system:GetName()", "emitter:GetPositionAndDirection(0)",
                                     "other:GetPositionAndDirection(0)"})
                EXPECT_EQ(Answer(state, gone), "") << gone;
        }
    }

    // The script warms its system up from each step's Update, down to the
    // third nesting: a step of a warm-up asks again.
    TEST_F(EmitterScripts, AWarmUpAskedForWhileTheSystemWarmsUpDoesNothing)
    {
        Marrowgate::ParticleSystem* system = AddSystem("system");
        game->Step();
        const std::filesystem::path warming = scriptPath.parent_path() / ("warming_" + scriptName);
        std::ofstream(warming) << "calls = 0 depth = 0\n"
                                  "function Update(dt)\n"
                                  "  calls = calls + 1 depth = depth + 1\n"
                                  "  if depth < 3 then system:WarmUp(1) end\n"
                                  "  depth = depth - 1\n"
                                  "end\n";
        auto* emitter = MARROW_NEW Marrowgate::PointEmitter();
        system->SetEmitter(emitter);
        SetGlobal(state, "system", system);
        SetGlobal(state, "emitter", emitter);
        const std::string start = "emitter:SetScript('warming_" + scriptName + "') emitter:RunScript()";
        ASSERT_EQ(RunChunk(state, start.c_str()), "");
        game->Step();
        std::filesystem::remove(warming);
        // The frame's step and the hundred steps of the one warm-up.
        lua_State* thread = emitter->GetScript()->GetThread();
        lua_getglobal(thread, "calls");
        EXPECT_EQ(lua_tonumber(thread, -1), 101.0);
        lua_pop(thread, 1);
    }
}
