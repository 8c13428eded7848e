// The contact callback: every intersected point of a hit is put to the
// game's OnContact with fresh presets, and each accepted point becomes a
// contact of the physics engine; a hit whose partner has left since the
// collision step makes none.

#include "game_test_fixture.h"
#include "script_test_support.h"

#include "Collision_CollisionActor.h"
#include "Collision_DynamicObject.h"
#include "Lua_ScriptEngine.h"
#include "Physics_Contact.h"
#include "Physics_MassProperties.h"
#include "Physics_PhysicsEngine.h"

#include <lua.hpp>

namespace
{
    using namespace GameTest;

    struct Asked
    {
        Marrowgate::GameObject* a;
        Marrowgate::GameObject* b;
        float restitution;
        float friction;
    };

    class ContactGame : public TestGame
    {
    public:
        using TestGame::TestGame;
        bool OnContact(Marrowgate::GameObject* a, Marrowgate::GameObject* b, float& restitution,
                       float& friction) override
        {
            asked.push_back({a, b, restitution, friction});
            restitution = 0.9f;   // the next point must see the presets again
            friction = 0.1f;
            Marrowgate::Game::SetOneWayCollision(true);
            return asked.size() % 2 == 0;
        }
        std::vector<Asked> asked;
    };

    class GameContactTest : public GameFixture
    {
    };

    // Two balls of the middle layer, each with a body and a collision
    // circle, the first moved into the second once both joined the layer:
    // the first has a hit on the second.
    void AddTouchingBalls(ContactGame& game, Marrowgate::GameObject* (&balls)[2])
    {
        Marrowgate::Layer* layer = game.GetCurrentLevel()->GetLayer(1);
        layer->SetCollisionProperties(Math::Point2D(-200.0f, -200.0f), 400, 400, 50);
        Collision2D::CollisionActor* actor = AddOneFrameActor(game, 10.0f);
        actor->GetFrame(0, 0)->AddCollisionData(Math::Point2D(0.0f, 0.0f), 10.0f, 1, true);
        for (int i = 0; i < 2; ++i)
        {
            auto* ball = new Marrowgate::GameObject();
            ball->SetPosition(30.0f * static_cast<float>(i), 0.0f);
            auto* shape = new Collision2D::DynamicObject();
            shape->AddCollisionData(actor, 0, 0);
            shape->SetCanCollid(0, 1);
            shape->SetCanCollid(1, 1);
            shape->SetCollisionType(1);
            ASSERT_NE(ball->AddCollision(shape, layer->GetCollisionId()), 0u);
            ASSERT_TRUE(ball->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D()), 0));
            layer->AddGameObject(ball);
            balls[i] = ball;
        }
        game.Step();
        balls[0]->SetPosition(15.0f, 0.0f);
        game.Step();
        ASSERT_GE(balls[0]->GetCollisionResults().GetNumberOfCollidedSprites(true), 1);
    }

    // A ball of the middle layer, a body with a collision circle, 40 units
    // over a static segment along the x axis; it has joined the layer.
    void AddBallOverSegment(TestGame& game, Marrowgate::GameObject*& ball)
    {
        Marrowgate::Layer* layer = game.GetCurrentLevel()->GetLayer(1);
        layer->SetCollisionProperties(Math::Point2D(-200.0f, -200.0f), 400, 400, 50);
        layer->AddStaticLineSegment(Math::Point2D(-100.0f, 0.0f), Math::Point2D(100.0f, 0.0f), 1, 5);
        Collision2D::CollisionActor* actor = AddOneFrameActor(game, 10.0f);
        actor->GetFrame(0, 0)->AddCollisionData(Math::Point2D(0.0f, 0.0f), 10.0f, 1, true);
        ball = new Marrowgate::GameObject();
        ball->SetPosition(0.0f, 40.0f);
        auto* shape = new Collision2D::DynamicObject();
        shape->AddCollisionData(actor, 0, 0);
        shape->SetCanCollid(1, 1);
        shape->SetCollisionType(1);   // geometry, not only rectangles
        ASSERT_NE(ball->AddCollision(shape, layer->GetCollisionId()), 0u);
        ASSERT_TRUE(ball->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D()), 0));
        layer->AddGameObject(ball);
        game.Step();   // joins the layer
    }

    TEST_F(GameContactTest, EveryPointIsAskedWithFreshPresetsAndAcceptedOnesBecomeContacts)
    {
        TestFactory factory;
        ContactGame game(&factory);
        game.Start();
        Marrowgate::GameObject* ball = nullptr;
        ASSERT_NO_FATAL_FAILURE(AddBallOverSegment(game, ball));
        game.asked.clear();
        ball->SetPosition(0.0f, 4.0f);   // falls onto both segments
        game.Step();
        const Marrowgate::CollisionQuery hits = ball->GetCollisionResults();
        ASSERT_EQ(hits.GetNumberOfCollidedLineSegments(), 1);
        ASSERT_GE(game.asked.size(), 1u);
        for (const Asked& asked : game.asked)
        {
            EXPECT_EQ(asked.a, ball);
            EXPECT_EQ(asked.b, nullptr);
            EXPECT_FLOAT_EQ(asked.restitution, 0.3f);
            EXPECT_FLOAT_EQ(asked.friction, 0.5f);
        }
        // Every second point was accepted; static contacts ignore one-way.
        EXPECT_EQ(game.GetPhysicsEngine()->GetContacts().size(), game.asked.size() / 2);
        // Each contact carries what the callback answered, each value in its place.
        for (const auto& contact : game.GetPhysicsEngine()->GetContacts())
        {
            EXPECT_FLOAT_EQ(contact->GetRestitution(), 0.9f);
            EXPECT_FLOAT_EQ(contact->GetFriction(), 0.1f);
        }
        EXPECT_FALSE(Marrowgate::Game::GetOneWayCollision());
    }

    // OnContact may take away the hit it is asked about: the ball's
    // collision object removed, or replaced by a fresh one, as the ball
    // lands on a static segment. The point it answered for makes no
    // contact, and the dispatch reads nothing of the results that went.
    TEST_F(GameContactTest, APointWhoseHitOnContactTookAwayMakesNoContact)
    {
        class TakingGame : public TestGame
        {
        public:
            using TestGame::TestGame;
            bool OnContact(Marrowgate::GameObject* a, Marrowgate::GameObject*, float&, float&) override
            {
                if (++asked == 1 && takeAway != nullptr)
                    takeAway(*a);
                return true;
            }
            void (*takeAway)(Marrowgate::GameObject& ball) = nullptr;
            int asked = 0;
        };
        struct Case
        {
            const char* action;
            void (*takeAway)(Marrowgate::GameObject& ball);
        };
        const Case cases[] = {
            {"its collision object removed", [](Marrowgate::GameObject& ball) { ball.RemoveCollision(); }},
            {"its collision object replaced",
             [](Marrowgate::GameObject& ball) {
                 Marrowgate::Game& game = *Marrowgate::Game::GetInstance();
                 const auto layer = static_cast<uint8_t>(game.GetCurrentLevel()->GetLayer(1)->GetCollisionId());
                 ball.RemoveCollision();
                 auto* shape = new Collision2D::DynamicObject();
                 shape->AddCollisionData(game.GetCollisionAssetList().front(), 0, 0);
                 shape->SetCanCollid(1, 1);
                 shape->SetCollisionType(1);
                 EXPECT_NE(ball.AddCollision(shape, layer), 0u);
             }},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.action);
            TestFactory factory;
            TakingGame game(&factory);
            game.Start();
            Marrowgate::GameObject* ball = nullptr;
            ASSERT_NO_FATAL_FAILURE(AddBallOverSegment(game, ball));

            game.takeAway = c.takeAway;
            ball->SetPosition(0.0f, 4.0f);   // lands on the segment
            game.Step();
            EXPECT_EQ(game.asked, 1);
            EXPECT_TRUE(game.GetPhysicsEngine()->GetContacts().empty());
            game.Step();
            game.Shutdown();
        }
    }

    // A shape whose frame has no collision data this step (its actor taken
    // away, or an animation the actor lacks) has no hits this step either:
    // the hits of an older step name partners that may be gone since, and
    // the contact callback reads its partners from them.
    TEST_F(GameContactTest, AShapeWithoutACollisionFrameKeepsNoHitsOfAnEarlierStep)
    {
        TestFactory factory;
        ContactGame game(&factory);
        game.Start();
        Marrowgate::GameObject* balls[2] = {};
        ASSERT_NO_FATAL_FAILURE(AddTouchingBalls(game, balls));

        balls[0]->GetCollisionObject()->SetCollisionActor(nullptr, 0, 0);
        balls[1]->Destroy();
        game.Step();   // the partner is freed before the collision step
        EXPECT_EQ(balls[0]->GetCollisionResults().GetNumberOfCollidedSprites(true), 0);
        game.Step();
    }

    // An engine the game lets go of (the running one when a saved game is
    // loaded, its own at its end) calls the game no more; a callback the
    // game did not set stays.
    TEST_F(GameContactTest, AnEngineTheGameLetsGoOfCallsItNoMore)
    {
        TestFactory factory;
        {
            ContactGame game(&factory);
            game.Start();
            game.Step();
            const std::string name = UniqueName("contacts");
            game.SaveGame(name.c_str());
            game.Step();
            const Core::SmartPtr<Physics2D::PhysicsEngine> replaced = game.GetPhysicsEngine();
            ASSERT_EQ(replaced->GetContactListUpdateData(), &game);
            game.LoadGame(name.c_str());
            game.Step();
            std::filesystem::remove(SavesFolder() / name);
            ASSERT_NE(game.GetPhysicsEngine(), replaced.Get()) << "the load was refused";
            EXPECT_EQ(replaced->GetContactListUpdateData(), nullptr);

            const Core::SmartPtr<Physics2D::PhysicsEngine> ended = game.GetPhysicsEngine();
            EXPECT_EQ(ended->GetContactListUpdateData(), &game);
            game.Shutdown();
            EXPECT_EQ(ended->GetContactListUpdateData(), nullptr);
        }
        ContactGame game(&factory);
        int word = 0;
        const Core::SmartPtr<Physics2D::PhysicsEngine> lent = game.GetPhysicsEngine();
        lent->SetContactListUpdateData(&word);
        game.Shutdown();
        EXPECT_EQ(lent->GetContactListUpdateData(), &word);
    }
}

namespace
{
    using namespace GameTest;

    // A hit is a record of the last collision step. A script may run the
    // engine's correction pass, and with it the game's contact callback, at
    // any time (from an object's update, after the layer let go of objects
    // destroyed): a partner that has left since, freed or not, or whose
    // collision slot another object has taken (in an optimised build, at the
    // freed partner's very address), makes no contact.
    TEST_F(GameContactTest, AScriptRunPassMakesNoContactWithAPartnerThatLeftSinceTheStep)
    {
        struct Case
        {
            const char* route;
            void (*leave)(ContactGame& game, Marrowgate::Layer& layer, Core::SmartPtr<Marrowgate::GameObject>& partner);
        };
        const Case routes[] = {
            {"destroyed and freed",
             [](ContactGame&, Marrowgate::Layer& layer, Core::SmartPtr<Marrowgate::GameObject>& partner) {
                 partner->Destroy();
                 partner = nullptr;
                 layer.Update(0.0f);
             }},
            {"taken out of its layer and let go",
             [](ContactGame&, Marrowgate::Layer& layer, Core::SmartPtr<Marrowgate::GameObject>& partner) {
                 layer.RemoveGameObject(partner.Get());
                 layer.Update(0.0f);
                 partner = nullptr;
             }},
            {"its collision object removed",
             [](ContactGame&, Marrowgate::Layer&, Core::SmartPtr<Marrowgate::GameObject>& partner) {
                 partner->RemoveCollision();
             }},
            {"freed, its collision slot taken by another object",
             [](ContactGame& game, Marrowgate::Layer& layer, Core::SmartPtr<Marrowgate::GameObject>& partner) {
                 partner->Destroy();
                 partner = nullptr;
                 layer.Update(0.0f);
                 auto* shape = new Collision2D::DynamicObject();
                 shape->AddCollisionData(game.GetCollisionAssetList()[0], 0, 0);
                 auto* newcomer = new Marrowgate::GameObject();
                 newcomer->SetPosition(300.0f, 300.0f);
                 newcomer->AddCollision(shape, layer.GetCollisionId());
                 layer.AddGameObject(newcomer);
             }},
        };
        for (const Case& c : routes)
        {
            SCOPED_TRACE(c.route);
            TestFactory factory;
            ContactGame game(&factory);
            game.Start();
            Marrowgate::GameObject* balls[2] = {};
            ASSERT_NO_FATAL_FAILURE(AddTouchingBalls(game, balls));

            Core::SmartPtr<Marrowgate::GameObject> partner = balls[1];
            const Marrowgate::GameObject* gone = partner.Get();
            c.leave(game, *game.GetCurrentLevel()->GetLayer(1), partner);
            lua_State* state = LuaScript::CreateMasterState();
            ASSERT_NE(state, nullptr);
            ScriptSupport::SetGlobal(state, "physics", game.GetPhysicsEngine());
            game.asked.clear();
            EXPECT_EQ(ScriptSupport::RunChunk(state, "physics:PostCollisionUpdate(0.016)"), "");
            lua_close(state);
            for (const Asked& asked : game.asked)
                EXPECT_NE(asked.b, gone);
            game.Step();
            game.Step();
            game.Shutdown();
        }
    }
}
