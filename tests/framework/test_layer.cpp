// Layers without a game: queued additions and removals, the name index, the
// per-object passes in id order and the release guard.

#include "Marrowgate_GameObject.h"
#include "Marrowgate_Layer.h"
#include "Math_Matrix4x4.h"
#include "Math_Vector3D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
    using Marrowgate::GameObject;
    using Marrowgate::Layer;

    // Copies by pointer and length, so the text needs no terminator, and gives the tests a type
    // that joins with literals and compares by content.
    inline std::string Str(const Core::String& text)
    {
        return std::string(text.data(), text.size());
    }

    // One log for all probes in the order their callbacks ran, so a test can check the order
    // between objects and not just within one. It outlives a single test, hence the clearing in
    // SetUp.
    std::vector<std::string> trace;

    // A game object that logs its callbacks and can add another object to its own layer from
    // inside one, which is how the tests reach the layer in the middle of a commit or a step.
    class Probe : public GameObject
    {
    public:
        explicit Probe(const char* objectName) { SetName(objectName); }
        void OnStart() override
        {
            trace.push_back(Str(GetName()) + ".OnStart");
            if (spawnOnStart != nullptr)
                GetLayer()->AddGameObject(spawnOnStart);
        }
        void OnEnd() override { trace.push_back(Str(GetName()) + ".OnEnd"); }
        void Update(float dt) override
        {
            (void)dt;
            trace.push_back(Str(GetName()) + ".Update");
            if (spawnOnUpdate != nullptr)
            {
                // Runs while the layer is stepping its objects, so the new object has to wait in
                // the queue for the next update.
                GetLayer()->AddGameObject(spawnOnUpdate);
                // Cleared so that later updates do not offer the same object again.
                spawnOnUpdate = nullptr;
            }
        }
        void PostUpdate(float dt) override
        {
            (void)dt;
            trace.push_back(Str(GetName()) + ".PostUpdate");
        }
        void Release() override
        {
            // Counts calls, not effects: a layer that released an object twice would show here as
            // 2.
            ++releases;
            GameObject::Release();
        }
        // Plain pointers that own nothing; the test holds the spawned object in a SmartPtr of its
        // own.
        GameObject* spawnOnStart = nullptr;
        GameObject* spawnOnUpdate = nullptr;
        int releases = 0;
    };

    class LayerTest : public ::testing::Test
    {
    protected:
        void SetUp() override { trace.clear(); }
        // Also runs after tests that have released the layer themselves, so it relies on a
        // repeated release doing nothing.
        void TearDown() override { layer->ReleaseFromEngines(); }
        // Made anew for each test. The 5 is the layer's depth, which the transform test expects to
        // find in z.
        Core::SmartPtr<Layer> layer = new Layer(5.0f);
    };

    TEST_F(LayerTest, AdditionsWaitForTheNextUpdateAndStartBeforeAnyStep)
    {
        Core::SmartPtr<Probe> first = new Probe("first");
        Core::SmartPtr<Probe> late = new Probe("late");
        first->spawnOnUpdate = late;
        layer->AddGameObject(first);
        EXPECT_EQ(layer->GetGameObjectsCount(), 0u);
        // The object knows its layer from the moment it is queued, though the count above does not
        // include it yet.
        EXPECT_EQ(first->GetLayer(), layer.Get());

        layer->Update(0.1f);   // first joins and steps; late is queued
        EXPECT_EQ(layer->GetGameObjectsCount(), 1u);
        EXPECT_EQ(layer->GetPendingAdditionsCount(), 1u);
        // Drops first's own OnStart and Update from the earlier pass, leaving just the second
        // update in the log.
        trace.clear();
        layer->Update(0.1f);   // late joins, started before any step
        EXPECT_EQ(trace, (std::vector<std::string>{"late.OnStart", "first.Update", "late.Update"}));
    }

    // Unlike an addition made during Update, one made during OnStart is taken up by the commit
    // already running: the child starts after its parent and both step in that same update.
    TEST_F(LayerTest, AnObjectAddedByOnStartJoinsInTheSameCommit)
    {
        Core::SmartPtr<Probe> parent = new Probe("parent");
        Core::SmartPtr<Probe> child = new Probe("child");
        parent->spawnOnStart = child;
        layer->AddGameObject(parent);
        layer->Update(0.1f);
        EXPECT_EQ(layer->GetGameObjectsCount(), 2u);
        EXPECT_EQ(trace, (std::vector<std::string>{"parent.OnStart", "child.OnStart", "parent.Update", "child.Update"}));
    }

    TEST_F(LayerTest, AnObjectAddedAndRemovedInOneFrameStartsEndsAndIsReleasedInOneUpdate)
    {
        Core::SmartPtr<Probe> object = new Probe("brief");
        layer->AddGameObject(object);
        EXPECT_TRUE(layer->RemoveGameObject(object));
        EXPECT_FALSE(layer->RemoveGameObject(object));   // a second request is refused
        layer->Update(0.1f);
        // There is no Update between the two: the object is started and ended without being
        // stepped.
        EXPECT_EQ(trace, (std::vector<std::string>{"brief.OnStart", "brief.OnEnd"}));
        // The test's own SmartPtr keeps the object alive after the layer has let go, so its state
        // can still be read.
        EXPECT_EQ(object->releases, 1);
        EXPECT_TRUE(object->IsDestroyed());
        EXPECT_EQ(layer->GetGameObjectsCount(), 0u);
    }

    TEST_F(LayerTest, RefusesNullPlacedAndForeignObjects)
    {
        Core::SmartPtr<Layer> other = new Layer(0.0f);
        Core::SmartPtr<Probe> object = new Probe("o");
        EXPECT_FALSE(layer->AddGameObject(nullptr));
        EXPECT_TRUE(layer->AddGameObject(object));
        // Refused while the first addition is still queued, since no update has run: being pending
        // already counts as being placed.
        EXPECT_FALSE(layer->AddGameObject(object));
        EXPECT_FALSE(other->AddGameObject(object));
        EXPECT_FALSE(other->RemoveGameObject(object));
        EXPECT_FALSE(layer->RemoveGameObject(nullptr));
        // TearDown releases the fixture's layer alone, so this second one is released by hand.
        other->ReleaseFromEngines();
    }

    TEST_F(LayerTest, StepsObjectsInAscendingIdWhateverTheAdditionOrder)
    {
        // Made in the order a, b, c and added as c, a, b, so a layer that stepped by order of
        // addition would log c first. The expected log relies on ids rising in the order of
        // making.
        Core::SmartPtr<Probe> a = new Probe("a");
        Core::SmartPtr<Probe> b = new Probe("b");
        Core::SmartPtr<Probe> c = new Probe("c");
        layer->AddGameObject(c);
        layer->AddGameObject(a);
        layer->AddGameObject(b);
        layer->Update(0.1f);
        trace.clear();
        layer->Update(0.1f);
        layer->PostUpdate(0.1f);
        EXPECT_EQ(trace, (std::vector<std::string>{"a.Update", "b.Update", "c.Update", "a.PostUpdate", "b.PostUpdate",
                                                   "c.PostUpdate"}));
        Layer::ObjectList list;
        layer->ListGameObjects(list);
        ASSERT_EQ(list.size(), 3u);
        EXPECT_LT(list[0]->GetID(), list[1]->GetID());
        EXPECT_LT(list[1]->GetID(), list[2]->GetID());
    }

    TEST_F(LayerTest, RenamingMovesAnObjectBetweenNameListsAtOnceEvenWhilePending)
    {
        Core::SmartPtr<Probe> object = new Probe("old");
        layer->AddGameObject(object);
        object->SetName("new");
        Layer::ObjectList list;
        layer->ListGameObjectsByName("new", list);
        EXPECT_EQ(list.size(), 1u);
        // The list still holds the object found under "new", so finding it empty afterwards also
        // shows that the call replaces what the list held.
        layer->ListGameObjectsByName("old", list);
        EXPECT_TRUE(list.empty());
        EXPECT_TRUE(layer->HasNameEntry("old"));   // the emptied name stays indexed

        layer->Update(0.1f);
        layer->RemoveGameObject(object);
        layer->ListGameObjectsByName("new", list);
        EXPECT_TRUE(list.empty());                 // gone from the index at the request
    }

    TEST_F(LayerTest, ReleasingTwiceReleasesTheObjectsOnce)
    {
        Core::SmartPtr<Probe> object = new Probe("o");
        layer->AddGameObject(object);
        layer->Update(0.1f);
        layer->ReleaseFromEngines();
        layer->ReleaseFromEngines();
        EXPECT_EQ(object->releases, 1);
        EXPECT_TRUE(layer->IsReleased());
    }

    TEST_F(LayerTest, TransformIsTranslationTimesRotationTimesScale)
    {
        layer->SetScale(2.0f, 3.0f);
        layer->SetRotation(90.0f);
        // For example (1, 1, 2) is scaled to (2, 3, 2), as z keeps its size, turned to (-3, 2, 2)
        // and lifted to (-3, 2, 7). Turning before scaling would give (-2, 3, 7) instead, so the
        // uneven scale is what tells the two orders apart.
        struct Case
        {
            Math::Vector3D local;
            Math::Vector3D landed;
        };
        // Scaled first (x by 2, y by 3), then turned a quarter to the left,
        // then lifted to the layer's depth of 5.
        const Case cases[] = {
            {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 5.0f}},
            {{1.0f, 0.0f, 0.0f}, {0.0f, 2.0f, 5.0f}},
            {{0.0f, 1.0f, 0.0f}, {-3.0f, 0.0f, 5.0f}},
            {{1.0f, 1.0f, 2.0f}, {-3.0f, 2.0f, 7.0f}},
        };
        const Math::Matrix4x4& transform = layer->GetNode()->GetTransformation();
        for (const Case& c : cases)
        {
            const Math::Vector3D landed = transform.TransformPoint(c.local);
            // Compared with a tolerance because the cosine of a quarter turn does not come out as
            // exactly zero in floating point.
            EXPECT_NEAR(landed.x, c.landed.x, 1e-5f) << c.local.x << ", " << c.local.y;
            EXPECT_NEAR(landed.y, c.landed.y, 1e-5f) << c.local.x << ", " << c.local.y;
            EXPECT_NEAR(landed.z, c.landed.z, 1e-5f) << c.local.x << ", " << c.local.y;
        }
    }
}
