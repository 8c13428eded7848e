#pragma once

// A hosting game network layer in the test's process, driven frame by frame
// by the test, and what its plain-socket peers need to join it and talk
// through it. The game's messages are recorded.

#include "net_test_support.h"
#include "raw_peer.h"

#include "Network_MarrowNet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace NetTest
{
    inline bool Has(const std::vector<Network::Frame>& frames, int32_t kind, const Core::String& text = Core::String())
    {
        for (const Network::Frame& frame : frames)
            if (KindOf(frame) == kind && (text.empty() || TextOf(frame) == text))
                return true;
        return false;
    }

    // The answer among the frames to a join request, 0 without one.
    inline int32_t JoinAnswerOf(const std::vector<Network::Frame>& frames)
    {
        for (const Network::Frame& frame : frames)
        {
            int32_t answer = 0;
            if (KindOf(frame) == Marrowgate::WireJoinAnswer)
                std::memcpy(&answer, frame.data() + Network::FrameHeaderSize, 4);
            if (answer != 0)
                return answer;
        }
        return 0;
    }

    // What the host's game heard: each message's kind and, for a player
    // message (a join request included), the player's name.
    struct HeardMessage
    {
        int32_t kind = 0;
        std::string player;
    };
    inline std::vector<HeardMessage> heardByGame;

    inline bool HearMessage(Marrowgate::NetMessage* message)
    {
        HeardMessage heard{message->kind, std::string()};
        if (message->kind == Marrowgate::NetJoinRequest || message->kind == Marrowgate::NetPlayerJoined ||
            message->kind == Marrowgate::NetPlayerLeft)
            heard.player = static_cast<Marrowgate::NetPlayerMessage*>(message)->player->name.c_str();
        heardByGame.push_back(heard);
        return true;
    }

    inline size_t CountHeard(int32_t kind, const std::string& player)
    {
        size_t count = 0;
        for (const HeardMessage& heard : heardByGame)
            count += heard.kind == kind && heard.player == player ? 1 : 0;
        return count;
    }

    class HostFixture : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            heardByGame.clear();
            StartHost(8);
        }

        void StartHost(int32_t maxPlayers, const char* password = "")
        {
            net.SetHostAddress(Loopback);
            ASSERT_TRUE(net.Start(true, &HearMessage, "limits", password, 5, 3, 60, FreePort(), 0));
            ASSERT_TRUE(net.Host("host", maxPlayers, 3, 0.25f));
            host = net.GetServerAddress();
        }

        // One host frame; afterFrame, when set, looks at the host after it.
        void Frame()
        {
            net.Update(1.0f / 60.0f);
            if (afterFrame)
                afterFrame();
        }

        Network::Marrow_Session& Session() { return *net.GetSession(); }

        // Host frames until the peer has read a frame of the kind (with the
        // text, when one is given).
        bool FramesUntil(RawPeer& peer, std::vector<Network::Frame>& frames, int32_t kind,
                         const Core::String& text = Core::String())
        {
            return PumpUntil([&] { Frame(); peer.Poll(frames); }, [&] { return Has(frames, kind, text); });
        }

        // The id the host gives the peer, 0 without one.
        uint32_t Join(RawPeer& peer, const char* name, const char* password = "")
        {
            std::vector<Network::Frame> frames;
            if (!peer.SendFrame(Marrowgate::WireJoinRequest, JoinRequest(name, password)) ||
                !FramesUntil(peer, frames, Marrowgate::WireJoinAnswer))
                return 0;
            const int32_t answer = JoinAnswerOf(frames);
            return answer > 0 ? static_cast<uint32_t>(answer) : 0;
        }

        // A text from the peer to a group that the host relays back to it.
        bool RoundTrip(RawPeer& peer, uint32_t id, uint32_t groupId, const Core::String& text)
        {
            std::vector<Network::Frame> frames;
            return peer.SendFrame(Marrowgate::WireText, Text(id, groupId, text)) &&
                   FramesUntil(peer, frames, Marrowgate::WireText, text);
        }

        // A plain-socket peer that has joined, with the id the host gave it.
        struct Member
        {
            std::unique_ptr<RawPeer> peer;
            uint32_t id = 0;
        };

        Member JoinNew(const char* name)
        {
            Member member{std::make_unique<RawPeer>(host)};
            member.id = Join(*member.peer, name);
            return member;
        }

        Marrowgate::MarrowNet net;
        Network::SocketAddress host;
        std::function<void()> afterFrame;
    };

    inline void SendCreateGroup(RawPeer& peer, uint32_t owner, uint32_t groupId, const Core::String& name,
                                std::vector<uint32_t> members)
    {
        Network::PayloadWriter writer;
        Marrowgate::WriteCreateGroup(writer, {owner, groupId, name, std::move(members)});
        ASSERT_TRUE(peer.SendFrame(Marrowgate::WireCreateGroup, writer));
    }
}
