#pragma once

// IPv4 sockets of the platform layer: TCP and UDP, non-blocking mode, the
// few socket options the network session sets, readiness polling and host
// name lookup. Handles are plain integers, -1 for none. Nothing here raises
// a signal: a send to a closed peer reports Closed instead.

#include <cstddef>
#include <cstdint>

namespace PAL
{
    // An IPv4 address laid out as the system's socket address: family 2 in
    // host order, the port and the address in network order, 8 zero bytes.
    struct SocketEndpoint
    {
        uint16_t family = 2;
        uint16_t port = 0;
        uint32_t address = 0;
        uint8_t zero[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    };
    static_assert(sizeof(SocketEndpoint) == 16);

    constexpr int InvalidSocket = -1;
    constexpr int StreamSocket = 1;
    constexpr int DatagramSocket = 2;

    enum class SocketOption
    {
        Broadcast,
        Debug,
        DontRoute,
        KeepAlive,
        ReuseAddress,
        NoDelay,
    };

    // Outcome of one transfer or connect.
    enum class SocketStatus
    {
        Done,
        WouldBlock,  // nothing could be moved now; try again later
        InProgress,  // a non-blocking connect has begun
        Closed,      // the peer has closed, aborted or reset the connection
        Exhausted,   // no descriptor or memory is left for a new socket
        AddressInUse,  // a bind: another socket holds that address and port
        Failed,
    };

    // One socket to watch in PollSockets and what it turned out to be.
    struct PollEntry
    {
        int socket = InvalidSocket;
        bool wantRead = false;
        bool wantWrite = false;
        bool readable = false;
        bool writable = false;
        bool failed = false;
    };

    int OpenSocket(int type);
    bool CloseSocket(int socket);
    // Ends a stream's sending: the peer reads what was sent, then its end.
    bool ShutdownSocketWrites(int socket);
    bool BindSocket(int socket, const SocketEndpoint& endpoint);
    // Done, or why not: AddressInUse, Exhausted or Failed.
    bool BindSocket(int socket, const SocketEndpoint& endpoint, SocketStatus& status);
    bool GetSocketName(int socket, SocketEndpoint& endpoint);
    bool SetSocketOption(int socket, SocketOption option, bool on);
    bool SetNonBlocking(int socket, bool on);
    // A close sends what is queued and returns at once.
    bool SetNoLinger(int socket);
    bool IsListeningSocket(int socket);

    bool ListenSocket(int socket, int backlog);
    // The new connection's handle (blocking), or InvalidSocket and why:
    // WouldBlock (none waiting), Closed (it was reset before it was taken),
    // Exhausted (the process or the system is out of descriptors or memory:
    // the connection stays waiting) or Failed.
    int AcceptSocket(int socket, SocketEndpoint& peer, SocketStatus& status);
    SocketStatus ConnectSocket(int socket, const SocketEndpoint& endpoint);
    // The error a non-blocking connect ended with (0: connected).
    int GetPendingError(int socket);

    // Bytes moved, with status Done; 0 otherwise. One system call each, which
    // never waits, whatever the socket's mode.
    size_t SendSocket(int socket, const void* data, size_t size, SocketStatus& status);
    size_t SendSocketTo(int socket, const void* data, size_t size, const SocketEndpoint& target,
                        SocketStatus& status);
    // A stream receive of 0 bytes reports Closed.
    size_t ReceiveSocket(int socket, void* data, size_t size, SocketStatus& status);
    // One datagram; an empty one is Done with 0 bytes.
    size_t ReceiveSocketFrom(int socket, void* data, size_t size, SocketEndpoint& source, SocketStatus& status);
    // Bytes waiting to be read (on UDP: the size of the next datagram).
    bool GetAvailableBytes(int socket, uint32_t& count);
    // Waits at most timeoutMs for any entry's wish; the number ready, -1 on error.
    int PollSockets(PollEntry* entries, size_t count, int timeoutMs);

    // A descriptor that PollSockets can wait on for reading and that any
    // thread can make readable, to end another's wait at once. It stays
    // readable until cleared; it is closed with CloseSocket.
    int OpenWakeSignal();
    void RaiseWakeSignal(int signal);
    void ClearWakeSignal(int signal);

    // The machine's name, zero-terminated in buffer.
    bool GetHostName(char* buffer, size_t size);
    // A dotted quad, else the first IPv4 address the name resolves to; the
    // address is in network order.
    bool ResolveIPv4(const char* name, uint32_t& address);
    bool ParseIPv4(const char* text, uint32_t& address);
    // The dotted quad of an address in network order (16 bytes suffice).
    void FormatIPv4(uint32_t address, char* text, size_t size);
    uint16_t HostToNetwork16(uint16_t value);
    uint16_t NetworkToHost16(uint16_t value);

    // A seam under the binds, for tests: a hook set here is asked before
    // each bind, with the socket's type (StreamSocket or DatagramSocket)
    // and the address, and may make the bind fail with an errno, as the
    // system would (0 lets it run). No program sets one; unset, a bind
    // pays one load of a pointer. Null takes it away.
    using BindHook = int (*)(int type, const SocketEndpoint& endpoint);
    void SetBindHook(BindHook hook);
}
