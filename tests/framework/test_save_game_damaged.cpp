// Saved games with a few bytes changed. Each damaged save is either refused,
// the running game left exactly as it was, or loaded into a game whose every
// reference points at something it owns: the game then runs frame after
// frame (under the sanitizers, a dangling reference ends the test).

#include "game_test_fixture.h"
#include "saved_game_support.h"

#include "LivelyScene.h"

#include "Collision_CollisionEngine.h"
#include "Collision_DynamicObject.h"
#include "Core_File.h"
#include "Marrowgate_Circle.h"
#include "Marrowgate_Sprite.h"
#include "Physics_GravityForce.h"
#include "Physics_MassProperties.h"
#include "Physics_PhysicsEngine.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>

namespace
{
    using namespace GameTest;
    using Marrowgate::GameObject;

    class DamagedSaveTest : public GameFixture, public ::testing::WithParamInterface<uint32_t>
    {
    };

    GameObject* WithBody(GameObject* object, float mass)
    {
        object->AddPhysicalProperties(Physics2D::MassProperties(mass, 1.0f, Math::Point2D(0.0f, 0.0f)), 0);
        return object;
    }

    // Level 0 as a small real game holds it: the lively scene (two colliding
    // sprites with bodies tied by a joint, one drawing its collision shapes,
    // static geometry, a particle system, a second camera that is the sound
    // listener with a viewport of its own, a GUI form), and beside it a body
    // with an object mounted on it, a circle, and an object still waiting to
    // join its layer.
    void BuildDamageScene(TestGame& game)
    {
        game.Start();
        TestScenes::BuildLivelyScene(game, 80, 60);
        Marrowgate::Level* level = game.GetCurrentLevel();
        Marrowgate::Layer* field = level->GetLayer(1);
        auto* mover = new GameObject();
        mover->SetName("mover");
        mover->SetPosition(10.0f, 20.0f);
        level->GetLayer(0)->AddGameObject(WithBody(mover, 2.0f));
        mover->AddForce(new Physics2D::GravityForce(Math::Vector2D(0.0f, -1.0f), 9.8f));
        auto* rider = new GameObject();
        rider->SetName("rider");
        level->GetLayer(0)->AddGameObject(rider);
        auto* ring = new Marrowgate::Circle(7.0f);
        ring->SetName("ring");
        field->AddGameObject(ring);
        game.Step();
        mover->Mount(rider);
        game.Step();
        auto* waiting = new GameObject();
        waiting->SetName("waiting");
        field->AddGameObject(WithBody(waiting, 3.0f));
    }

    // Changes `count` bytes of `bytes`, each to a value other than its own.
    std::vector<uint8_t> DamageBytes(std::vector<uint8_t> bytes, int count, std::mt19937& random)
    {
        std::uniform_int_distribution<std::size_t> place(0, bytes.size() - 1);
        std::uniform_int_distribution<int> flip(1, 255);
        for (int i = 0; i < count; ++i)
            bytes[place(random)] ^= static_cast<uint8_t>(flip(random));
        return bytes;
    }

    // Each seed damages a series of copies of the same sound save, the
    // series side by side.
    TEST_P(DamagedSaveTest, IsRefusedWholeOrLoadedAndRun)
    {
        TestFactory factory;
        TestGame game(&factory);
        BuildDamageScene(game);
        const std::vector<uint8_t> sound = SavedBytes(game);
        ASSERT_TRUE(LoadSavedBytes(game, sound));
        game.Step();
        ASSERT_NE(Find(game, "waiting"), nullptr);
        ASSERT_FALSE(dynamic_cast<Marrowgate::Sprite*>(Find(game, "hero"))->GetCollisionCircles().empty());

        constexpr int cases = 750;
        constexpr int framesAfterLoad = 4;
        std::mt19937 random(GetParam());
        std::uniform_int_distribution<int> changes(1, 8);
        int loaded = 0;
        int changedByRefusal = 0;
        for (int c = 0; c < cases; ++c)
        {
            const std::vector<uint8_t> damaged = DamageBytes(sound, changes(random), random);
            const std::string before = GameFingerprint(game);
            // A damaged game that loads is the running game of the next
            // case.
            if (LoadSavedBytes(game, damaged))
            {
                ++loaded;
                for (int f = 0; f < framesAfterLoad; ++f)
                    game.Step();
                continue;
            }
            const std::string after = GameFingerprint(game);
            if (after != before && ++changedByRefusal <= 3)
                ADD_FAILURE() << "case " << c << ": a refused load changed the game\nbefore:\n" << before
                              << "after:\n" << after;
            // The running game goes on.
            game.Step();
        }
        EXPECT_EQ(changedByRefusal, 0);
        // Both ends are exercised: damage the loader cannot tell from a sound
        // value (a position, a colour) loads, damage to a count, an id or a
        // reference is refused.
        EXPECT_GT(loaded, cases / 10);
        EXPECT_GT(cases - loaded, cases / 10);
    }

    INSTANTIATE_TEST_SUITE_P(Seeds, DamagedSaveTest, ::testing::Values(45u, 46u, 47u, 48u));

    // One changed byte of the solver's iteration count asked for hundreds of
    // millions of sweeps a frame: the game stood still for a minute a frame.
    // A saved engine may ask for as many as SetAccuracy gives, no more.
    TEST_F(DamagedSaveTest, ASavedSolverIterationCountBeyondTheMostIsRefused)
    {
        TestFactory factory;
        TestGame game(&factory);
        BuildDamageScene(game);
        const std::vector<uint8_t> sound = SavedBytes(game);
        // The physics engine's record ends the file: the count (4 bytes),
        // the warm-start flag (1), the relaxation (4), two limits (8) and six
        // values (24).
        const std::size_t at = sound.size() - 41;
        uint32_t saved = 0;
        std::memcpy(&saved, sound.data() + at, sizeof(saved));
        ASSERT_EQ(saved, game.GetPhysicsEngine()->GetAccuracy());
        struct Case
        {
            uint32_t iterations;
            bool loads;
        };
        for (const Case& c : {Case{Physics2D::PhysicsEngine::MaximumAccuracy, true},
                              Case{Physics2D::PhysicsEngine::MaximumAccuracy + 1, false}, Case{0x1000004Bu, false}})
        {
            std::vector<uint8_t> bytes = sound;
            std::memcpy(bytes.data() + at, &c.iterations, sizeof(c.iterations));
            const std::string before = GameFingerprint(game);
            EXPECT_EQ(LoadSavedBytes(game, bytes), c.loads) << c.iterations;
            if (c.loads)
                EXPECT_EQ(game.GetPhysicsEngine()->GetAccuracy(), c.iterations);
            else
                EXPECT_EQ(GameFingerprint(game), before) << c.iterations;
            game.Step();
        }
    }

    // An object that names another object's rigid body as its own (the
    // field is the object's own to set).
    class BodyNamer : public GameObject
    {
    public:
        void NameBodyOf(const GameObject* other) { physicsId = other != nullptr ? other->GetPhysicsId() : 0; }
    };

    uint32_t HighestObjectId(const Marrowgate::Level& level)
    {
        uint32_t highest = 0;
        Marrowgate::Layer::ObjectList list;
        for (uint32_t l = 0; l < level.GetLayersCount(); ++l)
        {
            for (bool pending : {false, true})
            {
                if (pending)
                    level.GetLayer(l)->ListPendingAdditions(list);
                else
                    level.GetLayer(l)->ListGameObjects(list);
                for (const GameObject* object : list)
                    highest = std::max(highest, object->GetID());
            }
        }
        return highest;
    }

    // The damage scene with a body namer and an object holder beside it,
    // both harmless until a case arms them.
    struct LoadCheckScene
    {
        TestGame& game;
        BodyNamer* namer;
        ObjectHolder* holder;
    };

    struct LoadCheckCase
    {
        const char* name;
        // Puts the game into the state the save carries (on), and back.
        std::function<void(LoadCheckScene&, bool on)> arm;
        bool loads;
    };

    // Saves the running game would never write, each made by the engine's
    // own writer from a game put for a moment into a state the load must
    // refuse (or, beside it, one it must take). Every save also carries a
    // maximum interpolation value other than the running one: a loaded
    // game takes the file's, a refused one leaves the running game's.
    TEST_F(DamagedSaveTest, TheLoadCheckRefusesWhatNoSoundGameHolds)
    {
        const int32_t interpolationBefore = Collision2D::DynamicObject::GetMaximumInterpolationValue();
        constexpr int32_t runningInterpolation = 20;
        constexpr int32_t savedInterpolation = 37;
        const LoadCheckCase cases[] = {
            {"the id counter at the highest object id",
             [](LoadCheckScene& scene, bool on) {
                 if (on)
                     GameObject::SetIdCounter(HighestObjectId(*scene.game.GetCurrentLevel()));
             },
             false},
            {"the id counter one above the highest object id",
             [](LoadCheckScene& scene, bool on) {
                 if (on)
                     GameObject::SetIdCounter(HighestObjectId(*scene.game.GetCurrentLevel()) + 1);
             },
             true},
            {"two objects naming one rigid body",
             [](LoadCheckScene& scene, bool on) { scene.namer->NameBodyOf(on ? Find(scene.game, "hero") : nullptr); },
             false},
            {"another object holding the physics engine",
             [](LoadCheckScene& scene, bool on) {
                 scene.holder->named = on ? scene.game.GetPhysicsEngine() : nullptr;
             },
             false},
            {"another object holding a camera of the level",
             [](LoadCheckScene& scene, bool on) { scene.holder->named = on ? Find(scene.game, "side") : nullptr; },
             true},
        };
        for (const LoadCheckCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            TestFactory factory;
            TestGame game(&factory);
            BuildDamageScene(game);
            LoadCheckScene scene{game, new BodyNamer(), new ObjectHolder()};
            game.GetCurrentLevel()->GetLayer(0)->AddGameObject(scene.namer);
            game.GetCurrentLevel()->GetLayer(0)->AddGameObject(scene.holder);
            game.Step();

            const uint32_t idCounter = GameObject::GetIdCounter();
            Collision2D::DynamicObject::SetMaximumInterpolationValue(savedInterpolation);
            c.arm(scene, true);
            const std::vector<uint8_t> bytes = SavedBytes(game);
            c.arm(scene, false);
            GameObject::SetIdCounter(idCounter);
            Collision2D::DynamicObject::SetMaximumInterpolationValue(runningInterpolation);

            const std::string before = GameFingerprint(game);
            EXPECT_EQ(LoadSavedBytes(game, bytes), c.loads);
            if (c.loads)
            {
                EXPECT_EQ(Collision2D::DynamicObject::GetMaximumInterpolationValue(), savedInterpolation);
            }
            else
            {
                EXPECT_EQ(GameFingerprint(game), before);
                EXPECT_EQ(Collision2D::DynamicObject::GetMaximumInterpolationValue(), runningInterpolation);
            }
            game.Step();
        }
        Collision2D::DynamicObject::SetMaximumInterpolationValue(interpolationBefore);
    }

    // An object that takes a name without telling its layer, as a record
    // edited by hand gives it one.
    class SelfNamer : public GameObject
    {
    public:
        void TakeNameQuietly(const char* taken) { name = taken; }
    };

    // A layer record whose name index files an object under a name that is
    // not its own: loaded, the object's removal (its life time runs out)
    // would look under its own name and leave the entry behind, a destroyed
    // object every later save refuses. The load refuses it, the running
    // game as it was, whether the index or the object's own record holds
    // the other name.
    TEST_F(DamagedSaveTest, ALayerWhoseNameIndexMisfilesAnObjectIsRefused)
    {
        // Written by the engine's writer from a game whose object took
        // another name behind its layer's back.
        std::vector<uint8_t> recordEdited;
        {
            TestFactory factory;
            TestGame game(&factory);
            game.Start();
            game.Step();
            auto* misnamed = new SelfNamer();
            misnamed->SetName("loop37");
            game.GetCurrentLevel()->GetLayer(1)->AddGameObject(misnamed);
            game.Step();
            misnamed->TakeNameQuietly("loop38");
            recordEdited = SavedBytes(game);
            misnamed->TakeNameQuietly("loop37");
            game.Shutdown();
        }

        TestFactory factory;
        TestGame game(&factory);
        game.Start();
        game.Step();
        auto* object = new GameObject();
        object->SetName("loop37");
        object->SetLifeTime(0.05f);
        game.GetCurrentLevel()->GetLayer(1)->AddGameObject(object);
        game.Step();
        const std::vector<uint8_t> sound = SavedBytes(game);
        // The index's entry comes first: the object's own record follows its
        // first reference, which the index holds.
        std::vector<uint8_t> indexEdited = sound;
        const char name[] = "loop37";
        const auto at = std::search(indexEdited.begin(), indexEdited.end(), name, name + 6);
        ASSERT_NE(at, indexEdited.end());
        *(at + 5) = '8';
        ASSERT_NE(std::search(at + 6, indexEdited.end(), name, name + 6), indexEdited.end());

        for (const std::vector<uint8_t>* bytes : {&indexEdited, &recordEdited})
        {
            const std::string before = GameFingerprint(game);
            EXPECT_FALSE(LoadSavedBytes(game, *bytes));
            EXPECT_EQ(GameFingerprint(game), before);
        }
        // The sound save loads, and its object leaves when its time is up;
        // the game still saves.
        ASSERT_TRUE(LoadSavedBytes(game, sound));
        for (int frame = 0; frame < 6; ++frame)
            game.Step(0.02f);
        EXPECT_EQ(Find(game, "loop37"), nullptr);
        EXPECT_EQ(game.SaveRefusal(), nullptr);
        game.Shutdown();
    }
}
