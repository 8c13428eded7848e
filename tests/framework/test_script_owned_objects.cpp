// Objects a script reaches whose owner holds them (the game, its engines, its
// network layer, its GUI root, the keyboard and the mouse, the level's
// jukebox, the objects a game, a level, a game object or an emitter manages,
// a game object's collision object), each handed by a script to every entry
// that keeps a reference of its own, that reference then dropped (replaced,
// its holder destroyed or let go), frames run and the object used again:
// it still answers. Under AddressSanitizer a drop that ended an object its
// owner still holds shows at the next frame or at the owner's end; the game
// ends its own way, made with new or as a local object.

#include "game_test_fixture.h"
#include "script_test_support.h"

#include "Collision_CollisionActor.h"
#include "Collision_DynamicObject.h"
#include "Core_ScriptBinding.h"
#include "Gui_Form.h"
#include "Gui_HUD.h"
#include "Lua_ScriptEngine.h"
#include "Marrowgate_Jukebox.h"
#include "Marrowgate_ParticleEmitterShapes.h"
#include "Marrowgate_ParticleSystem.h"
#include "Marrowgate_Sprite.h"
#include "Network_MarrowNet.h"
#include "Network_MarrowPlayer.h"
#include "Physics_MassProperties.h"
#include "Physics_PhysicsEngine.h"
#include "Physics_RigidBody.h"

#include <lua.hpp>

#include <string>
#include <vector>

namespace
{
    using namespace GameTest;
    using namespace ScriptSupport;

    // What the script holds each kind by (set once as the global "it"), and
    // a call that answers while the object lives.
    struct HandedKind
    {
        const char* name;
        const char* reach;
        const char* use;
    };

    const HandedKind handedGame{"game", "game", "it:GetCurrentLevelIndex()"};
    const HandedKind handedKinds[] = {
        handedGame,
        {"physics engine", "game:GetPhysicsEngine()", "it:GetAccuracy()"},
        {"collision engine", "game:GetCollisionEngine()", "it:GetMaximumInterpolationValue()"},
        {"network layer", "game:GetNetworkEngine()", "it:GetBroadcastTimeOut()"},
        {"GUI root", "hud", "it:IsLoading()"},
        {"keyboard", "game:GetKeyboard()", "it:AnyKey()"},
        {"mouse", "game:GetMouse()", "it:IsInWindow()"},
        {"jukebox", "game:GetCurrentLevel():GetJukeBox()", "it:GetMusicVolume()"},
        {"object the game manages", "managedByGame", "it:IsDestroyed()"},
        {"object the level manages", "managedByLevel", "it:IsDestroyed()"},
        {"object a game object manages", "managedByObject", "it:IsDestroyed()"},
        {"object an emitter manages", "managedByEmitter", "it:IsDestroyed()"},
        {"collision object", "body:GetCollisionObject()", "it:GetCanCollid(1)"},
    };

    // Each entry that keeps a reference: how the script hands "it" over,
    // and how the holder's reference is dropped before every holder of the
    // row is destroyed or let go (handingHolders: HandedObjects::MakeHolders).
    struct HandingHolder
    {
        const char* entry;
        const char* handOver;
        const char* drop;
    };

    const HandingHolder handingHolders[] = {
        {"Control:SetUserData, replaced", "panel:SetUserData(it)", "panel:SetUserData(spare)"},
        {"Control:SetUserData, the control destroyed", "doomed:SetUserData(it)", "doomed:Destroy()"},
        {"Control:AddControl", "panel:AddControl(it)", ""},
        {"HUD:AddForm", "hud:AddForm(it)", ""},
        {"Game:AddManagedObject (dropped at shut-down)", "game:AddManagedObject(it, 'kept')", ""},
        {"Level:AddManagedObject", "spareLevel:AddManagedObject(it, 'kept')", ""},
        {"GameObject:AddManagedObject", "keeper:AddManagedObject(it, 'kept')", ""},
        {"Sprite:AddManagedObject", "spareSprite:AddManagedObject(it, 'kept')", ""},
        {"ParticleEmitter:AddManagedObject", "emitter:AddManagedObject(it, 'kept')", ""},
        {"Level:CreateJukeBox, replaced", "spareLevel:CreateJukeBox(it)", "spareLevel:CreateJukeBox(spare)"},
        {"Level:AddLayer", "spareLevel:AddLayer(it)", ""},
        {"Level:AddViewport", "spareLevel:AddViewport(it)", ""},
        {"Layer:AddGameObject", "spareLayer:AddGameObject(it)", ""},
        {"ParticleSystem:SetEmitter", "particles:SetEmitter(it)", ""},
        {"GameObject:AddForce", "keeper:AddForce(it)", ""},
        {"RigidBody:AddForce", "spareBody:AddForce(it)", ""},
        {"Forces:AddForce", "spareForces:AddForce(it)", ""},
        {"PhysicsEngine:AddRigidBody", "sparePhysics:AddRigidBody(it)", ""},
        {"PhysicsEngine:AddJoint", "sparePhysics:AddJoint(1, 2, it)", ""},
        {"PhysicsEngine:AddContact", "sparePhysics:AddContact(1, 2, it)", ""},
        {"MarrowNet:AddBaseNetObject (dropped at shut-down)", "network:AddBaseNetObject(it, 'kept' .. row)", ""},
        {"MarrowNet:CreateGroup", "network:CreateGroup('kept' .. row, it)", ""},
        {"MarrowGroup:AddPlayer", "group:AddPlayer(it)", ""},
        {"GameObject:AddCollision", "keeper:AddCollision(it, 1)", ""},
    };

    class HandedObjects : public GameFixture
    {
    protected:
        void TearDown() override
        {
            if (state != nullptr)
                lua_close(state);
        }

        // The script state, the game's objects of every kind and their owners.
        void Begin(TestGame& running)
        {
            game = &running;
            game->Start();
            state = LuaScript::CreateMasterState();
            ASSERT_NE(state, nullptr);
            ASSERT_EQ(DefineDescribe(state), "");
            Marrowgate::Level& level = *game->GetCurrentLevel();
            level.SetJukeBox(MARROW_NEW Marrowgate::JukeBox());
            middle = level.GetLayer(1);
            middle->SetCollisionProperties(Math::Point2D(-200.0f, -200.0f), 400, 400, 50);
            auto* shape = new Collision2D::DynamicObject();
            shape->AddCollisionData(AddOneFrameActor(*game, 10.0f), 0, 0);
            auto* body = new Marrowgate::GameObject();
            ASSERT_NE(body->AddCollision(shape, middle->GetCollisionId()), 0u);
            ASSERT_TRUE(body->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D()), 0));
            auto* manager = new Marrowgate::GameObject();
            auto* pattern = new Marrowgate::Sprite();
            for (Marrowgate::GameObject* each : {body, manager, static_cast<Marrowgate::GameObject*>(pattern)})
                middle->AddGameObject(each);
            game->Step();

            SetGlobal(state, "game", game);
            SetGlobal(state, "hud", game->GetHUD());
            SetGlobal(state, "body", body);
            SetGlobal(state, "manager", manager);
            SetGlobal(state, "pattern", pattern);
            SetGlobal(state, "managingEmitter", managingEmitter.Get());
            // Objects the script makes and hands to a manager, which is then
            // all that holds them.
            ASSERT_EQ(RunChunk(state, "managedByGame = pattern:Clone() game:AddManagedObject(managedByGame, 'g') "
                                      "managedByLevel = pattern:Clone() "
                                      "game:GetCurrentLevel():AddManagedObject(managedByLevel, 'l') "
                                      "managedByObject = pattern:Clone() "
                                      "manager:AddManagedObject(managedByObject, 'o') "
                                      "managedByEmitter = pattern:Clone() "
                                      "managingEmitter:AddManagedObject(managedByEmitter, 'e')"),
                      "");
        }

        // Fresh handingHolders for one row, each a global of the script.
        void MakeHolders()
        {
            auto* panel = new GUI::Form();
            auto* doomed = new GUI::Form();
            ASSERT_TRUE(game->GetHUD()->AddForm(panel));
            ASSERT_TRUE(game->GetHUD()->AddForm(doomed));
            auto* keeper = new Marrowgate::GameObject();
            auto* spareSprite = new Marrowgate::Sprite();
            middle->AddGameObject(keeper);
            middle->AddGameObject(spareSprite);
            spareLevel = MARROW_NEW Marrowgate::Level();
            spareLayer = MARROW_NEW Marrowgate::Layer(0.0f);
            emitter = MARROW_NEW Marrowgate::PointEmitter();
            particles = MARROW_NEW Marrowgate::ParticleSystem();
            spareBody = MARROW_NEW Physics2D::RigidBody(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D()), 0,
                                                       nullptr, nullptr, nullptr);
            sparePhysics = MARROW_NEW Physics2D::PhysicsEngine();
            group = MARROW_NEW Marrowgate::MarrowGroup("team", 2);
            spare = MARROW_NEW Marrowgate::JukeBox();
            game->Step();
            SetGlobal(state, "panel", panel);
            SetGlobal(state, "doomed", doomed);
            SetGlobal(state, "keeper", keeper);
            SetGlobal(state, "spareSprite", spareSprite);
            SetGlobal(state, "spareLevel", spareLevel.Get());
            SetGlobal(state, "spareLayer", spareLayer.Get());
            SetGlobal(state, "emitter", emitter.Get());
            SetGlobal(state, "particles", particles.Get());
            SetGlobal(state, "spareBody", spareBody.Get());
            SetGlobal(state, "spareForces", &spareBody->GetForces());
            SetGlobal(state, "sparePhysics", sparePhysics.Get());
            SetGlobal(state, "group", group.Get());
            SetGlobal(state, "spare", spare.Get());
            SetGlobal(state, "network", game->GetNetworkEngine());
            // The network layer takes each prototype and group name once.
            SetGlobal(state, "row", ++rows);
        }

        // Every holder of the row destroyed or let go.
        void EndHolders()
        {
            ASSERT_EQ(RunChunk(state, "panel:Destroy() doomed:Destroy() keeper:Destroy() spareSprite:Destroy()"), "");
            spareLevel->ReleaseLayers();
            spareLayer->ReleaseFromEngines();
            spareLevel = nullptr;
            spareLayer = nullptr;
            emitter = nullptr;
            particles = nullptr;
            spareBody = nullptr;
            sparePhysics = nullptr;
            group = nullptr;
            spare = nullptr;
        }

        void HandEachTo(const HandedKind& kind)
        {
            SCOPED_TRACE(kind.name);
            ASSERT_EQ(RunChunk(state, std::string("it = ") + kind.reach), "");
            ASSERT_NE(Answer(state, kind.use), "") << "before it is handed over";
            for (const HandingHolder& holder : handingHolders)
            {
                SCOPED_TRACE(holder.entry);
                MakeHolders();
                ASSERT_EQ(RunChunk(state, holder.handOver), "");
                ASSERT_EQ(RunChunk(state, holder.drop), "");
                EndHolders();
                game->Step();
                game->Step();
                EXPECT_NE(Answer(state, kind.use), "");
            }
        }

        // Shuts the game down; the game still answers until its maker ends it.
        void End()
        {
            game->Shutdown();
            ASSERT_EQ(RunChunk(state, "it = game"), "");
            EXPECT_NE(Answer(state, handedGame.use), "");
            middle = nullptr;
            managingEmitter = nullptr;
        }

        TestFactory factory;
        TestGame* game = nullptr;
        lua_State* state = nullptr;
        Marrowgate::Layer* middle = nullptr;
        int rows = 0;
        Core::SmartPtr<Marrowgate::PointEmitter> managingEmitter = MARROW_NEW Marrowgate::PointEmitter();
        Core::SmartPtr<Marrowgate::Level> spareLevel;
        Core::SmartPtr<Marrowgate::Layer> spareLayer;
        Core::SmartPtr<Marrowgate::PointEmitter> emitter;
        Core::SmartPtr<Marrowgate::ParticleSystem> particles;
        Core::SmartPtr<Physics2D::RigidBody> spareBody;
        Core::SmartPtr<Physics2D::PhysicsEngine> sparePhysics;
        Core::SmartPtr<Marrowgate::MarrowGroup> group;
        Core::SmartPtr<Marrowgate::JukeBox> spare;
    };

    TEST_F(HandedObjects, NoHolderAScriptFillsEndsWhatAnOwnerHolds)
    {
        auto running = std::make_unique<TestGame>(&factory);
        Begin(*running);
        for (const HandedKind& kind : handedKinds)
            HandEachTo(kind);
        End();
    }

    // Its user data goes with the destroyed control, even the control itself:
    // an object only the control held ends.
    TEST_F(HandedObjects, ADestroyedControlLetsGoOfItsUserData)
    {
        auto running = std::make_unique<TestGame>(&factory);
        Begin(*running);
        MakeHolders();
        ASSERT_EQ(RunChunk(state, "orphan = pattern:Clone() doomed:SetUserData(orphan) panel:SetUserData(panel) "
                                  "doomed:Destroy() panel:Destroy()"),
                  "");
        game->Step();
        game->Step();
        EXPECT_EQ(Answer(state, "orphan:IsDestroyed()"), "");
        EXPECT_EQ(Answer(state, "panel:GetWidth()"), "");
        EndHolders();
        End();
    }

    // The game frees its collision actors, their animations and their
    // frames: each once, though a script added one to a second owner.
    TEST_F(HandedObjects, ACollisionAssetInTwoOwnersIsFreedOnce)
    {
        auto running = std::make_unique<TestGame>(&factory);
        Begin(*running);
        Collision2D::CollisionActor* second = AddOneFrameActor(*game, 5.0f);
        Collision2D::CollisionActor* first = game->GetCollisionAssetList().front();
        SetGlobal(state, "firstAnimation", first->animations.front());
        SetGlobal(state, "secondAnimation", second->animations.front());
        SetGlobal(state, "firstFrame", first->animations.front()->frames.front());
        SetGlobal(state, "secondActor", second);
        ASSERT_EQ(RunChunk(state, "firstAnimation:AddCollisionFrame(firstFrame) "
                                  "secondAnimation:AddCollisionFrame(firstFrame) "
                                  "secondActor:AddCollisionAnimation(firstAnimation) "
                                  "game:AddCollisionAssets(secondActor) game:GoToLevel(1)"),
                  "");
        game->Step();
        EXPECT_EQ(game->GetCurrentLevelIndex(), 1u);
        EXPECT_TRUE(game->GetCollisionAssetList().empty());
        End();
    }

    TEST_F(HandedObjects, AGameMadeAsALocalObjectEndsWithItsScope)
    {
        TestGame running(&factory);
        Begin(running);
        HandEachTo(handedGame);
        End();
    }

    // A game that counts how often it ends.
    class EndCountingGame : public TestGame
    {
    public:
        using TestGame::TestGame;
        ~EndCountingGame() override { ++ends; }
        inline static int ends = 0;
    };

    // As Engine::Main holds the program's game: its last counted reference
    // ends it, once, and no other does.
    TEST_F(HandedObjects, AGameItsMakerCountsEndsWithItsLastReference)
    {
        EndCountingGame::ends = 0;
        Core::SmartPtr<EndCountingGame> running = MARROW_NEW EndCountingGame(&factory);
        Begin(*running);
        HandEachTo(handedGame);
        End();
        EXPECT_EQ(EndCountingGame::ends, 0);
        running = nullptr;
        EXPECT_EQ(EndCountingGame::ends, 1);
    }
}
