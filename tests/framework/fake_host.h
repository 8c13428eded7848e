#pragma once

// A host made of plain sockets on the loopback address, for a joined game to
// face: a TCP listener and a UDP socket on one port, served by a thread of
// its own. It answers the first join request with the id 2 and the host's
// record (id 1), answers each full-state request with an empty full state
// (unless told not to), and sends what the test queues: frames by TCP, and
// datagrams from its UDP socket to the member's address, as a host's are.

#include "net_test_support.h"
#include "raw_peer.h"

#include "Network_Frame.h"
#include "Network_MarrowNet.h"
#include "Network_Messages.h"
#include "Network_NetworkFile.h"
#include "Network_SocketIO.h"
#include "PAL_Socket.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace NetTest
{
    class FakeHost
    {
    public:
        FakeHost()
        {
            // The system chooses the port, and another socket may hold its
            // UDP twin: then the pair is given back for another.
            for (int tries = 0; tries < Marrowgate::MarrowNet::PortPairTries && datagrams == PAL::InvalidSocket; ++tries)
                OpenPair();
            thread = std::thread([this] { Serve(); });
        }

        ~FakeHost()
        {
            stop = true;
            thread.join();
            PAL::CloseSocket(datagrams);
            PAL::CloseSocket(listener);
        }

        FakeHost(const FakeHost&) = delete;
        FakeHost& operator=(const FakeHost&) = delete;

        void Queue(Network::Frame frame)
        {
            std::lock_guard<std::mutex> lock(mutex);
            queued.push_back({std::move(frame), false});
        }

        void QueueDatagram(Network::Frame frame)
        {
            std::lock_guard<std::mutex> lock(mutex);
            queued.push_back({std::move(frame), true});
        }

        // Everything queued has been handed to the system.
        bool IsIdle()
        {
            std::lock_guard<std::mutex> lock(mutex);
            return queued.empty() && !sending;
        }

        // Frames queued and not yet handed to the system, the one being
        // sent included: it falls as the member reads.
        size_t CountWaiting()
        {
            std::lock_guard<std::mutex> lock(mutex);
            return queued.size() + (sending ? 1 : 0);
        }

        size_t CountHeard(int32_t kind)
        {
            std::lock_guard<std::mutex> lock(mutex);
            size_t count = 0;
            for (int32_t heard : heardKinds)
                count += heard == kind ? 1 : 0;
            return count;
        }

        std::atomic<bool> answerFullStateRequests{true};
        Network::SocketAddress address;

    private:
        struct Outgoing
        {
            Network::Frame frame;
            bool datagram = false;
        };

        void OpenPair()
        {
            listener = PAL::OpenSocket(PAL::StreamSocket);
            PAL::SocketEndpoint bound;
            PAL::BindSocket(listener, Address(0).address);
            PAL::ListenSocket(listener, 1);
            PAL::GetSocketName(listener, bound);
            address = Network::FromEndpoint(bound);
            datagrams = PAL::OpenSocket(PAL::DatagramSocket);
            if (PAL::BindSocket(datagrams, bound))
                return;
            PAL::CloseSocket(datagrams);
            PAL::CloseSocket(listener);
            datagrams = listener = PAL::InvalidSocket;
        }

        void Serve()
        {
            while (!stop.load() && !Network::WaitReadable(listener, 10))
            {
            }
            PAL::SocketEndpoint peer;
            PAL::SocketStatus status = PAL::SocketStatus::Failed;
            const int member = stop.load() ? PAL::InvalidSocket : PAL::AcceptSocket(listener, peer, status);
            if (member == PAL::InvalidSocket)
                return;
            PAL::SetNonBlocking(member, true);
            Network::StreamReader reader;
            bool answered = false;
            bool idle = true;
            while (!stop.load())
            {
                Read(member, reader, answered, idle ? 1 : 0);
                Outgoing next;
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    idle = queued.empty();
                    if (queued.empty())
                    {
                        sending = false;
                        continue;
                    }
                    next = std::move(queued.front());
                    queued.pop_front();
                    sending = true;
                }
                if (next.datagram)
                    PAL::SendSocketTo(datagrams, next.frame.data(), next.frame.size(), peer, status);
                else
                    SendWhole(member, next.frame);
            }
            PAL::CloseSocket(member);
        }

        // What the member sent: a join request is answered, a full-state
        // request too; every kind is counted.
        void Read(int member, Network::StreamReader& reader, bool& answered, uint32_t waitMs)
        {
            std::vector<Network::Frame> frames;
            if (Network::WaitReadable(member, waitMs))
            {
                PAL::SocketStatus status = PAL::SocketStatus::Failed;
                uint8_t* space = reader.PrepareSpace(64 * 1024);
                const size_t received = PAL::ReceiveSocket(member, space, 64 * 1024, status);
                if (status == PAL::SocketStatus::Done)
                    reader.Commit(received, frames);
            }
            for (const Network::Frame& frame : frames)
            {
                const int32_t kind = KindOf(frame);
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    heardKinds.push_back(kind);
                }
                if (kind == Marrowgate::WireJoinRequest && !answered)
                {
                    answered = true;
                    const int32_t id = 2;
                    SendWhole(member, Network::BuildFrame(Marrowgate::WireJoinAnswer, &id, sizeof(id)));
                    Marrowgate::MarrowPlayer host("host", 1);
                    host.host = true;
                    Network::PayloadWriter record;
                    host.WriteRecord(record);
                    SendWhole(member, FrameOf(Marrowgate::WirePlayerJoined, record));
                }
                if (kind == Marrowgate::WireFullStateRequest && answerFullStateRequests.load())
                {
                    const uint32_t none = 0;
                    SendWhole(member, Network::BuildFrame(Marrowgate::WireFullState, &none, sizeof(none)));
                }
            }
        }

        // Waits for room as long as it takes (the member reads as it can),
        // without reading the member meanwhile.
        void SendWhole(int member, const Network::Frame& frame)
        {
            size_t sent = 0;
            while (sent < frame.size() && !stop.load())
            {
                PAL::SocketStatus status = PAL::SocketStatus::Failed;
                sent += PAL::SendSocket(member, frame.data() + sent, frame.size() - sent, status);
                if (status == PAL::SocketStatus::WouldBlock)
                    Network::WaitWritable(member, 10);
                else if (status != PAL::SocketStatus::Done)
                    return;
            }
        }

        int listener = PAL::InvalidSocket;
        int datagrams = PAL::InvalidSocket;
        std::thread thread;
        std::mutex mutex;
        std::deque<Outgoing> queued;
        bool sending = false;
        std::vector<int32_t> heardKinds;
        std::atomic<bool> stop{false};
    };
}
