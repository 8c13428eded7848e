// The contact rules inside the running game: MyGame's contact hook asks the
// rules of the current level, and through the real collision step, contact
// callback and physics solver the rules decide who stops whom. Needs a
// display (the game owns a window and a renderer).

#include "../framework/game_test_fixture.h"
#include "test_contact_rules_one_way.h"

#include "Brevonia_MyGame.h"
#include "Collision_CollisionActor.h"
#include "Collision_DynamicObject.h"
#include "Marrowgate_GameObject.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Physics_GravityForce.h"
#include "Physics_MassProperties.h"
#include "Physics_PhysicsEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace
{
    // The game's level indices; the levels themselves are empty play fields.
    const char* const levelNames[] = {"level0",       "menu",       "Howto",   "Gameover", "LevelClear", "LastLevel",
                                      "intermediate", "firstlevel", "opening", "credits",  "gameclear"};
    constexpr uint32_t levelCount = std::size(levelNames);

    class EmptyLevels : public Marrowgate::LevelFactory
    {
    public:
        // Kept on the test's stack: the extra reference stops the game's
        // release from deleting it.
        EmptyLevels() { AddReference(); }

        uint32_t GetLevelsCount() override { return levelCount; }

        Marrowgate::Level* CreateLevel(uint32_t index) override
        {
            if (index >= levelCount)
                return nullptr;
            auto* level = new Marrowgate::Level();
            level->SetName(levelNames[index]);
            auto* layer = new Marrowgate::Layer(0.0f);
            layer->SetName("layer1");
            level->AddLayer(layer);
            return level;
        }

        void ResetLevelData() override {}

        bool GetLevelIndex(const Core::String& name, uint32_t& index) override
        {
            for (uint32_t i = 0; i < levelCount; ++i)
            {
                if (name == levelNames[i])
                {
                    index = i;
                    return true;
                }
            }
            return false;
        }
    };

    class RulesGame : public MyGame
    {
    public:
        RulesGame(EmptyLevels* levels, uint32_t start) : MyGame(levels, GameTest::SmallWindow(), start) {}
        // The first frame builds the level; later ones run at a fixed step.
        void Start() { Update(); }
        void Step() { UpdateFrame(1.0f / 60.0f); }
    };

    class ContactRulesGame : public GameTest::GameFixture
    {
    protected:
        void TearDown() override
        {
            Stop();
            Marrowgate::Game::SetOneWayCollision(false);
        }

        virtual void Stop()
        {
            if (game)
                game->Shutdown();
            game.reset();
        }

        void StartAt(uint32_t index)
        {
            Stop();
            game = std::make_unique<RulesGame>(&levels, index);
            game->Start();
            ASSERT_EQ(game->GetCurrentLevelIndex(), index);
            ASSERT_NE(game->GetCurrentLevel(), nullptr);
        }

        EmptyLevels levels;
        std::unique_ptr<RulesGame> game;
    };

    // ---------------------------------------------------------------- dispatch

    struct Outcome
    {
        bool keep;
        bool oneWay;
        float restitution;
        float friction;
        bool operator==(const Outcome&) const = default;
    };

    std::ostream& operator<<(std::ostream& out, const Outcome& o)
    {
        return out << (o.keep ? "keep" : "drop") << (o.oneWay ? " one-way " : " ") << o.restitution << "/"
                   << o.friction;
    }

    constexpr Outcome Accepted{true, false, 0.3f, 0.5f};

    struct LevelRow
    {
        uint32_t index;
        Outcome goldOnArcher;
        Outcome moveplatOnArcher;
        Outcome archerOnScrap;
        Outcome archerOnGeometry;
    };

    TEST_F(ContactRulesGame, TheHookAsksTheRulesOfTheCurrentLevelAndScreensAcceptEverything)
    {
        const LevelRow playable[] = {
            {MyGame::Level_level0, {true, true, 0.3f, 0.5f}, {false, false, 0.0f, 0.5f}, Accepted,
             {true, false, 0.0f, 0.0f}},
            {MyGame::Level_LastLevel, {true, true, 0.3f, 0.5f}, {false, false, 0.0f, 0.5f}, {true, true, 0.0f, 0.5f},
             {true, false, 0.0f, 0.0f}},
            {MyGame::Level_firstlevel, {false, false, 0.3f, 0.5f}, Accepted, Accepted, {true, false, 0.0f, 0.0f}},
        };
        Core::SmartPtr<Marrowgate::GameObject> archer = new Marrowgate::GameObject();
        Core::SmartPtr<Marrowgate::GameObject> gold = new Marrowgate::GameObject();
        Core::SmartPtr<Marrowgate::GameObject> moveplat = new Marrowgate::GameObject();
        Core::SmartPtr<Marrowgate::GameObject> scrap = new Marrowgate::GameObject();
        archer->SetName("archer");
        gold->SetName("gold");
        moveplat->SetName("moveplat");
        scrap->SetName("scrap");

        StartAt(MyGame::Level_menu);
        for (uint32_t index = 0; index < levelCount; ++index)
        {
            SCOPED_TRACE(levelNames[index]);
            game->GoToLevel(index);
            game->Step();
            ASSERT_EQ(game->GetCurrentLevelIndex(), index);
            auto ask = [this](Marrowgate::GameObject* a, Marrowgate::GameObject* b) {
                Outcome outcome{false, false, 0.3f, 0.5f};
                Marrowgate::Game::SetOneWayCollision(false);
                outcome.keep = game->OnContact(a, b, outcome.restitution, outcome.friction);
                outcome.oneWay = Marrowgate::Game::GetOneWayCollision();
                return outcome;
            };
            LevelRow expected{index, Accepted, Accepted, Accepted, Accepted};
            for (const LevelRow& row : playable)
                if (row.index == index)
                    expected = row;
            EXPECT_EQ(ask(gold.Get(), archer.Get()), expected.goldOnArcher);
            EXPECT_EQ(ask(moveplat.Get(), archer.Get()), expected.moveplatOnArcher);
            EXPECT_EQ(ask(archer.Get(), scrap.Get()), expected.archerOnScrap);
            EXPECT_EQ(ask(archer.Get(), nullptr), expected.archerOnGeometry);
        }
    }

    // ----------------------------------------------------------------- physics

    class ContactRulesPhysics : public ContactRulesGame
    {
    protected:
        void SetUp() override
        {
            GameFixture::SetUp();
            if (IsSkipped())
                return;
            previousScale = Physics2D::PhysicsEngine::GetScale();
        }

        // The scale is process-wide: the next game finds it as it was.
        void Stop() override
        {
            if (game)
                game->GetPhysicsEngine()->SetScale(previousScale);
            ContactRulesGame::Stop();
        }

        // Starts a playable level with a collision grid on its play field,
        // a square around the origin, and velocities in pixels per second.
        void StartPlayField(uint32_t index, int32_t size = 800)
        {
            StartAt(index);
            game->GetPhysicsEngine()->SetScale(1.0f);
            layer = game->GetCurrentLevel()->GetLayer(0);
            const float corner = -0.5f * static_cast<float>(size);
            layer->SetCollisionProperties(Math::Point2D(corner, corner), size, size, 50);
        }

        // One collision frame holding a circle or a segment, as an actor of
        // the game.
        Collision2D::CollisionActor* Actor(Collision2D::CollisionFrame* frame)
        {
            auto* actor = new Collision2D::CollisionActor();
            auto* animation = new Collision2D::CollisionAnimation();
            animation->AddCollisionFrame(frame);
            actor->AddCollisionAnimation(animation);
            game->AddCollisionAsset(actor);
            return actor;
        }

        Collision2D::CollisionActor* Ball(float radius)
        {
            auto* frame = new Collision2D::CollisionFrame();
            frame->SetBoundingRectangle(Collision2D::MarrowRect(radius, -radius, radius, -radius), true);
            frame->AddCollisionData(Math::Point2D(0.0f, 0.0f), radius, 1, true);
            return Actor(frame);
        }

        // A segment is solid on its left side only: from a to b left to
        // right, it is hit from above.
        Collision2D::CollisionActor* Plank(float halfWidth)
        {
            auto* frame = new Collision2D::CollisionFrame();
            frame->SetBoundingRectangle(Collision2D::MarrowRect(1.0f, -halfWidth, halfWidth, -1.0f), true);
            frame->AddCollisionData(Math::Point2D(-halfWidth, 0.0f), Math::Point2D(halfWidth, 0.0f), 1, true);
            return Actor(frame);
        }

        // A named object with the actor's shapes and a rigid body, added to
        // the play field.
        Marrowgate::GameObject* Body(const char* name, Collision2D::CollisionActor* actor, float x, float y,
                                     float gravity)
        {
            auto* object = new Marrowgate::GameObject();
            object->SetName(name);
            object->SetPosition(x, y);
            auto* shape = new Collision2D::DynamicObject();
            shape->AddCollisionData(actor, 0, 0);
            shape->SetCanCollid(0, 1);
            shape->SetCollisionType(1);
            EXPECT_NE(object->AddCollision(shape, layer->GetCollisionId()), 0u);
            EXPECT_TRUE(object->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D()), 0));
            if (gravity != 0.0f)
            {
                EXPECT_TRUE(object->AddForce(new Physics2D::GravityForce(Math::Vector2D(0.0f, -1.0f), gravity)));
            }
            layer->AddGameObject(object);
            return object;
        }

        static Math::Vector2D Velocity(const Marrowgate::GameObject* object)
        {
            Math::Vector2D velocity;
            EXPECT_TRUE(object->GetVelocity(velocity));
            return velocity;
        }

        float previousScale = 0.0f;
        Marrowgate::Layer* layer = nullptr;
    };

    // The platform is a segment solid from above, with a body and no
    // gravity: in level0 and LastLevel the archer stands on it as on a fixed
    // floor (one way) and the platform ignores her (dropped); where every
    // contact is accepted her landing knocks it down.
    TEST_F(ContactRulesPhysics, TheArcherJumpsUpThroughAOneWayPlatformAndStandsOnIt)
    {
        struct Row
        {
            uint32_t level;
            bool platformHolds;
        };
        for (const Row row : {Row{MyGame::Level_level0, true}, Row{MyGame::Level_LastLevel, true},
                              Row{MyGame::Level_menu, false}})
        {
            SCOPED_TRACE(levelNames[row.level]);
            StartPlayField(row.level);
            Marrowgate::GameObject* platform = Body("moveplat", Plank(60.0f), 0.0f, 0.0f, 0.0f);
            Marrowgate::GameObject* archer = Body("archer", Ball(10.0f), 0.0f, -40.0f, 600.0f);
            game->Step();   // both join the play field
            ASSERT_TRUE(archer->SetVelocity(Math::Vector2D(0.0f, 330.0f)));
            float highest = archer->GetPositionY();
            std::size_t contacts = 0;
            for (int frame = 0; frame < 120; ++frame)
            {
                game->Step();
                highest = std::max(highest, archer->GetPositionY());
                if (!row.platformHolds)
                    continue;
                ASSERT_EQ(platform->GetPosition(), Math::Point2D(0.0f, 0.0f)) << "frame " << frame;
                ASSERT_EQ(Velocity(platform), Math::Vector2D(0.0f, 0.0f)) << "frame " << frame;
                // The rules' restitution 0 reaches the solver; friction keeps its preset.
                for (const Core::SmartPtr<Physics2D::Contact>& contact : game->GetPhysicsEngine()->GetContacts())
                {
                    EXPECT_EQ(contact->GetRestitution(), 0.0f);
                    EXPECT_EQ(contact->GetFriction(), 0.5f);
                    ++contacts;
                }
            }
            EXPECT_GT(highest, 40.0f);   // up through the platform from below
            if (row.platformHolds)
            {
                EXPECT_GT(contacts, 0u);
                EXPECT_NEAR(archer->GetPositionY(), 10.0f, 0.01f);   // standing on it
                EXPECT_LE(std::fabs(Velocity(archer).y), 600.0f / 60.0f + 0.01f);
            }
            else
            {
                EXPECT_LT(platform->GetPositionY(), -100.0f);
            }
        }
    }

    // The archer walks into a pickup at rest: a pickup's contact with her is
    // one way (it is moved aside) and hers with it is dropped, so she keeps
    // her pace; an object that no rule names slows her down.
    TEST_F(ContactRulesPhysics, APickupTouchedByTheArcherDoesNotPushHer)
    {
        struct Row
        {
            uint32_t level;
            const char* name;
            bool pushes;
        };
        for (const Row row : {Row{MyGame::Level_level0, "gold", false}, Row{MyGame::Level_firstlevel, "herb1", false},
                              Row{MyGame::Level_LastLevel, "gold", false}, Row{MyGame::Level_level0, "prayer", true}})
        {
            SCOPED_TRACE(std::string(levelNames[row.level]) + " " + row.name);
            StartPlayField(row.level);
            Marrowgate::GameObject* archer = Body("archer", Ball(10.0f), -60.0f, 0.0f, 0.0f);
            Marrowgate::GameObject* pickup = Body(row.name, Ball(6.0f), 0.0f, 0.0f, 0.0f);
            game->Step();
            const Math::Vector2D pace(200.0f, 0.0f);
            ASSERT_TRUE(archer->SetVelocity(pace));
            for (int frame = 0; frame < 30; ++frame)
            {
                game->Step();
                if (!row.pushes)
                {
                    ASSERT_EQ(Velocity(archer), pace) << "frame " << frame;
                }
            }
            EXPECT_GT(pickup->GetPositionX(), 0.0f);   // they touched
            if (row.pushes)
            {
                EXPECT_LT(Velocity(archer).x, pace.x);
            }
            else
            {
                EXPECT_NEAR(archer->GetPositionX(), -60.0f + 30.0f * pace.x / 60.0f, 0.01f);
            }
        }
    }

    // Every one-way pair of each level, the two objects running into each
    // other at the same pace, each pair on a square of its own: the first of
    // the pair is stopped as by a fixed obstacle, the second keeps its pace
    // through it untouched.
    TEST_F(ContactRulesPhysics, InEveryOneWayPairOnlyTheFirstObjectIsStopped)
    {
        constexpr float Pace = 60.0f;
        constexpr float Spacing = 120.0f;
        constexpr int Columns = 10;
        constexpr int Frames = 20;
        struct Runners
        {
            std::string pair;
            Marrowgate::GameObject* stopped;
            Marrowgate::GameObject* passing;
            float passingStartX;
        };
        for (const OneWayContacts::Level& level : OneWayContacts::levels)
        {
            SCOPED_TRACE(level.name);
            StartPlayField(level.index, 1600);
            Collision2D::CollisionActor* ball = Ball(10.0f);
            std::vector<Runners> runners;
            OneWayContacts::ForEachPair(level, [&](std::string_view stopped, std::string_view by) {
                const int slot = static_cast<int>(runners.size());
                const float x = -700.0f + Spacing * static_cast<float>(slot % Columns);
                const float y = -700.0f + Spacing * static_cast<float>(slot / Columns);
                const std::string a(stopped);
                const std::string b(by);
                runners.push_back({"\"" + a + "\" stopped by \"" + b + "\"", Body(a.c_str(), ball, x - 15.0f, y, 0.0f),
                                   Body(b.c_str(), ball, x + 15.0f, y, 0.0f), x + 15.0f});
            });
            game->Step();   // all join the play field
            for (const Runners& r : runners)
            {
                ASSERT_TRUE(r.stopped->SetVelocity(Math::Vector2D(Pace, 0.0f)));
                ASSERT_TRUE(r.passing->SetVelocity(Math::Vector2D(-Pace, 0.0f)));
            }
            for (int frame = 0; frame < Frames; ++frame)
            {
                game->Step();
                for (const Runners& r : runners)
                {
                    ASSERT_EQ(Velocity(r.passing), Math::Vector2D(-Pace, 0.0f)) << r.pair << ", frame " << frame;
                }
            }
            for (const Runners& r : runners)
            {
                EXPECT_NEAR(r.passing->GetPositionX(), r.passingStartX - Frames * Pace / 60.0f, 0.01f) << r.pair;
                EXPECT_LE(Velocity(r.stopped).x, 0.0f) << r.pair;
            }
        }
    }

    // Objects dropped onto floors of the level's geometry: the names the
    // level lets through its geometry fall on through it, the others land
    // and stand on it; where every contact is accepted all of them land.
    TEST_F(ContactRulesPhysics, PassThroughNamesFallThroughTheLevelsFloor)
    {
        struct Dropped
        {
            const char* name;
            bool passes;
        };
        struct Row
        {
            uint32_t level;
            std::vector<Dropped> dropped;
        };
        const Row rows[] = {
            {MyGame::Level_LastLevel, {{"wall", true}, {"leftsaw", true}, {"archer", false}, {"IGNITION", false}}},
            {MyGame::Level_level0, {{"platform", true}, {"gold", false}}},
            {MyGame::Level_firstlevel, {{"totem", true}, {"herb1", false}}},
            {MyGame::Level_menu, {{"wall", false}}},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(levelNames[row.level]);
            StartPlayField(row.level);
            Collision2D::CollisionActor* ball = Ball(10.0f);
            std::vector<Marrowgate::GameObject*> objects;
            for (std::size_t i = 0; i < row.dropped.size(); ++i)
            {
                const float x = -300.0f + 150.0f * static_cast<float>(i);
                layer->AddStaticLineSegment(Math::Point2D(x - 50.0f, 0.0f), Math::Point2D(x + 50.0f, 0.0f), 0, 0);
                objects.push_back(Body(row.dropped[i].name, ball, x, 40.0f, 600.0f));
            }
            for (int frame = 0; frame < 61; ++frame)
                game->Step();
            for (std::size_t i = 0; i < row.dropped.size(); ++i)
            {
                if (row.dropped[i].passes)
                {
                    EXPECT_LT(objects[i]->GetPositionY(), -100.0f) << row.dropped[i].name;
                }
                else
                {
                    EXPECT_NEAR(objects[i]->GetPositionY(), 10.0f, 0.5f) << row.dropped[i].name;
                }
            }
        }
    }
}
