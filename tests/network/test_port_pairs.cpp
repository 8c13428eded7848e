// A host's listener and UDP socket share one port. When the system chooses
// it and another socket holds its UDP twin, the host takes another pair, a
// bounded number of times; a port the game named is used as it is or
// refused.

#include "host_fixture.h"
#include "udp_port_taker.h"

namespace
{
    using namespace NetTest;
    using Marrowgate::MarrowNet;

    class PortPairTest : public HostFixture
    {
    protected:
        void SetUp() override { heardByGame.clear(); }

        bool StartAndHost(int sessionPort)
        {
            net.SetHostAddress(Loopback);
            if (!net.IsActive() && !net.Start(true, &HearMessage, "pairs", "", 5, 3, 60, FreePort(), sessionPort))
                return false;
            const bool hosted = net.Host("host", 8, 3, 0.25f);
            host = net.GetServerAddress();
            return hosted;
        }

        Network::SocketAddress AddressOf(int32_t key)
        {
            Network::SocketAddress address;
            EXPECT_TRUE(Session().GetSocketAddress(key, address)) << "key " << key;
            return address;
        }

        void ExpectNoHostSockets()
        {
            EXPECT_FALSE(Session().HasSocket(MarrowNet::ServerListenerKey));
            EXPECT_FALSE(Session().HasSocket(MarrowNet::ServerUdpKey));
            EXPECT_FALSE(net.IsNetworkGame());
        }
    };

    TEST_F(PortPairTest, AChosenPortWhoseUdpTwinIsHeldIsGivenBackForAnotherPair)
    {
        for (const int held : {1, MarrowNet::PortPairTries - 1})
        {
            SCOPED_TRACE(held);
            {
                UdpPortTaker taker(held);
                ASSERT_TRUE(StartAndHost(0));
                EXPECT_EQ(taker.Asked(), held + 1);
                ASSERT_EQ(taker.Taken().size(), static_cast<size_t>(held));
                const Network::SocketAddress listener = AddressOf(MarrowNet::ServerListenerKey);
                EXPECT_TRUE(AddressOf(MarrowNet::ServerUdpKey).SameEndpoint(listener));
                EXPECT_TRUE(host.SameEndpoint(listener));
                EXPECT_FALSE(taker.WasTaken(PAL::NetworkToHost16(listener.address.port)));
            }
            // The pairs given back leave nothing behind that ends the
            // session: it runs on, and a member joins by its listener.
            for (int i = 0; i < 5; ++i)
                Frame();
            EXPECT_TRUE(net.IsNetworkGame());
            EXPECT_EQ(Session().GetConnectionCount(MarrowNet::ServerListenerKey), 0u);
            const Member member = JoinNew("member");
            EXPECT_EQ(member.id, 2u);
            ASSERT_TRUE(net.Shutdown());
        }
    }

    TEST_F(PortPairTest, AHostWhoseEveryPairIsHeldFailsHavingOpenedNothingAndMayHostOnceAPortIsFree)
    {
        {
            UdpPortTaker taker(MarrowNet::PortPairTries);
            EXPECT_FALSE(StartAndHost(0));
            EXPECT_EQ(taker.Asked(), MarrowNet::PortPairTries);
            ExpectNoHostSockets();
        }
        ASSERT_TRUE(StartAndHost(0));
        EXPECT_TRUE(AddressOf(MarrowNet::ServerUdpKey).SameEndpoint(AddressOf(MarrowNet::ServerListenerKey)));
    }

    TEST_F(PortPairTest, ANamedPortWhoseUdpTwinIsHeldIsRefusedWithoutAnotherTry)
    {
        // A port free a moment ago; one whose listener another program
        // takes first never comes to its twin, and the next is tried.
        int port = 0;
        for (int tries = 0; tries < 20; ++tries)
        {
            port = FreePort(port);
            ASSERT_NE(port, 0);
            UdpPortTaker taker(1);
            EXPECT_FALSE(StartAndHost(port));
            if (taker.Asked() == 0)
            {
                ASSERT_TRUE(net.Shutdown());
                continue;
            }
            EXPECT_EQ(taker.Asked(), 1);
            ExpectNoHostSockets();
            return;
        }
        FAIL() << "no port tried came to its twin: each listener's bind failed";
    }
}
