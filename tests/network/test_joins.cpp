// Joiners that come in bursts, beside connections that never say a word:
// every joiner up to the session's maximum is answered, and the game hears
// of a player joining only when the player is there to be answered. A
// refused joiner is answered, then its connection is closed.

#include "host_fixture.h"

#include <algorithm>
#include <set>
#include <string>

namespace
{
    using namespace NetTest;
    using Marrowgate::MarrowNet;

    class JoinTest : public HostFixture
    {
    protected:
        // Each peer's answer to its join request; 0 while none has come.
        std::vector<int32_t> AnswersOf(std::vector<std::unique_ptr<RawPeer>>& peers,
                                       std::vector<std::vector<Network::Frame>>& frames)
        {
            std::vector<int32_t> answers;
            for (size_t i = 0; i < peers.size(); ++i)
            {
                peers[i]->Poll(frames[i]);
                answers.push_back(JoinAnswerOf(frames[i]));
            }
            return answers;
        }
    };

    // A host asked for more players than a session takes holds the
    // strangers of the most it takes.
    TEST_F(JoinTest, AJoinerFollowedByABurstOfSilentConnectionsIsAnsweredAndNoGhostIsHeard)
    {
        struct Case
        {
            const char* what;
            int32_t maxPlayers;
            size_t held;  // strangers
        };
        const Case cases[] = {
            {"8 players", 8, MarrowNet::StrangerBound(8)},
            {"more players than a session takes", 100000, MarrowNet::StrangerBound(MarrowNet::MaxSessionPlayers)},
        };
        constexpr size_t Surplus = 8;
        // A fatal failure ends its case alone.
        const auto burst = [&](const Case& test) {
            // Both ends of every connection are the test's process's.
            const DescriptorRoom room(2 * (test.held + Surplus) + 256);
            ASSERT_TRUE(room.IsMade());
            net.Shutdown();
            heardByGame.clear();
            ASSERT_NO_FATAL_FAILURE(StartHost(test.maxPlayers));

            // The join request has arrived and waits for the host's frame.
            RawPeer joiner(host);
            const Network::PayloadWriter request = JoinRequest("joiner");
            ASSERT_TRUE(joiner.SendFrame(Marrowgate::WireJoinRequest, request));
            const size_t acceptedAndRequest =
                2 * sizeof(Network::NetworkEvent) + Network::FrameHeaderSize + request.GetSize();
            ASSERT_TRUE(PumpUntil([] { PAL::Sleep(1); }, [&] {
                return Session().GetQueuedBytes(MarrowNet::ServerListenerKey, joiner.GetAddress()) ==
                       acceptedAndRequest;
            }));

            // More silent connections than the host holds strangers, the
            // joiner among them: those silent longest are dropped; the
            // joiner, whose request still waits, is not, though it came
            // first. As many connect at a time as the listener's queue
            // holds (one a player), and the next ones once the host has
            // taken them.
            const size_t dropped = Surplus + 1;
            const size_t atOnce = std::min<size_t>(static_cast<size_t>(test.maxPlayers), MarrowNet::MaxSessionPlayers);
            std::vector<std::unique_ptr<RawPeer>> silent;
            for (size_t i = 0; i < test.held + Surplus; ++i)
            {
                silent.push_back(std::make_unique<RawPeer>(host));
                ASSERT_TRUE(silent.back()->IsOpen()) << "silent connection " << i;
                if ((i + 1) % atOnce == 0)
                {
                    const size_t open = std::min(silent.size() + 1, test.held);
                    PumpUntil([] { PAL::Sleep(1); },
                              [&] { return Session().GetConnectionCount(MarrowNet::ServerListenerKey) == open; });
                }
            }
            const auto isDropped = [](std::unique_ptr<RawPeer>& peer) {
                std::vector<Network::Frame> frames;
                return !peer->Poll(frames);
            };
            ASSERT_TRUE(PumpUntil([] { PAL::Sleep(1); }, [&] {
                return Session().GetConnectionCount(MarrowNet::ServerListenerKey) == test.held &&
                       std::ranges::count_if(silent, isDropped) == static_cast<std::ptrdiff_t>(dropped);
            })) << Session().GetConnectionCount(MarrowNet::ServerListenerKey) << " connections held";
            for (size_t i = 0; i < silent.size(); ++i)
                EXPECT_EQ(isDropped(silent[i]), i < dropped) << "silent connection " << i;

            std::vector<Network::Frame> frames;
            ASSERT_TRUE(FramesUntil(joiner, frames, Marrowgate::WireJoinAnswer));
            const int32_t answer = JoinAnswerOf(frames);
            ASSERT_GT(answer, 0);
            EXPECT_NE(net.FindPlayer(static_cast<uint32_t>(answer)), nullptr);
            for (int frame = 0; frame < 10; ++frame)
                Frame();
            EXPECT_EQ(CountHeard(Marrowgate::NetPlayerJoined, "joiner"), 1u);
            EXPECT_EQ(CountHeard(Marrowgate::NetPlayerLeft, "joiner"), 0u);
            // The host lets go of its ends before the room goes.
            net.Shutdown();
        };
        for (const Case& test : cases)
        {
            SCOPED_TRACE(test.what);
            burst(test);
        }
    }

    TEST_F(JoinTest, AJoinerWhoseConnectionGoesBeforeItsRequestIsDeliveredIsNeverHeardOf)
    {
        {
            RawPeer joiner(host);
            ASSERT_TRUE(joiner.SendFrame(Marrowgate::WireJoinRequest, JoinRequest("gone")));
            ASSERT_TRUE(PumpUntil([] { PAL::Sleep(1); }, [&] {
                return Session().GetQueuedBytes(MarrowNet::ServerListenerKey, joiner.GetAddress()) > 0;
            }));
        }
        // Its close carried out, not only queued: the frames below deliver
        // its closing too, so that a leave the game heard would show.
        ASSERT_TRUE(PumpUntil([] { PAL::Sleep(1); },
                              [&] { return Session().GetHeldConnectionCount(MarrowNet::ServerListenerKey) == 0; }));
        for (int frame = 0; frame < 10; ++frame)
            Frame();
        EXPECT_EQ(CountHeard(Marrowgate::NetPlayerJoined, "gone"), 0u);
        EXPECT_EQ(CountHeard(Marrowgate::NetPlayerLeft, "gone"), 0u);
        EXPECT_EQ(net.GetAllPlayers()->GetMembers().size(), 1u);
    }

    // A host asked for more players than a session takes holds the most
    // it takes.
    TEST_F(JoinTest, EveryJoinerOfABurstUpToTheMaximumIsAnsweredAndTheNextOneIsToldTheSessionIsFull)
    {
        struct Case
        {
            const char* what;
            int32_t maxPlayers;
            size_t held;  // players, the host included
        };
        const Case cases[] = {
            {"64 players", 64, 64},
            {"more players than a session takes", 100000, MarrowNet::MaxSessionPlayers},
        };
        // A fatal failure ends its case alone.
        const auto burst = [&](const Case& test) {
            net.Shutdown();
            ASSERT_NO_FATAL_FAILURE(StartHost(test.maxPlayers));
            // Every joiner's request is sent before the host's first frame.
            std::vector<std::unique_ptr<RawPeer>> joiners;
            for (size_t i = 1; i < test.held; ++i)
            {
                joiners.push_back(std::make_unique<RawPeer>(host));
                ASSERT_TRUE(joiners.back()->SendFrame(Marrowgate::WireJoinRequest,
                                                      JoinRequest(("joiner " + std::to_string(i)).c_str())));
            }
            std::vector<std::vector<Network::Frame>> frames(joiners.size());
            std::vector<int32_t> answers(joiners.size(), 0);
            const auto unanswered = [&] { return std::ranges::count(answers, 0); };
            ASSERT_TRUE(PumpWhileProgressing([&] { Frame(); answers = AnswersOf(joiners, frames); },
                                             [&] { return unanswered() == 0; }, unanswered))
                << unanswered() << " joiners of " << joiners.size() << " unanswered";
            EXPECT_TRUE(std::ranges::all_of(answers, [](int32_t answer) { return answer > 0; }));
            EXPECT_EQ(std::set<int32_t>(answers.begin(), answers.end()).size(), answers.size());
            EXPECT_EQ(net.GetAllPlayers()->GetMembers().size(), test.held);

            RawPeer late(host);
            ASSERT_TRUE(late.SendFrame(Marrowgate::WireJoinRequest, JoinRequest("late")));
            std::vector<Network::Frame> lateFrames;
            ASSERT_TRUE(FramesUntil(late, lateFrames, Marrowgate::WireJoinAnswer));
            EXPECT_EQ(JoinAnswerOf(lateFrames), Marrowgate::JoinSessionFull);
            EXPECT_EQ(net.GetAllPlayers()->GetMembers().size(), test.held);
        };
        for (const Case& test : cases)
        {
            SCOPED_TRACE(test.what);
            burst(test);
        }
    }

    TEST_F(JoinTest, RefusedJoinersAreAnsweredThenClosedSoThatTheyNeverPileUp)
    {
        struct Case
        {
            const char* what;
            int32_t maxPlayers;  // 2: the host and the member fill the session
            const char* password;
            const char* followedBy;  // the password of a second request sent with the first, or null
            int32_t answer;
        };
        const Case cases[] = {
            {"a wrong password", 8, "wrong", nullptr, Marrowgate::JoinWrongPassword},
            {"a full session", 2, "pw", nullptr, Marrowgate::JoinSessionFull},
            {"a wrong password, then at once the right one", 8, "wrong", "pw", Marrowgate::JoinWrongPassword},
        };
        // As many as the smallest session of the cases holds strangers.
        const size_t strangerCount = MarrowNet::StrangerBound(2);
        // A fatal failure ends its case alone.
        const auto play = [&](const Case& test) {
            net.Shutdown();
            heardByGame.clear();
            ASSERT_NO_FATAL_FAILURE(StartHost(test.maxPlayers, "pw"));
            RawPeer member(host);
            const uint32_t memberId = Join(member, "member", "pw");
            ASSERT_GT(memberId, 0u);

            Network::Frame requests;
            for (const char* password : {test.password, test.followedBy})
            {
                if (password == nullptr)
                    continue;
                const Network::Frame frame = JoinRequestFrame("stranger", password);
                requests.insert(requests.end(), frame.begin(), frame.end());
            }
            // Every stranger's request waits for the host's frame, so that
            // all of them are held at once.
            std::vector<std::unique_ptr<RawPeer>> strangers;
            for (size_t i = 0; i < strangerCount; ++i)
            {
                strangers.push_back(std::make_unique<RawPeer>(host));
                ASSERT_TRUE(strangers.back()->SendBytes(requests.data(), requests.size()));
                ASSERT_TRUE(PumpUntil([] { PAL::Sleep(1); }, [&] {
                    return Session().GetQueuedBytes(MarrowNet::ServerListenerKey, strangers.back()->GetAddress()) >
                           sizeof(Network::NetworkEvent);
                }));
            }
            ASSERT_EQ(Session().GetConnectionCount(MarrowNet::ServerListenerKey), strangerCount + 1);

            // Each is answered once, then closed by the host; the member
            // alone stays, and is still served.
            std::vector<std::vector<Network::Frame>> frames(strangerCount);
            std::vector<bool> open(strangerCount, true);
            const auto frameAndRead = [&] {
                Frame();
                for (size_t i = 0; i < strangerCount; ++i)
                    open[i] = open[i] && strangers[i]->Poll(frames[i]);
            };
            ASSERT_TRUE(PumpUntil(frameAndRead, [&] {
                return std::ranges::count(open, true) == 0 &&
                       Session().GetConnectionCount(MarrowNet::ServerListenerKey) == 1;
            }));
            for (size_t i = 0; i < strangerCount; ++i)
            {
                EXPECT_EQ(JoinAnswerOf(frames[i]), test.answer) << "stranger " << i;
                EXPECT_EQ(std::ranges::count_if(frames[i], [](const Network::Frame& frame) {
                              return KindOf(frame) == Marrowgate::WireJoinAnswer;
                          }),
                          1)
                    << "stranger " << i;
            }
            EXPECT_EQ(CountHeard(Marrowgate::NetJoinRequest, "stranger"), 0u);
            EXPECT_EQ(CountHeard(Marrowgate::NetPlayerJoined, "stranger"), 0u);
            EXPECT_EQ(net.GetAllPlayers()->GetMembers().size(), 2u);
            EXPECT_TRUE(RoundTrip(member, memberId, Marrowgate::AllPlayersGroupId, "still served"));
        };
        for (const Case& test : cases)
        {
            SCOPED_TRACE(test.what);
            play(test);
        }
    }

    TEST_F(JoinTest, ARefusedJoinerIsAnsweredWhereItCanBeHeardNoMoreAndClosedOnlyAfterItsGrace)
    {
        struct Case
        {
            const char* what;
            Network::PayloadWriter request;
            // The right request that follows it: in the same write, or once
            // the first is answered.
            bool secondWithFirst;
            int32_t answer;  // 0: none
        };
        const Case cases[] = {
            {"a wrong password, the right one once answered", JoinRequest("stranger", "wrong"), false,
             Marrowgate::JoinWrongPassword},
            {"a record that does not parse, the right request with it", JoinRequestWithBrokenRecord("pw"), true, 0},
        };
        // A fatal failure ends its case alone.
        const auto play = [&](const Case& test) {
            net.Shutdown();
            heardByGame.clear();
            ASSERT_NO_FATAL_FAILURE(StartHost(8, "pw"));
            RawPeer stranger(host);
            const Network::Frame second = JoinRequestFrame("stranger", "pw");
            Network::Frame bytes = FrameOf(Marrowgate::WireJoinRequest, test.request);
            if (test.secondWithFirst)
                bytes.insert(bytes.end(), second.begin(), second.end());
            const double sentAt = Core::GetTime();
            ASSERT_TRUE(stranger.SendBytes(bytes.data(), bytes.size()));

            std::vector<Network::Frame> frames;
            bool open = true;
            bool secondSent = test.secondWithFirst;
            const auto frameAndRead = [&] {
                Frame();
                open = stranger.Poll(frames);
                if (open && !secondSent && JoinAnswerOf(frames) != 0)
                    secondSent = stranger.SendBytes(second.data(), second.size());
            };
            ASSERT_TRUE(PumpUntil(frameAndRead, [&] { return !open; }));
            EXPECT_GE(Core::GetTime() - sentAt, static_cast<double>(MarrowNet::RefusalGraceMs));
            EXPECT_EQ(JoinAnswerOf(frames), test.answer);
            EXPECT_EQ(std::ranges::count_if(frames, [](const Network::Frame& frame) {
                          return KindOf(frame) == Marrowgate::WireJoinAnswer;
                      }),
                      test.answer != 0 ? 1 : 0);
            EXPECT_EQ(CountHeard(Marrowgate::NetJoinRequest, "stranger"), 0u);
            EXPECT_EQ(net.GetAllPlayers()->GetMembers().size(), 1u);
        };
        for (const Case& test : cases)
        {
            SCOPED_TRACE(test.what);
            play(test);
        }
    }
}
