// Routes by which a save's records and the check made before the write once
// disagreed, so that a file its load refused (or loaded without a part) took
// the place of a good save. Each route now either saves a file that loads as
// it was saved, here and in a fresh process, or is not saved: the file at
// the save's name stays byte for byte the earlier save, which still loads.
//
// Saved whole: a body no object owns that the class registry made and a
// script added to the physics engine (its record holds no integrators); a
// copy with a body and a collision object that a script made and never
// placed (both saved with the engines, as parts no object owns); a level
// whose start found its viewport, which the load's start finds again; a
// viewport's background that the load would not follow, saved as none; an
// object of a class whose constructor makes managed objects and starts its
// script.
//
// Not saved: a holder whose script's start found (rather than made) a
// managed object no load's start finds again while the file is read, or
// whose record read again into what it finds takes it twice (a body, one of
// its level's layers, a particle emitter, a copy or an object whose own
// script's start added managed objects, which that start, run again by the
// read, would add twice); a holder whose record names a script other than
// the one whose start made its managed objects (named since by SetScript),
// or whose script no longer runs while it holds managed objects; a
// scripted object the program handed a managed object before any layer held
// it (no load hands it over: the class did not make
// it); a copy of an object whose class's constructor made managed objects,
// taken as the kind (a camera) by a copy's own "OnClone" while the kind's
// copy constructor runs, which a load makes without them; a collision object whose actor the program never handed to the game
// (a record names its actor among the game's collision assets); an object
// of a class the class registry cannot make.

#include "game_test_fixture.h"
#include "saved_game_support.h"

#include "Collision_CollisionActor.h"
#include "Collision_DynamicObject.h"
#include "Core_ClassRegistrar.h"
#include "Lua_ScriptEngine.h"
#include "Marrowgate_ParticleEmitter.h"
#include "Marrowgate_ParticleSystem.h"
#include "PAL_Events.h"
#include "Physics_MassProperties.h"
#include "Physics_PhysicsEngine.h"
#include "Physics_RigidBody.h"

#include <lua.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
    using namespace GameTest;
    using Marrowgate::GameObject;

    // The master state the scenes' scripts run on.
    lua_State* routeMaster = nullptr;

    // Runs chunk on the master state with the game as "game" and the current
    // level as "level".
    void RouteChunk(TestGame& game, const std::string& chunk)
    {
        game.PushToScript(routeMaster);
        lua_setglobal(routeMaster, "game");
        game.GetCurrentLevel()->PushToScript(routeMaster);
        lua_setglobal(routeMaster, "level");
        ASSERT_EQ(luaL_dostring(routeMaster, chunk.c_str()), 0) << lua_tostring(routeMaster, -1);
        lua_settop(routeMaster, 0);
    }

    // Actors the program makes and never hands to the game; freed after
    // the test's games.
    std::vector<std::unique_ptr<Collision2D::CollisionActor>>& RouteActors()
    {
        static std::vector<std::unique_ptr<Collision2D::CollisionActor>> actors;
        return actors;
    }

    std::vector<std::unique_ptr<Collision2D::CollisionAnimation>>& RouteAnimations()
    {
        static std::vector<std::unique_ptr<Collision2D::CollisionAnimation>> animations;
        return animations;
    }

    std::vector<std::unique_ptr<Collision2D::CollisionFrame>>& RouteFrames()
    {
        static std::vector<std::unique_ptr<Collision2D::CollisionFrame>> frames;
        return frames;
    }

    // An actor of one frame ten units wide that the game does not hold.
    Collision2D::CollisionActor* ActorOfTheProgram()
    {
        RouteFrames().push_back(std::make_unique<Collision2D::CollisionFrame>());
        RouteFrames().back()->SetBoundingRectangle(Collision2D::MarrowRect(5.0f, -5.0f, 5.0f, -5.0f), true);
        RouteAnimations().push_back(std::make_unique<Collision2D::CollisionAnimation>());
        RouteAnimations().back()->AddCollisionFrame(RouteFrames().back().get());
        RouteActors().push_back(std::make_unique<Collision2D::CollisionActor>());
        RouteActors().back()->AddCollisionAnimation(RouteAnimations().back().get());
        return RouteActors().back().get();
    }

    Marrowgate::Layer* RouteMiddle(TestGame& game)
    {
        return game.GetCurrentLevel()->GetLayer(1);
    }

    // An object of layer 1 (a camera: scripts copy cameras) with a body
    // and, when an actor is given, a collision object of that actor;
    // joined once a frame has run.
    GameObject* RouteBodyObject(TestGame& game, const char* name, Collision2D::CollisionActor* actor = nullptr)
    {
        RouteMiddle(game)->SetCollisionProperties(Math::Point2D(-200.0f, -200.0f), 400, 400, 50);
        auto* object = new Marrowgate::Camera(45.0f);
        object->SetName(name);
        if (actor != nullptr)
        {
            auto* shape = new Collision2D::DynamicObject();
            shape->AddCollisionData(actor, 0, 0);
            object->AddCollision(shape, RouteMiddle(game)->GetCollisionId());
        }
        object->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D(0.0f, 0.0f)), 0);
        RouteMiddle(game)->AddGameObject(object);
        game.Step();
        return object;
    }

    // Scripts of the scenes' holders; removed with the test.
    std::vector<std::filesystem::path>& RouteScripts()
    {
        static std::vector<std::filesystem::path> paths;
        return paths;
    }

    std::string RouteScript(const char* stem, const std::string& constructor, const std::string& onClone = "")
    {
        const std::string name = UniqueName(stem) + "_" + std::to_string(RouteScripts().size()) + ".lua";
        const std::string text = "function Constructor() " + constructor +
                                 " end function Update() end function OnStart() end function OnEnd() end "
                                 "function OnClone(source) " + onClone +
                                 " end function Save() end function Load() end "
                                 "function GetPositionAndDirection() return CreatePoint(), CreateVector() end\n";
        const std::filesystem::path path = std::filesystem::path(PAL::ToHostPath(
                                               Marrowgate::Game::GetDirectory().c_str())) /
                                           "Resources" / "Scripts" / name;
        std::filesystem::create_directories(path.parent_path());
        WriteBytes(path, std::vector<char>(text.begin(), text.end()));
        RouteScripts().push_back(path);
        return name;
    }

    // The level runs a script whose start runs constructor.
    void RouteLevelRunning(TestGame& game, const std::string& constructor)
    {
        Marrowgate::Level* level = game.GetCurrentLevel();
        level->SetScriptFileName(RouteScript("level", constructor).c_str());
        level->RunScript();
        game.Step();
    }

    // A particle system of layer 1 whose emitter runs a script whose start
    // runs constructor.
    void RouteEmitterRunning(TestGame& game, const std::string& constructor)
    {
        auto* system = new Marrowgate::ParticleSystem(
            Marrowgate::Game::GetDirectory() + "\\Resources\\ParticleSystems\\EXPLOSION.png", 4, 8.0f,
            Math::Vector2D(0.0f, -1.0f));
        system->SetName("system");
        RouteMiddle(game)->AddGameObject(system);
        game.Step();
        system->GetEmitter()->SetScriptName(RouteScript("emitter", constructor).c_str());
        system->GetEmitter()->RunScript();
        game.Step();
    }

    // The body of the object named "held" as the scripts' global "found":
    // what a program may hand its scripts.
    void GiveTheScriptsABody(TestGame& game)
    {
        GameObject* object = RouteBodyObject(game, "held");
        game.GetPhysicsEngine()->GetRigidBody(object->GetPhysicsId())->PushToScript(routeMaster);
        lua_setglobal(routeMaster, "found");
    }

    // A game object that runs a script, saved and loaded as a plain game
    // object with its script.
    class RouteScripted : public GameObject
    {
    public:
        explicit RouteScripted(const std::string& script)
        {
            hasScript = 1;
            SetScriptName(script.c_str());
        }
    };

    // A registered class of camera (a kind scripts copy) whose constructor
    // hands it a managed object, and which runs a script.
    class RouteCameraHolder : public Marrowgate::Camera
    {
    public:
        RouteCameraHolder() : Marrowgate::Camera(45.0f) { AddManagedObject(new GameObject(), "kept"); }
        RouteCameraHolder(const RouteCameraHolder& other) = default;
        static Core::Object* Create() { return new RouteCameraHolder(); }
        RouteCameraHolder* Clone() const override { return new RouteCameraHolder(*this); }
        const char* GetClassName() const override { return "GameTest::RouteCameraHolder"; }

        void StartScriptOf(const std::string& script)
        {
            hasScript = 1;
            SetScriptName(script.c_str());
            StartScript(false);
        }
    };

    const Core::ClassRegistrar routeCameraHolderRegistrar("GameTest::RouteCameraHolder", &RouteCameraHolder::Create);

    // The script every RouteSelfStarter starts.
    std::string& SelfStarterScript()
    {
        static std::string name;
        return name;
    }

    // A registered class whose constructor hands it a managed object and
    // starts its script: learning what the class makes makes one more.
    class RouteSelfStarter : public GameObject
    {
    public:
        RouteSelfStarter()
        {
            AddManagedObject(new GameObject(), "kept");
            hasScript = 1;
            SetScriptName(SelfStarterScript().c_str());
            StartScript(false);
        }
        static Core::Object* Create() { return new RouteSelfStarter(); }
        const char* GetClassName() const override { return "GameTest::RouteSelfStarter"; }
    };

    const Core::ClassRegistrar routeSelfStarterRegistrar("GameTest::RouteSelfStarter", &RouteSelfStarter::Create);

    // A kind the class registry does not know.
    class RouteUnregistered : public GameObject
    {
    public:
        const char* GetClassName() const override { return "GameTest::RouteUnregistered"; }
    };

    std::vector<SavedScene> RoutesSavedWhole()
    {
        return {
            {"a body the class registry made, which a script added to the physics engine",
             [](TestGame& game, HeldObjects& held) {
                 Core::Object* body = Core::ClassRegistrar::CreateObject("Physics2D::RigidBody");
                 ASSERT_NE(body, nullptr);
                 held.emplace_back(body);
                 body->PushToScript(routeMaster);
                 lua_setglobal(routeMaster, "made");
                 RouteChunk(game, "assert(game:GetPhysicsEngine():AddRigidBody(made))");
                 game.Step();
             }},
            {"a copy with a body and a collision object that a script made and never placed",
             [](TestGame& game, HeldObjects&) {
                 RouteBodyObject(game, "box", AddOneFrameActor(game, 5.0f));
                 RouteChunk(game, "local copy = level:GetGameObjectsByName('box')[1]:Clone() "
                                  "assert(copy:GetPhysicsId() ~= 0) copy:SetName('copy')");
                 game.Step();
             }},
            {"an object of a class whose constructor makes managed objects and starts its script",
             [](TestGame& game, HeldObjects&) {
                 SelfStarterScript() = RouteScript("starter", "");
                 auto* starter = new RouteSelfStarter();
                 starter->SetName("starter");
                 ASSERT_EQ(starter->GetManagedObjects().size(), 1u);
                 RouteMiddle(game)->AddGameObject(starter);
                 game.Step();
             }},
            {"a viewport with a background while its level has a name no file name takes",
             [](TestGame& game, HeldObjects&) {
                 RouteChunk(game, "level:SetName('') level:GetViewport(0):SetBackground('10')");
             }},
            {"a level whose start hands it its viewport, which the load's start finds again",
             [](TestGame& game, HeldObjects&) {
                 RouteLevelRunning(game, "self:AddManagedObject(self:GetViewport(0), 'viewport')");
             }},
        };
    }

    std::vector<SavedScene> RoutesNotSaved()
    {
        return {
            {"a level whose start hands it a body the program gave its scripts",
             [](TestGame& game, HeldObjects&) {
                 GiveTheScriptsABody(game);
                 RouteLevelRunning(game, "self:AddManagedObject(found, 'body')");
             }},
            {"an emitter whose start hands it a body the program gave its scripts",
             [](TestGame& game, HeldObjects&) {
                 GiveTheScriptsABody(game);
                 RouteEmitterRunning(game, "self:AddManagedObject(found, 'body')");
             }},
            {"a level whose start hands it one of its layers, which holds an object",
             [](TestGame& game, HeldObjects&) {
                 RouteBodyObject(game, "box");
                 RouteLevelRunning(game, "self:AddManagedObject(self:GetLayer(1), 'layer')");
             }},
            {"a level whose start hands it the emitter of a particle system of the level, whose own start made a copy",
             [](TestGame& game, HeldObjects&) {
                 RouteEmitterRunning(game, "self:AddManagedObject(self:Clone(), 'copy')");
                 RouteLevelRunning(game, "self:AddManagedObject(self:GetGameObjectsByName('system')[1]:GetEmitter(), "
                                         "'emitter')");
             }},
            {"a level whose start copies an emitter whose own start made a copy",
             [](TestGame& game, HeldObjects&) {
                 RouteEmitterRunning(game, "self:AddManagedObject(self:Clone(), 'copy')");
                 RouteLevelRunning(game, "self:AddManagedObject(self:GetGameObjectsByName('system')[1]:GetEmitter():"
                                         "Clone(), 'emitter')");
             }},
            {"a level whose start hands it a scripted object of the level whose own start made a copy",
             [](TestGame& game, HeldObjects&) {
                 RouteBodyObject(game, "box");
                 auto* holder = new RouteScripted(
                     RouteScript("object", "self:AddManagedObject(self:GetLayer():GetGameObjects()[1]:Clone(), "
                                           "'copy')"));
                 holder->SetName("holder");
                 RouteMiddle(game)->AddGameObject(holder);
                 holder->StartScript(false);
                 game.Step();
                 RouteLevelRunning(game, "self:AddManagedObject(self:GetGameObjectsByName('holder')[1], 'holder')");
             }},
            {"a level whose script a script named anew after its start made a copy",
             [](TestGame& game, HeldObjects&) {
                 RouteLevelRunning(game, "self:AddManagedObject(self:GetGameObjectsByName('camera')[1]:Clone(), "
                                         "'copy')");
                 RouteChunk(game, "level:SetScript('" + RouteScript("other", "") + "')");
             }},
            {"an emitter whose start made a copy, its script named anew after a missing file and run again",
             [](TestGame& game, HeldObjects&) {
                 RouteEmitterRunning(game, "self:AddManagedObject(self:Clone(), 'copy')");
                 RouteChunk(game, "local emitter = level:GetGameObjectsByName('system')[1]:GetEmitter() "
                                  "emitter:SetScript('absent.lua') emitter:RunScript()");
                 game.Step();
             }},
            {"a scripted object the program handed a managed object before any layer held it",
             [](TestGame& game, HeldObjects&) {
                 auto* holder = new RouteScripted(RouteScript("object", ""));
                 holder->SetName("holder");
                 holder->AddManagedObject(new GameObject(), "early");
                 RouteMiddle(game)->AddGameObject(holder);
                 holder->StartScript(false);
                 ASSERT_NE(holder->GetScript(), nullptr);
                 game.Step();
             }},
            {"a copy that a copy of a class whose constructor makes managed objects took of itself in its OnClone",
             [](TestGame& game, HeldObjects&) {
                 auto* holder = new RouteCameraHolder();
                 holder->SetName("holder");
                 RouteMiddle(game)->AddGameObject(holder);
                 holder->StartScriptOf(RouteScript("object", "",
                                                   "if not _G.nested then _G.nested = true "
                                                   "local copy = self:Clone() copy:SetName('nested') "
                                                   "source:GetLayer():AddGameObject(copy) end"));
                 ASSERT_NE(holder->GetScript(), nullptr);
                 game.Step();
                 RouteChunk(game, "nested = false level:GetGameObjectsByName('holder')[1]:Clone()");
                 game.Step();
                 const GameObject* nested = Find(game, "nested");
                 ASSERT_NE(nested, nullptr);
                 EXPECT_STREQ(nested->GetClassName(), "Marrowgate::Camera");
                 EXPECT_EQ(nested->GetManagedObjects().size(), 1u);
             }},
            {"an object whose collision object uses an actor the program never handed to the game",
             [](TestGame& game, HeldObjects&) { RouteBodyObject(game, "stray", ActorOfTheProgram()); }},
            {"an object of a class the class registry does not know",
             [](TestGame& game, HeldObjects&) {
                 RouteMiddle(game)->AddGameObject(new RouteUnregistered());
                 game.Step();
             }},
        };
    }

    class SaveCheckRoutes : public ScriptedScenesFixture
    {
    protected:
        void SetUp() override
        {
            ScriptedScenesFixture::SetUp();
            routeMaster = master;
        }

        void TearDown() override
        {
            for (const std::filesystem::path& path : RouteScripts())
                std::filesystem::remove(path);
            RouteScripts().clear();
            ScriptedScenesFixture::TearDown();
            routeMaster = nullptr;
            RouteActors().clear();
            RouteAnimations().clear();
            RouteFrames().clear();
        }
    };

    TEST_F(SaveCheckRoutes, EachRouteSavedWholeLoadsAsItWasSaved)
    {
        CheckEachScene(RoutesSavedWhole(), LoadedAsSaved);
    }

    TEST_F(SaveCheckRoutes, EachRouteNoLoadTakesLeavesTheFileAtItsNameAsItWas)
    {
        CheckEachSceneLeavesTheFileAsItWas(RoutesNotSaved());
    }
}
