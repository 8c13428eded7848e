// What a program hands the game network layer beside its messages: a world
// replaced while the layer holds objects through the old one, and frame
// steps that are no time at all.

#include "fake_world.h"
#include "net_test_support.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    using namespace NetTest;
    using Marrowgate::MarrowNet;

    class LayerInputsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            net.SetHostAddress(Loopback);
            ASSERT_TRUE(net.Start(true, &Quiet, "inputs", "", 5, 3, 60, FreePort(), 0));
            ASSERT_TRUE(net.Host("host", 4, 3, 0.25f));
        }

        MarrowNet net;
    };

    // The layer holds its prototypes and networked objects through the world
    // they came from; a new world (or none) finds them let go there, and the
    // layer's frames go on.
    TEST_F(LayerInputsTest, AWorldReplacedLetsGoOfWhatTheLayerHeldThroughTheOldOne)
    {
        FakeWorld next;
        const std::pair<const char*, Marrowgate::NetworkWorld*> cases[] = {
            {"another world", &next},
            {"no world", nullptr},
        };
        for (const auto& [what, replacement] : cases)
        {
            SCOPED_TRACE(what);
            FakeWorld first;
            net.SetWorld(&first);
            FakeObject* prototype = first.Make("prototype");
            FakeObject* object = first.Make("object");
            object->inLayer = true;
            ASSERT_TRUE(net.AddBaseNetObject(FakeWorld::As(prototype), "box"));
            ASSERT_TRUE(net.SendCreateObject(FakeWorld::As(object), 1, nullptr));
            ASSERT_EQ(prototype->references + object->references, 2);

            net.SetWorld(replacement);
            EXPECT_EQ(prototype->references, 0);
            EXPECT_EQ(object->references, 0);
            EXPECT_EQ(net.GetNetworkObjectCount(), 0u);
            EXPECT_EQ(net.FindNetworkPrototype("box"), nullptr);
            for (int frame = 0; frame < 3; ++frame)
                net.Update(1.0f / 30.0f);
        }
    }

    // A step that is not a number or negative counts as none: the state is
    // sent at its rate in the frames after it, and the adverts heard still
    // age out.
    TEST_F(LayerInputsTest, AFrameStepThatIsNoTimeCountsAsNone)
    {
        const float steps[] = {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity(),
                               -1.0f};
        for (const float step : steps)
        {
            SCOPED_TRACE(step);
            Marrowgate::MarrowBroadcast found;
            found.address = Address(1);
            net.AddFoundSession(found);
            net.Update(step);
            net.AgeFoundSessions(step);
            // At 60 sends a second and 30 frames a second, one state set per frame.
            for (int frame = 0; frame < 5; ++frame)
            {
                net.Update(1.0f / 30.0f);
                EXPECT_EQ(net.GetSendsThisFrame(), 1u) << "frame " << frame;
            }
            net.Update(net.GetBroadcastTimeOut());
            EXPECT_TRUE(net.GetFoundSessions().empty());
        }
    }
}
