#pragma once

// A listener of plain sockets on the loopback whose connections a test
// takes itself; a full one holds every new connect back.

#include "net_test_support.h"

#include "Network_SocketIO.h"
#include "PAL_Socket.h"

#include <vector>

namespace NetTest
{
    // A listener of plain sockets whose connections the test takes itself.
    // A full one answers no new connect until it is drained: its queue holds
    // connections nobody has taken, so the system drops a connect's first
    // try and the connect waits for its next (a second later).
    class TargetListener
    {
    public:
        explicit TargetListener(bool full)
        {
            listener = PAL::OpenSocket(PAL::StreamSocket);
            PAL::SocketEndpoint bound;
            if (!PAL::BindSocket(listener, NetTest::Address(0).address) || !PAL::ListenSocket(listener, full ? 0 : 8) ||
                !PAL::GetSocketName(listener, bound))
                return;
            address = Network::FromEndpoint(bound);
            PAL::SetNonBlocking(listener, true);
            // Connections until one does not go through: on the loopback
            // one that the queue takes is through within the connect call.
            constexpr size_t MostFillers = 16;
            while (full && fillers.size() < MostFillers)
            {
                const int filler = PAL::OpenSocket(PAL::StreamSocket);
                PAL::SetNonBlocking(filler, true);
                const PAL::SocketStatus status = PAL::ConnectSocket(filler, bound);
                const bool through = status == PAL::SocketStatus::Done ||
                                     (status == PAL::SocketStatus::InProgress && Network::WaitWritable(filler, 100) &&
                                      PAL::GetPendingError(filler) == 0);
                if (!through)
                {
                    PAL::CloseSocket(filler);
                    break;
                }
                fillers.push_back(filler);
            }
        }

        ~TargetListener()
        {
            Drain();
            for (const int taken : connections)
                PAL::CloseSocket(taken);
            PAL::CloseSocket(listener);
        }

        TargetListener(const TargetListener&) = delete;
        TargetListener& operator=(const TargetListener&) = delete;

        // Takes and closes what fills the queue.
        void Drain()
        {
            PAL::SocketEndpoint peer;
            PAL::SocketStatus status = PAL::SocketStatus::Done;
            while (!fillers.empty())
            {
                const int queued = PAL::AcceptSocket(listener, peer, status);
                if (queued == PAL::InvalidSocket)
                    break;
                PAL::CloseSocket(queued);
                PAL::CloseSocket(fillers.back());
                fillers.pop_back();
            }
            for (const int filler : fillers)
                PAL::CloseSocket(filler);
            fillers.clear();
        }

        // The next connection, with the address it came from; -1 when none
        // came within timeoutMs.
        int Accept(Network::SocketAddress& from, uint32_t timeoutMs = static_cast<uint32_t>(WaitLimitMs))
        {
            if (!Network::WaitReadable(listener, timeoutMs))
                return PAL::InvalidSocket;
            PAL::SocketEndpoint peer;
            PAL::SocketStatus status = PAL::SocketStatus::Failed;
            const int taken = PAL::AcceptSocket(listener, peer, status);
            if (taken != PAL::InvalidSocket)
                connections.push_back(taken);
            from = Network::FromEndpoint(peer);
            return taken;
        }

        Network::SocketAddress address;

    private:
        int listener = PAL::InvalidSocket;
        std::vector<int> fillers;
        std::vector<int> connections;
    };
}
