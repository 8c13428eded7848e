// Ending a network game from inside its own callbacks: the game may shut the
// layer down, or shut it down and host anew, while the layer delivers the
// event that made it decide; a session may not be destroyed from its own.

#include "host_fixture.h"

#include <string>

namespace
{
    using namespace NetTest;
    using Marrowgate::MarrowNet;

    // What the game does when it hears a player join: end the game, or end
    // it and host a new one, as a script's "NetworkShutdown" and
    // "HostNetworkGame" would.
    struct Plan
    {
        MarrowNet* net = nullptr;
        bool hostAgain = false;
        int broadcastPort = 0;
        bool acted = false;
        bool calls = true;  // every call the game made succeeded
    };
    Plan plan;

    bool ActOnJoin(Marrowgate::NetMessage* message)
    {
        HearMessage(message);
        const bool remoteJoined = message->kind == Marrowgate::NetPlayerJoined &&
                                  !static_cast<Marrowgate::NetPlayerMessage*>(message)->player->IsLocal();
        if (!remoteJoined || plan.acted)
            return true;
        plan.acted = true;
        plan.calls = plan.net->Shutdown();
        if (plan.hostAgain)
        {
            plan.calls = plan.net->Start(true, &ActOnJoin, "again", "", 5, 3, 60, plan.broadcastPort, 0) && plan.calls;
            plan.calls = plan.net->Host("host again", 4, 3, 0.25f) && plan.calls;
        }
        return true;
    }

    class TeardownTest : public HostFixture
    {
    };

    TEST_F(TeardownTest, TheGameEndsOrRestartsItsNetworkGameFromACallbackOnceDeliveryIsOver)
    {
        const int advertPort = FreePort();
        for (const bool hostAgain : {false, true})
        {
            SCOPED_TRACE(hostAgain ? "host again" : "shut down");
            net.Shutdown();
            heardByGame.clear();
            plan = Plan{&net, hostAgain, advertPort};
            net.SetHostAddress(Loopback);
            ASSERT_TRUE(net.Start(true, &ActOnJoin, "first", "", 5, 3, 60, advertPort, 0));
            ASSERT_TRUE(net.Host("host", 4, 3, 0.25f));
            const Network::SocketAddress firstHost = net.GetServerAddress();

            RawPeer joiner(firstHost);
            ASSERT_TRUE(joiner.SendFrame(Marrowgate::WireJoinRequest, JoinRequest("joiner")));
            ASSERT_TRUE(PumpUntil([&] { net.Update(1.0f / 60.0f); }, [&] { return plan.acted; }));
            EXPECT_TRUE(plan.calls);
            EXPECT_FALSE(net.IsTeardownPending());
            EXPECT_EQ(net.IsActive(), hostAgain);
            EXPECT_EQ(net.IsHosting(), hostAgain);

            // The first session ended (its host left) after the join it was
            // telling of, and the second began after that.
            std::vector<int32_t> kinds;
            for (const HeardMessage& heard : heardByGame)
                kinds.push_back(heard.kind);
            std::vector<int32_t> expected = {Marrowgate::NetSessionHosted, Marrowgate::NetPlayerJoined,
                                             Marrowgate::NetJoinRequest,  Marrowgate::NetPlayerJoined,
                                             Marrowgate::NetPlayerLeft,   Marrowgate::NetSessionEnded};
            if (hostAgain)
                expected.insert(expected.end(), {Marrowgate::NetSessionHosted, Marrowgate::NetPlayerJoined});
            EXPECT_EQ(kinds, expected);

            // The joiner's connection went with the first session.
            std::vector<Network::Frame> frames;
            EXPECT_TRUE(PumpUntil([&] { PAL::Sleep(1); }, [&] { return !joiner.Poll(frames); }));
            if (hostAgain)
            {
                RawPeer second(net.GetServerAddress());
                host = net.GetServerAddress();
                EXPECT_GT(Join(second, "second"), 0u);
            }
        }
    }

    struct Destroyer
    {
        Network::Marrow_Network_Manager manager;
        int refused = 0;

        static bool OnEvent(Network::NetworkEvent& event)
        {
            auto* self = static_cast<Destroyer*>(event.session->GetUserData());
            if (self != nullptr && event.kind == Network::DataReceived && !self->manager.DestroySession(event.session))
                ++self->refused;
            return true;
        }
    };

    TEST(SessionTeardownTest, ASessionIsNotDestroyedFromInsideItsOwnDelivery)
    {
        Destroyer destroyer;
        Network::Marrow_Session* session =
            destroyer.manager.CreateSession("s", "", false, &Destroyer::OnEvent, 0, false, 0, 0, 1, Loopback);
        ASSERT_NE(session, nullptr);
        session->SetUserData(&destroyer);
        ASSERT_NE(session->CreateSocket(4, Network::UdpSocket, Address(0), Network::ModeWatched,
                                        Network::OptionNonBlocking),
                  nullptr);
        Network::SocketAddress self;
        ASSERT_TRUE(session->GetSocketAddress(4, self));
        ASSERT_TRUE(session->Send(4, 1, "x", 1, self));
        ASSERT_TRUE(PumpUntil([&] { session->ProcessEvents(5, 3, nullptr, nullptr); },
                              [&] { return destroyer.refused == 1; }));
        EXPECT_EQ(destroyer.manager.GetSessionCount(), 1u);
        session->SetUserData(nullptr);
        EXPECT_TRUE(destroyer.manager.DestroySession(session));
    }
}
