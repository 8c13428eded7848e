// What peers can make a host hold: a member that stops reading, a member's
// groups, and connections that never join. The host runs in the test's
// process; its peers are plain sockets.

#include "host_fixture.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace
{
    using namespace NetTest;
    using Marrowgate::MarrowNet;

    constexpr int32_t BlockKind = 99;

    size_t CountBlocks(const std::vector<Network::Frame>& frames)
    {
        return static_cast<size_t>(
            std::ranges::count_if(frames, [](const Network::Frame& frame) { return KindOf(frame) == BlockKind; }));
    }

    // The blocks among the frames are whole and numbered on from first.
    void ExpectBlocksInOrder(const std::vector<Network::Frame>& frames, uint32_t first, size_t blockSize)
    {
        uint32_t expected = first;
        for (const Network::Frame& frame : frames)
        {
            if (KindOf(frame) != BlockKind)
                continue;
            uint32_t number = 0;
            std::memcpy(&number, frame.data() + Network::FrameHeaderSize, 4);
            ASSERT_EQ(frame.size(), blockSize + Network::FrameHeaderSize);
            ASSERT_EQ(number, expected++);
        }
    }

    class HostLimitsTest : public HostFixture
    {
    };

    TEST_F(HostLimitsTest, AMemberThatStopsReadingWaitsInItsBufferAndIsDroppedOncePastTheBound)
    {
        const Member slow = JoinNew("slow");
        const Member quick = JoinNew("quick");
        ASSERT_TRUE(slow.id > 0 && quick.id > 0);
        const Network::SocketAddress slowAddress = net.FindPlayer(slow.id)->address;
        const auto pending = [&] { return Session().GetPendingBytes(MarrowNet::ServerListenerKey, slowAddress); };
        // The quick member's texts wait for the slow one as relays while it
        // does not read: its pause, however long a loaded machine makes it,
        // stays far below the limit after which it would be taken for a
        // reader that stopped. It is dropped for its bound alone.
        Session().SetStalledReaderLimit(60000.0);

        // Numbered blocks to the slow member, which reads none of them.
        constexpr size_t BlockSize = 256 * 1024;
        constexpr uint32_t MaxBlocks = 256;
        std::vector<uint8_t> block(BlockSize, 'b');
        const auto sendBlock = [&](uint32_t number) {
            std::memcpy(block.data(), &number, 4);
            return net.SendToPlayer(BlockKind, block.data(), BlockSize, net.FindPlayer(slow.id), true);
        };

        // Once its socket is full the blocks wait whole in its buffer, and
        // the host's sends do not wait for it.
        uint32_t blocks = 0;
        while (pending() < Network::MaxOutgoingBytes / 2 && blocks < MaxBlocks)
            ASSERT_TRUE(sendBlock(blocks++)) << "block " << blocks;
        EXPECT_TRUE(RoundTrip(*quick.peer, quick.id, Marrowgate::AllPlayersGroupId, "while the slow one waits"));
        EXPECT_NE(net.FindPlayer(slow.id), nullptr);

        // Reading again, it gets every block whole and in order, and stays.
        std::vector<Network::Frame> received;
        ASSERT_TRUE(
            PumpUntil([&] { Frame(); slow.peer->Poll(received); }, [&] { return CountBlocks(received) == blocks; }));
        ExpectBlocksInOrder(received, 0, BlockSize);
        EXPECT_TRUE(PumpUntil([&] { Frame(); }, [&] { return pending() == 0; }));
        EXPECT_NE(net.FindPlayer(slow.id), nullptr);

        // Stopping for good, it is dropped when its waiting bytes would pass
        // the bound, not before; the quick member hears it leave and goes on.
        uint32_t more = 0;
        while (more < MaxBlocks && sendBlock(blocks + more))
            ++more;
        EXPECT_LT(more, MaxBlocks);
        EXPECT_GE((more + 1) * BlockSize, Network::MaxOutgoingBytes);
        std::vector<Network::Frame> quickFrames;
        EXPECT_TRUE(FramesUntil(*quick.peer, quickFrames, Marrowgate::WirePlayerLeft));
        EXPECT_EQ(net.FindPlayer(slow.id), nullptr);
        EXPECT_TRUE(RoundTrip(*quick.peer, quick.id, Marrowgate::AllPlayersGroupId, "after the slow one left"));

        // What reached the slow member before its connection closed is
        // whole blocks in order.
        received.clear();
        EXPECT_TRUE(PumpUntil([&] { Frame(); }, [&] { return !slow.peer->Poll(received); }));
        ExpectBlocksInOrder(received, blocks, BlockSize);
    }

    TEST_F(HostLimitsTest, AMembersGroupsAreBoundedAndGoWithItWhenItLeaves)
    {
        const Member leaver = JoinNew("leaver");
        const Member stayer = JoinNew("stayer");
        ASSERT_TRUE(leaver.id > 0 && stayer.id > 0);

        // More groups than a member may keep, and one name too long.
        constexpr uint32_t FirstId = 200;
        const uint32_t offered = MarrowNet::MaxGroupsPerMember + 10;
        const std::string longName(MarrowNet::MaxGroupNameLength + 1, 'n');
        SendCreateGroup(*leaver.peer, leaver.id, 100, longName.c_str(), {leaver.id, stayer.id});
        for (uint32_t i = 0; i < offered; ++i)
        {
            const std::string name = "group " + std::to_string(i);
            SendCreateGroup(*leaver.peer, leaver.id, FirstId + i, name.c_str(), {leaver.id, stayer.id});
        }
        SendCreateGroup(*stayer.peer, stayer.id, 100, "the stayer's", {leaver.id, stayer.id});
        // The last group kept carries texts; the host has read every group
        // message before these come back.
        const uint32_t lastKept = FirstId + MarrowNet::MaxGroupsPerMember - 1;
        ASSERT_TRUE(RoundTrip(*leaver.peer, leaver.id, lastKept, "through the last group kept"));
        ASSERT_TRUE(RoundTrip(*stayer.peer, stayer.id, 100, "through the stayer's group"));

        const Marrowgate::PlayerPointer departed(net.FindPlayer(leaver.id));
        EXPECT_EQ(std::ranges::count_if(net.GetGroups(),
                                        [&](const auto& group) { return group->GetOwner() == departed.Get(); }),
                  static_cast<std::ptrdiff_t>(MarrowNet::MaxGroupsPerMember));
        EXPECT_EQ(net.FindGroup(100, departed.Get()), nullptr) << "the long name was refused";

        // Leaving, it takes its groups along and leaves the others, so that
        // nothing but this test holds the departed player.
        leaver.peer->Close();
        std::vector<Network::Frame> frames;
        ASSERT_TRUE(FramesUntil(*stayer.peer, frames, Marrowgate::WirePlayerLeft));
        ASSERT_EQ(net.GetGroups().size(), 1u);
        EXPECT_EQ(net.GetGroups()[0]->GetOwner(), net.FindPlayer(stayer.id));
        EXPECT_FALSE(net.GetGroups()[0]->ContainsPlayerId(leaver.id));
        EXPECT_EQ(departed->GetReferenceCount(), 1);
    }

    TEST_F(HostLimitsTest, AGroupNameOf255BytesIsKeptAndOneOf256Refused)
    {
        const Member owner = JoinNew("owner");
        ASSERT_GT(owner.id, 0u);
        const std::pair<size_t, bool> cases[] = {{255, true}, {256, false}};
        uint32_t groupId = 300;
        for (const auto& [length, kept] : cases)
        {
            const std::string name(length, 'g');
            SendCreateGroup(*owner.peer, owner.id, ++groupId, name.c_str(), {owner.id});
            // The host reads one connection's frames in order: once this
            // text is back, the group has been taken or refused.
            ASSERT_TRUE(RoundTrip(*owner.peer, owner.id, Marrowgate::AllPlayersGroupId, name.c_str()));
            EXPECT_EQ(net.FindGroup(groupId, net.FindPlayer(owner.id)) != nullptr, kept) << length << " bytes";
        }
    }

    // A frame that announces its length in its header, and part of its body.
    void SendUnfinishedFrame(RawPeer& peer, uint32_t announced, size_t bodyBytes)
    {
        Network::Frame bytes(Network::FrameHeaderSize + bodyBytes, 'u');
        const int32_t kind = Marrowgate::WireJoinRequest;
        std::memcpy(bytes.data(), &kind, 4);
        std::memcpy(bytes.data() + 4, &announced, 4);
        ASSERT_TRUE(peer.SendBytes(bytes.data(), bytes.size()));
    }

    TEST_F(HostLimitsTest, StrangersHoldLittleAndTheSilentLongestGoFirstWhileAPlayerStillJoins)
    {
        // A connection that has not joined may send a join request's worth.
        struct Case
        {
            const char* what;
            uint32_t announced;
            bool kept;
        };
        const Case cases[] = {
            {"as long as a stranger may send", MarrowNet::StrangerHoldBytes, true},
            {"one byte longer", MarrowNet::StrangerHoldBytes + 1, false},
            {"the longest frame a member may send", Network::MaxFrameSize, false},
        };
        for (const Case& test : cases)
        {
            RawPeer stranger(host);
            SendUnfinishedFrame(stranger, test.announced, 1000);
            std::vector<Network::Frame> frames;
            if (test.kept)
            {
                for (int frame = 0; frame < 20; ++frame)
                    Frame();
                EXPECT_TRUE(stranger.Poll(frames)) << test.what;
            }
            else
                EXPECT_TRUE(PumpUntil([&] { Frame(); }, [&] { return !stranger.Poll(frames); })) << test.what;
        }

        // The cases' strangers are gone, buffers and all, before what the
        // next ones hold is counted.
        ASSERT_TRUE(PumpUntil([&] { Frame(); },
                              [&] { return Session().GetHeldConnectionCount(MarrowNet::ServerListenerKey) == 0; }));

        // More strangers than are held, each silent, holding an unfinished
        // frame: those that have waited longest are dropped.
        const size_t held = MarrowNet::StrangerBound(8);
        const size_t surplus = 8;
        std::vector<std::unique_ptr<RawPeer>> strangers;
        for (size_t i = 0; i < held + surplus; ++i)
        {
            strangers.push_back(std::make_unique<RawPeer>(host));
            SendUnfinishedFrame(*strangers.back(), MarrowNet::StrangerHoldBytes, MarrowNet::StrangerHoldBytes - 100);
        }
        const auto droppedCount = [&] {
            std::vector<Network::Frame> frames;
            return std::ranges::count_if(strangers, [&](const auto& stranger) { return !stranger->Poll(frames); });
        };
        ASSERT_TRUE(PumpUntil([&] { Frame(); },
                              [&] {
                                  return Session().GetConnectionCount(MarrowNet::ServerListenerKey) ==
                                             held &&
                                         droppedCount() == static_cast<std::ptrdiff_t>(surplus);
                              }));
        for (size_t i = 0; i < surplus; ++i)
        {
            std::vector<Network::Frame> frames;
            EXPECT_FALSE(strangers[i]->Poll(frames)) << "stranger " << i;
        }
        EXPECT_LE(Session().GetBufferedBytes(), held * 4 * MarrowNet::StrangerHoldBytes);

        // A player still joins, and may then send more than a stranger may.
        RawPeer player(host);
        const uint32_t playerId = Join(player, "player");
        ASSERT_GT(playerId, 0u);
        const std::string longText(MarrowNet::StrangerHoldBytes + 4096, 't');
        EXPECT_TRUE(RoundTrip(player, playerId, Marrowgate::AllPlayersGroupId, longText.c_str()));

        // Once the strangers are gone, what they held is given back: the
        // one member's reads (of its long text) hold the rest. A closed
        // stranger stops counting as a connection at once but holds its
        // buffers until the worker has let go of it.
        const size_t buffered = Session().GetBufferedBytes();
        strangers.clear();
        EXPECT_TRUE(PumpUntil([&] { Frame(); },
                              [&] {
                                  return Session().GetConnectionCount(MarrowNet::ServerListenerKey) == 1 &&
                                         Session().GetBufferedBytes() <= 4 * longText.size();
                              }))
            << Session().GetBufferedBytes() << " bytes still buffered";
        EXPECT_EQ(Session().GetConnectionCount(MarrowNet::ServerListenerKey), 1u);
        EXPECT_LT(Session().GetBufferedBytes(), buffered);
    }
}
