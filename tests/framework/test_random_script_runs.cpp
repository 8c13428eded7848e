// Seeded random runs of the script entries: a game with objects of the
// engine's kinds in every level (bodies, collision objects, a joint, a
// sprite, particle systems with scripted emitters, a text, a sound,
// scripted cameras and a scripted level) is driven by random calls of every
// entry the master state registers (but those reaching the window, sockets
// and the playback's snapshot, which every game in the folder shares), on
// the objects the run has met so far (the game's, the levels', the
// engines', what entries handed back, objects since destroyed or let go),
// with random arguments, and by frames, saves, loads and level switches
// among them. The objects', the level's and the emitters' "Update" make
// random calls too (not their "Save" or "Load", nor a start: a start is the
// same at every run of it, as a load needs). Each seed picks what the
// starts do: copies they make, objects they find, parts of the game no
// load's start finds again. What a level's start finds are anchors, objects
// the random calls never reach: a start finds at a load what it found at
// first only while they stay as they were, which no save can check.
//
// Whatever the calls did, every file that takes a save's place loads as it
// was saved: taken whole, saved again at once it gives its bytes back, and a
// save of the loaded game is not refused. A save that is not written leaves
// the file at its name as it was (nothing else may change a save's bytes).
// A few of each run's saves are loaded again in a fresh process.
//
// The suite replays a handful of seeds. Longer runs take the seeds and the
// length of each run from the environment (the Release tree runs about five
// times as fast as the sanitizers'):
//   MARROW_SCRIPT_RUN_SEEDS=1-500 MARROW_SCRIPT_RUN_STEPS=600 xvfb-run -a
//     -s "-screen 0 1280x1024x24" build-release/bin/framework_tests
//     --gtest_filter='RandomScriptRuns.*'
// MARROW_SCRIPT_RUN_TRACE=1 prints every step of every run (=N: of seed N's
// alone; a run depends on the runs before it in the process, so replay a
// failure with the same seeds), and MARROW_SCRIPT_RUN_DUMP=path writes a save
// the load refused there (and one that saved otherwise once loaded, with what
// the loaded game saved at path.again).

#include "game_test_fixture.h"
#include "saved_game_support.h"

#include "ChildProcess.h"

#include "Collision_CollisionActor.h"
#include "Collision_DynamicObject.h"
#include "Core_ClassRegistrar.h"
#include "Core_ScriptBinding.h"
#include "Lua_ScriptEngine.h"
#include "Marrowgate_Circle.h"
#include "Marrowgate_Line.h"
#include "Marrowgate_ParticleEmitter.h"
#include "Marrowgate_ParticleSystem.h"
#include "Marrowgate_Sound.h"
#include "Marrowgate_Sprite.h"
#include "Marrowgate_SpriteAnimation.h"
#include "Marrowgate_Text.h"
#include "Physics_GravityForce.h"
#include "Physics_JointNail.h"
#include "Physics_MassProperties.h"
#include "Physics_PhysicsEngine.h"
#include "Physics_RigidBody.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
    using namespace GameTest;
    using Marrowgate::GameObject;

    // The run's choices: SplitMix64, the same sequence on every machine for
    // a seed (the standard distributions are not).
    class RunChoices
    {
    public:
        explicit RunChoices(uint64_t seed) : state(seed) {}

        uint64_t Next()
        {
            uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
            return z ^ (z >> 31);
        }

        // 0 .. count - 1.
        uint32_t Below(uint32_t count) { return count == 0 ? 0 : static_cast<uint32_t>(Next() % count); }

    private:
        uint64_t state;
    };

    // The choices of the run going on; scripts reach them through Pick.
    RunChoices* runChoices = nullptr;

    // Pick(n): a whole number from 1 to n.
    int RunPick(lua_State* state)
    {
        const lua_Integer count = luaL_checkinteger(state, 1);
        const uint32_t below = count > 0 && runChoices != nullptr ? runChoices->Below(static_cast<uint32_t>(count)) : 0;
        lua_pushinteger(state, static_cast<lua_Integer>(below) + 1);
        return 1;
    }

    // Entries that reach outside the process or the test's files: the
    // window's mode, the quit message, sockets, and the playback, whose
    // snapshot has one name for every game in the folder.
    const char* const runOutsideEntries[] = {
        "Exit",           "ToggleFullScreen", "AutoToggleFullScreen", "SetVSync",        "NetworkStart",
        "NetworkShutdown", "HostNetworkGame", "JoinNetworkGame",      "GetOnlineSession", "GetOnlineSessionsCount",
        "ReplayStart",    "ReplayStop",       "AddNetworkGameObject", "ChangeNetworkOwner",
    };

    // Words whose entries reach the network.
    const char* const runNetworkWords[] = {"MarrowNet", "MarrowPlayer", "MarrowGroup", "MarrowBroadcast",
                                           "NetMessage", "NetObjectID"};

    // The random calls, on the master state. Pool holds the values met so
    // far; Entries the entry names of each metatable. A hook's calls skip
    // the entries that start or end scripts and call into other scripts.
    const char* const runChunk = R"(
local Pick = Pick
Pool = {}
Seen = {}
Numbers = { 0, 1, 2, 3, 5, -1, 0.5, 10, 100, 1000, 1e9, -1e9, 0/0, 1/0, -1/0 }
HookSkips = { RunScript = true, SetScript = true, ObjectFunction = true, Clone = true, WarmUp = true }
FileEntries = { Save = true, Load = true, ReplayRecordingStart = true }
Trace = nil

Anchors = { anchorthing = true, anchorcam = true, anchorsparks = true }

local function IsAnchor(value)
  local named, name = pcall(function() return value:GetName() end)
  return named and Anchors[name] == true
end

function Take(value)
  local kind = type(value)
  if kind == 'userdata' then
    if Entries[getmetatable(value)] == nil or Seen[value] or IsAnchor(value) then return end
    Seen[value] = true
    if #Pool < 160 then Pool[#Pool + 1] = value else Pool[Pick(#Pool)] = value end
  elseif kind == 'table' then
    for _, element in ipairs(value) do Take(element) end
  end
end

local function Value()
  local kind = Pick(12)
  if kind <= 4 then return Numbers[Pick(#Numbers)] end
  if kind <= 6 then return Names[Pick(#Names)] end
  if kind <= 9 then return Pool[Pick(#Pool)] end
  if kind == 10 then return { X = Numbers[Pick(#Numbers)], Y = Numbers[Pick(#Numbers)] } end
  if kind == 11 then return Pick(2) == 1 end
  return nil
end

local function Describe(value)
  local kind = type(value)
  if kind == 'userdata' then return (WordOf[getmetatable(value)] or '?') .. '#' .. (Seen[value] and 'seen' or 'new') end
  if kind == 'string' then return string.format('%q', value) end
  if kind == 'table' then return '{X=' .. tostring(value.X) .. ',Y=' .. tostring(value.Y) .. '}' end
  return tostring(value)
end

function Chaos(calls, self)
  if self ~= nil then Take(self) end
  for call = 1, calls do
    local object = Pool[Pick(#Pool)]
    local entries = object ~= nil and Entries[getmetatable(object)]
    if entries then
      local name = entries[Pick(#entries)]
      if not (self ~= nil and HookSkips[name]) then
        local count = Pick(5) - 1
        local arguments = {}
        for a = 1, count do arguments[a] = Value() end
        -- Files are written and read under the run's own names only.
        if FileEntries[name] then
          count = math.max(count, 1)
          arguments[1] = FileNames[Pick(#FileNames)]
        end
        if Trace then
          local parts = {}
          for a = 1, count do parts[a] = Describe(arguments[a]) end
          Trace((self ~= nil and '  hook ' or '  ') .. Describe(object) .. ':' .. name .. '(' .. table.concat(parts, ', ') .. ')')
        end
        local results = { pcall(object[name], object, unpack(arguments, 1, count)) }
        if results[1] then
          for r = 2, table.maxn(results) do Take(results[r]) end
        end
      end
    end
  end
end
)";

    // What a start of a script may hand its holder, by holder: copies it
    // makes (a load makes them again), objects of the level it finds (a
    // load finds them again), and parts of the game no load's start finds
    // or reads back once (a layer, an emitter, a copy of a holder whose own
    // start made managed objects, a body the program handed the scripts as
    // RunBody). A level's start finds the anchors (objects the random calls
    // never reach: a start finds at a load what it found at first only when
    // they stay as they were); an object's and an emitter's start use
    // themselves.
    const char* const runLevelStarts[] = {
        "self:AddManagedObject(self:GetLayer(1), 'layer')",
        "local o = self:GetGameObjectsByName('anchorthing')[1] if o then self:AddManagedObject(o, 'thing') end",
        "local o = self:GetGameObjectsByName('anchorcam')[1] if o then self:AddManagedObject(o:Clone(), 'copy') end",
        "local o = self:GetGameObjectsByName('anchorsparks')[1] if o then "
        "self:AddManagedObject(o:GetEmitter(), 'emitter') end",
        "local o = self:GetGameObjectsByName('anchorsparks')[1] if o then "
        "self:AddManagedObject(o:GetEmitter():Clone(), 'emitted') end",
        "if RunBody then self:AddManagedObject(RunBody, 'body') end",
    };
    const char* const runObjectStarts[] = {
        "self:AddManagedObject(self:Clone(), 'copy')",
    };
    const char* const runEmitterStarts[] = {
        "self:AddManagedObject(self:Clone(), 'copy')",
        "if RunBody then self:AddManagedObject(RunBody, 'body') end",
    };

    // A start doing one of those or, three times in four, nothing: many
    // of them leave a game no save is taken of, and the runs are to write
    // saves too.
    template <std::size_t N>
    std::string RunStart(RunChoices& choices, const char* const (&starts)[N])
    {
        const uint32_t pick = choices.Below(4 * N);
        return pick < N ? std::string(starts[pick]) : std::string();
    }

    // The scripts of the run's objects, level and emitter: their start is
    // the same at every run of it, here or in a fresh process; their
    // "Update" makes random calls while the run goes on (in a fresh
    // process, which only loads, Chaos is not there).
    std::string RunObjectScript(const std::string& start)
    {
        return "function Constructor() " + start +
               " end function OnStart() end function OnEnd() end function Destroy() end "
               "function OnClone() end function Save() end function Load() end function Quiet() end "
               "function Update(dt) if Chaos then Chaos(2, self) end end\n";
    }

    std::string RunEmitterScript(const std::string& start, bool calls = true)
    {
        return "function Constructor() " + start +
               " end function OnClone() end function Save() end function Load() end function Quiet() end "
               "function Update(dt) " +
               std::string(calls ? "if Chaos then Chaos(1, self) end" : "") +
               " end "
               "function GetPositionAndDirection() local p = CreatePoint() local v = CreateVector() v.Y = 1 "
               "return p, v end\n";
    }

    std::filesystem::path RunScriptsFolder()
    {
        return std::filesystem::path(PAL::ToHostPath(Marrowgate::Game::GetDirectory().c_str())) / "Resources" /
               "Scripts";
    }

    // A camera of the run that runs a script (a camera, so that its
    // script may copy it); saved and loaded as a camera with its script.
    class RunScripted : public Marrowgate::Camera
    {
    public:
        explicit RunScripted(const std::string& script) : Camera(45.0f)
        {
            hasScript = 1;
            SetScriptName(script.c_str());
        }
    };

    // Levels of three layers, a camera and a viewport (TestFactory's), with
    // objects of every kind in the middle one and a running script.
    class RunFactory : public TestFactory
    {
    public:
        std::string objectScript;
        std::string levelScript;
        std::string emitterScript;
        std::string anchorEmitterScript;

        Marrowgate::Level* CreateLevel(uint32_t index) override
        {
            Marrowgate::Level* level = TestFactory::CreateLevel(index);
            if (level == nullptr)
                return nullptr;
            Marrowgate::Game& game = *Marrowgate::Game::GetInstance();
            if (game.GetCollisionAssets().empty())
                AddOneFrameActor(game, 6.0f);
            Collision2D::CollisionActor* actor = game.GetCollisionAssets().front();
            Marrowgate::Layer& middle = *level->GetLayer(1);
            middle.SetCollisionProperties(Math::Point2D(-300.0f, -300.0f), 600, 600, 50);
            middle.AddStaticLineSegment(Math::Point2D(-200.0f, -40.0f), Math::Point2D(200.0f, -40.0f), 0, 1);
            middle.AddStaticCircle(Math::Point2D(80.0f, 20.0f), 10.0f, 0, 2);

            std::vector<GameObject*> bodies;
            for (int i = 0; i < 5; ++i)
            {
                GameObject* object = i < 2 ? static_cast<GameObject*>(new RunScripted(objectScript)) : new GameObject();
                object->SetName(("thing" + std::to_string(i % 3)).c_str());
                object->SetPosition(-60.0f + 30.0f * static_cast<float>(i), 0.0f);
                auto* shape = new Collision2D::DynamicObject();
                shape->AddCollisionData(actor, 0, 0);
                object->AddCollision(shape, middle.GetCollisionId());
                object->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D()), 0);
                if (i == 1)
                    object->AddForce(new Physics2D::GravityForce(Math::Vector2D(0.0f, -1.0f), 1.0f));
                middle.AddGameObject(object);
                if (i < 2)
                    object->StartScript(false);
                bodies.push_back(object);
            }
            if (Physics2D::PhysicsEngine* physics = game.GetPhysicsEngine())
                physics->AddJoint(bodies[2]->GetPhysicsId(), bodies[3]->GetPhysicsId(),
                                  new Physics2D::JointNail(Math::Point2D(0.0f, 0.0f), Math::Vector2D(1.0f, 0.0f), 0.5f,
                                                           0.1f, 2.0f, 0.2f));

            const Core::String sheet = Marrowgate::Game::GetDirectory() + "\\Resources\\Animations\\Boss.png";
            Marrowgate::Sprite::AnimationList animations = {
                MARROW_NEW Marrowgate::SpriteAnimation(sheet, 4, 1, {0.1f, 0.2f}),
                MARROW_NEW Marrowgate::SpriteAnimation(sheet, 2, 2, {0.3f})};
            animations[0]->SetName("walk");
            animations[1]->SetName("still");
            auto* sprite = new Marrowgate::Sprite(animations);
            sprite->SetName("sprite");
            auto* spriteShape = new Collision2D::DynamicObject();
            spriteShape->AddCollisionData(actor, 0, 0);
            sprite->AddCollision(spriteShape, middle.GetCollisionId());
            sprite->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D()), 0);
            middle.AddGameObject(sprite);

            auto* system = new Marrowgate::ParticleSystem(
                Marrowgate::Game::GetDirectory() + "\\Resources\\ParticleSystems\\EXPLOSION.png", 6, 8.0f,
                Math::Vector2D(0.0f, -1.0f));
            system->SetName("sparks");
            middle.AddGameObject(system);
            system->GetEmitter()->SetScriptName(emitterScript.c_str());
            system->GetEmitter()->RunScript();

            auto* text = new Marrowgate::Text("words", Marrowgate::Text::FontPathFor("Font3"));
            text->SetName("text");
            level->GetLayer(2)->AddGameObject(text);
            auto* ring = new Marrowgate::Circle(7.0f);
            ring->SetName("ring");
            level->GetLayer(0)->AddGameObject(ring);
            auto* line = new Marrowgate::Line(Math::Point2D(0.0f, 0.0f), Math::Point2D(10.0f, 5.0f));
            line->SetName("line");
            level->GetLayer(0)->AddGameObject(line);
            auto* sound = new Marrowgate::Sound(
                Marrowgate::Game::GetDirectory() + "\\Resources\\Sounds\\FIRE.wav", 1, 1.0f, false, 0.0f, true);
            sound->SetName("sound");
            level->GetLayer(0)->AddGameObject(sound);

            // The anchors the level's start finds.
            auto* anchorThing = new GameObject();
            anchorThing->SetName("anchorthing");
            middle.AddGameObject(anchorThing);
            auto* anchorCamera = new Marrowgate::Camera(30.0f);
            anchorCamera->SetName("anchorcam");
            anchorCamera->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D()), 0);
            middle.AddGameObject(anchorCamera);
            auto* anchorSystem = new Marrowgate::ParticleSystem(
                Marrowgate::Game::GetDirectory() + "\\Resources\\ParticleSystems\\EXPLOSION.png", 3, 8.0f,
                Math::Vector2D(0.0f, -1.0f));
            anchorSystem->SetName("anchorsparks");
            middle.AddGameObject(anchorSystem);
            anchorSystem->GetEmitter()->SetScriptName(anchorEmitterScript.c_str());
            anchorSystem->GetEmitter()->RunScript();

            level->SetScriptFileName(levelScript.c_str());
            level->RunScript();
            return level;
        }
    };

    // One seeded run: its game, its scripts' calls and its checks.
    class ScriptRun
    {
    public:
        using ScriptWriter = std::function<std::string(const std::string& stem, const std::string& text)>;

        ScriptRun(lua_State* master, const std::string& stem, RunFactory& factory, uint64_t seed, bool trace,
                  const ScriptWriter& writeScript)
            : master(master), stem(stem), factory(factory), choices(seed), seed(seed), trace(trace)
        {
            const std::string tag = "_" + std::to_string(seed);
            const std::string objectStart = RunStart(choices, runObjectStarts);
            const std::string levelStart = RunStart(choices, runLevelStarts);
            const std::string emitterStart = RunStart(choices, runEmitterStarts);
            Say("objects start: " + objectStart);
            Say("the level starts: " + levelStart);
            Say("the emitter starts: " + emitterStart);
            factory.objectScript = writeScript("run_object" + tag, RunObjectScript(objectStart));
            factory.levelScript = writeScript("run_level" + tag, RunObjectScript(levelStart));
            factory.emitterScript = writeScript("run_emitter" + tag, RunEmitterScript(emitterStart));
            // The anchor's emitter makes what the emitters' start makes; its
            // "Update" makes no calls.
            factory.anchorEmitterScript = writeScript("run_anchor" + tag, RunEmitterScript(emitterStart, false));
        }

        // What went wrong, "" when every save held; the saves kept for the
        // fresh process are added to kept.
        std::string Run(int steps, std::vector<std::vector<uint8_t>>& kept)
        {
            runChoices = &choices;
            TestGame game(&factory);
            running = &game;
            // The body some starts hand their holder: the program gave it to
            // the scripts before any start, so that every start finds it.
            const Core::SmartPtr<Core::Object> body = Core::ClassRegistrar::CreateObject("Physics2D::RigidBody");
            body->PushToScript(master);
            lua_setglobal(master, "RunBody");
            game.Start();
            PrepareState();
            for (const std::string& name : SaveNames())
                lastBytes.push_back(SaveFileBytes(name));
            for (step = 0; step < steps && failure.empty(); ++step)
                Act(game);
            for (std::size_t i = 0; i < written.size() && kept.size() < keptPerRun * (seedsKept + 1); ++i)
                kept.push_back(written[i]);
            ++seedsKept;
            luaL_dostring(master, "Pool = {} Seen = {} RunBody = nil");
            lua_settop(master, 0);
            lua_gc(master, LUA_GCCOLLECT, 0);
            game.Shutdown();
            running = nullptr;
            runChoices = nullptr;
            return failure;
        }

        std::size_t SavesWritten() const { return savesWritten; }

        static constexpr std::size_t keptPerRun = 3;

    private:
        // The names the run's saves take: scripts name them as well.
        std::vector<std::string> SaveNames() const
        {
            return {stem + "_a", stem + "_b", stem + "_c", stem + "_r_gameSaved"};
        }

        void Say(const std::string& line)
        {
            if (trace)
                std::cerr << "[seed " << seed << " step " << step << "] " << line << "\n";
        }

        static int TraceLine(lua_State* state)
        {
            std::cerr << "    " << luaL_checkstring(state, 1) << "\n";
            return 0;
        }

        // The names and values the scripts take, and the objects they start
        // from.
        void PrepareState()
        {
            lua_newtable(master);
            int n = 0;
            for (const std::string& name : {stem + "_a", stem + "_b", stem + "_c", stem + "_r", std::string("camera"),
                                            std::string("thing0"), std::string("thing1"), std::string("sprite"),
                                            std::string("sparks"), std::string("middle"), std::string("front"),
                                            std::string("level1"), std::string("walk"), std::string("still"),
                                            std::string("Quiet"), std::string(""), factory.objectScript})
            {
                lua_pushstring(master, name.c_str());
                lua_rawseti(master, -2, ++n);
            }
            lua_setglobal(master, "Names");
            lua_newtable(master);
            n = 0;
            for (const std::string& name : {stem + "_a", stem + "_b", stem + "_c", stem + "_r"})
            {
                lua_pushstring(master, name.c_str());
                lua_rawseti(master, -2, ++n);
            }
            lua_setglobal(master, "FileNames");
            if (trace)
                lua_pushcfunction(master, &ScriptRun::TraceLine);
            else
                lua_pushnil(master);
            lua_setglobal(master, "Trace");
            ASSERT_EQ(luaL_dostring(master, "Pool = {} Seen = {}"), 0);
            OfferGame();
        }

        // The game, its current level with its layers, viewports and
        // objects, and both engines, to the pool.
        void OfferGame()
        {
            const char* chunk =
                "local game = ... Take(game) local level = game:GetCurrentLevel() Take(level) "
                "Take(game:GetPhysicsEngine()) Take(game:GetCollisionEngine()) "
                "if level then for l = 0, level:GetLayersCount() - 1 do local layer = level:GetLayer(l) Take(layer) "
                "Take(layer:GetGameObjects()) end for v = 0, level:GetViewportsCount() - 1 do "
                "Take(level:GetViewport(v)) end end";
            lua_settop(master, 0);
            if (luaL_loadstring(master, chunk) != 0)
            {
                failure = std::string("the offering chunk: ") + lua_tostring(master, -1);
                return;
            }
            running->PushToScript(master);
            if (lua_pcall(master, 1, 0, 0) != 0)
                failure = std::string("the offering chunk: ") + lua_tostring(master, -1);
            lua_settop(master, 0);
        }

        void Calls(int count)
        {
            Say("calls " + std::to_string(count));
            lua_settop(master, 0);
            lua_getglobal(master, "Chaos");
            lua_pushinteger(master, count);
            if (lua_pcall(master, 1, 0, 0) != 0)
                failure = std::string("the calls ended in an error: ") + lua_tostring(master, -1);
            lua_settop(master, 0);
        }

        void Frame(TestGame& game)
        {
            static const float steps[] = {1.0f / 60.0f, 1.0f / 60.0f, 1.0f / 30.0f, 0.25f, 0.0f};
            const float dt = steps[choices.Below(5)];
            Say("frame " + std::to_string(dt));
            game.Step(dt);
            CheckTheSaves(game);
        }

        void Act(TestGame& game)
        {
            const std::vector<std::string> names = SaveNames();
            const uint32_t roll = choices.Below(100);
            if (roll < 45)
            {
                Calls(1 + static_cast<int>(choices.Below(8)));
            }
            else if (roll < 80)
            {
                Frame(game);
            }
            else if (roll < 88)
            {
                const std::string& name = names[choices.Below(3)];
                Say("save " + name);
                game.SaveGame(name.c_str());
                Frame(game);
            }
            else if (roll < 93)
            {
                const std::string& name = names[choices.Below(4)];
                Say("load " + name);
                game.LoadGame(name.c_str());
                Frame(game);
                OfferGame();
            }
            else if (roll < 97)
            {
                const uint32_t level = choices.Below(3);
                Say("level " + std::to_string(level));
                game.GoToLevel(level);
                Frame(game);
                OfferGame();
            }
            else
            {
                Say("offer");
                OfferGame();
            }
        }

        // Every save whose bytes changed since the last look was written
        // whole by the game: it loads, gives its bytes back saved at once,
        // and the loaded game's save is not refused. The run goes on from
        // the loaded game.
        void CheckTheSaves(TestGame& game)
        {
            const std::vector<std::string> names = SaveNames();
            for (std::size_t i = 0; i < names.size() && failure.empty(); ++i)
            {
                std::vector<uint8_t> bytes = SaveFileBytes(names[i]);
                if (bytes == lastBytes[i])
                    continue;
                lastBytes[i] = bytes;
                ++savesWritten;
                Say("written: " + names[i] + ", " + std::to_string(bytes.size()) + " bytes");
                std::ostringstream where;
                where << "seed " << seed << ", step " << step << ", save " << names[i] << " (" << bytes.size()
                      << " bytes): ";
                if (bytes.empty())
                {
                    failure = where.str() + "the file at a save's name was removed";
                    return;
                }
                if (!LoadSavedBytes(game, bytes))
                {
                    failure = where.str() + "a save the game wrote is refused by the load";
                    if (const char* dump = std::getenv("MARROW_SCRIPT_RUN_DUMP"))
                        WriteBytes(dump, std::vector<char>(bytes.begin(), bytes.end()));
                    return;
                }
                if (const char* refusal = game.SaveRefusal())
                {
                    failure = where.str() + "the loaded game's save is refused: " + refusal;
                    return;
                }
                if (const std::vector<uint8_t> again = SavedBytes(game); again != bytes)
                {
                    failure = where.str() + "the loaded game saved at once gives other bytes";
                    if (const char* dump = std::getenv("MARROW_SCRIPT_RUN_DUMP"))
                    {
                        WriteBytes(dump, std::vector<char>(bytes.begin(), bytes.end()));
                        WriteBytes(std::string(dump) + ".again", std::vector<char>(again.begin(), again.end()));
                    }
                    return;
                }
                written.push_back(std::move(bytes));
                OfferGame();
            }
        }

        lua_State* master;
        std::string stem;
        RunFactory& factory;
        RunChoices choices;
        uint64_t seed;
        bool trace;
        int step = 0;
        TestGame* running = nullptr;
        std::vector<std::vector<uint8_t>> lastBytes;
        std::vector<std::vector<uint8_t>> written;
        std::size_t savesWritten = 0;
        std::size_t seedsKept = 0;
        std::string failure;
    };

    // The master state's word of each metatable, and its entries without
    // those that reach outside the test.
    void RegisterRunEntries(lua_State* state)
    {
        lua_newtable(state);
        const int entries = lua_gettop(state);
        lua_newtable(state);
        const int words = lua_gettop(state);
        lua_pushnil(state);
        while (lua_next(state, LUA_REGISTRYINDEX) != 0)
        {
            const int metatable = lua_gettop(state);
            if (lua_type(state, -2) != LUA_TSTRING || !lua_istable(state, -1))
            {
                lua_pop(state, 1);
                continue;
            }
            const std::string word = lua_tostring(state, -2);
            const bool network = std::find(std::begin(runNetworkWords), std::end(runNetworkWords), word) !=
                                 std::end(runNetworkWords);
            std::vector<std::string> names;
            lua_getfield(state, metatable, "__index");
            if (lua_iscfunction(state, -1) && lua_getupvalue(state, -1, 3) != nullptr)
                lua_remove(state, -2);
            if (lua_istable(state, -1) && !network)
            {
                lua_pushnil(state);
                while (lua_next(state, -2) != 0)
                {
                    if (lua_type(state, -2) == LUA_TSTRING && lua_isfunction(state, -1))
                        names.emplace_back(lua_tostring(state, -2));
                    lua_pop(state, 1);
                }
            }
            lua_settop(state, metatable);
            std::erase_if(names, [](const std::string& name) {
                return std::find(std::begin(runOutsideEntries), std::end(runOutsideEntries), name) !=
                       std::end(runOutsideEntries);
            });
            std::sort(names.begin(), names.end());
            if (!names.empty())
            {
                lua_pushvalue(state, metatable);
                lua_newtable(state);
                for (std::size_t i = 0; i < names.size(); ++i)
                {
                    lua_pushstring(state, names[i].c_str());
                    lua_rawseti(state, -2, static_cast<int>(i + 1));
                }
                lua_rawset(state, entries);
                lua_pushvalue(state, metatable);
                lua_pushstring(state, word.c_str());
                lua_rawset(state, words);
            }
            lua_settop(state, metatable - 1);
        }
        lua_setglobal(state, "WordOf");
        lua_setglobal(state, "Entries");
        lua_pushcfunction(state, &RunPick);
        lua_setglobal(state, "Pick");
    }

    // The seeds a run takes: "first-last" from the environment, or those
    // given.
    std::vector<uint64_t> RunSeeds(std::vector<uint64_t> fallback)
    {
        const char* text = std::getenv("MARROW_SCRIPT_RUN_SEEDS");
        if (text == nullptr)
            return fallback;
        const std::string range = text;
        const std::size_t dash = range.find('-');
        const uint64_t first = std::stoull(range.substr(0, dash));
        const uint64_t last = dash == std::string::npos ? first : std::stoull(range.substr(dash + 1));
        std::vector<uint64_t> seeds;
        for (uint64_t seed = first; seed <= last; ++seed)
            seeds.push_back(seed);
        return seeds;
    }

    int RunSteps(int fallback)
    {
        const char* text = std::getenv("MARROW_SCRIPT_RUN_STEPS");
        return text != nullptr ? std::atoi(text) : fallback;
    }

    class RandomScriptRuns : public ScriptedScenesFixture
    {
    protected:
        void SetUp() override
        {
            ScriptedScenesFixture::SetUp();
            if (IsSkipped() || HasFatalFailure())
                return;
            // A fresh process only loads: the parent's scripts serve it.
            if (TestSupport::ChildRole() != nullptr)
                return;
            namelessReplayBefore = std::filesystem::exists(SavesFolder() / "_replayData");
            RegisterRunEntries(master);
            ASSERT_EQ(luaL_dostring(master, runChunk), 0) << lua_tostring(master, -1);
        }

        void TearDown() override
        {
            // A loaded game saved while a recording ran records on without a
            // name: its stop writes "_replayData".
            if (!namelessReplayBefore)
                std::filesystem::remove(SavesFolder() / "_replayData");
            for (const std::filesystem::path& path : scripts)
                std::filesystem::remove(path);
            const std::filesystem::path folder = SavesFolder();
            for (const auto& entry : std::filesystem::directory_iterator(folder))
            {
                if (entry.path().filename().string().rfind(runStem, 0) == 0)
                    std::filesystem::remove(entry.path());
            }
            ScriptedScenesFixture::TearDown();
        }

        std::string WriteRunScript(const std::string& stem, const std::string& text)
        {
            const std::string name = UniqueName(stem.c_str()) + ".lua";
            const std::filesystem::path path = RunScriptsFolder() / name;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path) << text;
            scripts.push_back(path);
            return name;
        }

        // Runs each seed; every save kept is loaded again in a fresh
        // process, where it must load as it was saved.
        void RunEachSeed(const std::vector<uint64_t>& seeds, int steps)
        {
            if (const char* role = TestSupport::ChildRole())
                TestSupport::EndChild(JudgeEachInAFreshGame(role, {}));
            const char* traced = std::getenv("MARROW_SCRIPT_RUN_TRACE");
            std::vector<std::vector<uint8_t>> kept;
            std::size_t writtenInAll = 0;
            for (const uint64_t seed : seeds)
            {
                const bool trace = traced != nullptr && (std::string(traced) == "1" || std::to_string(seed) == traced);
                ScriptRun run(master, runStem, factory, seed, trace,
                              [this](const std::string& stem, const std::string& text) {
                                  return WriteRunScript(stem, text);
                              });
                const std::string failure = run.Run(steps, kept);
                EXPECT_EQ(failure, "") << "seed " << seed;
                writtenInAll += run.SavesWritten();
                if (HasFailure())
                    return;
            }
            std::cerr << seeds.size() << " runs of " << steps << " steps wrote " << writtenInAll
                      << " saves; each loaded as it was saved\n";
            std::string names;
            std::string verdicts;
            for (std::size_t i = 0; i < kept.size(); ++i)
            {
                const std::string name = runStem + "_kept" + std::to_string(i);
                WriteBytes(SavesFolder() / name, std::vector<char>(kept[i].begin(), kept[i].end()));
                names += name + "\n";
                verdicts += std::string(LoadedAsSaved) + "\n";
            }
            if (!kept.empty())
            {
                EXPECT_EQ(TestSupport::RunChild(names), verdicts) << "in a fresh process, a line a kept save";
            }
        }

        bool namelessReplayBefore = true;
        RunFactory factory;
        const std::string runStem = UniqueName("run");
        std::vector<std::filesystem::path> scripts;
    };

    TEST_F(RandomScriptRuns, EverySaveOfASeededRunLoadsAsItWasSavedOrLeavesTheFileAsItWas)
    {
        // Seeds whose saves are written; seeds whose starts hand their
        // holders a body (an emitter's, a level's), a layer, an emitter, or
        // a copy of the object itself; one whose emitter is started again
        // from a missing script (saves once written that the load refused).
        RunEachSeed(RunSeeds({1, 4, 3, 18, 26, 47, 80, 67}), RunSteps(150));
    }
}
