// Game objects in a layer: deferred removal, life time, renaming.

#include "Core_File.h"
#include "Marrowgate_GameObject.h"
#include "Marrowgate_Layer.h"

#include <gtest/gtest.h>

namespace
{
    using Marrowgate::GameObject;
    using Marrowgate::Layer;

    // Counts the calls a layer makes on its objects, so the tests can tell when one joined, ran
    // and left.
    class Recorder : public GameObject
    {
    public:
        void OnStart() override { ++starts; }
        void OnEnd() override { ++ends; }
        void Update(float dt) override
        {
            (void)dt;
            ++updates;
        }
        int starts = 0;
        int ends = 0;
        int updates = 0;
    };

    class LayerObjectTest : public ::testing::Test
    {
    protected:
        Core::SmartPtr<Layer> layer = MARROW_NEW Layer(0.0f);
        // Runs before the fixture's members are destroyed, so the layer leaves the engines while
        // it is still whole.
        void TearDown() override { layer->ReleaseFromEngines(); }
    };

    TEST_F(LayerObjectTest, AnObjectDestroyedBeforeJoiningCanStillBeDestroyedAfter)
    {
        Core::SmartPtr<Recorder> object = MARROW_NEW Recorder();
        // There is no layer to carry this out, so it must leave no request behind that would turn
        // the later Destroy into a mere repeat.
        object->Destroy();
        ASSERT_TRUE(layer->AddGameObject(object));
        // Adding is deferred: this update commits the object and calls OnStart.
        layer->Update(0.1f);
        EXPECT_EQ(layer->GetGameObjectsCount(), 1u);
        EXPECT_EQ(object->starts, 1);

        object->Destroy();
        EXPECT_TRUE(object->IsDestroyRequested());
        // Removal is deferred too. Destroy only set the request; this update calls OnEnd, clears
        // the layer pointer and marks the object destroyed. The test's own smart pointer keeps it
        // readable afterwards.
        layer->Update(0.1f);
        EXPECT_EQ(layer->GetGameObjectsCount(), 0u);
        EXPECT_EQ(object->ends, 1);
        EXPECT_TRUE(object->IsDestroyed());
        EXPECT_EQ(object->GetLayer(), nullptr);
    }

    TEST_F(LayerObjectTest, AnExpiredObjectIsRemovedAtTheNextLayerUpdate)
    {
        Core::SmartPtr<Recorder> object = MARROW_NEW Recorder();
        object->SetLifeTime(0.25f);
        layer->AddGameObject(object);
        layer->Update(0.1f);   // commit, age 0.1
        layer->Update(0.1f);   // age 0.2
        layer->Update(0.1f);   // age 0.3: destroyed, no update
        // Updates ran at the ages 0.1 and 0.2. At 0.3 the age passes 0.25, so the object requests
        // its removal instead of updating.
        EXPECT_EQ(object->updates, 2);
        EXPECT_TRUE(object->IsDestroyRequested());
        object->Destroy();     // a second request changes nothing
        layer->Update(0.1f);
        // Two requests were made, by the expiry and by the explicit call, yet OnEnd ran once.
        EXPECT_EQ(object->ends, 1);
        EXPECT_EQ(layer->GetGameObjectsCount(), 0u);
    }

    TEST_F(LayerObjectTest, ACloneOfARemovedObjectJoinsAsANewObject)
    {
        Core::SmartPtr<Recorder> object = MARROW_NEW Recorder();
        layer->AddGameObject(object);
        layer->Update(0.1f);
        object->Destroy();
        layer->Update(0.1f);
        ASSERT_TRUE(object->IsReleased());
        // Release is final: the layer turns the old object away, while a clone, which starts
        // without that flag, is accepted.
        EXPECT_FALSE(layer->AddGameObject(object));

        Core::SmartPtr<GameObject> copy = object->Clone();
        EXPECT_TRUE(layer->AddGameObject(copy));
        layer->Update(0.1f);
        EXPECT_EQ(layer->FindGameObjectById(copy->GetID()), copy.Get());
    }

    TEST_F(LayerObjectTest, RenamingMovesTheObjectInTheLayersNameIndex)
    {
        Core::SmartPtr<GameObject> object = MARROW_NEW GameObject();
        object->SetName("before");
        layer->AddGameObject(object);
        // Renamed while the addition is still pending, so the index must already cover objects
        // that are not yet committed.
        object->SetName("after");
        Layer::ObjectList found;
        layer->ListGameObjectsByName("before", found);
        EXPECT_TRUE(found.empty());
        layer->ListGameObjectsByName("after", found);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0], object.Get());
    }

    // The name index files an object under the name it has, whoever names
    // it: an object renamed once its removal is queued leaves no entry
    // behind when it goes, and a network copy renamed by its peer's sync
    // record is found under its new name.
    TEST_F(LayerObjectTest, TheNameIndexFollowsEveryRenamingAndForgetsAnObjectThatLeft)
    {
        Core::SmartPtr<GameObject> leaving = MARROW_NEW GameObject();
        leaving->SetName("loop37");
        layer->AddGameObject(leaving);
        layer->Update(0.1f);
        ASSERT_TRUE(layer->RemoveGameObject(leaving));
        // The removal is queued but not carried out, so renaming must not file the object in the
        // index again.
        leaving->SetName("renamed");
        Layer::ObjectList found;
        layer->ListGameObjectsByName("renamed", found);
        EXPECT_TRUE(found.empty());
        EXPECT_TRUE(layer->Validate());
        // Carries out the removal. After it neither name may lead to the object, because an entry
        // left behind could outlive it.
        layer->Update(0.1f);
        ASSERT_TRUE(leaving->IsReleased());
        layer->ListGameObjectsByName("renamed", found);
        EXPECT_TRUE(found.empty());
        layer->ListGameObjectsByName("loop37", found);
        EXPECT_TRUE(found.empty());
        EXPECT_TRUE(layer->Validate());

        Core::SmartPtr<GameObject> copy = MARROW_NEW GameObject();
        copy->SetName("copy");
        layer->AddGameObject(copy);
        layer->Update(0.1f);
        Core::SmartPtr<GameObject> peer = MARROW_NEW GameObject();
        peer->SetName("synced");
        Core::MemoryFile record;
        peer->NetworkSyncSend(record);
        // The sync record carries the name, so receiving it renames the copy from inside and must
        // update the index just as SetName does.
        copy->NetworkSyncReceive(record);
        EXPECT_EQ(copy->GetName(), Core::String("synced"));
        layer->ListGameObjectsByName("synced", found);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0], copy.Get());
        // The list still holds the entry of the call before, so an empty result also shows that a
        // listing replaces the old contents.
        layer->ListGameObjectsByName("copy", found);
        EXPECT_TRUE(found.empty());
        EXPECT_TRUE(layer->Validate());
    }
}
