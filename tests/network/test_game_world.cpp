// The game's objects as the network layer reaches them: records written and
// read through the framework, with the object's network stream set only
// for the call.

#include "Engine_Application.h"
#include "Marrowgate_GameObject.h"
#include "Marrowgate_NetworkSeam.h"
#include "Network_MarrowNet.h"
#include "net_test_support.h"

#include <gtest/gtest.h>

namespace
{
    TEST(GameWorldTest, AnObjectsNetworkRecordMakesACopyWithItsIdentityAndPose)
    {
        Marrowgate::NetworkWorld* world = Marrowgate::NetworkSeam::GetGameWorld();
        ASSERT_NE(world, nullptr);
        Core::SmartPtr<Marrowgate::GameObject> original(new Marrowgate::GameObject());
        original->SetName("crate");
        original->SetPosition(Math::Point2D(12.0f, -3.5f));
        world->SetNetworkOwner(original.Get(), new Marrowgate::NetObjectID(4, 9, true));

        Marrowgate::NetworkFile file;
        world->WriteRecord(original.Get(), file);
        EXPECT_EQ(original->GetNetworkStream(), nullptr);

        Core::SmartPtr<Marrowgate::GameObject> copy(world->CloneObject(original.Get()));
        world->SetNetworkOwner(copy.Get(), nullptr);
        Marrowgate::NetworkFile received(file.GetData(), file.GetSize());
        world->ReadRecord(copy.Get(), received);
        EXPECT_FALSE(received.HasReadError());
        EXPECT_EQ(copy->GetNetworkStream(), nullptr);
        EXPECT_EQ(copy->GetName(), "crate");
        EXPECT_FLOAT_EQ(copy->GetPositionX(), 12.0f);
        ASSERT_NE(world->GetNetworkOwner(copy.Get()), nullptr);
        EXPECT_EQ(world->GetNetworkOwner(copy.Get())->ownerId, 4u);
        EXPECT_EQ(world->GetNetworkOwner(copy.Get())->objectId, 9u);

        // A record cut short leaves the stream failed, not over-read.
        Marrowgate::NetworkFile cut(file.GetData(), file.GetSize() / 2);
        Core::SmartPtr<Marrowgate::GameObject> partial(world->CloneObject(original.Get()));
        world->ReadRecord(partial.Get(), cut);
        EXPECT_TRUE(cut.HasReadError());
    }

    // An object read from a stream is made only as a copy of a registered
    // prototype of its class, never from any class by its name.
    TEST(GameWorldTest, ObjectsReadFromANetworkStreamComeOnlyFromPrototypes)
    {
        Marrowgate::MarrowNet net;
        net.SetWorld(Marrowgate::NetworkSeam::GetGameWorld());
        net.SetHostAddress(NetTest::Loopback);
        ASSERT_TRUE(net.Start(true, &NetTest::Quiet, "s", "", 5, 3, 60, NetTest::FreePort(), 0));
        Core::SmartPtr<Marrowgate::GameObject> object(new Marrowgate::GameObject());
        object->SetName("crate");
        Marrowgate::NetworkFile file;
        file.WriteObject(object.Get());

        Marrowgate::NetworkFile unknown(file.GetData(), file.GetSize());
        EXPECT_EQ(unknown.ReadObject(), nullptr);
        EXPECT_TRUE(unknown.HasReadError());

        Core::SmartPtr<Marrowgate::GameObject> prototype(new Marrowgate::GameObject());
        ASSERT_TRUE(net.AddBaseNetObject(prototype.Get(), "crate"));
        EXPECT_FALSE(net.AddBaseNetObject(object.Get(), "crate"));   // the first keeps the name
        Marrowgate::NetworkFile known(file.GetData(), file.GetSize());
        Core::SmartPtr<Core::Object> read(known.ReadObject());
        ASSERT_NE(read.Get(), nullptr);
        EXPECT_EQ(static_cast<Marrowgate::GameObject*>(read.Get())->GetName(), "crate");
        net.Shutdown();
    }
}

// The program entry of the engine asks for an application; these tests never
// run it.
Core::SmartPtr<Engine::Application> CreateApplication(const char* commandLine)
{
    (void)commandLine;
    return nullptr;
}
