// A hosting game whose network hooks end the game, end its network game or
// host anew from inside the hook, for each hook the network layer calls and
// both ways a hook is reached: from inside another call of the layer (the
// game's hosting, its own text, its object's creation or sync, its ending of
// the network game or of itself) and directly from the delivery of what a
// member sent. What the hook ends waits until the layer's call below it and
// the game's own call into the layer have returned; under the sanitizers
// nothing is used after it is freed. The members are plain sockets.

#include "game_test_fixture.h"
#include "host_fixture.h"

#include "Marrowgate_GameObject.h"
#include "Network_MarrowNet.h"

#include <algorithm>
#include <memory>

namespace
{
    using namespace GameTest;
    using namespace NetTest;

    enum class Hook
    {
        Hosted,
        OwnJoined,
        JoinRequest,
        MemberJoined,
        Text,
        GroupData,
        ObjectRecord,
        ObjectSync,
        MemberLeft,
        OwnLeft,
        Ended,
    };

    // What the test does to make the hook run.
    enum class Trigger
    {
        Hosting,         // the game hosts (HostNetworkGame)
        Joining,         // a member's join request arrives
        MemberText,      // a member's text to everyone arrives
        GameText,        // the game's frame sends a text to everyone and hears it itself
        MemberData,      // a member's data to everyone arrives
        CreateObject,    // the game's frame adds a networked object to its level
        FullState,       // a member asks for the whole state (after an object was created)
        SyncObjects,     // a frame sends the objects' state (after an object was created)
        MemberLeaves,    // a member closes its connection
        EndNetworkGame,  // the game ends its network game (NetworkShutdown)
        EndGame,         // the game shuts down
    };

    enum class Act
    {
        EndGame,
        EndNetworkGame,
        HostAnew,
    };

    const char* const TeardownGameId = "teardown";

    class HookedGame : public TestGame
    {
    public:
        using TestGame::TestGame;

        // From now on the hook does what the act says, once.
        void Arm(Hook armedHook, Act armedAct)
        {
            hook = armedHook;
            act = armedAct;
            armed = true;
        }

        void Fired(Hook fired)
        {
            if (!armed || fired != hook || acted)
                return;
            acted = true;
            switch (act)
            {
            case Act::EndGame:
                Shutdown();
                break;
            case Act::EndNetworkGame:
                NetworkShutdown();
                break;
            case Act::HostAnew:
                HostNetworkGame(TeardownGameId, "again", "", 4);
                break;
            }
            // Nothing the hook's caller still uses is gone yet.
            wholeAfterAct = GetNetworkEngine() != nullptr && GetCurrentLevel() != nullptr;
        }

        bool OnPlayerJoinRequest(Marrowgate::MarrowPlayer*) override
        {
            Fired(Hook::JoinRequest);
            return true;
        }
        void OnSessionHosted() override { Fired(Hook::Hosted); }
        void OnSessionEnded() override { Fired(Hook::Ended); }
        void OnPlayerJoined(Marrowgate::MarrowPlayer* player) override
        {
            Fired(player->IsLocal() ? Hook::OwnJoined : Hook::MemberJoined);
        }
        void OnPlayerLeft(Marrowgate::MarrowPlayer* player) override
        {
            Fired(player->IsLocal() ? Hook::OwnLeft : Hook::MemberLeft);
        }
        void OnTextMessage(Marrowgate::MarrowPlayer*, const Core::String&) override { Fired(Hook::Text); }
        void OnDataMessage(Marrowgate::MarrowPlayer*, uint32_t, uint32_t, const void*) override
        {
            Fired(Hook::GroupData);
        }
        void OnUpdate(float dt) override
        {
            TestGame::OnUpdate(dt);
            if (sendTextInFrame)
                GetNetworkEngine()->SendTextToAll(true, "from the game", true);
            if (addObjectInFrame)
                GetCurrentLevel()->GetLayer(1)->AddGameObject(newObject.Get(), true);
            sendTextInFrame = addObjectInFrame = false;
        }

        Hook hook = Hook::Hosted;
        Act act = Act::EndGame;
        bool armed = false;
        bool acted = false;
        bool wholeAfterAct = false;
        bool sendTextInFrame = false;
        bool addObjectInFrame = false;
        Core::SmartPtr<Marrowgate::GameObject> newObject;
    };

    // A networked object whose records tell the game.
    class HookedObject : public Marrowgate::GameObject
    {
    public:
        void NetworkSave(Core::File& stream) override
        {
            GameObject::NetworkSave(stream);
            static_cast<HookedGame*>(Marrowgate::Game::GetInstance())->Fired(Hook::ObjectRecord);
        }
        void NetworkSyncSend(Core::File& stream) override
        {
            GameObject::NetworkSyncSend(stream);
            static_cast<HookedGame*>(Marrowgate::Game::GetInstance())->Fired(Hook::ObjectSync);
        }
    };

    struct HookCase
    {
        const char* what;
        Hook hook;
        Trigger trigger;
    };

    const HookCase hookCases[] = {
        {"hosted, inside the game's hosting", Hook::Hosted, Trigger::Hosting},
        {"the host's own player joined, inside the game's hosting", Hook::OwnJoined, Trigger::Hosting},
        {"a join request, from delivery", Hook::JoinRequest, Trigger::Joining},
        {"a member joined, inside the delivery of its request", Hook::MemberJoined, Trigger::Joining},
        {"a member's text, from delivery", Hook::Text, Trigger::MemberText},
        {"the game's own text, inside its sending", Hook::Text, Trigger::GameText},
        {"a member's data to a group, from delivery", Hook::GroupData, Trigger::MemberData},
        {"an object's record, inside its creation", Hook::ObjectRecord, Trigger::CreateObject},
        {"an object's record, from delivery of a request for the whole state", Hook::ObjectRecord,
         Trigger::FullState},
        {"an object's sync, inside the frame's state send", Hook::ObjectSync, Trigger::SyncObjects},
        {"a member left, from delivery", Hook::MemberLeft, Trigger::MemberLeaves},
        {"the session ended, inside the game's ending of it", Hook::Ended, Trigger::EndNetworkGame},
        {"the host's own player left, inside the game's shutdown", Hook::OwnLeft, Trigger::EndGame},
    };

    class GameNetworkTeardownTest : public GameFixture
    {
    protected:
        // Frames until the hook has acted (the frame it acted in is over).
        static bool StepUntilActed(HookedGame& game)
        {
            return PumpUntil([&] { game.Step(); }, [&] { return game.acted; });
        }

        static uint32_t JoinMember(HookedGame& game, RawPeer& member)
        {
            std::vector<Network::Frame> frames;
            if (!member.SendFrame(Marrowgate::WireJoinRequest, JoinRequest("member")))
                return 0;
            // A game that has shut down makes no more frames.
            PumpUntil(
                [&] {
                    if (game.GetNetworkEngine() != nullptr)
                        game.Step();
                    member.Poll(frames);
                },
                [&] { return JoinAnswerOf(frames) != 0 || game.GetNetworkEngine() == nullptr; });
            return static_cast<uint32_t>(std::max(JoinAnswerOf(frames), 0));
        }

        void RunCase(const HookCase& test, Act act)
        {
            TestFactory factory;
            HookedGame game(&factory);
            game.Start();
            Marrowgate::MarrowNet* net = game.GetNetworkEngine();
            net->SetHostAddress(Loopback);
            ASSERT_TRUE(game.NetworkStart(TeardownGameId));
            if (test.trigger == Trigger::Hosting)
                game.Arm(test.hook, act);
            game.HostNetworkGame(TeardownGameId, "session", "", 4);
            std::unique_ptr<RawPeer> member;
            uint32_t memberId = 0;
            if (!game.acted)
            {
                ASSERT_TRUE(game.IsNetworkGame());
                member = std::make_unique<RawPeer>(net->GetServerAddress());
                if (test.trigger == Trigger::Joining)
                    game.Arm(test.hook, act);
                memberId = JoinMember(game, *member);
                ASSERT_TRUE(game.acted || memberId > 0);
            }
            if (test.trigger == Trigger::CreateObject || test.trigger == Trigger::FullState ||
                test.trigger == Trigger::SyncObjects)
            {
                if (test.trigger == Trigger::CreateObject)
                    game.Arm(test.hook, act);
                game.newObject = new HookedObject();
                game.addObjectInFrame = true;
                game.Step();
            }
            if (!game.armed)
                game.Arm(test.hook, act);
            if (member)
                Cause(game, test.trigger, *member, memberId);
            if (!game.acted)
            {
                ASSERT_TRUE(StepUntilActed(game));
            }

            EXPECT_TRUE(game.wholeAfterAct);
            const bool gameEnds = act == Act::EndGame || test.trigger == Trigger::EndGame;
            if (gameEnds)
            {
                EXPECT_EQ(game.GetNetworkEngine(), nullptr);
                EXPECT_EQ(game.GetCurrentLevel(), nullptr);
                EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "Game.OnGameEnd"), 1);
                return;
            }
            ASSERT_EQ(game.GetNetworkEngine(), net);
            EXPECT_NE(game.GetCurrentLevel(), nullptr);
            EXPECT_FALSE(net->IsTeardownPending());
            EXPECT_EQ(game.IsNetworkGame(), act == Act::HostAnew);
            // The member went with the session that ended.
            std::vector<Network::Frame> frames;
            if (member)
            {
                EXPECT_TRUE(PumpUntil([] { PAL::Sleep(1); }, [&] { return !member->Poll(frames); }));
            }
            if (act == Act::HostAnew)
            {
                RawPeer newcomer(net->GetServerAddress());
                EXPECT_GT(JoinMember(game, newcomer), 0u);
            }
            game.NetworkShutdown();
        }

        static void Cause(HookedGame& game, Trigger trigger, RawPeer& member, uint32_t memberId)
        {
            switch (trigger)
            {
            case Trigger::MemberText:
                ASSERT_TRUE(member.SendFrame(Marrowgate::WireText,
                                             Text(memberId, Marrowgate::AllPlayersGroupId, "from a member")));
                break;
            case Trigger::GameText:
                game.sendTextInFrame = true;
                break;
            case Trigger::MemberData:
            {
                Network::PayloadWriter payload;
                Marrowgate::WriteData(payload, memberId, Marrowgate::AllPlayersGroupId, 7, "xyz", 3);
                ASSERT_TRUE(member.SendFrame(Marrowgate::WireData, payload));
                break;
            }
            case Trigger::FullState:
                ASSERT_TRUE(member.SendFrame(Marrowgate::WireFullStateRequest, &memberId, sizeof(memberId)));
                break;
            case Trigger::MemberLeaves:
                member.Close();
                break;
            case Trigger::EndNetworkGame:
                game.NetworkShutdown();
                break;
            case Trigger::EndGame:
                game.Shutdown();
                break;
            default:
                break;
            }
        }
    };

    TEST_F(GameNetworkTeardownTest, AHookThatShutsTheGameDownEndsItOnceTheCallsBelowItHaveReturned)
    {
        for (const HookCase& test : hookCases)
        {
            SCOPED_TRACE(test.what);
            Trace().clear();
            RunCase(test, Act::EndGame);
        }
    }

    TEST_F(GameNetworkTeardownTest, AHookThatEndsTheNetworkGameEndsItOnceTheCallsBelowItHaveReturned)
    {
        for (const HookCase& test : hookCases)
        {
            SCOPED_TRACE(test.what);
            RunCase(test, Act::EndNetworkGame);
        }
    }

    TEST_F(GameNetworkTeardownTest, AHookThatHostsAnewHostsOnceTheCallsBelowItHaveReturned)
    {
        for (const HookCase& test : hookCases)
        {
            SCOPED_TRACE(test.what);
            RunCase(test, Act::HostAnew);
        }
    }
}
