// What a host holds for its members together, and how it lets one go: the
// messages its outboxes hold stay within one bound however many members
// stop reading (the one holding most is let go, aloud on both sides); a
// member's full-state requests are paced and answered by the state under
// way; and a member let go reads why as the next whole frame after the one
// under way, then the end of its connection, which lasts until then or
// until its time is up. The host runs in the test's process with a
// stand-in world; its members are plain sockets.

#include "fake_world.h"
#include "host_fixture.h"

#include "Network_MessageParts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
    using namespace NetTest;
    using Marrowgate::MarrowNet;

    constexpr int32_t BoundsKey = MarrowNet::ServerListenerKey;

    // What a plain-socket member read: the kind of each message in order (a
    // long one once its last part came), and whether the host has ended its
    // connection. Parts are not put together: megabytes of them are read.
    struct BoundsReader
    {
        std::vector<int32_t> kinds;
        size_t fullStates = 0;
        bool ended = false;

        void Take(const std::vector<Network::Frame>& frames)
        {
            for (const Network::Frame& frame : frames)
            {
                int32_t kind = KindOf(frame);
                if (kind == Marrowgate::WireMessagePart)
                {
                    Network::PayloadReader part(frame.data() + Network::FrameHeaderSize,
                                                frame.size() - Network::FrameHeaderSize);
                    Marrowgate::MessagePartHead head;
                    if (!part.Read(head.kind) || !part.Read(head.total) || !part.Read(head.offset) ||
                        head.offset + part.GetRemaining() != head.total)
                        continue;
                    kind = head.kind;
                }
                kinds.push_back(kind);
                fullStates += kind == Marrowgate::WireFullState ? 1 : 0;
            }
        }

        void Read(RawPeer& peer, size_t mostBytes = SIZE_MAX)
        {
            std::vector<Network::Frame> frames;
            ended = !peer.Poll(frames, mostBytes) || ended;
            Take(frames);
        }

        bool EndsWith(int32_t kind) const { return ended && !kinds.empty() && kinds.back() == kind; }
    };

    class MemberBoundsTest : public HostFixture
    {
    protected:
        void SetUp() override
        {
            heardByGame.clear();
            StartHost(32);
            net.SetWorld(&world);
            FakeObject* prototype = world.Make("box");
            net.AddBaseNetObject(FakeWorld::As(prototype), "box");
        }

        void TearDown() override
        {
            world.onRecord = nullptr;
            net.Shutdown();
            net.SetWorld(nullptr);
        }

        // Networked objects whose entries make a full state of about that
        // many megabytes.
        void AnnounceMegabytes(size_t count)
        {
            for (size_t i = 0; i < count; ++i)
            {
                std::string name = "big" + std::to_string(world.objects.size());
                name.resize(1024 * 1024, '.');
                FakeObject* object = world.Make(name.c_str());
                object->networkName = "box";
                object->inLayer = true;
                ASSERT_TRUE(net.SendCreateObject(FakeWorld::As(object), 1, nullptr));
            }
            // Counted from here: the records of the full states.
            world.recordsWritten = 0;
        }

        bool AskFullState(RawPeer& peer, uint32_t id)
        {
            return peer.SendFrame(Marrowgate::WireFullStateRequest, &id, sizeof(id));
        }

        // Members that send their join requests together, each answered.
        std::vector<Member> JoinTogether(size_t count, int receiveBufferBytes)
        {
            std::vector<Member> members;
            std::vector<std::vector<Network::Frame>> heard(count);
            for (size_t i = 0; i < count; ++i)
            {
                members.push_back({std::make_unique<RawPeer>(host, receiveBufferBytes), 0});
                EXPECT_TRUE(members.back().peer->SendFrame(Marrowgate::WireJoinRequest,
                                                           JoinRequest(("m" + std::to_string(i)).c_str())));
            }
            PumpUntil(
                [&] {
                    Frame();
                    for (size_t i = 0; i < count; ++i)
                        members[i].peer->Poll(heard[i]);
                },
                [&] {
                    for (const auto& frames : heard)
                        if (JoinAnswerOf(frames) <= 0)
                            return false;
                    return true;
                });
            for (size_t i = 0; i < count; ++i)
                members[i].id = static_cast<uint32_t>(std::max(JoinAnswerOf(heard[i]), 0));
            return members;
        }

        FakeWorld world;
    };

    TEST_F(MemberBoundsTest, ALastWordIsTheNextWholeFrameItsPeerReadsThenTheEnd)
    {
        Member slow{std::make_unique<RawPeer>(host, 64 * 1024)};
        slow.id = Join(*slow.peer, "slow");
        const Member payer = JoinNew("payer");
        ASSERT_TRUE(slow.id > 0 && payer.id > 0);
        const Network::SocketAddress slowAddress = net.FindPlayer(slow.id)->address;
        const Network::EntryHandle payerTicket =
            Session().GetConnectionTicket(BoundsKey, net.FindPlayer(payer.id)->address);
        ASSERT_NE(payerTicket, nullptr);

        // A backlog the slow member has not read, once the system holds
        // what it takes: half of it relays charged to the other member.
        const std::vector<uint8_t> block(200 * 1024, 'b');
        const uint32_t blockSize = static_cast<uint32_t>(block.size());
        size_t sent = 0;
        while (Session().GetPendingBytes(BoundsKey, slowAddress) < 6 * block.size() && sent < 200)
        {
            ASSERT_TRUE(Session().Send(BoundsKey, 90, block.data(), blockSize, slowAddress));
            ASSERT_TRUE(Session().Relay(BoundsKey, 91, block.data(), blockSize, slowAddress, payerTicket));
            sent += 2;
        }
        ASSERT_GE(Session().GetPendingBytes(BoundsKey, slowAddress), 6 * block.size());
        ASSERT_GT(payerTicket->relayedBytes.load(), 2 * block.size());

        const size_t waiting = Session().GetPendingBytes(BoundsKey, slowAddress);
        const char word[] = "bye";
        ASSERT_TRUE(Session().EndWithLastWord(BoundsKey, slowAddress, 92, word, sizeof(word)));
        EXPECT_FALSE(Session().Send(BoundsKey, 90, block.data(), blockSize, slowAddress)) << "nothing follows it";
        EXPECT_FALSE(Session().EndWithLastWord(BoundsKey, slowAddress, 93, word, sizeof(word)));
        EXPECT_FALSE(Session().IsConnectionOpen(BoundsKey, slowAddress));
        // The relays dropped stop counting against their payer; one under
        // way still does until it is written.
        EXPECT_LE(payerTicket->relayedBytes.load(), block.size() + Network::FrameHeaderSize);
        EXPECT_LE(Session().GetPendingBytes(BoundsKey, slowAddress), 2 * block.size() + 64);

        std::vector<Network::Frame> frames;
        ASSERT_TRUE(PumpUntil([&] { Frame(); }, [&] { return !slow.peer->Poll(frames); }));
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(KindOf(frames.back()), 92);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(frames.back().data()) + Network::FrameHeaderSize), "bye");
        size_t blocksRead = 0;
        for (size_t i = 0; i + 1 < frames.size(); ++i)
        {
            if (KindOf(frames[i]) != 90 && KindOf(frames[i]) != 91)
                continue;
            ++blocksRead;
            EXPECT_EQ(frames[i].size(), block.size() + Network::FrameHeaderSize) << "frame " << i << " whole";
        }
        // All but the one under way of what waited was dropped.
        EXPECT_LE(blocksRead + waiting / (block.size() + Network::FrameHeaderSize) - 1, sent);
        EXPECT_EQ(payerTicket->relayedBytes.load(), 0u);
        EXPECT_TRUE(PumpUntil([&] { Frame(); }, [&] { return Session().GetHeldConnectionCount(BoundsKey) == 1; }))
            << "its connection is closed once its peer has closed its end";
    }

    TEST_F(MemberBoundsTest, ALastWordNobodyReadsHoldsTheConnectionOnlyUntilTheMembersTimeIsUp)
    {
        Session().SetStalledReaderLimit(300.0);
        Member silent{std::make_unique<RawPeer>(host, 64 * 1024)};
        silent.id = Join(*silent.peer, "silent");
        ASSERT_GT(silent.id, 0u);
        const Network::SocketAddress address = net.FindPlayer(silent.id)->address;
        const std::vector<uint8_t> block(512 * 1024, 'b');
        // The member's time runs from the last bytes its socket took, which
        // may be any time after the first send began, even before the last
        // word was asked.
        const double sendsBegan = Core::GetTime();
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(Session().Send(BoundsKey, 90, block.data(), static_cast<uint32_t>(block.size()), address));
        ASSERT_TRUE(Session().EndWithLastWord(BoundsKey, address, 92, "x", 1));
        ASSERT_TRUE(PumpUntil([&] { Frame(); }, [&] { return Session().GetHeldConnectionCount(BoundsKey) == 0; }));
        EXPECT_GE(Core::GetTime() - sendsBegan, 300.0) << "not closed before its time was up";
    }

    TEST_F(MemberBoundsTest, MembersJoiningAtOnceManySilentKeepTheHostWithinItsBoundAndOnlySilentOnesAreLetGo)
    {
        // The members let go early read why once the rest is done.
        Session().SetStalledReaderLimit(10 * WaitLimitMs);
        ASSERT_NO_FATAL_FAILURE(AnnounceMegabytes(15));
        constexpr size_t Silent = 9;
        constexpr size_t Count = Silent + 3;
        std::vector<Member> members = JoinTogether(Count, 64 * 1024);
        for (const Member& member : members)
            ASSERT_GT(member.id, 0u);
        size_t mostHeld = 0;
        afterFrame = [&] { mostHeld = std::max(mostHeld, net.GetHeldForMembers()); };
        testing::internal::CaptureStderr();

        // The silent ones ask first, one a frame (no two share a state), and
        // never read: more than the bound holds. Then each reader in turn
        // asks and reads its state whole.
        for (size_t i = 0; i < Silent; ++i)
        {
            ASSERT_TRUE(AskFullState(*members[i].peer, members[i].id));
            ASSERT_TRUE(PumpUntil([&] { Frame(); }, [&] { return world.recordsWritten >= 15 * (i + 1); }));
        }
        // The state has grown since: each reader's is longer than what any
        // silent member holds, and it is not let go for it.
        FakeObject* grown = world.objects[1].get();
        const std::string longer(grown->name.size() + 512 * 1024, 'g');
        grown->name = Core::String(longer.data(), longer.size());
        std::vector<BoundsReader> reads(Count);
        for (size_t i = Silent; i < Count; ++i)
        {
            ASSERT_TRUE(AskFullState(*members[i].peer, members[i].id));
            ASSERT_TRUE(PumpUntil(
                [&] {
                    Frame();
                    reads[i].Read(*members[i].peer);
                },
                [&] { return reads[i].fullStates == 1 || reads[i].ended; }))
                << "reader " << i;
            EXPECT_EQ(reads[i].fullStates, 1u) << "reader " << i;
        }
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_LE(mostHeld, MarrowNet::MaxHeldForMembers);
        EXPECT_LE(net.GetHeldForMembers(), MarrowNet::MaxHeldForMembers);
        size_t letGo = 0;
        for (size_t i = 0; i < Count; ++i)
        {
            const bool gone = net.FindPlayer(members[i].id) == nullptr;
            const bool said = errors.find("player " + std::to_string(members[i].id) + ", which holds most") !=
                              std::string::npos;
            EXPECT_EQ(gone, said) << "member " << i << ": " << errors;
            EXPECT_TRUE(i < Silent || !gone) << "reader " << i << " was let go";
            letGo += gone ? 1 : 0;
        }
        EXPECT_GE(letGo, 2u) << errors;

        // A silent member let go that reads at last finds why after what
        // was under way, then the end.
        for (size_t i = 0; i < Silent; ++i)
        {
            if (net.FindPlayer(members[i].id) != nullptr)
                continue;
            BoundsReader late;
            ASSERT_TRUE(PumpUntil([&] { late.Read(*members[i].peer); }, [&] { return late.ended; }));
            ASSERT_TRUE(late.EndsWith(Marrowgate::WireLetGo))
                << "member " << i << " read " << late.kinds.size() << " messages, ended " << late.ended << ", last "
                << (late.kinds.empty() ? -1 : late.kinds.back());
            break;
        }
    }

    // A reader taking 32 KB a frame, the parts of its first full state
    // still waiting for it when its second is refused, reads the refusal.
    TEST_F(MemberBoundsTest, ASlowReaderWhoseFullStateIsRefusedReadsTheRefusal)
    {
        ASSERT_NO_FATAL_FAILURE(AnnounceMegabytes(1));
        Member slow{std::make_unique<RawPeer>(host, 32 * 1024)};
        slow.id = Join(*slow.peer, "slow");
        ASSERT_GT(slow.id, 0u);
        const Network::SocketAddress address = net.FindPlayer(slow.id)->address;
        BoundsReader reads;
        const auto readSlowly = [&] {
            Frame();
            reads.Read(*slow.peer, 32 * 1024);
        };
        ASSERT_TRUE(AskFullState(*slow.peer, slow.id));
        ASSERT_TRUE(PumpUntil(readSlowly, [&] { return world.recordsWritten == 1 && net.GetHeldForMembers() == 0; }));
        // Once the system holds what it takes, more waits for it.
        const std::vector<uint8_t> text(200 * 1024, 't');
        for (int i = 0; i < 200 && Session().GetPendingBytes(BoundsKey, address) < MarrowNet::SendWatermark / 2; ++i)
            ASSERT_TRUE(net.SendToPlayer(90, text.data(), static_cast<uint32_t>(text.size()), net.FindPlayer(slow.id),
                                         true));
        ASSERT_GE(Session().GetPendingBytes(BoundsKey, address), MarrowNet::SendWatermark / 2);

        // The state grows past what a member takes; its creations wait in
        // the member's outbox, and it asks again.
        ASSERT_NO_FATAL_FAILURE(AnnounceMegabytes(16));
        testing::internal::CaptureStderr();
        ASSERT_TRUE(AskFullState(*slow.peer, slow.id));
        ASSERT_TRUE(PumpUntil(readSlowly, [&] { return reads.ended; }));
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_NE(errors.find("player " + std::to_string(slow.id) + " is told so and let go"), std::string::npos)
            << errors;
        EXPECT_TRUE(reads.EndsWith(Marrowgate::WireFullStateRefused));
        EXPECT_EQ(net.FindPlayer(slow.id), nullptr);
        EXPECT_EQ(net.GetHeldForMembers(), 0u);
    }

    TEST_F(MemberBoundsTest, FullStateRequestsAreAnsweredByTheStateUnderWayAndPaced)
    {
        ASSERT_NO_FATAL_FAILURE(AnnounceMegabytes(12));
        Member asker{std::make_unique<RawPeer>(host, 64 * 1024)};
        asker.id = Join(*asker.peer, "asker");
        ASSERT_GT(asker.id, 0u);
        testing::internal::CaptureStderr();

        // Asked again while its state waits to be sent: answered by it,
        // from its start again, with no new state written.
        ASSERT_TRUE(AskFullState(*asker.peer, asker.id));
        ASSERT_TRUE(PumpUntil([&] { Frame(); }, [&] { return world.recordsWritten == 12; }));
        ASSERT_GT(net.GetHeldForMembers(), 0u) << "the state waits";
        ASSERT_TRUE(AskFullState(*asker.peer, asker.id));
        for (int frame = 0; frame < 5; ++frame)
            Frame();
        EXPECT_EQ(world.recordsWritten, 12u);
        BoundsReader reads;
        const auto readAll = [&] {
            Frame();
            reads.Read(*asker.peer);
        };
        ASSERT_TRUE(PumpUntil(readAll, [&] { return reads.fullStates == 1; }));

        // Asked ten times a frame: a few are answered at once, then one an
        // interval, said once; the member still gets its state after.
        const size_t before = world.recordsWritten;
        const double start = Core::GetTime();
        for (int frame = 0; frame < 10; ++frame)
        {
            for (int ask = 0; ask < 10; ++ask)
                ASSERT_TRUE(AskFullState(*asker.peer, asker.id));
            readAll();
        }
        const size_t statesBefore = reads.fullStates;
        ASSERT_TRUE(PumpUntil(readAll, [&] { return reads.fullStates > statesBefore; }))
            << "the last request is answered in its turn";
        const double elapsed = Core::GetTime() - start;
        const std::string errors = testing::internal::GetCapturedStderr();
        const size_t written = (world.recordsWritten - before) / 12;
        EXPECT_LE(written, static_cast<size_t>(MarrowNet::FullStateRequestBurst +
                                               elapsed / MarrowNet::FullStateRequestIntervalMs + 1));
        const std::string said = "player " + std::to_string(asker.id) + " asks for the full state more often";
        ASSERT_NE(errors.find(said), std::string::npos) << errors;
        EXPECT_EQ(errors.find(said, errors.find(said) + 1), std::string::npos) << "said once: " << errors;
        EXPECT_NE(net.FindPlayer(asker.id), nullptr);
    }
}
