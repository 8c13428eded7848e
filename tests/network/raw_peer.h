#pragma once

// A peer made of a plain TCP socket: it connects to a host's listener and
// sends and reads frames as the test says, so that a test can play a member
// that stops reading, or a stranger that never joins, beside a real host.

#include "net_test_support.h"

#include "Network_Frame.h"
#include "Network_Messages.h"
#include "Network_SocketIO.h"
#include "PAL_Socket.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <sys/socket.h>
#include <vector>

namespace NetTest
{
    class RawPeer
    {
    public:
        // A receive buffer size, when given, bounds what the system holds
        // for the peer while it does not read (and so what it must read
        // before the host's socket takes bytes again).
        explicit RawPeer(const Network::SocketAddress& host, int receiveBufferBytes = 0)
        {
            socket = PAL::OpenSocket(PAL::StreamSocket);
            if (socket != PAL::InvalidSocket && receiveBufferBytes > 0)
                setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &receiveBufferBytes, sizeof(receiveBufferBytes));
            if (socket == PAL::InvalidSocket || PAL::ConnectSocket(socket, host.address) != PAL::SocketStatus::Done)
            {
                Close();
                return;
            }
            PAL::SocketEndpoint local;
            PAL::GetSocketName(socket, local);
            address = Network::FromEndpoint(local);
            PAL::SetNonBlocking(socket, true);
        }
        ~RawPeer() { Close(); }
        RawPeer(const RawPeer&) = delete;
        RawPeer& operator=(const RawPeer&) = delete;

        bool IsOpen() const { return socket != PAL::InvalidSocket; }
        const Network::SocketAddress& GetAddress() const { return address; }

        // Every byte, waiting for room when the host is slow to read: up to
        // WaitLimitMs at a time, or, with a stop flag, until it is set.
        bool SendBytes(const uint8_t* data, size_t size, const std::atomic<bool>* stop = nullptr)
        {
            size_t sent = 0;
            while (IsOpen() && sent < size)
            {
                PAL::SocketStatus status = PAL::SocketStatus::Failed;
                sent += PAL::SendSocket(socket, data + sent, size - sent, status);
                if (status != PAL::SocketStatus::Done && status != PAL::SocketStatus::WouldBlock)
                    return false;
                if (status == PAL::SocketStatus::WouldBlock && !WaitForRoom(stop))
                    return false;
            }
            return sent == size;
        }

        bool SendFrame(int32_t kind, const void* payload, size_t size)
        {
            const Network::Frame frame = Network::BuildFrame(kind, payload, static_cast<uint32_t>(size));
            return SendBytes(frame.data(), frame.size());
        }

        bool SendFrame(int32_t kind, const Network::PayloadWriter& payload)
        {
            return SendFrame(kind, payload.GetData(), payload.GetSize());
        }

        // Reads what has arrived without waiting, up to mostBytes when
        // given, and appends each whole frame; false once the host has
        // closed the connection.
        bool Poll(std::vector<Network::Frame>& frames, size_t mostBytes = SIZE_MAX)
        {
            size_t taken = 0;
            while (IsOpen() && !closedByHost && taken < mostBytes)
            {
                const size_t chunk = std::min<size_t>(64 * 1024, mostBytes - taken);
                uint8_t* space = reader.PrepareSpace(chunk);
                PAL::SocketStatus status = PAL::SocketStatus::Failed;
                const size_t received = PAL::ReceiveSocket(socket, space, chunk, status);
                if (status == PAL::SocketStatus::Closed)
                    closedByHost = true;
                if (status != PAL::SocketStatus::Done)
                    break;
                taken += received;
                reader.Commit(received, frames);
            }
            return IsOpen() && !closedByHost;
        }

        void Close()
        {
            if (socket != PAL::InvalidSocket)
                PAL::CloseSocket(socket);
            socket = PAL::InvalidSocket;
        }

    private:
        bool WaitForRoom(const std::atomic<bool>* stop) const
        {
            if (stop == nullptr)
                return Network::WaitWritable(socket, static_cast<uint32_t>(WaitLimitMs));
            while (!stop->load())
            {
                PAL::PollEntry poll;
                poll.socket = socket;
                poll.wantWrite = true;
                if (PAL::PollSockets(&poll, 1, 20) > 0)
                    return poll.writable && !poll.failed;
            }
            return false;
        }

        int socket = PAL::InvalidSocket;
        bool closedByHost = false;
        Network::SocketAddress address;
        Network::StreamReader reader;
    };

    // The payload of a join request, without password unless one is given.
    inline Network::PayloadWriter JoinRequest(const char* name, const char* password = "")
    {
        Network::PayloadWriter writer;
        Marrowgate::MarrowPlayer player(name, 0);
        Marrowgate::WriteJoinRequest(writer, password, player);
        return writer;
    }

    // The payload of a join request whose password is followed by a player
    // record cut short.
    inline Network::PayloadWriter JoinRequestWithBrokenRecord(const char* password)
    {
        Network::PayloadWriter writer;
        writer.WriteText(password);
        writer.WriteBytes("rec", 3);
        return writer;
    }

    inline Network::Frame FrameOf(int32_t kind, const Network::PayloadWriter& payload)
    {
        return Network::BuildFrame(kind, payload.GetData(), static_cast<uint32_t>(payload.GetSize()));
    }

    // A whole join request frame.
    inline Network::Frame JoinRequestFrame(const char* name, const char* password = "")
    {
        return FrameOf(Marrowgate::WireJoinRequest, JoinRequest(name, password));
    }

    // The payload of a text from a player to a group (or to a player).
    inline Network::PayloadWriter Text(uint32_t senderId, uint32_t groupId, const Core::String& text)
    {
        Network::PayloadWriter writer;
        Marrowgate::WriteText(writer, {senderId, groupId, text});
        return writer;
    }

    // The text of a frame that carries one, else empty.
    inline Core::String TextOf(const Network::Frame& frame)
    {
        Marrowgate::TextMessage message;
        if (frame.size() < Network::FrameHeaderSize ||
            !Marrowgate::ReadText(frame.data() + Network::FrameHeaderSize, frame.size() - Network::FrameHeaderSize,
                                  message))
            return Core::String();
        return message.text;
    }

    inline int32_t KindOf(const Network::Frame& frame)
    {
        Network::MessageHeader header;
        return Network::ReadHeader(frame.data(), frame.size(), header) ? header.kind : -1;
    }
}
