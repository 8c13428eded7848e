// A game object and its collision object: every collision object the engine
// holds with an owner is the one its owner reaches, whatever a program or a
// script did with the two: an object given a second collision object, or
// one while released, a loaded object's collision object handed to another,
// an object held past a level switch while another takes its slot (also
// when a record of the level names it and the game is saved), objects
// touching when the game was saved. Under the sanitizers an owner left
// pointing at a freed object shows in the frames and the level switch run
// after each case.

#include "saved_game_support.h"
#include "script_game_fixture.h"
#include "script_test_support.h"

#include "Collision_CollisionEngine.h"
#include "Collision_CollisionLayer.h"
#include "Collision_DynamicObject.h"
#include "Collision_TileMap.h"

#include <lua.hpp>


namespace
{
    using namespace GameTest;
    using namespace ScriptSupport;

    class CollisionOwnershipTest : public CollisionScriptGameFixture
    {
    protected:
        void SetUp() override
        {
            CollisionScriptGameFixture::SetUp();
            if (IsSkipped() || HasFatalFailure())
                return;
            actor = AddOneFrameActor(*game, 10.0f);
        }

        // A collision object of the test's actor that collides with level 0.
        Collision2D::DynamicObject* NewShape()
        {
            auto* shape = new Collision2D::DynamicObject();
            shape->AddCollisionData(actor, 0, 0);
            shape->SetCanCollid(0, 1);
            shape->SetUpdateOnIdle(1);
            return shape;
        }

        // A plain object at x in the middle layer, with a collision object.
        Marrowgate::GameObject* AddObject(const char* name, float x)
        {
            auto* object = new Marrowgate::GameObject();
            object->SetName(name);
            object->SetPosition(x, 0.0f);
            EXPECT_NE(object->AddCollision(NewShape(), MiddleLayer()), 0u);
            Middle()->AddGameObject(object);
            return object;
        }

        // How many collision objects of the engine name owner.
        int OwnedBy(const Marrowgate::GameObject* owner)
        {
            int count = 0;
            for (const auto& layer : game->GetCollisionEngine()->layers)
            {
                for (const Collision2D::DynamicObject* object : layer->dynamicObjects)
                    count += object != nullptr && object->GetOwner() == owner ? 1 : 0;
            }
            return count;
        }

        // Every collision object with an owner is the one its owner reaches.
        void ExpectOwnersHold()
        {
            for (const auto& layer : game->GetCollisionEngine()->layers)
            {
                for (Collision2D::DynamicObject* object : layer->dynamicObjects)
                {
                    if (object != nullptr && object->GetOwner() != nullptr)
                    {
                        EXPECT_EQ(object->GetOwner()->GetCollisionObject(), object);
                    }
                }
                for (Collision2D::TileMap* map : layer->tileMaps)
                {
                    if (map != nullptr && map->GetOwner() != nullptr)
                    {
                        EXPECT_EQ(map->GetOwner()->GetTileMapCollisionObject(), map);
                    }
                }
            }
        }

        void Reload()
        {
            ASSERT_TRUE(LoadSavedBytes(*game, SavedBytes(*game)));
        }

        Collision2D::CollisionActor* actor = nullptr;
    };

    class CollisionOwnershipCases : public CollisionOwnershipTest
    {
    public:
        void SecondCollisionObject()
        {
            Marrowgate::GameObject* object = AddObject("object", 0.0f);
            Collision2D::DynamicObject* second = NewShape();
            EXPECT_NE(object->AddCollision(second, MiddleLayer()), 0u);
            EXPECT_EQ(object->GetCollisionObject(), second);
            EXPECT_EQ(OwnedBy(object), 1);
            AddObject("partner", 5.0f);
            game->Step();
            object->Destroy();
        }

        void GivenWhileReleased()
        {
            Core::SmartPtr<Marrowgate::GameObject> held = new Marrowgate::GameObject();
            Middle()->AddGameObject(held.Get());
            game->Step();
            Middle()->RemoveGameObject(held.Get());
            game->Step();
            EXPECT_EQ(held->AddCollision(NewShape(), MiddleLayer()), 0u);
            EXPECT_EQ(OwnedBy(held.Get()), 0);
        }

        void HandedOverAfterLoad()
        {
            AddObject("a", 0.0f);
            AddObject("b", 100.0f);
            game->Step();
            Reload();
            Marrowgate::GameObject* a = Find(*game, "a");
            Marrowgate::GameObject* b = Find(*game, "b");
            ASSERT_NE(a->GetCollisionObject(), nullptr);
            const uint32_t bId = b->GetCollisionId();
            SetGlobal(state, "a", a);
            SetGlobal(state, "b", b);
            SetGlobal(state, "layer", static_cast<double>(MiddleLayer()));
            ASSERT_EQ(RunChunk(state, "b:AddCollision(a:GetCollisionObject(), layer)"), "");
            EXPECT_EQ(b->GetCollisionId(), bId);
            EXPECT_EQ(OwnedBy(a), 1);
            game->Step();
            a->Destroy();
        }

        void HeldPastLevelSwitch()
        {
            Core::SmartPtr<Marrowgate::GameObject> held = new Marrowgate::GameObject();
            ASSERT_NE(held->AddCollision(NewShape(), MiddleLayer()), 0u);
            game->GoToLevel(1);
            game->Step();
            GridTheMiddle();
            actor = AddOneFrameActor(*game, 10.0f);
            Marrowgate::GameObject* taker = AddObject("taker", 30.0f);
            game->Step();
            ASSERT_EQ(taker->GetCollisionId(), held->GetCollisionId()) << "the case needs the same slot";
            EXPECT_EQ(held->GetCollisionObject(), nullptr);
            held->SetPosition(-150.0f, -150.0f);
            Middle()->AddGameObject(held.Get());
            game->Step();
            EXPECT_EQ(taker->GetCollisionObject()->GetPosition().x, 30.0f);
            Middle()->RemoveGameObject(held.Get());
            game->Step();
            held = nullptr;
            EXPECT_NE(taker->GetCollisionObject(), nullptr);
        }

        // The held object, named by a record of the new level, is saved
        // with it: its id no longer names its own collision object.
        void HeldPastLevelSwitchBySavedRecord()
        {
            Core::SmartPtr<Marrowgate::GameObject> held = new Marrowgate::GameObject();
            ASSERT_NE(held->AddCollision(NewShape(), MiddleLayer()), 0u);
            game->GoToLevel(1);
            game->Step();
            actor = AddOneFrameActor(*game, 10.0f);
            auto* holder = new ObjectHolder();
            holder->named = held.Get();
            Middle()->AddGameObject(holder);
            Marrowgate::GameObject* taker = AddObject("taker", 30.0f);
            game->Step();
            ASSERT_EQ(taker->GetCollisionId(), held->GetCollisionId()) << "the case needs the same slot";
            Reload();
            ASSERT_NE(Find(*game, "taker"), nullptr) << "the save was refused";
            EXPECT_NE(Find(*game, "taker")->GetCollisionObject(), nullptr);
        }

        void TouchingWhenSaved()
        {
            AddObject("a", 0.0f)->SetPosition(1.0f, 0.0f);
            AddObject("b", 5.0f);
            game->Step();
            game->Step();
            Reload();
            Marrowgate::GameObject* a = Find(*game, "a");
            EXPECT_TRUE(a->GetCollisionResults().IsCollidedWithSprite("b", false));
            EXPECT_EQ(a->GetCollisionResults().GetCollidedSprite(0, false), Find(*game, "b"));
        }
    };

    const struct
    {
        const char* name;
        void (CollisionOwnershipCases::*run)();
    } ownershipCases[] = {
        {"an object given a second collision object", &CollisionOwnershipCases::SecondCollisionObject},
        {"a released object given a collision object", &CollisionOwnershipCases::GivenWhileReleased},
        {"a loaded object's collision object handed to another by a script",
         &CollisionOwnershipCases::HandedOverAfterLoad},
        {"an object held past a level switch while another takes its slot",
         &CollisionOwnershipCases::HeldPastLevelSwitch},
        {"an object held past a level switch by a record of the level, saved",
         &CollisionOwnershipCases::HeldPastLevelSwitchBySavedRecord},
        {"objects touching when the game was saved", &CollisionOwnershipCases::TouchingWhenSaved},
    };

    TEST_F(CollisionOwnershipCases, EachCollisionObjectIsTheOneItsOwnerReaches)
    {
        for (const auto& c : ownershipCases)
        {
            SCOPED_TRACE(c.name);
            (this->*c.run)();
            ExpectOwnersHold();
            for (int frame = 0; frame < 3; ++frame)
                game->Step();
            ExpectOwnersHold();
            game->GoToLevel(0);
            game->Step();
            game->Step();
            GridTheMiddle();
            actor = AddOneFrameActor(*game, 10.0f);
        }
    }
}
