// The network message callback turns the network layer's messages into the
// game's hooks.

#include "game_test_fixture.h"

#include "Network_MarrowNet.h"

namespace
{
    using namespace GameTest;

    // Each hook writes a line to the trace, so one comparison covers both the order of the calls
    // and their arguments.
    class NetworkGame : public TestGame
    {
    public:
        using TestGame::TestGame;
        bool OnPlayerJoinRequest(Marrowgate::MarrowPlayer* player) override
        {
            Note("join request " + std::to_string(player->GetID()));
            // The answer becomes the callback's result: player 7 is let in and player 13 is not.
            return player->GetID() != 13;
        }
        void OnJoinResult(int32_t code) override { Note("join result " + std::to_string(code)); }
        void OnSessionHosted() override { Note("hosted"); }
        void OnSessionEnded() override { Note("ended"); }
        void OnTextMessage(Marrowgate::MarrowPlayer*, const Core::String& text) override
        {
            Note("text " + Str(text));
        }
    };

    class GameNetworkTest : public GameFixture
    {
    };

    TEST_F(GameNetworkTest, MessagesReachTheHooksAndJoinRequestsGetTheHooksAnswer)
    {
        EXPECT_FALSE(Marrowgate::Game::NetworkMessageCallback(nullptr));   // no game
        TestFactory factory;
        NetworkGame game(&factory);
        Marrowgate::MarrowPlayer welcome(7);
        Marrowgate::MarrowPlayer refused(13);
        Marrowgate::NetSessionMessage hosted(0);
        Marrowgate::NetPlayerMessage request(2, &welcome);
        Marrowgate::NetPlayerMessage refusedRequest(2, &refused);
        Marrowgate::NetDataMessage accepted(3);
        // A join result carries one four-byte number. A player id such as 5 reaches the hook as 0,
        // while a negative value such as -2 arrives unchanged.
        const int32_t newPlayerId = 5;
        // The message points at the test's own integer instead of holding the number, so the
        // integer has to live until the callback has run.
        accepted.data = &newPlayerId;
        accepted.size = 4;
        Marrowgate::NetDataMessage declined(3);
        const int32_t refusal = -2;
        declined.data = &refusal;
        declined.size = 4;
        Marrowgate::NetTextMessage text(&welcome, "hello");
        Marrowgate::NetSessionMessage ended(8);
        // No hook answers to kind 42: the callback still returns true but the trace gains nothing,
        // so eight messages leave seven lines.
        Marrowgate::NetSessionMessage unknown(42);

        EXPECT_TRUE(Marrowgate::Game::NetworkMessageCallback(&hosted));
        EXPECT_TRUE(Marrowgate::Game::NetworkMessageCallback(&request));
        EXPECT_FALSE(Marrowgate::Game::NetworkMessageCallback(&refusedRequest));
        EXPECT_TRUE(Marrowgate::Game::NetworkMessageCallback(&accepted));
        EXPECT_TRUE(Marrowgate::Game::NetworkMessageCallback(&declined));
        EXPECT_TRUE(Marrowgate::Game::NetworkMessageCallback(&text));
        EXPECT_TRUE(Marrowgate::Game::NetworkMessageCallback(&ended));
        EXPECT_TRUE(Marrowgate::Game::NetworkMessageCallback(&unknown));
        EXPECT_EQ(Trace(), (std::vector<std::string>{"hosted", "join request 7", "join request 13", "join result 0",
                                                     "join result -2", "text hello", "ended"}));
    }

    TEST_F(GameNetworkTest, HostingNeedsAStartedNetworkLayer)
    {
        TestFactory factory;
        TestGame game(&factory);
        // Before NetworkStart has run, hosting is turned down with false and the game stays
        // usable: the start that follows must still succeed.
        EXPECT_FALSE(game.HostNetworkGame("game", "session", "", 4));
        EXPECT_TRUE(game.NetworkStart("game"));
        EXPECT_FALSE(game.IsNetworkGame());   // no session without a transport
        EXPECT_TRUE(game.NetworkShutdown());
        // The first call has already ended the network layer, so a second one finds nothing to
        // shut down and says so with false.
        EXPECT_FALSE(game.NetworkShutdown());
    }
}
