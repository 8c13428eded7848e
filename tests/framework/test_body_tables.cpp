// The physics engine's tables stay whole whatever a program or a script asks
// of them: a body is in the table once and has one owner, an object's index
// names its own body or none, a joint's two ends follow their bodies when one
// leaves (a joint tying a body to itself too), and a refused call changes
// nothing and answers nil to a script. Each scene runs frames (a ball held
// on a floor by gravity keeps every correction pass reaching the world, and
// with it the joints tied to the world), is saved, and its save is loaded
// twice; under AddressSanitizer an owner freed while a slot or a joint still
// called it shows in those frames.

#include "game_test_fixture.h"
#include "saved_game_support.h"
#include "script_game_fixture.h"
#include "script_test_support.h"

#include "Collision_CollisionActor.h"
#include "Collision_DynamicObject.h"
#include "Lua_ScriptEngine.h"
#include "Physics_GravityForce.h"
#include "Physics_JointNail.h"
#include "Physics_MassProperties.h"
#include "Physics_PhysicsEngine.h"
#include "Physics_RigidBody.h"

#include <lua.hpp>

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace
{
    using namespace GameTest;
    using namespace ScriptSupport;
    using Marrowgate::GameObject;
    using Physics2D::PhysicsEngine;
    using Physics2D::RigidBody;

    // Every object of the current level, committed or waiting to join.
    std::vector<GameObject*> LevelObjects(TestGame& game)
    {
        std::vector<GameObject*> objects;
        Marrowgate::Level* level = game.GetCurrentLevel();
        for (uint32_t l = 0; level != nullptr && l < level->GetLayersCount(); ++l)
        {
            Marrowgate::Layer::ObjectList list;
            level->GetLayer(l)->ListGameObjects(list);
            objects.insert(objects.end(), list.begin(), list.end());
            level->GetLayer(l)->ListPendingAdditions(list);
            objects.insert(objects.end(), list.begin(), list.end());
        }
        return objects;
    }

    // What breaks the tables, or "" when they hold: the engine's own check
    // (each body in one slot, each joint once and tied to bodies of the
    // table or the world), each object naming its own body or none, and
    // every body an object owns owned by an object of the level.
    std::string TablesBroken(TestGame& game)
    {
        const PhysicsEngine& physics = *game.GetPhysicsEngine();
        if (!physics.Validate())
            return "the engine does not hold together";
        std::unordered_set<const void*> owners;
        for (GameObject* object : LevelObjects(game))
        {
            if (object->GetPhysicsId() == 0)
                continue;
            const Core::SmartPtr<RigidBody> body = physics.GetRigidBody(object->GetPhysicsId());
            if (body == nullptr)
                return Str(object->GetName()) + " names an empty slot";
            if (body->GetUserData() != object)
                return Str(object->GetName()) + " names a body of another";
            owners.insert(object);
        }
        for (const Core::SmartPtr<RigidBody>& body : physics.GetRigidBodies())
        {
            if (body != nullptr && body->GetUserData() != nullptr && owners.count(body->GetUserData()) == 0)
                return "a body's owner does not name it";
        }
        return "";
    }

    class BodyTablesTest : public GameFixture
    {
    protected:
        struct Scene
        {
            const char* name;
            std::function<void()> arrange;
        };

        void TearDown() override
        {
            End();
            for (const std::string& save : saves)
                std::filesystem::remove(SavesFolder() / save);
        }

        // A started game whose middle layer has a floor and a ball resting
        // on it, and a script state that knows the game, its engine, the
        // ball and a nail the script may hand to the engine.
        void Begin()
        {
            game = std::make_unique<TestGame>(&factory);
            game->Start();
            middle = game->GetCurrentLevel()->GetLayer(1);
            middle->SetCollisionProperties(Math::Point2D(-200.0f, -200.0f), 400, 400, 50);
            middle->AddStaticLineSegment(Math::Point2D(-100.0f, 0.0f), Math::Point2D(100.0f, 0.0f), 1, 5);
            Collision2D::CollisionActor* actor = AddOneFrameActor(*game, 10.0f);
            actor->GetFrame(0, 0)->AddCollisionData(Math::Point2D(0.0f, 0.0f), 10.0f, 1, true);
            ball = new GameObject();
            ball->SetName("ball");
            ball->SetPosition(0.0f, 40.0f);
            auto* shape = new Collision2D::DynamicObject();
            shape->AddCollisionData(actor, 0, 0);
            shape->SetCanCollid(1, 1);
            shape->SetCollisionType(1);
            ASSERT_NE(ball->AddCollision(shape, middle->GetCollisionId()), 0u);
            ASSERT_TRUE(ball->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D()), 0));
            ASSERT_TRUE(ball->AddForce(new Physics2D::GravityForce(Math::Vector2D(0.0f, -1.0f), 9.8f)));
            middle->AddGameObject(ball);
            game->Step();
            ball->SetPosition(0.0f, 4.0f);

            state = LuaScript::CreateMasterState();
            ASSERT_NE(state, nullptr);
            ASSERT_EQ(DefineDescribe(state), "");
            nail = MARROW_NEW Physics2D::JointNail(Math::Point2D(0.0f, 20.0f), Math::Vector2D(1.0f, 0.0f), 0.0f,
                                                   0.0f, 30.0f, 0.2f);
            SetGlobal(state, "game", game.get());
            SetGlobal(state, "physics", physics());
            SetGlobal(state, "ball", ball);
            SetGlobal(state, "nail", nail.Get());
            bool touched = false;
            for (int frame = 0; frame < 3; ++frame)
            {
                game->Step();
                touched = touched || !physics()->GetContacts().empty();
            }
            ASSERT_TRUE(touched) << "the ball rests on the floor";
        }

        void End()
        {
            EndGameThenState(game, state);
            nail = nullptr;
            kept = nullptr;
        }

        PhysicsEngine* physics() { return game->GetPhysicsEngine(); }

        // An object with a body in the middle layer, named for the script.
        GameObject* BodyObject(const char* name, float x)
        {
            auto* object = new GameObject();
            object->SetName(name);
            object->SetPosition(x, 30.0f);
            EXPECT_TRUE(object->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D()), 0));
            game->GetCurrentLevel()->GetLayer(1)->AddGameObject(object);
            game->Step();
            SetGlobal(state, name, object);
            return object;
        }

        std::string Script(const std::string& call) { return Answer(state, call); }

        // The save this scene's game writes now, "" when none was written.
        std::vector<uint8_t> Save()
        {
            const std::string name = UniqueName("tables") + "_" + std::to_string(saves.size());
            saves.push_back(name);
            game->SaveGame(name.c_str());
            game->Step();
            const std::vector<char> file = ReadBytes(SavesFolder() / name);
            return std::vector<uint8_t>(file.begin(), file.end());
        }

        // Frames, a save and two loads of it, the tables whole throughout.
        void RunSaveAndLoadTwice()
        {
            for (int frame = 0; frame < 4; ++frame)
                game->Step();
            EXPECT_EQ(TablesBroken(*game), "") << "after the frames";
            const std::vector<uint8_t> saved = Save();
            ASSERT_FALSE(saved.empty()) << "the save was written";
            for (int load = 1; load <= 2; ++load)
            {
                SCOPED_TRACE("load " + std::to_string(load));
                ASSERT_TRUE(LoadSavedBytes(*game, saved));
                game->Step();
                game->Step();
                EXPECT_EQ(TablesBroken(*game), "");
            }
        }

        bool EndsOnTheWorld(const Physics2D::Joint& joint)
        {
            return joint.GetBody1() == physics()->GetOwnStaticBody() &&
                   joint.GetBody2() == physics()->GetOwnStaticBody();
        }

        // A level the factory made beside the game's, kept by the test, with
        // an object in its middle layer that took a body in the game's engine.
        GameObject* ObjectOfAKeptLevel()
        {
            kept = otherFactory.CreateLevel(1);
            auto* object = new GameObject();
            object->SetName("elsewhere");
            EXPECT_TRUE(object->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D()), 0));
            kept->GetLayer(1)->AddGameObject(object);
            kept->GetLayer(1)->Update(0.0f);
            return object;
        }

        std::vector<Scene> Scenes()
        {
            return {
                {"a body jointed to itself, its object destroyed",
                 [this] {
                     GameObject* a = BodyObject("a", 50.0f);
                     ASSERT_NE(physics()->AddJoint(a->GetPhysicsId(), a->GetPhysicsId(), nail), nullptr);
                     a->Destroy();
                     game->Step();
                     EXPECT_TRUE(EndsOnTheWorld(*nail));
                 }},
                {"a body jointed to itself, its object taken out of its layer and held",
                 [this] {
                     Core::SmartPtr<GameObject> a = BodyObject("a", 50.0f);
                     ASSERT_NE(physics()->AddJoint(a->GetPhysicsId(), a->GetPhysicsId(), nail), nullptr);
                     game->GetCurrentLevel()->GetLayer(1)->RemoveGameObject(a.Get());
                     game->Step();
                     EXPECT_TRUE(EndsOnTheWorld(*nail));
                     EXPECT_EQ(a->GetPhysicsId(), 0u);
                 }},
                {"a body jointed to itself by a script, its object destroyed by the script",
                 [this] {
                     BodyObject("a", 50.0f);
                     EXPECT_EQ(Script("physics:AddJoint(a:GetPhysicsId(), a:GetPhysicsId(), nail) ~= nil"), "true");
                     EXPECT_EQ(Script("a:Destroy()"), "");
                     game->Step();
                     EXPECT_TRUE(EndsOnTheWorld(*nail));
                 }},
                {"a body jointed to itself, its object alive letting go of it",
                 [this] {
                     GameObject* a = BodyObject("a", 50.0f);
                     ASSERT_NE(physics()->AddJoint(a->GetPhysicsId(), a->GetPhysicsId(), nail), nullptr);
                     EXPECT_TRUE(a->RemovePhysicalProperties());
                     EXPECT_TRUE(EndsOnTheWorld(*nail));
                 }},
                {"a body jointed to itself, removed by a script",
                 [this] {
                     GameObject* a = BodyObject("a", 50.0f);
                     ASSERT_NE(physics()->AddJoint(a->GetPhysicsId(), a->GetPhysicsId(), nail), nullptr);
                     EXPECT_EQ(Script("physics:RemoveRigidBody(a:GetPhysicsId()), a:GetPhysicsId()"), "true,0");
                     EXPECT_TRUE(EndsOnTheWorld(*nail));
                     EXPECT_EQ(a->GetPhysicsId(), 0u);
                 }},
                {"an object's body added again by a script, then the object destroyed",
                 [this] {
                     BodyObject("a", 50.0f);
                     EXPECT_EQ(Script("physics:AddRigidBody(physics:GetRigidBody(a:GetPhysicsId())), "
                                      "#physics:GetRigidBodyList()"),
                               "nil,2");
                     EXPECT_EQ(Script("a:Destroy()"), "");
                     game->Step();
                 }},
                {"an object's body added again from C++",
                 [this] {
                     GameObject* a = BodyObject("a", 50.0f);
                     EXPECT_EQ(physics()->AddRigidBody(physics()->GetRigidBody(a->GetPhysicsId())), 0u);
                     EXPECT_EQ(physics()->GetRigidBodies().size(), 2u);
                 }},
                {"the world's body added by a script and from C++",
                 [this] {
                     EXPECT_EQ(Script("physics:AddRigidBody(physics:GetStaticBody())"), "nil");
                     EXPECT_EQ(physics()->AddRigidBody(physics()->GetOwnStaticBody()), 0u);
                     EXPECT_EQ(physics()->GetRigidBodies().size(), 1u);
                 }},
                {"a listed joint added again to the world by a script",
                 [this] {
                     GameObject* a = BodyObject("a", 50.0f);
                     ASSERT_NE(physics()->AddJoint(a->GetPhysicsId(), ball->GetPhysicsId(), nail), nullptr);
                     EXPECT_EQ(Script("physics:AddJoint(0, 0, nail)"), "nil");
                     EXPECT_EQ(nail->GetBody1(), physics()->GetRigidBody(a->GetPhysicsId()).Get());
                     EXPECT_EQ(nail->GetBody2(), physics()->GetRigidBody(ball->GetPhysicsId()).Get());
                 }},
                {"a listed joint added again between two bodies, by a script and from C++",
                 [this] {
                     GameObject* a = BodyObject("a", 50.0f);
                     ASSERT_NE(physics()->AddJoint(a->GetPhysicsId(), 0, nail), nullptr);
                     EXPECT_EQ(Script("physics:AddJoint(1, 2, nail)"), "nil");
                     EXPECT_EQ(physics()->AddJoint(1, 2, nail), nullptr);
                     EXPECT_EQ(physics()->GetJoints().Size(), 1u);
                     EXPECT_EQ(nail->GetBody2(), physics()->GetOwnStaticBody());
                 }},
                {"an object's body removed by a script",
                 [this] {
                     GameObject* a = BodyObject("a", 50.0f);
                     EXPECT_EQ(Script("physics:RemoveRigidBody(a:GetPhysicsId()), a:GetPhysicsId()"), "true,0");
                     EXPECT_EQ(Script("physics:RemoveRigidBody(2)"), "nil");
                     EXPECT_FALSE(a->RemovePhysicalProperties());
                     EXPECT_TRUE(a->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D()), 0));
                 }},
                {"every body taken by a script's reset of the engine",
                 [this] {
                     BodyObject("a", 50.0f);
                     EXPECT_EQ(Script("physics:Reset()"), "");
                     EXPECT_EQ(Script("a:GetPhysicsId(), ball:GetPhysicsId()"), "0,0");
                 }},
                {"an object of a kept level across a level switch, the level let go after it",
                 [this] {
                     GameObject* elsewhere = ObjectOfAKeptLevel();
                     EXPECT_EQ(elsewhere->GetPhysicsId(), 2u);
                     game->GoToLevel(1);
                     game->Step();
                     EXPECT_EQ(elsewhere->GetPhysicsId(), 0u);
                     BodyObject("first", 0.0f);
                     BodyObject("second", 10.0f);
                     kept = nullptr;
                     game->Step();
                     EXPECT_EQ(physics()->GetRigidBodies().size(), 2u);
                 }},
                {"a save while an object of a kept level has a body jointed to the level's",
                 [this] {
                     GameObject* elsewhere = ObjectOfAKeptLevel();
                     ASSERT_NE(physics()->AddJoint(elsewhere->GetPhysicsId(), ball->GetPhysicsId(), nail), nullptr);
                     game->Step();
                     EXPECT_TRUE(Save().empty()) << "the body's owner would not come back";
                     kept = nullptr;
                     game->Step();
                     EXPECT_EQ(nail->GetBody1(), physics()->GetOwnStaticBody());
                 }},
            };
        }

        TestFactory factory;
        TestFactory otherFactory;
        std::unique_ptr<TestGame> game;
        lua_State* state = nullptr;
        Marrowgate::Layer* middle = nullptr;
        GameObject* ball = nullptr;
        Core::SmartPtr<Physics2D::JointNail> nail;
        Core::SmartPtr<Marrowgate::Level> kept;
        std::vector<std::string> saves;
    };

    TEST_F(BodyTablesTest, EachSceneKeepsTheTablesWholeThroughFramesASaveAndTwoLoads)
    {
        for (const Scene& scene : Scenes())
        {
            SCOPED_TRACE(scene.name);
            Begin();
            if (HasFatalFailure())
                return;
            scene.arrange();
            RunSaveAndLoadTwice();
            End();
        }
    }

    // An object reaches its game through the game made last; an object of an
    // earlier game that ends once a later one has come and gone takes its
    // body out of its own game's engine all the same, so neither that
    // game's level switch nor its end calls back into it.
    TEST_F(BodyTablesTest, AnObjectEndingWhileAnotherGameIsTheRunningOneLeavesNoBodyCallingIt)
    {
        Begin();
        ASSERT_FALSE(HasFatalFailure());
        Core::SmartPtr<GameObject> held = BodyObject("held", 50.0f);
        BodyObject("kept", 70.0f);
        {
            TestFactory laterFactory;
            TestGame later(&laterFactory);
            later.Start();
            later.Shutdown();
        }
        game->GetCurrentLevel()->GetLayer(1)->RemoveGameObject(held.Get());
        game->Step();
        held = nullptr;
        EXPECT_EQ(physics()->GetRigidBodies().size(), 3u);
        EXPECT_EQ(physics()->GetRigidBody(2), nullptr);
        game->Step();
        game->GoToLevel(1);
        game->Step();
        game->Step();
    }
}
