// A member whose host goes away asks, from the hook that tells it
// (OnPlayerLeft for itself, then OnSessionEnded), to join another host, to
// host, to stop, or to start its network game again and join: each request
// is carried out after the session's end or refused with false and one
// line, never answered true and then undone. The hosts are plain sockets on
// the loopback address (fake_host.h).

#include "fake_host.h"
#include "game_test_fixture.h"

#include "Network_MarrowNet.h"

#include <functional>
#include <memory>
#include <string>

namespace
{
    using namespace GameTest;
    using namespace NetTest;

    enum class EndHook
    {
        OwnLeft,
        SessionEnded,
    };

    enum class EndAct
    {
        JoinOther,
        Host,
        Stop,
        RestartThenJoin,
    };

    // A member game that does what its row asks, once, from the hook.
    class EndHookGame : public TestGame
    {
    public:
        using TestGame::TestGame;

        void OnPlayerLeft(Marrowgate::MarrowPlayer* player) override
        {
            if (player->IsLocal())
                Fire(EndHook::OwnLeft);
        }
        void OnSessionEnded() override { Fire(EndHook::SessionEnded); }

        void Fire(EndHook fired)
        {
            if (fired != hook || fired_)
                return;
            fired_ = true;
            Marrowgate::MarrowNet* net = GetNetworkEngine();
            switch (act)
            {
            case EndAct::JoinOther:
                answer = net->Join("member", other, "");
                break;
            case EndAct::Host:
                answer = HostNetworkGame("hooks", "again", "", 4);
                break;
            case EndAct::Stop:
                answer = NetworkShutdown();
                break;
            case EndAct::RestartThenJoin:
                answer = NetworkStart("hooks") && net->Join("member", other, "");
                break;
            }
        }

        EndHook hook = EndHook::SessionEnded;
        EndAct act = EndAct::JoinOther;
        Network::SocketAddress other;
        bool fired_ = false;
        bool answer = false;
    };

    class SessionHooksTest : public GameFixture
    {
    };

    TEST_F(SessionHooksTest, ARequestFromTheHookOfASessionsEndIsCarriedOutAfterItOrRefusedAloud)
    {
        struct Row
        {
            const char* what;
            EndHook hook;
            EndAct act;
            bool answer;              // what the request answers in the hook
            const char* refusal;      // the line that says it was refused, when it was
            bool joined;              // after it: a member of the other host
            bool hosting;             // after it: hosting
            bool active;              // after it: the network layer is started
        };
        const Row rows[] = {
            {"join from OnSessionEnded", EndHook::SessionEnded, EndAct::JoinOther, true, nullptr, true, false, true},
            {"host from OnSessionEnded", EndHook::SessionEnded, EndAct::Host, true, nullptr, false, true, true},
            {"stop from OnSessionEnded", EndHook::SessionEnded, EndAct::Stop, true, nullptr, false, false, false},
            {"start and join from OnSessionEnded", EndHook::SessionEnded, EndAct::RestartThenJoin, false,
             "shutdown or restart waits", false, false, true},
            {"join from OnPlayerLeft", EndHook::OwnLeft, EndAct::JoinOther, false, "this game's session ends", false,
             false, true},
            {"host from OnPlayerLeft", EndHook::OwnLeft, EndAct::Host, true, nullptr, false, true, true},
            {"stop from OnPlayerLeft", EndHook::OwnLeft, EndAct::Stop, true, nullptr, false, false, false},
            {"start and join from OnPlayerLeft", EndHook::OwnLeft, EndAct::RestartThenJoin, false,
             "shutdown or restart waits", false, false, true},
        };
        // What follows the row's request, in its game.
        const auto check = [&](const Row& row, EndHookGame& game, FakeHost& other, const std::string& errors) {
            Marrowgate::MarrowNet* net = game.GetNetworkEngine();
            EXPECT_EQ(game.answer, row.answer);
            if (row.refusal != nullptr)
            {
                EXPECT_NE(errors.find(row.refusal), std::string::npos) << errors;
            }
            EXPECT_EQ(net->IsActive(), row.active);
            EXPECT_EQ(net->IsHosting(), row.hosting);
            EXPECT_EQ(game.IsNetworkGame(), row.joined || row.hosting);
            if (row.joined)
            {
                // The other host's session, whole: its host and this game.
                ASSERT_NE(net->GetLocalPlayer(), nullptr);
                EXPECT_EQ(net->GetLocalPlayer()->GetID(), 2u);
                EXPECT_EQ(net->GetAllPlayers()->GetMembers().size(), 2u);
                EXPECT_FALSE(net->Join("member", other.address, "")) << "already a member";
                EXPECT_GE(other.CountHeard(Marrowgate::WireJoinRequest), 1u);
                return;
            }
            if (row.hosting)
            {
                EXPECT_TRUE(net->IsServer());
                return;
            }
            // Refused or stopped: the game joins the other host now.
            if (!row.active)
            {
                ASSERT_TRUE(game.NetworkStart("hooks"));
            }
            EXPECT_TRUE(net->Join("member", other.address, ""));
            EXPECT_TRUE(game.IsNetworkGame());
        };
        const auto play = [&](const Row& row) {
            TestFactory factory;
            EndHookGame game(&factory);
            game.Start();
            game.GetNetworkEngine()->SetHostAddress(Loopback);
            auto first = std::make_unique<FakeHost>();
            FakeHost other;
            game.hook = row.hook;
            game.act = row.act;
            game.other = other.address;
            const bool joined =
                game.NetworkStart("hooks") && game.GetNetworkEngine()->Join("member", first->address, "");
            testing::internal::CaptureStderr();
            first.reset();
            const bool fired = joined && PumpUntil([&] { game.Step(); }, [&] { return game.fired_; });
            for (int i = 0; i < 10 && fired; ++i)
                game.Step();
            const std::string errors = testing::internal::GetCapturedStderr();
            EXPECT_TRUE(joined && fired);
            if (joined && fired)
                check(row, game, other, errors);
            game.Shutdown();
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.what);
            play(row);
        }
    }
}
