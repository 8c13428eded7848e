#pragma once

// Holds, for real, the UDP ports that the code under test is about to bind:
// while a UdpPortTaker lives, the first `count` UDP binds to a port other
// than 0 each find a socket of the taker's already on that address, so they
// fail as they do when another program holds the port. The taker's binds
// go through the platform layer's bind hook (PAL::SetBindHook), which only
// the thread that binds calls: set it after any fork whose child must not
// have it.

#include "PAL_Socket.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace NetTest
{
    class UdpPortTaker
    {
    public:
        explicit UdpPortTaker(int count)
        {
            State() = Taking{count, 0, false, {}, {}};
            PAL::SetBindHook(&TakeFirst);
        }

        ~UdpPortTaker()
        {
            PAL::SetBindHook(nullptr);
            for (int socket : State().sockets)
                PAL::CloseSocket(socket);
            State() = Taking();
        }

        UdpPortTaker(const UdpPortTaker&) = delete;
        UdpPortTaker& operator=(const UdpPortTaker&) = delete;

        // UDP binds to a port other than 0 so far, the taken ones included.
        int Asked() const { return State().asked; }

        // The ports taken, in host order.
        const std::vector<uint16_t>& Taken() const { return State().ports; }

        bool WasTaken(uint16_t port) const
        {
            const std::vector<uint16_t>& ports = State().ports;
            return std::find(ports.begin(), ports.end(), port) != ports.end();
        }

    private:
        struct Taking
        {
            int count = 0;
            int asked = 0;
            bool binding = false;  // the taker's own bind is under way
            std::vector<int> sockets;
            std::vector<uint16_t> ports;
        };

        static Taking& State()
        {
            static Taking state;
            return state;
        }

        static int TakeFirst(int type, const PAL::SocketEndpoint& endpoint)
        {
            Taking& state = State();
            if (type != PAL::DatagramSocket || endpoint.port == 0 || state.binding)
                return 0;
            if (state.asked++ >= state.count)
                return 0;
            state.binding = true;
            const int holder = PAL::OpenSocket(PAL::DatagramSocket);
            PAL::BindSocket(holder, endpoint);
            state.binding = false;
            state.sockets.push_back(holder);
            state.ports.push_back(PAL::NetworkToHost16(endpoint.port));
            return 0;
        }
    };
}
