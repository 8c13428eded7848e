/*
 * Wraps the Linux IPv4 socket calls so that callers deal in descriptors, SocketEndpoint values and
 * SocketStatus results instead of sockaddr structures and errno. Addresses and ports stay in
 * network byte order throughout; callers convert ports with the two helpers at the end. Sends and
 * receives never wait, whatever the socket's mode, so a caller typically waits in PollSockets and
 * then transfers until WouldBlock. A wake signal is a descriptor too and can be put among the
 * polled entries to end such a wait early. The only state shared between calls is the bind hook.
 */
#include "PAL_Socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <vector>

namespace PAL
{
    namespace
    {
        sockaddr_in ToSystem(const SocketEndpoint& endpoint)
        {
            sockaddr_in address{};
            address.sin_family = AF_INET;
            // Copied without swapping: the endpoint must already hold network order. Port 80 is
            // stored as HostToNetwork16(80), which is 0x5000 on a little-endian machine.
            address.sin_port = endpoint.port;
            address.sin_addr.s_addr = endpoint.address;
            return address;
        }

        SocketEndpoint FromSystem(const sockaddr_in& address)
        {
            SocketEndpoint endpoint;
            endpoint.port = address.sin_port;
            endpoint.address = address.sin_addr.s_addr;
            return endpoint;
        }

        bool SetIntOption(int socket, int level, int name, int value)
        {
            return setsockopt(socket, level, name, &value, sizeof(value)) == 0;
        }

        bool IsWouldBlock(int error)
        {
            return error == EAGAIN || error == EWOULDBLOCK;
        }

        bool IsConnectionLost(int error)
        {
            // EPIPE and ENOTCONN are included so that writing to an ended connection is reported
            // as closed, like a reset by the peer.
            return error == ECONNRESET || error == ECONNABORTED || error == EPIPE || error == ENOTCONN;
        }

        bool IsExhaustion(int error)
        {
            // Descriptors used up in the process or the whole system, or no buffers or memory
            // left: conditions that may pass without the socket itself being broken.
            return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
        }

        // Atomic, so the hook can be set or cleared while other threads bind; the release store in
        // SetBindHook pairs with the acquire load in BindHookError.
        std::atomic<BindHook> bindHook{nullptr};

        // The hook's errno for this bind, 0 when there is no hook or it lets the bind run.
        int BindHookError(int socket, const SocketEndpoint& endpoint)
        {
            // Loaded once into a local, so a hook cleared between the test and the call cannot
            // turn into a null call.
            const BindHook hook = bindHook.load(std::memory_order_acquire);
            if (hook == nullptr)
                return 0;
            int kind = 0;
            socklen_t length = sizeof(kind);
            getsockopt(socket, SOL_SOCKET, SO_TYPE, &kind, &length);
            return hook(kind == SOCK_STREAM ? StreamSocket : DatagramSocket, endpoint);
        }

        // Whatever falls in none of the three groups is Failed, for example ECONNREFUSED.
        SocketStatus StatusOfError(int error)
        {
            if (IsExhaustion(error))
                return SocketStatus::Exhausted;
            if (IsWouldBlock(error))
                return SocketStatus::WouldBlock;
            if (IsConnectionLost(error))
                return SocketStatus::Closed;
            return SocketStatus::Failed;
        }
    }

    int OpenSocket(int type)
    {
        const int kind = type == StreamSocket ? SOCK_STREAM : SOCK_DGRAM;
        // SOCK_CLOEXEC keeps the socket out of programs started by exec, with no gap between
        // creating it and setting the flag.
        const int handle = socket(AF_INET, kind | SOCK_CLOEXEC, 0);
        return handle >= 0 ? handle : InvalidSocket;
    }

    bool CloseSocket(int socket)
    {
        return socket >= 0 && close(socket) == 0;
    }

    bool ShutdownSocketWrites(int socket)
    {
        // Ends only the sending side: the peer reads the end of the stream, while data from it can
        // still be received here.
        return socket >= 0 && shutdown(socket, SHUT_WR) == 0;
    }

    bool BindSocket(int socket, const SocketEndpoint& endpoint)
    {
        SocketStatus status = SocketStatus::Failed;
        return BindSocket(socket, endpoint, status);
    }

    bool BindSocket(int socket, const SocketEndpoint& endpoint, SocketStatus& status)
    {
        const sockaddr_in address = ToSystem(endpoint);
        const int hookError = BindHookError(socket, endpoint);
        // A nonzero hook result skips the real bind altogether.
        if (hookError == 0 && bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
        {
            status = SocketStatus::Done;
            return true;
        }
        // errno says nothing about this bind when the hook refused it, so the hook's own value
        // comes first. A hook returning EADDRINUSE therefore looks the same to the caller as a
        // port really taken.
        const int error = hookError != 0 ? hookError : errno;
        status = error == EADDRINUSE ? SocketStatus::AddressInUse
                                     : (IsExhaustion(error) ? SocketStatus::Exhausted : SocketStatus::Failed);
        return false;
    }

    void SetBindHook(BindHook hook)
    {
        bindHook.store(hook, std::memory_order_release);
    }

    bool GetSocketName(int socket, SocketEndpoint& endpoint)
    {
        sockaddr_in address{};
        socklen_t length = sizeof(address);
        if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return false;
        endpoint = FromSystem(address);
        return true;
    }

    bool SetSocketOption(int socket, SocketOption option, bool on)
    {
        const int value = on ? 1 : 0;
        switch (option)
        {
        case SocketOption::Broadcast:
            return SetIntOption(socket, SOL_SOCKET, SO_BROADCAST, value);
        case SocketOption::Debug:
            // Needs privileges on Linux; a refusal changes nothing that matters.
            SetIntOption(socket, SOL_SOCKET, SO_DEBUG, value);
            return true;
        case SocketOption::DontRoute:
            return SetIntOption(socket, SOL_SOCKET, SO_DONTROUTE, value);
        case SocketOption::KeepAlive:
            return SetIntOption(socket, SOL_SOCKET, SO_KEEPALIVE, value);
        case SocketOption::ReuseAddress:
            return SetIntOption(socket, SOL_SOCKET, SO_REUSEADDR, value);
        case SocketOption::NoDelay:
            return SetIntOption(socket, IPPROTO_TCP, TCP_NODELAY, value);
        }
        // Reached only by a value outside the cases above.
        return false;
    }

    bool SetNonBlocking(int socket, bool on)
    {
        // The current flags are read first so that only O_NONBLOCK changes. Since transfers here
        // pass MSG_DONTWAIT anyway, the mode matters for ConnectSocket and AcceptSocket.
        const int flags = fcntl(socket, F_GETFL, 0);
        if (flags < 0)
            return false;
        const int wanted = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
        return fcntl(socket, F_SETFL, wanted) == 0;
    }

    bool SetNoLinger(int socket)
    {
        linger value{};
        // With lingering off, close returns at once and the system still tries to deliver queued
        // data in the background; l_linger is then ignored.
        value.l_onoff = 0;
        value.l_linger = 0;
        return setsockopt(socket, SOL_SOCKET, SO_LINGER, &value, sizeof(value)) == 0;
    }

    bool IsListeningSocket(int socket)
    {
        int value = 0;
        socklen_t length = sizeof(value);
        return getsockopt(socket, SOL_SOCKET, SO_ACCEPTCONN, &value, &length) == 0 && value != 0;
    }

    bool ListenSocket(int socket, int backlog)
    {
        // A backlog of zero or less is raised to 1.
        return listen(socket, backlog > 0 ? backlog : 1) == 0;
    }

    int AcceptSocket(int socket, SocketEndpoint& peer, SocketStatus& status)
    {
        sockaddr_in address{};
        socklen_t length = sizeof(address);
        // Waits for a connection when the listening socket is blocking. On Linux the new socket
        // does not inherit O_NONBLOCK, so it has to be set again with SetNonBlocking where wanted.
        const int handle = accept4(socket, reinterpret_cast<sockaddr*>(&address), &length, SOCK_CLOEXEC);
        if (handle < 0)
        {
            status = StatusOfError(errno);
            return InvalidSocket;
        }
        status = SocketStatus::Done;
        peer = FromSystem(address);
        return handle;
    }

    SocketStatus ConnectSocket(int socket, const SocketEndpoint& endpoint)
    {
        const sockaddr_in address = ToSystem(endpoint);
        if (connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
            return SocketStatus::Done;
        // A non-blocking connect normally lands here, and EALREADY comes from asking again while
        // it is under way. The outcome is known once PollSockets reports the socket writable or
        // failed; GetPendingError then tells which error, if any.
        if (errno == EINPROGRESS || errno == EALREADY || IsWouldBlock(errno))
            return SocketStatus::InProgress;
        return SocketStatus::Failed;
    }

    int GetPendingError(int socket)
    {
        int value = 0;
        socklen_t length = sizeof(value);
        // Reading SO_ERROR also clears it, so a second call can return 0 for the same failure.
        // When the query itself fails, its own errno is returned instead.
        if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &value, &length) != 0)
            return errno;
        return value;
    }

    size_t SendSocket(int socket, const void* data, size_t size, SocketStatus& status)
    {
        // MSG_NOSIGNAL turns a write to a closed connection into EPIPE instead of a SIGPIPE that
        // would end the process. A stream may take only part of the data and still give Done, so
        // the caller must go on from the returned count.
        const ssize_t sent = send(socket, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0)
        {
            status = StatusOfError(errno);
            return 0;
        }
        status = SocketStatus::Done;
        return static_cast<size_t>(sent);
    }

    size_t SendSocketTo(int socket, const void* data, size_t size, const SocketEndpoint& target,
                        SocketStatus& status)
    {
        const sockaddr_in address = ToSystem(target);
        const ssize_t sent =
            sendto(socket, data, size, MSG_NOSIGNAL | MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
        if (sent < 0)
        {
            status = StatusOfError(errno);
            return 0;
        }
        status = SocketStatus::Done;
        return static_cast<size_t>(sent);
    }

    size_t ReceiveSocket(int socket, void* data, size_t size, SocketStatus& status)
    {
        const ssize_t received = recv(socket, data, size, MSG_DONTWAIT);
        if (received < 0)
        {
            status = StatusOfError(errno);
            return 0;
        }
        // On a stream, zero bytes for a nonempty buffer means the peer has finished sending. A
        // request for zero bytes also returns zero, hence the test of size.
        status = received == 0 && size > 0 ? SocketStatus::Closed : SocketStatus::Done;
        return static_cast<size_t>(received);
    }

    size_t ReceiveSocketFrom(int socket, void* data, size_t size, SocketEndpoint& source, SocketStatus& status)
    {
        sockaddr_in address{};
        socklen_t length = sizeof(address);
        const ssize_t received = recvfrom(socket, data, size, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&address), &length);
        if (received < 0)
        {
            status = StatusOfError(errno);
            return 0;
        }
        source = FromSystem(address);
        // Zero bytes is Done here, unlike in ReceiveSocket, because an empty datagram is a valid
        // message. A datagram longer than the buffer loses its tail.
        status = SocketStatus::Done;
        return static_cast<size_t>(received);
    }

    int OpenWakeSignal()
    {
        // An eventfd holds a counter and polls as readable while it is above zero. Being
        // non-blocking, clearing a signal nobody raised returns at once.
        const int signal = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        return signal >= 0 ? signal : InvalidSocket;
    }

    void RaiseWakeSignal(int signal)
    {
        // An eventfd takes and gives exactly eight bytes, hence the 64-bit type.
        const uint64_t one = 1;
        if (signal >= 0)
            (void)!write(signal, &one, sizeof(one));
    }

    void ClearWakeSignal(int signal)
    {
        uint64_t count = 0;
        // One read returns the whole counter and sets it to zero: after three raises a single
        // clear is enough, so raises merge and are not counted as separate wakes.
        if (signal >= 0)
            (void)!read(signal, &count, sizeof(count));
    }

    bool GetAvailableBytes(int socket, uint32_t& count)
    {
        // For a stream this is the data waiting to be read; for a datagram socket, the size of the
        // next datagram.
        int value = 0;
        if (ioctl(socket, FIONREAD, &value) != 0 || value < 0)
            return false;
        count = static_cast<uint32_t>(value);
        return true;
    }

    int PollSockets(PollEntry* entries, size_t count, int timeoutMs)
    {
        std::vector<pollfd> watched(count);
        for (size_t i = 0; i < count; ++i)
        {
            watched[i].fd = entries[i].socket;
            watched[i].events = static_cast<short>((entries[i].wantRead ? POLLIN : 0) |
                                                   (entries[i].wantWrite ? POLLOUT : 0));
        }
        // A negative timeout waits without limit, zero only looks.
        const int ready = poll(watched.data(), watched.size(), timeoutMs);
        for (size_t i = 0; i < count; ++i)
        {
            // After a timeout or an error nothing counts as seen, so every entry's result flags
            // are cleared rather than left from an earlier call.
            const short seen = ready > 0 ? watched[i].revents : 0;
            const bool broken = (seen & (POLLERR | POLLNVAL)) != 0;
            // A hang-up is read as such: the next read sees the end.
            entries[i].readable = entries[i].wantRead && (seen & (POLLIN | POLLHUP | POLLERR)) != 0;
            entries[i].writable = entries[i].wantWrite && (seen & POLLOUT) != 0 && !broken;
            // A hang-up alone fails only an entry that wanted to write; a reader just sees it as
            // readable. With POLLIN and POLLERR on an entry wanting both, readable and failed are
            // set and writable is not.
            entries[i].failed = broken || (entries[i].wantWrite && (seen & POLLHUP) != 0 && (seen & POLLOUT) == 0);
        }
        return ready;
    }

    bool GetHostName(char* buffer, size_t size)
    {
        if (buffer == nullptr || size == 0 || gethostname(buffer, size) != 0)
            return false;
        // POSIX leaves open whether a name cut to fit the buffer is terminated, so the last byte
        // is always set.
        buffer[size - 1] = '\0';
        return true;
    }

    bool ParseIPv4(const char* text, uint32_t& address)
    {
        in_addr parsed{};
        if (text == nullptr || inet_pton(AF_INET, text, &parsed) != 1)
            return false;
        address = parsed.s_addr;
        return true;
    }

    bool ResolveIPv4(const char* name, uint32_t& address)
    {
        // A numeric address is answered without a lookup; any other name goes to getaddrinfo,
        // which can block for as long as the resolver takes.
        if (ParseIPv4(name, address))
            return true;
        if (name == nullptr || name[0] == '\0')
            return false;
        addrinfo hints{};
        hints.ai_family = AF_INET;
        addrinfo* found = nullptr;
        if (getaddrinfo(name, nullptr, &hints, &found) != 0 || found == nullptr)
            return false;
        // Only the first address found is used, and it is copied out before the list is freed.
        address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
        freeaddrinfo(found);
        return true;
    }

    void FormatIPv4(uint32_t address, char* text, size_t size)
    {
        if (text == nullptr || size == 0)
            return;
        in_addr value{};
        value.s_addr = address;
        if (inet_ntop(AF_INET, &value, text, static_cast<socklen_t>(size)) == nullptr)
            text[0] = '\0';
    }

    uint16_t HostToNetwork16(uint16_t value) { return htons(value); }
    uint16_t NetworkToHost16(uint16_t value) { return ntohs(value); }
}
