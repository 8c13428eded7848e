// Peers that send faster than the host can take: a connection that never
// joins and a member streaming small frames, a member streaming long texts
// to a group, and the member that stops reading while others talk to it.
// The host runs in the test's process and frame by frame; each flood comes
// from a thread of its own.

#include "flooder.h"
#include "host_fixture.h"

#include <algorithm>
#include <string>

namespace
{
    using namespace NetTest;
    using Marrowgate::MarrowNet;

    constexpr int32_t UnknownKind = 99;
    constexpr size_t EventRecord = sizeof(Network::NetworkEvent);

    // The most one connection's events may hold while they wait: its bound,
    // reached with one frame more.
    constexpr size_t QueueBound(size_t queueLimit, size_t frameLimit)
    {
        return queueLimit + frameLimit + EventRecord;
    }

    class FloodTest : public HostFixture
    {
    };

    TEST_F(FloodTest, AFloodWaitsInItsOwnBoundsWhileAnotherMembersRoundTripsAreAnswered)
    {
        struct Case
        {
            const char* what;
            bool joins;
            bool toGroup;  // texts to a group of the flooder and the member, else frames of a kind nobody handles
            size_t payloadSize;
            size_t queueBound;
        };
        const Case cases[] = {
            {"a stranger streaming small frames", false, false, 32,
             QueueBound(MarrowNet::StrangerHoldBytes, MarrowNet::StrangerHoldBytes)},
            {"a member streaming small frames", true, false, 32,
             QueueBound(Network::MaxQueuedBytes, Network::MaxFrameSize)},
            {"a member streaming long texts to a group", true, true, Network::MaxFrameSize - 64,
             QueueBound(Network::MaxQueuedBytes, Network::MaxFrameSize)},
        };
        const Member member = JoinNew("member");
        ASSERT_GT(member.id, 0u);
        const Network::SocketAddress memberAddress = net.FindPlayer(member.id)->address;
        // What the member's own round trips and the host's messages add.
        constexpr size_t OthersSlack = 8 * (EventRecord + 1024);
        // The member's waiting bytes: what the flooder's relays may hold
        // there, beside the member's own.
        constexpr size_t MemberPendingBound =
            Network::RelayAllowance + Network::MaxQueuedBytes + Network::MaxFrameSize + 64 * 1024;

        uint32_t groupId = 500;
        for (const Case& test : cases)
        {
            SCOPED_TRACE(test.what);
            Member flooder{std::make_unique<RawPeer>(host)};
            if (test.joins)
            {
                flooder.id = Join(*flooder.peer, "flooder");
                ASSERT_GT(flooder.id, 0u);
            }
            Network::PayloadWriter payload;
            int32_t kind = UnknownKind;
            if (test.toGroup)
            {
                SendCreateGroup(*flooder.peer, flooder.id, ++groupId, "flood", {flooder.id, member.id});
                ASSERT_TRUE(RoundTrip(*flooder.peer, flooder.id, groupId, "the group is there"));
                payload = Text(flooder.id, groupId, std::string(test.payloadSize, 'f').c_str());
                kind = Marrowgate::WireText;
            }
            else
                payload.WriteBytes(std::string(test.payloadSize, 'f').data(), static_cast<uint32_t>(test.payloadSize));

            size_t mostQueued = 0;
            size_t mostPending = 0;
            afterFrame = [&] {
                mostQueued = std::max(mostQueued, Session().GetQueuedBytes());
                mostPending = std::max(mostPending, Session().GetPendingBytes(MarrowNet::ServerListenerKey, memberAddress));
            };
            Flooder flood(*flooder.peer, RepeatedFrames(kind, payload, 64 * 1024));
            for (int trip = 0; trip < 20; ++trip)
                ASSERT_TRUE(RoundTrip(*member.peer, member.id, Marrowgate::AllPlayersGroupId,
                                      ("round trip " + std::to_string(trip)).c_str()));
            std::vector<Network::Frame> frames;
            const auto frameAndRead = [&] {
                Frame();
                frames.clear();
                member.peer->Poll(frames);
            };
            flood.StopWhile(frameAndRead);
            EXPECT_LE(mostQueued, test.queueBound + OthersSlack);
            EXPECT_LE(mostPending, MemberPendingBound);
            EXPECT_NE(net.FindPlayer(member.id), nullptr);

            // Once the flooder is gone and the member has read what it was
            // sent, what the flood made the host hold is given back. The
            // flooder's reader goes with its entry, which outlives its count
            // as an open connection until the worker closes it.
            afterFrame = nullptr;
            flooder.peer->Close();
            ASSERT_TRUE(PumpUntil(frameAndRead, [&] {
                return Session().GetHeldConnectionCount(MarrowNet::ServerListenerKey) == 1 &&
                       Session().GetQueuedBytes() == 0 &&
                       Session().GetPendingBytes(MarrowNet::ServerListenerKey, memberAddress) == 0;
            }));
            EXPECT_LE(Session().GetBufferedBytes(), Network::KeptReaderCapacity);
        }
    }

    TEST_F(FloodTest, AMemberThatPausesReadingWhileAnotherFloodsItsGroupStaysAndWhatWaitsForItStaysBounded)
    {
        // A small receive buffer: once it reads again, the host's socket
        // soon takes bytes again, however slowly the test reads.
        Member pausing{std::make_unique<RawPeer>(host, 64 * 1024)};
        pausing.id = Join(*pausing.peer, "pausing");
        const Member flooder = JoinNew("flooder");
        ASSERT_TRUE(pausing.id > 0 && flooder.id > 0);
        const Network::SocketAddress pausingAddress = net.FindPlayer(pausing.id)->address;
        // The time it takes no byte (the fill, the pause and its first read
        // after) stays far below the limit after which a reader is taken
        // for stopped, however loaded the machine: only a host that drops
        // a reader before its limit crosses it.
        constexpr double PauseMs = 500.0;
        constexpr double StalledReaderLimitMs = 60 * PauseMs;
        Session().SetStalledReaderLimit(StalledReaderLimitMs);
        constexpr uint32_t GroupId = 600;
        SendCreateGroup(*flooder.peer, flooder.id, GroupId, "the pausing one's", {pausing.id});
        ASSERT_TRUE(flooder.peer->SendFrame(Marrowgate::WireText, Text(flooder.id, GroupId, "the group is there")));
        std::vector<Network::Frame> frames;
        ASSERT_TRUE(FramesUntil(*pausing.peer, frames, Marrowgate::WireText, "the group is there"));

        const auto pending = [&] { return Session().GetPendingBytes(MarrowNet::ServerListenerKey, pausingAddress); };
        size_t mostPending = 0;
        afterFrame = [&] { mostPending = std::max(mostPending, pending()); };
        const Core::String body(std::string(Network::MaxFrameSize - 64, 'p').c_str());
        Flooder flood(*flooder.peer, RepeatedFrames(Marrowgate::WireText, Text(flooder.id, GroupId, body), 0));
        // It pauses until its socket is full and the flooder's relays wait
        // for it up to the flooder's allowance, and a moment more.
        ASSERT_TRUE(PumpUntil([&] { Frame(); }, [&] { return pending() >= Network::RelayAllowance; }));
        const double resumeAt = Core::GetTime() + PauseMs;
        ASSERT_TRUE(PumpUntil([&] { Frame(); }, [&] { return Core::GetTime() >= resumeAt; }, StalledReaderLimitMs));
        // Reading again, it gets the flood while it goes on (the texts are
        // counted, not read: under the sanitizers reading megabytes of text
        // takes seconds).
        const auto frameAndRead = [&] {
            Frame();
            frames.clear();
            pausing.peer->Poll(frames);
        };
        size_t texts = 0;
        ASSERT_TRUE(PumpWhileProgressing(
            [&] {
                frameAndRead();
                texts += static_cast<size_t>(std::ranges::count_if(
                    frames, [](const Network::Frame& frame) { return KindOf(frame) == Marrowgate::WireText; }));
            },
            [&] { return texts >= 8 || net.FindPlayer(pausing.id) == nullptr; }, [&] { return texts; }))
            << texts << " texts";
        flood.StopWhile(frameAndRead);
        EXPECT_NE(net.FindPlayer(pausing.id), nullptr);
        // The flooder is read while its relays waiting anywhere stay within
        // its allowance; past that, what it had sent already still comes:
        // its events waiting for delivery, and one frame read while the one
        // before was being relayed.
        EXPECT_LE(mostPending, Network::RelayAllowance + Network::MaxQueuedBytes + 2 * Network::MaxFrameSize);
    }

    TEST_F(FloodTest, AMemberThatStopsReadingWhileOthersTalkToItIsDroppedAndTheTalkGoesOn)
    {
        const Member stopped = JoinNew("stopped");
        const Member talker = JoinNew("talker");
        ASSERT_TRUE(stopped.id > 0 && talker.id > 0);

        // Long texts to everyone, the member that reads nothing included,
        // four at a time: the talker sends the next when one of its own has
        // come back.
        const Core::String body(std::string(256 * 1024, 't').c_str());
        const Network::PayloadWriter text = Text(talker.id, Marrowgate::AllPlayersGroupId, body);
        Flooder talk(*talker.peer, RepeatedFrames(Marrowgate::WireText, text, 0), 4);
        std::vector<Network::Frame> frames;
        const auto frameAndRead = [&] {
            Frame();
            frames.clear();
            talker.peer->Poll(frames);
            talk.Answered(static_cast<size_t>(std::ranges::count_if(
                frames, [&](const Network::Frame& frame) { return TextOf(frame) == body; })));
        };
        // It is dropped once its socket has taken nothing for the stalled
        // reader's limit (3 s); the wait allows many times that.
        ASSERT_TRUE(PumpUntil(frameAndRead, [&] { return Has(frames, Marrowgate::WirePlayerLeft); },
                              20 * Network::StalledReaderMs));
        talk.StopWhile(frameAndRead);
        EXPECT_EQ(net.FindPlayer(stopped.id), nullptr);
        EXPECT_EQ(CountHeard(Marrowgate::NetPlayerLeft, "stopped"), 1u);
        EXPECT_TRUE(RoundTrip(*talker.peer, talker.id, Marrowgate::AllPlayersGroupId, "after it left"));
    }
}
