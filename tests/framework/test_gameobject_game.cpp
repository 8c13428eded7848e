// Game objects inside a running game: collision attachment, the sprite's
// collision frame, its debug display, hit queries and lookup by name.

#include "Collision_CollisionActor.h"
#include "Collision_CollisionEngine.h"
#include "Collision_DynamicObject.h"
#include "Engine_Application.h"
#include "Engine_SpriteAnimation.h"
#include "Marrowgate_Camera.h"
#include "Marrowgate_Game.h"
#include "Marrowgate_GameObjectLookup.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Level.h"
#include "Marrowgate_Line.h"
#include "Marrowgate_Sprite.h"
#include "Physics_MassProperties.h"
#include "Physics_PhysicsEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{
    using Marrowgate::Game;
    using Marrowgate::Layer;
    using Marrowgate::Sprite;

    // Two empty layers per level.
    class TwoLayerFactory : public Marrowgate::LevelFactory
    {
    public:
        uint32_t GetLevelsCount() override { return 1; }
        // Agrees with GetLevelsCount: index 0 is the one level there is, and any other index
        // returns null before anything is allocated.
        Marrowgate::Level* CreateLevel(uint32_t index) override
        {
            if (index != 0)
                return nullptr;
            auto* level = MARROW_NEW Marrowgate::Level();
            // The tests rely on this order: layer 0 takes the sprites and their collision shapes,
            // layer 1 the camera of the lookup test.
            level->AddLayer(MARROW_NEW Layer(0.0f));
            level->AddLayer(MARROW_NEW Layer(1.0f));
            return level;
        }
        void ResetLevelData() override {}
        bool GetLevelIndex(const Core::String& name, uint32_t& index) override
        {
            (void)name;
            index = 0;
            return true;
        }
    };

    // A sprite that turns to a chosen frame in its own Update, as game
    // classes do.
    class SteppingSprite : public Sprite
    {
    public:
        explicit SteppingSprite(const Engine::Sprite::Animations& animations) { AttachEngineSprite(animations); }
        // The base update runs first, so the frame chosen here is the one the sprite shows when
        // this Update ends, whatever the base class did to it.
        void Update(float dt) override
        {
            Sprite::Update(dt);
            if (nextFrame >= 0)
                SetCurrentFrameIndex(static_cast<uint32_t>(nextFrame), true);
        }
        // A negative value leaves the frame alone. A value from 0 up is not used up when applied:
        // it is set again in each later Update until a test changes it.
        int nextFrame = -1;
    };

    Engine::Sprite::Animations TwoFrameAnimation()
    {
        // The two frames have the indices 0 and 1, matching the two collision frames that the
        // fixture's BuildActor adds in the same order.
        std::vector<Engine::SpriteFrame> frames{{0, 0, 1.0f}, {1, 0, 1.0f}};
        Core::SmartPtr<Engine::SpriteAnimation> animation = MARROW_NEW Engine::SpriteAnimation(nullptr, 32, 32, frames);
        animation->SetName("idle");
        return {animation};
    }

    class GameObjectInGameTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // OpenAL's silent backend, as every game test's: the library reads
            // its drivers once, at the first device of the process, so a game
            // started here on the default one would leave every later test of
            // the program without sound.
            setenv("ALSOFT_DRIVERS", "null", 0);
            Engine::ApplicationSettings settings;
            settings.width = 64;
            settings.height = 48;
            settings.fullScreen = false;
            game = std::make_unique<Game>(MARROW_NEW TwoLayerFactory(), settings, 0);
            // A game that could not start has no collision engine, and the test is then skipped
            // instead of failed. The skip returns from SetUp and the test body is not run, but
            // googletest still calls TearDown.
            if (game->GetCollisionEngine() == nullptr)
                GTEST_SKIP() << "no game";
            game->Update();   // the first frame builds the level
            ASSERT_NE(game->GetCurrentLevel(), nullptr);
            layer = game->GetCurrentLevel()->GetLayer(0);
            // Comes before any sprite is added, because AddSprite registers its shape under this
            // layer's collision id.
            layer->SetCollisionProperties(Math::Point2D(-500.0f, -500.0f), 1000, 1000, 100);
            BuildActor();
        }

        void TearDown() override
        {
            // The pointer is still null if SetUp ended before the game was made, so it is tested
            // first.
            if (game)
                game->Shutdown();
            // The game goes before the collision frames: its collision objects point at frames,
            // animation and actor, which belong to this fixture. The layer pointer is dead from
            // here on.
            game.reset();
            for (auto& frame : frames)
                frame.reset();
        }

        // Frame 0 has three segments, frame 1 two.
        void BuildActor()
        {
            for (int f = 0; f < 2; ++f)
            {
                frames[f] = std::make_unique<Collision2D::CollisionFrame>();
                // Both frames have the same rectangle, so a change of frame alters the segments
                // but not the bounds.
                frames[f]->SetBoundingRectangle(Collision2D::MarrowRect{10.0f, -10.0f, 10.0f, -10.0f}, true);
                // The bound 3 - f gives frame 0 the segments at y = 0, 2 and 4, and frame 1 those
                // at y = 0 and 2. Their numbers s + 1 start at 1.
                for (int s = 0; s < 3 - f; ++s)
                {
                    float y = static_cast<float>(s) * 2.0f;
                    frames[f]->AddCollisionData(Math::Point2D(-5.0f, y), Math::Point2D(5.0f, y), s + 1, true);
                }
                // The animation gets a plain pointer while the unique_ptr keeps the ownership, so
                // the frame must outlive every use of the animation.
                animation.AddCollisionFrame(frames[f].get());
            }
            actor.AddCollisionAnimation(&animation);
        }

        SteppingSprite* AddSprite(const char* name, float x)
        {
            auto* sprite = MARROW_NEW SteppingSprite(TwoFrameAnimation());
            sprite->SetName(name);
            sprite->SetPosition(x, 0.0f);
            auto* object = MARROW_NEW Collision2D::DynamicObject();
            // All sprites share the fixture's one actor. What each has of its own is the dynamic
            // object, which keeps its position and its current frame.
            object->AddCollisionData(&actor, 0, 0);
            object->SetCanCollid(0, 1);   // collides with objects of level 0
            // The id 0 stands for no collision object, as RemoveCollision shows later, so any
            // other value means that the shape was accepted.
            EXPECT_NE(sprite->AddCollision(object, layer->GetCollisionId()), 0u);
            sprite->SetCollisionActorIndex(0);
            layer->AddGameObject(sprite);
            return sprite;
        }

        // The frame order the game runs, reduced to what the objects use.
        void Step(float dt)
        {
            // The layer goes first, so the collision step works with the positions the objects
            // have after this frame's updates. The step length is passed in, which keeps the tests
            // independent of the real clock.
            layer->Update(dt);
            game->GetCollisionEngine()->Update(dt);
        }

        std::unique_ptr<Game> game;
        // Borrowed from the current level and valid only as long as the game lives.
        Layer* layer = nullptr;
        std::unique_ptr<Collision2D::CollisionFrame> frames[2];
        Collision2D::CollisionAnimation animation;
        Collision2D::CollisionActor actor;
    };

    TEST_F(GameObjectInGameTest, TheCollisionStepUsesTheFrameShownBeforeThisFramesUpdate)
    {
        SteppingSprite* sprite = AddSprite("hero", 0.0f);
        Collision2D::DynamicObject* object = sprite->GetCollisionObject();
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetOwner(), sprite);

        // The sprite was only queued by AddGameObject. This step commits it and also gives its
        // collision object the first frame.
        Step(0.016f);
        EXPECT_EQ(object->GetCurrentCollisionFrame(), frames[0].get());

        sprite->nextFrame = 1;   // turns during the next Update
        Step(0.016f);
        // The sprite already shows frame 1, but its collision object received its frame earlier in
        // the same layer update, when frame 0 was still showing.
        EXPECT_EQ(sprite->GetCurrentFrameIndex(), 1u);
        EXPECT_EQ(object->GetCurrentCollisionFrame(), frames[0].get());   // one frame behind

        // The delay is one step and no more: the frame shown when this step begins is the one the
        // collision object takes.
        Step(0.016f);
        EXPECT_EQ(object->GetCurrentCollisionFrame(), frames[1].get());
    }

    TEST_F(GameObjectInGameTest, TheCollisionDisplayFollowsTheShapesAndKeepsLinesBeyondTheCount)
    {
        SteppingSprite* sprite = AddSprite("hero", 0.0f);
        sprite->SetVisibleCollisionData(true);
        sprite->SetVisibleBoundingRectangle(true);
        sprite->SetCollisionDataColor(Math::Color(1.0f, 0.0f, 0.0f, 1.0f));
        Step(0.016f);   // shapes are known after the first collision step
        Step(0.016f);   // the display makes its objects
        // The list holds the line objects made so far, and the count says how many of them the
        // present shape uses. They agree as long as the shape has not shrunk.
        ASSERT_EQ(sprite->GetCollisionLines().size(), 3u);
        EXPECT_EQ(sprite->GetCollisionLineCount(), 3u);
        EXPECT_EQ(sprite->GetCollisionLines()[0]->GetModulationColor(), Math::Color(1.0f, 0.0f, 0.0f, 1.0f));
        EXPECT_FLOAT_EQ(sprite->GetCollisionLines()[0]->GetZOrder(), sprite->GetZOrder() + 0.1f);
        Marrowgate::Line* top = sprite->GetBoundingRectangleLine(0);
        ASSERT_NE(top, nullptr);
        // Remembers where the third line lies, to show later that an unused line is not moved.
        Math::Point2D third = sprite->GetCollisionLines()[2]->GetPointA();

        sprite->nextFrame = 1;
        // Three steps are needed: the first turns the sprite, the second hands frame 1 to the
        // collision object and runs the collision step, and the third lets the display follow the
        // new shape.
        Step(0.016f);
        Step(0.016f);
        Step(0.016f);
        // Going from three segments to two lowers the count but frees nothing, so the third line
        // object stays in the list.
        EXPECT_EQ(sprite->GetCollisionLines().size(), 3u);
        EXPECT_EQ(sprite->GetCollisionLineCount(), 2u);
        EXPECT_EQ(sprite->GetCollisionLines()[2]->GetPointA(), third);   // left where it was
        EXPECT_EQ(sprite->GetBoundingRectangleLine(0), top);            // moved, not remade

        // Taken before the list is emptied. Hiding the display only requests the removal of the
        // lines, so the object can still be asked about it below.
        Marrowgate::Line* first = sprite->GetCollisionLines()[0];
        sprite->SetVisibleCollisionData(false);
        EXPECT_TRUE(sprite->GetCollisionLines().empty());
        EXPECT_TRUE(first->IsDestroyRequested());
        sprite->SetVisibleBoundingRectangle(false);
        EXPECT_EQ(sprite->GetBoundingRectangleLine(0), nullptr);
        EXPECT_TRUE(top->IsDestroyRequested());
    }

    TEST_F(GameObjectInGameTest, OverlappingSpritesFindEachOtherInTheirHitRecords)
    {
        SteppingSprite* hero = AddSprite("hero", 0.0f);
        // The segments reach 5 to each side, so the hero covers x from -5 to 5 and the wall from
        // -1 to 9: they overlap from the start.
        SteppingSprite* wall = AddSprite("wall", 4.0f);
        Step(0.016f);
        hero->SetPosition(1.0f, 0.0f);   // only moving objects look for partners
        Step(0.016f);

        Marrowgate::CollisionQuery query = hero->GetCollisionResults();
        ASSERT_TRUE(query.HasResults());
        ASSERT_GE(query.GetNumberOfCollidedSprites(false), 1);
        EXPECT_EQ(query.GetCollidedSprite(0, false), wall);
        EXPECT_TRUE(query.IsCollidedWithSprite("wall", false));
        EXPECT_FALSE(query.IsCollidedWithSprite("enemy", false));
        EXPECT_TRUE(hero->ObjectInCollision());

        // The clone gets a collision object of its own, owned by the clone.
        Core::SmartPtr<Marrowgate::GameObject> copy = hero->Clone();
        EXPECT_NE(copy->GetCollisionId(), 0u);
        EXPECT_NE(copy->GetCollisionId(), hero->GetCollisionId());
        ASSERT_NE(copy->GetCollisionObject(), nullptr);
        EXPECT_EQ(copy->GetCollisionObject()->GetOwner(), copy.Get());
        // The copy was not added to a layer here, so the test releases it itself while the game
        // and its collision engine still run.
        copy->Release();
    }

    TEST_F(GameObjectInGameTest, ARemovedCollisionLeavesNoIdBehindForTheSlotsNextOwner)
    {
        SteppingSprite* first = AddSprite("first", 0.0f);
        // Kept in a variable because RemoveCollision sets the sprite's own id to 0.
        const uint32_t oldId = first->GetCollisionId();
        first->RemoveCollision();
        EXPECT_EQ(first->GetCollisionId(), 0u);
        EXPECT_EQ(first->GetCollisionObject(), nullptr);

        // The layer hands the freed slot to the next object.
        SteppingSprite* second = AddSprite("second", 50.0f);
        // The checks below prove something only if the slot is really used again, so a different
        // id ends the test here.
        ASSERT_EQ(second->GetCollisionId(), oldId);
        Collision2D::DynamicObject* shape = second->GetCollisionObject();
        ASSERT_NE(shape, nullptr);

        // Nothing the first object does reaches the second's collision object.
        first->SetPosition(-200.0f, 0.0f);
        first->SetRotationAngle(45.0f);
        EXPECT_EQ(shape->GetPosition(), Math::Point2D(50.0f, 0.0f));
        EXPECT_EQ(shape->GetOrientation(), 0.0f);
        // Were the old id still stored, this release would take away the collision object that now
        // belongs to the second sprite.
        first->Release();
        EXPECT_EQ(second->GetCollisionObject(), shape);
        EXPECT_EQ(shape->GetOwner(), second);
    }

    TEST_F(GameObjectInGameTest, LookupFindsTheFirstObjectOfTheClassLayerByLayer)
    {
        auto* sprite = MARROW_NEW Sprite(Sprite::AnimationList{});
        sprite->SetName("eye");
        layer->AddGameObject(sprite);
        // Has the same name as the sprite, so only the class asked for and the order of the layers
        // decide which object a lookup returns.
        auto* camera = MARROW_NEW Marrowgate::Camera(45.0f);
        camera->SetName("eye");
        game->GetCurrentLevel()->GetLayer(1)->AddGameObject(camera);

        // Found while the additions are still pending.
        EXPECT_EQ(Marrowgate::GetGameObjectByName<Marrowgate::Camera>("eye"), camera);
        EXPECT_EQ(Marrowgate::GetGameObjectByName<Sprite>("eye"), sprite);
        // Both objects are game objects, so the class rules out neither, and the one in layer 0
        // wins.
        EXPECT_EQ(Marrowgate::GetGameObjectByName<Marrowgate::GameObject>("eye"), sprite);
        EXPECT_EQ(Marrowgate::GetGameObjectByName<Sprite>("nobody"), nullptr);

        // Commits the sprite first, so that Destroy queues the removal of an object that is really
        // in the layer.
        layer->Update(0.016f);
        sprite->Destroy();   // queued for removal: no longer found
        EXPECT_EQ(Marrowgate::GetGameObjectByName<Sprite>("eye"), nullptr);
        EXPECT_EQ(Sprite::FindSpriteById(sprite->GetID()), sprite);   // still committed until the next update
    }

    TEST_F(GameObjectInGameTest, ARigidBodyFollowsTheObjectAndSpeedKeepsTheDirection)
    {
        Core::SmartPtr<Marrowgate::GameObject> object = MARROW_NEW Marrowgate::GameObject();
        object->SetPosition(5.0f, 6.0f);
        EXPECT_FALSE(object->SetSpeed(3.0f));   // no body yet
        EXPECT_EQ(object->GetSpeed(), 0.0f);
        ASSERT_TRUE(object->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D()), 0));
        // An object has at most one rigid body: the second call is refused and returns false.
        EXPECT_FALSE(object->AddPhysicalProperties(Physics2D::MassProperties(2.0f, 1.0f, Math::Point2D()), 0));
        const uint32_t index = object->GetPhysicsId();
        // The physics id 0 means no body, and the engine lookups below need a real index.
        ASSERT_NE(index, 0u);
        Physics2D::PhysicsEngine* engine = game->GetPhysicsEngine();
        // The body starts at the object's present position, not at the origin, although the
        // position was set before the body existed.
        EXPECT_EQ(engine->GetRigidBody(index)->GetPosition(), Math::Point2D(5.0f, 6.0f));

        // At rest the zero velocity is not normalised and stays zero.
        EXPECT_TRUE(object->SetSpeed(3.0f));
        Math::Vector2D velocity;
        ASSERT_TRUE(object->GetVelocity(velocity));
        EXPECT_EQ(velocity, Math::Vector2D(0.0f, 0.0f));
        // SetSpeed keeps the direction and changes the length: (0, 2) has the direction (0, 1), so
        // a speed of 3 gives (0, 3).
        object->SetVelocity(Math::Vector2D(0.0f, 2.0f));
        object->SetSpeed(3.0f);
        object->GetVelocity(velocity);
        EXPECT_NEAR(velocity.y, 3.0f, 1e-4f);
        EXPECT_NEAR(object->GetSpeed(), 3.0f, 1e-4f);

        object->SetPosition(1.0f, 2.0f);
        // The body follows within the setter call; no frame or physics step runs in between.
        EXPECT_EQ(engine->GetRigidBody(index)->GetPosition(), Math::Point2D(1.0f, 2.0f));
        // The centre of the object also becomes the centre of mass of its body.
        object->SetCenter(Math::Point2D(0.5f, 0.25f));
        Physics2D::MassProperties mass;
        ASSERT_TRUE(object->GetMassProperties(mass));
        EXPECT_EQ(mass.GetCenterOfMass(), Math::Point2D(0.5f, 0.25f));

        Core::SmartPtr<Marrowgate::GameObject> copy = object->Clone();
        EXPECT_NE(copy->GetPhysicsId(), 0u);
        EXPECT_NE(copy->GetPhysicsId(), index);
        // The user data leads from the body back to its object, so the clone's body must name the
        // clone and not the source.
        EXPECT_EQ(engine->GetRigidBody(copy->GetPhysicsId())->GetUserData(), copy.Get());

        object->Release();
        EXPECT_EQ(object->GetPhysicsId(), 0u);
        // Release has set the object's id to 0, so the index saved earlier is what shows that the
        // engine no longer has the body.
        EXPECT_FALSE(engine->GetRigidBody(index));
        copy->Release();
    }
}
