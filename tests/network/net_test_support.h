#pragma once

// Helpers of the network tests: an event recorder for sessions, loopback
// addresses, ports the system confirms free, and bounded waits.

#include "Core_Clock.h"
#include "Network_Session.h"
#include "PAL_Thread.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <netinet/in.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Marrowgate
{
    class NetMessage;
}

namespace NetTest
{
    // A message handler for sessions whose messages a test does not read.
    inline bool Quiet(Marrowgate::NetMessage*) { return true; }

    inline const char* Loopback = "127.0.0.1";

    // How long a test waits for one step of progress before it gives up: a
    // step takes milliseconds on an idle machine and seconds on one loaded
    // many times over (under a sanitizer beside other builds), and a
    // machine ten times slower still makes it within this. A wait ends as
    // soon as what it waits for is there, so a sound run never waits it out.
    constexpr double WaitLimitMs = 60000.0;

    inline Network::SocketAddress Address(int port)
    {
        Network::SocketAddress address;
        Network::MakeSocketAddress(Loopback, port, address);
        return address;
    }

    // Whether the system lets a socket of that type (SOCK_DGRAM,
    // SOCK_STREAM) bind the port on the loopback address without address
    // reuse: no socket holds it now. Straight through the system, so that
    // no bind hook of the platform layer (UdpPortTaker) sees the probe.
    inline bool CanBind(int type, int port)
    {
        const int probe = socket(AF_INET, type | SOCK_CLOEXEC, 0);
        if (probe < 0)
            return false;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool bound = bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        close(probe);
        return bound;
    }

    // A port no socket holds now, TCP or UDP, as the system confirms: for
    // a port a test names before anything binds it (the one adverts go
    // to). The search starts at a place of the process's own, so that test
    // processes side by side seldom try the same ports, and goes on past
    // `after` when given (a port found held after all); it stays below the
    // range the system hands out by itself (32768 up), where sockets of
    // other tests come and go at any time. 0 when every port is held.
    inline int FreePort(int after = 0)
    {
        constexpr int First = 20000;
        constexpr int Count = 12000;
        const bool goOn = after >= First && after < First + Count;
        const int start = goOn ? after - First + 1 : static_cast<int>(getpid() % 1200) * 10;
        for (int step = 0; step < Count; ++step)
        {
            const int port = First + (start + step) % Count;
            if (port != after && CanBind(SOCK_DGRAM, port) && CanBind(SOCK_STREAM, port))
                return port;
        }
        return 0;
    }

    struct Recorded
    {
        int32_t kind = 0;
        int32_t key = -1;
        int32_t messageKind = -1;
        std::vector<uint8_t> frame;
        Network::SocketAddress address;
        bool withEntry = false;
        size_t entryQueuedBytes = 0;  // read through the event's entry ticket at delivery
        uint8_t flag = 0;
    };

    // Records every event of the sessions whose user data it is.
    struct Recorder
    {
        std::vector<Recorded> events;

        static bool Callback(Network::NetworkEvent& event)
        {
            auto* self = static_cast<Recorder*>(event.session->GetUserData());
            if (self != nullptr)
                self->events.push_back({event.kind, event.key, event.GetMessageKind(), event.frame, event.address,
                                        event.entry != nullptr,
                                        event.entry != nullptr ? event.entry->queuedBytes.load() : 0, event.flag});
            return true;
        }

        size_t Count(int32_t kind) const
        {
            size_t count = 0;
            for (const Recorded& event : events)
                count += event.kind == kind ? 1 : 0;
            return count;
        }
    };

    // Threads ThreadSanitizer's runtime keeps for itself once the program
    // has started one.
#if defined(__SANITIZE_THREAD__)
    constexpr size_t RuntimeThreads = 1;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
    constexpr size_t RuntimeThreads = 1;
#else
    constexpr size_t RuntimeThreads = 0;
#endif
#else
    constexpr size_t RuntimeThreads = 0;
#endif

    inline size_t CountThreads()
    {
        size_t count = 0;
        for ([[maybe_unused]] const auto& thread : std::filesystem::directory_iterator("/proc/self/task"))
            ++count;
        return count;
    }

    // The descriptors the process holds open.
    inline int CountOpenDescriptors()
    {
        int openCount = -1;  // the listing's own descriptor
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
            ++openCount;
        return openCount;
    }

    // Room for that many descriptors in the test's process (a test that
    // holds both ends of many connections) for as long as it lives: the
    // limit is raised, within the hard one, when it is lower than that,
    // and put back after.
    class DescriptorRoom
    {
    public:
        explicit DescriptorRoom(rlim_t needed)
        {
            if (getrlimit(RLIMIT_NOFILE, &before) != 0)
                return;
            made = before.rlim_cur >= needed;
            if (made)
                return;
            rlimit raised = before;
            raised.rlim_cur = std::min(needed, before.rlim_max);
            changed = setrlimit(RLIMIT_NOFILE, &raised) == 0;
            made = changed && raised.rlim_cur == needed;
        }
        ~DescriptorRoom()
        {
            if (changed)
                setrlimit(RLIMIT_NOFILE, &before);
        }
        DescriptorRoom(const DescriptorRoom&) = delete;
        DescriptorRoom& operator=(const DescriptorRoom&) = delete;

        bool IsMade() const { return made; }

    private:
        rlimit before{};
        bool changed = false;
        bool made = false;
    };

    // Waits at most timeoutMs until no thread of the program's own runs
    // beside the caller. A stopped session has seen its threads finish their
    // work, but each leaves the system a moment later (later still on a
    // loaded machine); a child forked before then may start no thread under
    // ThreadSanitizer.
    inline bool WaitUntilAlone(double timeoutMs = WaitLimitMs)
    {
        const double deadline = Core::GetTime() + timeoutMs;
        while (CountThreads() > 1 + RuntimeThreads)
        {
            if (Core::GetTime() > deadline)
                return false;
            PAL::Sleep(1);
        }
        return true;
    }

    // Runs step until done says so or timeoutMs have passed.
    inline bool PumpUntil(const std::function<void()>& step, const std::function<bool()>& done,
                          double timeoutMs = WaitLimitMs)
    {
        const double deadline = Core::GetTime() + timeoutMs;
        while (!done())
        {
            if (Core::GetTime() > deadline)
                return false;
            step();
        }
        return true;
    }

    // Runs step until done says so, for as long as what progress reads
    // (any value that compares equal while nothing moves) keeps changing:
    // the wait fails once it has stood still for stallMs. For a wait on a
    // great deal of work (many joiners, thousands of frames), whose whole
    // length grows with the machine's load while each piece of it stays
    // short.
    template <class ReadProgress>
    bool PumpWhileProgressing(const std::function<void()>& step, const std::function<bool()>& done,
                              ReadProgress progress, double stallMs = WaitLimitMs)
    {
        auto last = progress();
        double movedAt = Core::GetTime();
        while (!done())
        {
            auto now = progress();
            if (now != last)
            {
                last = std::move(now);
                movedAt = Core::GetTime();
            }
            else if (Core::GetTime() - movedAt > stallMs)
                return false;
            step();
        }
        return true;
    }
}
