/*
 * Builds, compares and prints IPv4 endpoints whose port and address stay in network order; host
 * order appears only at the edges, in GetPort and MakeSocketAddress.
 */
#include "Network_Address.h"

namespace Network
{
    uint16_t SocketAddress::GetPort() const
    {
        return PAL::NetworkToHost16(address.port);
    }

    bool SocketAddress::SameEndpoint(const SocketAddress& other) const
    {
        return address.port == other.address.port && address.address == other.address.address;
    }

    void SocketAddress::UpdateText()
    {
        char dotted[16] = {};
        PAL::FormatIPv4(address.address, dotted, sizeof(dotted));
        text = dotted;
    }

    bool IsValidPort(int port)
    {
        return port >= 0 && port <= 65535;
    }

    bool MakeSocketAddress(const char* name, int port, SocketAddress& out)
    {
        out.address = PAL::SocketEndpoint{};
        out.text.clear();
        const bool validPort = IsValidPort(port);
        out.address.port = validPort ? PAL::HostToNetwork16(static_cast<uint16_t>(port)) : 0;
        if (name != nullptr)
        {
            out.text = name;
            uint32_t resolved = 0;
            // A name that does not resolve leaves the address cleared but stays as the text, and
            // does not affect the result, which reports only the port.
            if (PAL::ResolveIPv4(name, resolved))
                out.address.address = resolved;
        }
        return validPort;
    }

    SocketAddress FromEndpoint(const PAL::SocketEndpoint& endpoint)
    {
        SocketAddress result;
        result.address = endpoint;
        // The family is set whatever the endpoint carried.
        result.address.family = 2;
        result.UpdateText();
        return result;
    }
}
