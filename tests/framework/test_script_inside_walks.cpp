// Script code the engine runs in the middle of its own work: every place the
// engine calls a script (an object's, a level's and an emitter's hooks, and
// a function another script calls by ObjectFunction) does each action that
// changes what the engine walks, once. Frames follow, then a save: it is
// written and loads here and in a fresh process. Under AddressSanitizer an
// action that pulled a walk from under the engine fails its row at once.

#include "saved_game_support.h"
#include "script_game_fixture.h"
#include "script_test_support.h"

#include "Collision_DynamicObject.h"
#include "Core_ScriptBinding.h"
#include "Lua_ScriptEngine.h"
#include "Marrowgate_ParticleEmitter.h"
#include "Marrowgate_ParticleSystem.h"
#include "Marrowgate_Sprite.h"
#include "Marrowgate_Text.h"
#include "Physics_MassProperties.h"

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace
{
    using namespace GameTest;
    using namespace ScriptSupport;

    // One body for every holder's script; each file names its kind first.
    // The hook the master's "hook" names ("kind:Hook") does the master's
    // "action", once in the whole game ("acted" is the master's).
    const char* const walkScript = R"(
function Find(name)
  local level = game:GetCurrentLevel()
  local list = level and level:GetGameObjectsByName(name)
  return list and list[1]
end
function Middle() return game:GetCurrentLevel():GetLayer(1) end
function Mine()
  if kind == 'object' then return self end
  if kind == 'emitter' then return Find('system') end
  return Find('actor')
end
function Helper(n) return n end
local actions = {
  ['destroy itself'] = function() Mine():Destroy() end,
  ['destroy every object'] = function()
    for _, o in ipairs(game:GetCurrentLevel():GetGameObjects()) do o:Destroy() end
  end,
  ['destroy the other'] = function() Find('other'):Destroy() end,
  ['remove from the layer'] = function()
    local layer = Middle()
    for _, o in ipairs(layer:GetGameObjects()) do layer:RemoveGameObject(o) end
  end,
  ['rename'] = function()
    Mine():SetName('renamed')
    for _, o in ipairs(Middle():GetGameObjects()) do o:SetName(o:GetName() .. '+') end
  end,
  ['add the layer again'] = function() game:GetCurrentLevel():AddLayer(Middle()) end,
  ['mount more'] = function()
    Find('support'):Mount(Find('other'))
    Find('actor'):Mount(Find('third'))
  end,
  ['switch level'] = function() game:GoToLevel(1) end,
  ['save'] = function() game:Save(askedSave) end,
  ['load'] = function() game:Load(baseSave) end,
  ['reset the physics'] = function() game:GetPhysicsEngine():Reset() end,
  ['remove bodies and collision objects'] = function()
    Mine():RemovePhysicalProperties()
    Find('other'):RemovePhysicalProperties()
    Find('other'):RemoveCollision()
    Find('actor'):RemoveCollision()
  end,
  -- (An object's copy is taken of the actor: in a copy's own OnClone the
  -- copy is still of its kind, not yet of its class, and a copy of it is
  -- one of the kind, which no load makes with the class's managed object:
  -- its save is refused.)
  ['clone'] = function()
    local copy = (kind == 'emitter' and Find('system') or Find('actor')):Clone()
    copy:SetName('copy')
    Middle():AddGameObject(copy)
  end,
  ['run its script again'] = function() self:RunScript() end,
  ['place a copy of itself'] = function()
    local copy = Mine():Clone()
    copy:SetName('copy')
    Middle():AddGameObject(copy)
  end,
  ['call functions'] = function()
    self:ObjectFunction('Helper', 1, 5)
    Find('actor'):ObjectFunction('Helper', 1, 5)
    game:GetCurrentLevel():ObjectFunction('Helper', 1, 5)
    Find('system'):GetEmitter():ObjectFunction('Helper', 1, 5)
  end,
}
function Act(hook)
  if _G.hook == kind .. ':' .. hook and not _G.acted then
    _G.acted = true
    actions[_G.action]()
  end
end
function Constructor() Act('Constructor') end
function OnStart() Act('OnStart') end
function Update(dt) Act('Update') end
function OnEnd() Act('OnEnd') end
function Destroy() Act('Destroy') end
function Save() Act('Save') end
function Load() Act('Load') end
function OnClone(source) Act('OnClone') end
function GetPositionAndDirection(dt) Act('GetPositionAndDirection') return CreatePoint(), CreateVector() end
function Called() Act('ObjectFunction') end
)";

    const char* const walkActions[] = {
        "destroy itself",
        "destroy every object",
        "destroy the other",
        "remove from the layer",
        "rename",
        "add the layer again",
        "mount more",
        "switch level",
        "save",
        "load",
        "reset the physics",
        "remove bodies and collision objects",
        "clone",
        "run its script again",
        "call functions",
    };

    // A name of the test's own for a file: a parameterised test's name
    // holds a slash.
    std::string WalkFileName(const char* stem)
    {
        std::string name = UniqueName(stem);
        for (char& c : name)
        {
            if (c == '/')
                c = '_';
        }
        return name;
    }

    std::filesystem::path WalkScriptsFolder()
    {
        return std::filesystem::path(PAL::ToHostPath(Marrowgate::Game::GetDirectory().c_str())) / "Resources" /
               "Scripts";
    }

    // The scripts of the three holders, named for the test (and the parent
    // process, whose saves the fresh one loads).
    struct WalkScripts
    {
        std::string object;
        std::string level;
        std::string emitter;
    };

    WalkScripts& WalkScriptNames()
    {
        static WalkScripts scripts;
        return scripts;
    }

    // A game object of a kind whose script runs from the resource tree, as a
    // loaded one's does.
    template <class Kind>
    class WalkScripted : public Kind
    {
    public:
        template <class... Arguments>
        explicit WalkScripted(Arguments... arguments) : Kind(arguments...)
        {
        }

        void StartScriptOf(const std::string& fileName)
        {
            this->hasScript = 1;
            this->SetScriptName(fileName.c_str());
            this->StartScript(false);
        }
    };

    // The scripted "actor": a camera whose class hands it a managed object
    // before its script starts, which a load makes again and reads the
    // object's record into. A script that no longer runs writes no such
    // record: its save would not load.
    class WalkActor : public WalkScripted<Marrowgate::Camera>
    {
    public:
        WalkActor() : WalkScripted<Marrowgate::Camera>(45.0f)
        {
            AddManagedObject(new Marrowgate::GameObject(), "kept");
        }
        WalkActor(const WalkActor& other) = default;
        static Core::Object* Create() { return new WalkActor(); }
        WalkActor* Clone() const override { return new WalkActor(*this); }
        const char* GetClassName() const override { return "GameTest::WalkActor"; }
    };

    const Core::ClassRegistrar walkActorRegistrar("GameTest::WalkActor", &WalkActor::Create);

    Marrowgate::GameObject* PlaceObject(Marrowgate::Layer& layer, Marrowgate::GameObject* object, const char* name,
                                      float x)
    {
        object->SetName(name);
        object->SetPosition(x, 0.0f);
        layer.AddGameObject(object);
        return object;
    }

    void GiveWalkBodyAndShape(Marrowgate::GameObject& object, Collision2D::CollisionActor* actor, uint8_t layer)
    {
        auto* shape = new Collision2D::DynamicObject();
        shape->AddCollisionData(actor, 0, 0);
        shape->SetCanCollid(0, 1);
        shape->SetUpdateOnIdle(1);
        EXPECT_NE(object.AddCollision(shape, layer), 0u);
        EXPECT_TRUE(object.AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D()), 0));
    }

    // Every level holds the scene, and runs the level script: a support
    // carrying the scripted "actor" (a camera with a body and a collision
    // object), an "other" with a body and a collision object, a "third",
    // and a particle system whose emitter runs its script and gives births
    // every step.
    class WalkFactory : public TestFactory
    {
    public:
        Marrowgate::Level* CreateLevel(uint32_t index) override
        {
            if (index >= count)
                return nullptr;
            ++created;
            Marrowgate::Level* level = MakeLevelOfThreeLayers(index);

            Marrowgate::Layer& middle = *level->GetLayer(1);
            middle.SetCollisionProperties(Math::Point2D(-200.0f, -200.0f), 400, 400, 50);
            const auto collisionLayer = static_cast<uint8_t>(middle.GetCollisionId());
            Collision2D::CollisionActor* actor = AddOneFrameActor(*Marrowgate::Game::GetInstance(), 5.0f);
            Marrowgate::GameObject* support = PlaceObject(middle, new Marrowgate::GameObject(), "support", -50.0f);
            auto* scripted = new WalkActor();
            PlaceObject(middle, scripted, "actor", 0.0f);
            GiveWalkBodyAndShape(*scripted, actor, collisionLayer);
            support->Mount(scripted);
            Marrowgate::GameObject* other = PlaceObject(middle, new Marrowgate::GameObject(), "other", 50.0f);
            GiveWalkBodyAndShape(*other, actor, collisionLayer);
            PlaceObject(middle, new Marrowgate::GameObject(), "third", 80.0f);
            auto* system = new Marrowgate::ParticleSystem(
                Marrowgate::Game::GetDirectory() + "\\Resources\\ParticleSystems\\EXPLOSION.png", 4, 8.0f,
                Math::Vector2D(0.0f, -1.0f));
            system->SetEmissionRate(1000.0f, 1000.0f);
            system->SetParticleLifeTime(0.001f, 0.001f);
            system->SetRecycleParticles(true);
            // The base emitter asks its script where each particle is born.
            system->SetEmitter(new Marrowgate::ParticleEmitter());
            PlaceObject(middle, system, "system", -80.0f);

            scripted->StartScriptOf(WalkScriptNames().object);
            system->GetEmitter()->SetScriptName(WalkScriptNames().emitter.c_str());
            system->GetEmitter()->RunScript();
            level->SetScriptFileName(WalkScriptNames().level.c_str());
            level->RunScript();
            return level;
        }
    };

    // A game of the walk scene, beside the master script state its
    // objects' scripts run on, which knows the game as "game".
    class WalkGame : public GameFixture
    {
    protected:
        void SetUp() override
        {
            GameFixture::SetUp();
            if (IsSkipped())
                return;
            if (TestSupport::ChildRole() == nullptr)
            {
                WalkScripts& names = WalkScriptNames();
                names = {WalkFileName("walk_object") + ".lua", WalkFileName("walk_level") + ".lua",
                         WalkFileName("walk_emitter") + ".lua"};
                std::filesystem::create_directories(WalkScriptsFolder());
                const std::pair<const std::string*, const char*> files[] = {
                    {&names.object, "object"}, {&names.level, "level"}, {&names.emitter, "emitter"}};
                for (const auto& [file, kind] : files)
                {
                    const std::string text = std::string("kind = '") + kind + "'\n" + walkScript;
                    WriteBytes(WalkScriptsFolder() / *file, std::vector<char>(text.begin(), text.end()));
                }
            }
            state = LuaScript::CreateMasterState();
            ASSERT_NE(state, nullptr);
            ASSERT_EQ(DefineDescribe(state), "");
            LuaScript::SetMasterState(state);
            game = std::make_unique<TestGame>(&factory);
            game->Start();
            game->Step();
            SetGlobal(state, "game", static_cast<Marrowgate::Game*>(game.get()));
            // The script helpers (Find, Middle), on the master state too.
            ASSERT_EQ(RunChunk(state, walkScript), "");
        }

        void TearDown() override
        {
            EndGameThenState(game, state);
            LuaScript::SetMasterState(nullptr);
            for (const std::string& save : saves)
                std::filesystem::remove(SavesFolder() / save);
            const WalkScripts& names = WalkScriptNames();
            for (const std::string* file : {&names.object, &names.level, &names.emitter})
            {
                if (!file->empty())
                    std::filesystem::remove(WalkScriptsFolder() / *file);
            }
        }

        // The first level again, from the factory, its objects committed.
        void FreshLevel()
        {
            game->GoToLevel(0);
            game->Step();
            game->Step();
        }

        // Sets a string global of the master state.
        void SetText(const char* name, const std::string& value)
        {
            lua_pushstring(state, value.c_str());
            lua_setglobal(state, name);
        }

        // In a fresh process: its game loads each save of the list in turn.
        std::string JudgeEachInOneGame(const std::string& saveNames)
        {
            std::istringstream names(saveNames);
            std::string verdicts;
            for (std::string saveName; std::getline(names, saveName);)
                verdicts += JudgeSceneLoad(*game, saveName, {}) + "\n";
            return verdicts;
        }

    public:
        void Run(const std::string& chunk) { EXPECT_EQ(RunChunk(state, chunk), "") << chunk; }

        WalkFactory factory;
        std::unique_ptr<TestGame> game;
        lua_State* state = nullptr;
        std::vector<std::string> saves;
    };

    class ScriptInsideWalks;

    // A place where the engine calls a script, and what makes it call there.
    struct HookPoint
    {
        const char* hook;   // as the scripts' Act names it: "kind:Hook"
        std::function<void(ScriptInsideWalks&)> call;
    };

    // Its hook, in the test's listing and its failures, as every listing
    // has it (the bytes of the pointers would change from run to run).
    void PrintTo(const HookPoint& point, std::ostream* out)
    {
        *out << point.hook;
    }

    class ScriptInsideWalks : public WalkGame, public ::testing::WithParamInterface<HookPoint>
    {
    };

    void JustFrames(ScriptInsideWalks& test) { (void)test; }

    // How each place is reached; the frames after it run every hook of a
    // frame.
    const HookPoint hookPoints[] = {
        {"object:Constructor", [](ScriptInsideWalks& t) { t.Run("Find('actor'):RunScript()"); }},
        {"object:OnStart",
         [](ScriptInsideWalks& t) {
             auto* newcomer = new WalkScripted<Marrowgate::Camera>(45.0f);
             newcomer->SetName("newcomer");
             newcomer->StartScriptOf(WalkScriptNames().object);
             t.game->GetCurrentLevel()->GetLayer(1)->AddGameObject(newcomer);
         }},
        {"object:Update", JustFrames},
        {"object:OnEnd", [](ScriptInsideWalks& t) { t.Run("Find('actor'):Destroy()"); }},
        {"object:Destroy", [](ScriptInsideWalks& t) { t.Run("Find('actor'):Destroy()"); }},
        {"object:Save", [](ScriptInsideWalks& t) { t.Run("game:Save(hookedSave)"); }},
        {"object:Load", [](ScriptInsideWalks& t) { t.Run("game:Load(baseSave)"); }},
        {"object:OnClone",
         [](ScriptInsideWalks& t) {
             t.Run("local copy = Find('actor'):Clone() copy:SetName('copied') Middle():AddGameObject(copy)");
         }},
        {"object:ObjectFunction", [](ScriptInsideWalks& t) { t.Run("Find('actor'):ObjectFunction('Called', 0)"); }},
        {"level:Constructor", [](ScriptInsideWalks& t) { t.Run("game:GetCurrentLevel():RunScript()"); }},
        {"level:OnStart", [](ScriptInsideWalks& t) { t.Run("game:GoToLevel(2)"); }},
        {"level:Update", JustFrames},
        {"level:OnEnd", [](ScriptInsideWalks& t) { t.Run("game:GoToLevel(2)"); }},
        {"level:Save", [](ScriptInsideWalks& t) { t.Run("game:Save(hookedSave)"); }},
        {"level:Load", [](ScriptInsideWalks& t) { t.Run("game:Load(baseSave)"); }},
        {"level:ObjectFunction",
         [](ScriptInsideWalks& t) { t.Run("game:GetCurrentLevel():ObjectFunction('Called', 0)"); }},
        {"emitter:Constructor", [](ScriptInsideWalks& t) { t.Run("Find('system'):GetEmitter():RunScript()"); }},
        {"emitter:Update", JustFrames},
        {"emitter:GetPositionAndDirection", JustFrames},
        {"emitter:OnClone",
         [](ScriptInsideWalks& t) {
             t.Run("local copy = Find('system'):Clone() copy:SetName('copied') Middle():AddGameObject(copy)");
         }},
        {"emitter:Save", [](ScriptInsideWalks& t) { t.Run("game:Save(hookedSave)"); }},
        {"emitter:Load", [](ScriptInsideWalks& t) { t.Run("game:Load(baseSave)"); }},
        {"emitter:ObjectFunction",
         [](ScriptInsideWalks& t) { t.Run("Find('system'):GetEmitter():ObjectFunction('Called', 0)"); }},
    };

    TEST_P(ScriptInsideWalks, EachActionInsideTheHookLeavesAGameThatRunsAndSavesWhole)
    {
        if (const char* role = TestSupport::ChildRole())
            TestSupport::EndChild(JudgeEachInOneGame(role));
        const HookPoint& point = GetParam();
        const std::string stem = WalkFileName("walk");
        const std::string baseSave = stem + "_base";
        saves.push_back(baseSave);
        game->SaveGame(baseSave.c_str());
        game->Step();
        ASSERT_FALSE(SaveFileBytes(baseSave).empty());
        SetText("baseSave", baseSave);

        std::string saveNames;
        std::string verdicts;
        // A save the game wrote is judged here, and again in the fresh
        // process.
        const auto judge = [&](const std::string& saveName, const char* which) {
            if (SaveFileBytes(saveName).empty())
            {
                ADD_FAILURE() << which << " not saved";
                return;
            }
            EXPECT_EQ(JudgeSceneLoad(*game, saveName, {}), LoadedAsSaved) << which << ", in the saving process";
            saveNames += saveName + "\n";
            verdicts += std::string(LoadedAsSaved) + "\n";
        };
        for (std::size_t i = 0; i < std::size(walkActions); ++i)
        {
            const std::string action = walkActions[i];
            SCOPED_TRACE(std::string(point.hook) + ", " + action);
            const std::string saveName = stem + "_" + std::to_string(i);
            // The save whose writing runs the Save hooks, and the one the
            // action asks for.
            const std::string hookedSave = saveName + "_hooked";
            const std::string askedSave = saveName + "_asked";
            saves.insert(saves.end(), {saveName, hookedSave, askedSave});
            FreshLevel();
            SetText("hookedSave", hookedSave);
            SetText("askedSave", askedSave);
            SetText("hook", point.hook);
            SetText("action", action);
            Run("acted = false");
            ::testing::internal::CaptureStderr();
            point.call(*this);
            for (int frame = 0; frame < 3; ++frame)
                game->Step();
            const std::string said = ::testing::internal::GetCapturedStderr();
            Run("hook = nil");
            EXPECT_EQ(Answer(state, "acted"), "true") << "the hook was not reached";
            // A request a hook made while the engine carried out another is
            // the next frame's, whole.
            EXPECT_EQ(said.find("Saved game \"\""), std::string::npos) << said;

            const std::string hook = point.hook;
            // A copy taken while its source's script starts holds part of
            // what the start makes: no load makes it, and no save of it is
            // written. The earlier save at the name stays as it was.
            if (action == "clone" && (hook == "object:Constructor" || hook == "emitter:Constructor"))
            {
                const std::vector<uint8_t> earlier = SaveFileBytes(baseSave);
                WriteBytes(SavesFolder() / saveName, std::vector<char>(earlier.begin(), earlier.end()));
                game->SaveGame(saveName.c_str());
                game->Step();
                EXPECT_EQ(SaveFileBytes(saveName), earlier);
                continue;
            }
            game->SaveGame(saveName.c_str());
            game->Step();
            judge(saveName, "the save after the frames");
            if (hook.ends_with(":Save"))
                judge(hookedSave, "the save the hook ran in");
            if (action == "save")
                judge(askedSave, "the save the hook asked for");
        }
        EXPECT_EQ(TestSupport::RunChild(saveNames), verdicts) << "in a fresh process, a line a save";
    }

    std::string HookPointName(const ::testing::TestParamInfo<HookPoint>& info)
    {
        std::string name;
        for (const char* c = info.param.hook; *c != '\0'; ++c)
        {
            if (*c != ':')
                name += *c;
        }
        return name;
    }

    INSTANTIATE_TEST_SUITE_P(EveryPlace, ScriptInsideWalks, ::testing::ValuesIn(hookPoints), HookPointName);
}

namespace
{
    using namespace GameTest;
    using namespace ScriptSupport;

    // Whether a box shown since the first ones said the text.
    bool ABoxSaid(const MessageBoxCapture& boxes, std::size_t first, const std::string& text)
    {
        const auto& requests = boxes.GetRequests();
        for (std::size_t i = first; i < requests.size(); ++i)
        {
            if (requests[i].text.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    using ScriptBounds = WalkGame;

    // A script that starts itself again from its own hook, or from a
    // function another script called, is refused with a script error: its
    // thread is in the middle of that call. It runs on, and its holder's
    // saves load (the table above saves each after it).
    TEST_F(ScriptBounds, AScriptStartedAgainFromItsOwnCallIsRefusedAndRunsOn)
    {
        const char* const holders[][2] = {
            {"object:Update", "Find('actor')"},
            {"level:Update", "game:GetCurrentLevel()"},
            {"emitter:Update", "Find('system'):GetEmitter()"},
            {"object:ObjectFunction", "Find('actor')"},
            {"level:ObjectFunction", "game:GetCurrentLevel()"},
            {"emitter:ObjectFunction", "Find('system'):GetEmitter()"},
        };
        for (const auto& [hook, holder] : holders)
        {
            SCOPED_TRACE(hook);
            FreshLevel();
            const std::size_t shown = boxes.GetRequests().size();
            SetText("hook", hook);
            SetText("action", "run its script again");
            Run("acted = false");
            if (std::string(hook).ends_with("ObjectFunction"))
                Run(std::string(holder) + ":ObjectFunction('Called', 0)");
            game->Step();
            Run("hook = nil");
            EXPECT_EQ(Answer(state, "acted"), "true");
            EXPECT_TRUE(ABoxSaid(boxes, shown, "RunScript: the script is in the middle of a call"));
            ASSERT_EQ(RunChunk(state, std::string("holder = ") + holder), "");
            lua_getglobal(state, "holder");
            Core::Object* object = LuaBinding::ToEngineObject(state, -1);
            lua_pop(state, 1);
            ASSERT_NE(object, nullptr);
            ASSERT_NE(object->GetScript(), nullptr);
            EXPECT_FALSE(object->GetScript()->IsInvalid()) << "the script died";
            EXPECT_FALSE(object->GetScript()->IsInCall());
        }
    }

    // Copies made in "OnClone" that clone again, of every kind with a
    // script and a Clone entry: each copy's script is a thread of its own,
    // so only the engine's bound stops them, with a script error, before
    // the stack runs out. The game keeps the copies until the level ends.
    TEST_F(ScriptBounds, AnOnCloneThatClonesAgainStopsAtTheNestingBound)
    {
        const std::string cloning = UniqueName("cloning") + ".lua";
        const std::filesystem::path path = WalkScriptsFolder() / cloning;
        const std::string text = "function OnClone(source) _G.copies = _G.copies + 1 self:Clone() end\n";
        WriteBytes(path, std::vector<char>(text.begin(), text.end()));
        const Core::String image = Marrowgate::Game::GetDirectory() + "\\Resources\\ParticleSystems\\EXPLOSION.png";
        Core::SmartPtr<WalkScripted<Marrowgate::Text>> textObject =
            new WalkScripted<Marrowgate::Text>("text", Core::String());
        Core::SmartPtr<WalkScripted<Marrowgate::Camera>> camera = new WalkScripted<Marrowgate::Camera>(45.0f);
        Core::SmartPtr<WalkScripted<Marrowgate::Sprite>> sprite = new WalkScripted<Marrowgate::Sprite>();
        Core::SmartPtr<WalkScripted<Marrowgate::ParticleSystem>> system =
            new WalkScripted<Marrowgate::ParticleSystem>(image, 4u, 8.0f, Math::Vector2D());
        Core::SmartPtr<Marrowgate::ParticleEmitter> emitter = new Marrowgate::ParticleEmitter();
        const std::pair<const char*, Core::Object*> kinds[] = {{"text", textObject.Get()},
                                                               {"camera", camera.Get()},
                                                               {"sprite", sprite.Get()},
                                                               {"particle system", system.Get()},
                                                               {"emitter", emitter.Get()}};
        textObject->StartScriptOf(cloning);
        camera->StartScriptOf(cloning);
        sprite->StartScriptOf(cloning);
        system->StartScriptOf(cloning);
        emitter->SetScriptName(cloning.c_str());
        emitter->RunScript();
        for (const auto& [kind, original] : kinds)
        {
            SCOPED_TRACE(kind);
            const std::size_t shown = boxes.GetRequests().size();
            ASSERT_NE(original->GetScript(), nullptr);
            original->PushToScript(state);
            lua_setglobal(state, "original");
            Run("copies = 0 original:Clone()");
            EXPECT_EQ(Answer(state, "copies"), std::to_string(LuaScript::MaxNesting));
            EXPECT_TRUE(ABoxSaid(boxes, shown, LuaScript::NestingRefusal));
        }
        game->Step();
        FreshLevel();
        for (Marrowgate::GameObject* object : {static_cast<Marrowgate::GameObject*>(textObject.Get()),
                                               static_cast<Marrowgate::GameObject*>(camera.Get()),
                                               static_cast<Marrowgate::GameObject*>(sprite.Get()),
                                               static_cast<Marrowgate::GameObject*>(system.Get())})
            object->Release();
        emitter = nullptr;
        std::filesystem::remove(path);
    }

    // Functions that call the next object's function by ObjectFunction, down
    // a chain of 4,000 objects: the call past the bound fails with a script
    // error in its caller, and the chain unwinds.
    TEST_F(ScriptBounds, AnObjectFunctionChainStopsAtTheNestingBound)
    {
        const std::string chained = UniqueName("chained") + ".lua";
        const std::filesystem::path path = WalkScriptsFolder() / chained;
        const std::string text = "function Next(i) _G.deepest = math.max(_G.deepest, i) "
                                 "if nextObject then nextObject:ObjectFunction('Next', 0, i + 1) end end\n";
        WriteBytes(path, std::vector<char>(text.begin(), text.end()));
        std::vector<Core::SmartPtr<Marrowgate::GameObject>> chain;
        for (int i = 0; i < 4000; ++i)
        {
            chain.emplace_back(new Marrowgate::GameObject());
            chain.back()->SetScriptName(chained.c_str());
            chain.back()->StartScript(true);
            ASSERT_NE(chain.back()->GetScript(), nullptr);
        }
        for (std::size_t i = 0; i + 1 < chain.size(); ++i)
            chain[i]->GetScript()->SetGlobalObject("nextObject", chain[i + 1].Get());
        SetGlobal(state, "first", chain.front().Get());
        Run("deepest = 0 first:ObjectFunction('Next', 0, 1)");
        EXPECT_EQ(Answer(state, "deepest"), std::to_string(LuaScript::MaxNesting));
        EXPECT_TRUE(ABoxSaid(boxes, 0, std::string("ObjectFunction: ") + LuaScript::NestingRefusal));
        for (const Core::SmartPtr<Marrowgate::GameObject>& object : chain)
            object->Release();
        std::filesystem::remove(path);
    }

    // A loaded object's "Load" places a copy of itself in the running level
    // while the read runs; the copy's body went into the engine being read,
    // which no loaded object owns, and the read is refused. The running game
    // keeps the copy, and saves: the id counter put back stays above the
    // copy's id.
    TEST_F(ScriptBounds, AReadRefusedAfterItsScriptsChangedTheRunningGameLeavesAGameThatSaves)
    {
        const std::string earlier = WalkFileName("earlier");
        const std::string after = WalkFileName("after");
        saves.insert(saves.end(), {earlier, after});
        game->SaveGame(earlier.c_str());
        game->Step();
        ASSERT_FALSE(SaveFileBytes(earlier).empty());
        Marrowgate::Level* running = game->GetCurrentLevel();
        SetText("hook", "object:Load");
        SetText("action", "place a copy of itself");
        Run("acted = false");
        game->LoadGame(earlier.c_str());
        game->Step();
        Run("hook = nil");
        EXPECT_EQ(Answer(state, "acted"), "true");
        ASSERT_EQ(game->GetCurrentLevel(), running) << "the read was taken";
        game->Step();
        ASSERT_NE(Find(*game, "copy"), nullptr);
        game->SaveGame(after.c_str());
        game->Step();
        ASSERT_FALSE(SaveFileBytes(after).empty());
        EXPECT_EQ(JudgeSceneLoad(*game, after, {}), LoadedAsSaved);
    }

    // No holder holds itself through any path: an emitter is not handed the
    // layer or the level that holds its particle system, a layer takes no
    // particle system whose emitter holds the layer, a level no layer it
    // holds already or that another level let go of. Under the leak checker
    // a ring that formed would outlive the level's end and the game's.
    TEST_F(ScriptBounds, NoHolderHoldsItselfThroughAnyPath)
    {
        Run("emitter = Find('system'):GetEmitter() "
            "emitter:AddManagedObject(Find('system'):GetLayer(), 'layer') "
            "emitter:AddManagedObject(game:GetCurrentLevel(), 'level')");
        auto* system = static_cast<Marrowgate::ParticleSystem*>(Find(*game, "system"));
        ASSERT_NE(system, nullptr);
        EXPECT_TRUE(system->GetEmitter()->GetManagedObjects().empty());

        // The ring the other way round: the emitter holds the layer first.
        Marrowgate::Level* level = game->GetCurrentLevel();
        auto* another = new Marrowgate::ParticleSystem(
            Marrowgate::Game::GetDirectory() + "\\Resources\\ParticleSystems\\EXPLOSION.png", 4, 8.0f,
            Math::Vector2D());
        another->SetName("another");
        Core::SmartPtr<Marrowgate::ParticleSystem> keep = another;
        another->GetEmitter()->AddManagedObject(level->GetLayer(0), "layer");
        EXPECT_EQ(another->GetEmitter()->GetManagedObjects().size(), 1u);
        EXPECT_FALSE(level->GetLayer(0)->AddGameObject(another));
        // And through a level that would manage the system whose emitter
        // holds the level.
        another->GetEmitter()->AddManagedObject(level, "level");
        EXPECT_EQ(another->GetEmitter()->GetManagedObjects().size(), 2u);
        level->AddManagedObject(another, "another");
        EXPECT_TRUE(level->GetManagedObjects().empty());
        keep = nullptr;

        Run("level = game:GetCurrentLevel() level:AddLayer(level:GetLayer(1)) level:AddLayer(level)");
        EXPECT_EQ(level->GetLayersCount(), 3u);
        Core::SmartPtr<Marrowgate::Layer> leftBehind = level->GetLayer(2);
        game->GoToLevel(1);
        game->Step();
        ASSERT_TRUE(leftBehind->IsReleased());
        game->GetCurrentLevel()->AddLayer(leftBehind.Get());
        EXPECT_EQ(game->GetCurrentLevel()->GetLayersCount(), 3u);
        leftBehind = nullptr;

        const std::string saveName = UniqueName("rings");
        saves.push_back(saveName);
        game->SaveGame(saveName.c_str());
        game->Step();
        EXPECT_EQ(JudgeSceneLoad(*game, saveName, {}), LoadedAsSaved);
    }
}
