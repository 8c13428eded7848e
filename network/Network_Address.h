#pragma once

// IPv4 socket addresses of the network sessions: the system's address
// record with its dotted text.

#include "Core_String.h"
#include "PAL_Socket.h"

#include <cstdint>

namespace Network
{
    struct SocketAddress
    {
        PAL::SocketEndpoint address;  // family 2, port and address in network order
        Core::String text;            // the dotted quad, or the name it was made from

        SocketAddress() = default;

        uint16_t GetPort() const;  // host order
        uint32_t GetIPv4() const { return address.address; }
        // Same port and IPv4 address; the family is not compared.
        bool SameEndpoint(const SocketAddress& other) const;
        // Rebuilds text as the dotted quad of the address.
        void UpdateText();
    };

    // A port number fit for a socket address: 1 to 65535, or 0 where the
    // system is to pick one.
    bool IsValidPort(int port);

    // Family 2, the port in network order and, when name is given, the name
    // as text and the address it reads or resolves to (0.0.0.0 when it does
    // not resolve). False, with port 0, for a port outside 0 to 65535.
    bool MakeSocketAddress(const char* name, int port, SocketAddress& out);

    SocketAddress FromEndpoint(const PAL::SocketEndpoint& endpoint);
}
