// Messages per second from a host to a client over loopback, by TCP and by
// UDP, the cost of one server frame that syncs 100 objects, of one host
// frame while a member has stopped reading, of one host frame beside a
// member that asks for its full state every frame, of one host frame under each
// kind of flood, of one host frame while the process has no descriptor
// left for the connections that keep coming, and the host's processor time
// at 60 frames a second with its stranger bound kept full.

#include "fake_world.h"
#include "flooder.h"
#include "net_test_support.h"
#include "raw_peer.h"

#include "PAL_Socket.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace
{
    using namespace NetTest;

    struct Counter
    {
        size_t frames = 0;
        static bool Callback(Network::NetworkEvent& event)
        {
            if (event.kind == Network::DataReceived)
                ++static_cast<Counter*>(event.session->GetUserData())->frames;
            return true;
        }
    };

    // A host session with a listener and a UDP socket, a client session
    // connected to it, and the client's UDP socket.
    struct Pair
    {
        Counter hostCount;
        Counter clientCount;
        Network::Marrow_Session host;
        Network::Marrow_Session client;
        Network::SocketAddress listener;
        Network::SocketAddress clientAddress;

        bool Open()
        {
            host.SetUserData(&hostCount);
            client.SetUserData(&clientCount);
            if (!host.Start("h", "", false, &Counter::Callback, 0, false, 0, 0, 1, Loopback) ||
                !client.Start("c", "", false, &Counter::Callback, 0, false, 0, 0, 1, Loopback) ||
                !host.StartListening(Address(0), 4) || !host.GetSocketAddress(2, listener) ||
                !host.CreateSocket(4, Network::UdpSocket, listener, Network::ModeWatched, Network::OptionNonBlocking))
                return false;
            if (!client.CreateSocket(3, Network::TcpSocket, Address(0), Network::ModeWatched, 0) ||
                !client.Connect(3, listener) || !client.GetSocketAddress(3, clientAddress) ||
                !client.CreateSocket(5, Network::UdpSocket, clientAddress, Network::ModeWatched, Network::OptionNonBlocking))
                return false;
            return PumpUntil([this] { host.ProcessEvents(5, 1, nullptr, nullptr); },
                             [this] { return host.GetConnectionCount(2) == 1; });
        }
    };

    void Throughput(benchmark::State& state, int32_t key)
    {
        Pair pair;
        if (!pair.Open())
        {
            state.SkipWithError("no loopback session");
            return;
        }
        const std::vector<uint8_t> payload(64, 7);
        constexpr size_t Batch = 200;
        size_t sent = 0;
        for (auto _ : state)
        {
            const size_t target = pair.clientCount.frames + Batch;
            for (size_t i = 0; i < Batch; ++i)
                sent += pair.host.Send(key, 9, payload.data(), 64, pair.clientAddress) ? 1 : 0;
            // UDP may drop under load: wait for what arrives, within a limit.
            PumpUntil([&] { pair.client.ProcessEvents(2, 0, nullptr, nullptr); },
                      [&] { return pair.clientCount.frames >= target; }, 200);
        }
        state.counters["received/s"] =
            benchmark::Counter(static_cast<double>(pair.clientCount.frames), benchmark::Counter::kIsRate);
        state.counters["delivered"] = sent > 0 ? static_cast<double>(pair.clientCount.frames) / sent : 0.0;
    }

    void BM_HostToClientTcp(benchmark::State& state) { Throughput(state, 2); }
    void BM_HostToClientUdp(benchmark::State& state) { Throughput(state, 4); }
    BENCHMARK(BM_HostToClientTcp)->Unit(benchmark::kMillisecond)->UseRealTime();
    BENCHMARK(BM_HostToClientUdp)->Unit(benchmark::kMillisecond)->UseRealTime();

    bool Quiet(Marrowgate::NetMessage*) { return true; }

    // One server frame: pings, the advert, the level name and one sync per
    // object to one remote player (a UDP socket that drains nothing). Event
    // delivery is given no window, so only the layer's own work is timed.
    void BM_ServerFrameSyncing100Objects(benchmark::State& state)
    {
        FakeWorld world;
        Marrowgate::MarrowNet net;
        net.SetWorld(&world);
        net.SetHostAddress(Loopback);
        if (!net.Start(true, &Quiet, "bench", "", 0, 0, 60, FreePort(), 0) || !net.Host("host", 4, 3, 0.25f))
        {
            state.SkipWithError("no session");
            return;
        }
        const int sink = PAL::OpenSocket(PAL::DatagramSocket);
        PAL::BindSocket(sink, Address(0).address);
        PAL::SocketEndpoint sinkAddress;
        PAL::GetSocketName(sink, sinkAddress);
        Core::SmartPtr<Marrowgate::MarrowPlayer> remote(new Marrowgate::MarrowPlayer("remote", 2));
        remote->address = Network::FromEndpoint(sinkAddress);
        net.AddPlayer(remote.Get());
        for (int i = 0; i < 100; ++i)
        {
            FakeObject* object = world.Make("object");
            object->networkName = "box";
            object->inLayer = true;
            net.SendCreateObject(FakeWorld::As(object), 1, nullptr);
        }
        for (auto _ : state)
        {
            net.Update(1.0f / 60.0f);
            for (auto& object : world.objects)
                object->x += 1.0f;
        }
        state.counters["syncs/frame"] = static_cast<double>(net.GetNetworkObjectCount());
        net.Shutdown();
        PAL::CloseSocket(sink);
    }
    BENCHMARK(BM_ServerFrameSyncing100Objects)->Unit(benchmark::kMicrosecond);

    // A host of eight players on the loopback, delivering events for 5 ms a
    // frame and returning after idleMs without any.
    bool HostOnLoopback(Marrowgate::MarrowNet& net, int32_t idleMs, benchmark::State& state)
    {
        net.SetHostAddress(Loopback);
        if (net.Start(true, &Quiet, "bench", "", 5, idleMs, 60, FreePort(), 0) && net.Host("host", 8, 3, 0.25f))
            return true;
        state.SkipWithError("no session");
        return false;
    }

    // The id the host gives a plain-socket peer, 0 without one.
    uint32_t JoinRaw(Marrowgate::MarrowNet& net, NetTest::RawPeer& peer, const char* password = "")
    {
        std::vector<Network::Frame> frames;
        int32_t answer = 0;
        if (!peer.SendFrame(Marrowgate::WireJoinRequest, JoinRequest("member", password)))
            return 0;
        PumpUntil([&] { net.Update(1.0f / 60.0f); peer.Poll(frames); },
                  [&] {
                      for (const Network::Frame& frame : frames)
                          if (KindOf(frame) == Marrowgate::WireJoinAnswer)
                              std::memcpy(&answer, frame.data() + Network::FrameHeaderSize, 4);
                      return answer != 0;
                  });
        return answer > 0 ? static_cast<uint32_t>(answer) : 0;
    }

    // One host frame that sends every member a reliable 64 KiB message,
    // while one member reads everything and another has stopped reading.
    // The stopped one is dropped once its waiting bytes pass their bound
    // and another takes its place outside the timing, so every timed frame
    // has one; "slowest ms" is the longest frame.
    void BM_HostFrameWithAMemberThatStoppedReading(benchmark::State& state)
    {
        Marrowgate::MarrowNet net;
        if (!HostOnLoopback(net, 0, state))
            return;
        RawPeer reading(net.GetServerAddress());
        auto stopped = std::make_unique<RawPeer>(net.GetServerAddress());
        if (JoinRaw(net, reading) == 0 || JoinRaw(net, *stopped) == 0)
        {
            state.SkipWithError("no members");
            return;
        }
        const std::vector<uint8_t> message(64 * 1024, 'm');
        std::vector<Network::Frame> frames;
        double slowest = 0.0;
        size_t drops = 0;
        for (auto _ : state)
        {
            const double start = Core::GetTime();
            net.SendToGroup(99, message.data(), static_cast<uint32_t>(message.size()), nullptr, true);
            net.Update(1.0f / 60.0f);
            slowest = std::max(slowest, Core::GetTime() - start);

            state.PauseTiming();
            frames.clear();
            reading.Poll(frames);
            if (net.GetAllPlayers()->GetMembers().size() < 3)
            {
                ++drops;
                stopped = std::make_unique<RawPeer>(net.GetServerAddress());
                JoinRaw(net, *stopped);
            }
            state.ResumeTiming();
        }
        state.counters["slowest ms"] = slowest;
        state.counters["drops"] = static_cast<double>(drops);
        net.Shutdown();
    }
    BENCHMARK(BM_HostFrameWithAMemberThatStoppedReading)->Unit(benchmark::kMillisecond)->Iterations(1000);

    // One host frame with 1,000 networked objects of 4 KB records (a full
    // state of 4 MB), synced every frame, beside two members that read all
    // they are sent: one quiet, and one that is quiet too (arg 0) or asks
    // for its full state before every frame (arg 1). "states written" is how
    // many full states the host wrote in the timed frames.
    void BM_HostFrameBesideAMemberAskingForItsState(benchmark::State& state)
    {
        const bool asking = state.range(0) != 0;
        FakeWorld world;
        Marrowgate::MarrowNet net;
        net.SetWorld(&world);
        if (!HostOnLoopback(net, 0, state))
            return;
        net.AddBaseNetObject(FakeWorld::As(world.Make("box")), "box");
        for (int i = 0; i < 1000; ++i)
        {
            std::string name = "object" + std::to_string(i);
            name.resize(4096, '.');
            FakeObject* object = world.Make(name.c_str());
            object->networkName = "box";
            object->inLayer = true;
            net.SendCreateObject(FakeWorld::As(object), 1, nullptr);
        }
        RawPeer quiet(net.GetServerAddress());
        RawPeer asker(net.GetServerAddress());
        const uint32_t quietId = JoinRaw(net, quiet);
        const uint32_t askerId = JoinRaw(net, asker);
        if (quietId == 0 || askerId == 0)
        {
            state.SkipWithError("no members");
            return;
        }
        std::vector<Network::Frame> frames;
        const auto readAll = [&] {
            frames.clear();
            quiet.Poll(frames);
            asker.Poll(frames);
        };
        for (uint32_t id : {quietId, askerId})
            (id == quietId ? quiet : asker).SendFrame(Marrowgate::WireFullStateRequest, &id, sizeof(id));
        for (int warm = 0; warm < 120; ++warm)
        {
            net.Update(1.0f / 60.0f);
            readAll();
        }
        const size_t writtenBefore = world.recordsWritten;
        for (auto _ : state)
        {
            state.PauseTiming();
            if (asking)
                asker.SendFrame(Marrowgate::WireFullStateRequest, &askerId, sizeof(askerId));
            state.ResumeTiming();
            net.Update(1.0f / 60.0f);
            state.PauseTiming();
            readAll();
            for (auto& object : world.objects)
                object->x += 1.0f;
            state.ResumeTiming();
        }
        state.counters["states written"] = static_cast<double>(world.recordsWritten - writtenBefore) / 1000.0;
        net.Shutdown();
    }
    BENCHMARK(BM_HostFrameBesideAMemberAskingForItsState)
        ->Arg(0)
        ->Arg(1)
        ->ArgName("asking")
        ->Unit(benchmark::kMillisecond)
        ->Iterations(600);

    enum Flood
    {
        StrangerSmallFrames,
        MemberSmallFrames,
        MemberLongTextsToAGroup,
    };

    // The flood's frames; a member flooding a group first makes the group
    // of itself and the member that reads.
    Network::Frame FloodBlock(Flood flood, Marrowgate::MarrowNet& net, RawPeer& flooder, uint32_t flooderId,
                              uint32_t readerId)
    {
        Network::PayloadWriter payload;
        if (flood != MemberLongTextsToAGroup)
        {
            payload.WriteBytes(std::string(32, 'f').data(), 32);
            return RepeatedFrames(99, payload, 64 * 1024);
        }
        constexpr uint32_t GroupId = 77;
        Marrowgate::WriteCreateGroup(payload, {flooderId, GroupId, "flood", {flooderId, readerId}});
        flooder.SendFrame(Marrowgate::WireCreateGroup, payload);
        PumpUntil([&] { net.Update(1.0f / 60.0f); },
                  [&] { return net.FindGroup(GroupId, net.FindPlayer(flooderId)) != nullptr; });
        return RepeatedFrames(Marrowgate::WireText,
                              Text(flooderId, GroupId, std::string(Network::MaxFrameSize - 64, 'f').c_str()), 0);
    }

    // One host frame while a peer floods it (a stranger or a member with
    // small frames of a kind nobody handles, or a member with long texts to
    // a group) and a member reads everything it is sent between frames.
    // "most queued KiB" is the most the host's event queue held after a
    // frame, "reader's most KiB" the most that waited to be written to the
    // member that reads.
    void BM_HostFrameUnderFlood(benchmark::State& state)
    {
        const auto flood = static_cast<Flood>(state.range(0));
        Marrowgate::MarrowNet net;
        if (!HostOnLoopback(net, 3, state))
            return;
        RawPeer reader(net.GetServerAddress());
        RawPeer flooder(net.GetServerAddress());
        const uint32_t readerId = JoinRaw(net, reader);
        const uint32_t flooderId = flood == StrangerSmallFrames ? 0 : JoinRaw(net, flooder);
        const Network::SocketAddress readerAddress = net.FindPlayer(readerId)->address;
        Flooder flooding(flooder, FloodBlock(flood, net, flooder, flooderId, readerId));
        std::vector<Network::Frame> frames;
        const auto read = [&] {
            frames.clear();
            reader.Poll(frames);
        };
        size_t mostQueued = 0;
        size_t mostWaiting = 0;
        for (auto _ : state)
        {
            net.Update(1.0f / 60.0f);
            state.PauseTiming();
            mostQueued = std::max(mostQueued, net.GetSession()->GetQueuedBytes());
            mostWaiting = std::max(mostWaiting, net.GetSession()->GetPendingBytes(2, readerAddress));
            read();
            state.ResumeTiming();
        }
        flooding.StopWhile([&] { net.Update(1.0f / 60.0f); read(); });
        state.counters["most queued KiB"] = static_cast<double>(mostQueued) / 1024.0;
        state.counters["reader's most KiB"] = static_cast<double>(mostWaiting) / 1024.0;
        net.Shutdown();
    }
    BENCHMARK(BM_HostFrameUnderFlood)
        ->Arg(StrangerSmallFrames)
        ->Arg(MemberSmallFrames)
        ->Arg(MemberLongTextsToAGroup)
        ->ArgName("flood")
        ->Unit(benchmark::kMillisecond)
        ->Iterations(300);

    // Lowers the process's descriptor limit to what it has open and takes
    // what is left below it, so that no new descriptor can be had; undone
    // when it goes.
    class DescriptorsUsedUp
    {
    public:
        DescriptorsUsedUp()
        {
            int openCount = -1;  // the listing's own descriptor
            for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
            {
                (void)entry;
                ++openCount;
            }
            getrlimit(RLIMIT_NOFILE, &saved);
            rlimit lowered = saved;
            lowered.rlim_cur = static_cast<rlim_t>(openCount);
            setrlimit(RLIMIT_NOFILE, &lowered);
            for (int taken = 0; (taken = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
                holes.push_back(taken);
        }
        ~DescriptorsUsedUp()
        {
            for (int taken : holes)
                close(taken);
            setrlimit(RLIMIT_NOFILE, &saved);
        }
        DescriptorsUsedUp(const DescriptorsUsedUp&) = delete;
        DescriptorsUsedUp& operator=(const DescriptorsUsedUp&) = delete;

    private:
        rlimit saved{};
        std::vector<int> holes;
    };

    // One host frame while the process has no descriptor left: the host
    // holds silent strangers and, before every frame, one more connects
    // (its socket was opened before the limit came down). Each takes the
    // place of the stranger there longest. "worker passes/frame" is how
    // often the worker woke in a frame (about once a millisecond when it
    // sleeps); "dropped" how many strangers made room for a newer one.
    void BM_HostFrameOutOfDescriptors(benchmark::State& state)
    {
        constexpr size_t Held = 32;
        constexpr size_t Frames = 300;
        Marrowgate::MarrowNet net;
        if (!HostOnLoopback(net, 3, state))
            return;
        const Network::SocketAddress host = net.GetServerAddress();
        std::vector<int> strangers;
        const auto connectOne = [&](int socket) {
            PAL::SetNonBlocking(socket, true);
            PAL::ConnectSocket(socket, host.address);
        };
        for (size_t i = 0; i < Held; ++i)
        {
            strangers.push_back(PAL::OpenSocket(PAL::StreamSocket));
            connectOne(strangers.back());
        }
        Network::Marrow_Session& session = *net.GetSession();
        PumpUntil([&] { net.Update(1.0f / 60.0f); }, [&] { return session.GetConnectionCount(2) == Held; });
        std::vector<int> comers(Frames);
        for (int& socket : comers)
            socket = PAL::OpenSocket(PAL::StreamSocket);
        uint64_t passes = 0;
        size_t frames = 0;
        {
            DescriptorsUsedUp usedUp;
            const uint64_t passesBefore = session.GetWorkerPasses();
            for (auto _ : state)
            {
                state.PauseTiming();
                if (frames < comers.size())
                    connectOne(comers[frames]);
                state.ResumeTiming();
                net.Update(1.0f / 60.0f);
                ++frames;
            }
            passes = session.GetWorkerPasses() - passesBefore;
        }
        size_t dropped = 0;
        for (const std::vector<int>* list : {&strangers, &comers})
        {
            for (int socket : *list)
            {
                uint8_t byte = 0;
                PAL::SocketStatus status = PAL::SocketStatus::Failed;
                PAL::ReceiveSocket(socket, &byte, 1, status);
                dropped += status == PAL::SocketStatus::Closed ? 1 : 0;
            }
        }
        state.counters["worker passes/frame"] = frames > 0 ? static_cast<double>(passes) / frames : 0.0;
        state.counters["dropped"] = static_cast<double>(dropped);
        net.Shutdown();
        for (int socket : strangers)
            PAL::CloseSocket(socket);
        for (int socket : comers)
            PAL::CloseSocket(socket);
    }
    BENCHMARK(BM_HostFrameOutOfDescriptors)->Unit(benchmark::kMillisecond)->Iterations(300);

    // What the host and the process that plays its strangers share.
    struct StrangerShared
    {
        std::atomic<uint16_t> port{0};
        std::atomic<bool> stop{false};
        std::atomic<uint64_t> connects{0};
    };

    // Keeps count connections open to the host, each of which sends a join
    // request whose record does not parse: once the host closes one,
    // another takes its place. Runs in a child process of its own, so that
    // the host's process time is the host's alone.
    void PlayStrangers(StrangerShared& shared, size_t count)
    {
        while (shared.port.load() == 0 && !shared.stop.load())
            PAL::Sleep(1);
        const Network::SocketAddress host = Address(shared.port.load());
        const Network::Frame request = FrameOf(Marrowgate::WireJoinRequest, JoinRequestWithBrokenRecord("pw"));
        std::vector<int> sockets(count, PAL::InvalidSocket);
        std::vector<bool> sent(count, false);
        uint8_t sink[256];
        while (!shared.stop.load())
        {
            for (size_t i = 0; i < count; ++i)
            {
                PAL::SocketStatus status = PAL::SocketStatus::Failed;
                if (sockets[i] == PAL::InvalidSocket)
                {
                    sockets[i] = PAL::OpenSocket(PAL::StreamSocket);
                    PAL::SetNonBlocking(sockets[i], true);
                    PAL::ConnectSocket(sockets[i], host.address);
                    sent[i] = false;
                    shared.connects.fetch_add(1);
                    continue;
                }
                if (!sent[i])
                {
                    sent[i] = PAL::SendSocket(sockets[i], request.data(), request.size(), status) == request.size();
                    if (status == PAL::SocketStatus::WouldBlock || status == PAL::SocketStatus::Done)
                        continue;
                }
                else
                {
                    PAL::ReceiveSocket(sockets[i], sink, sizeof(sink), status);
                    if (status != PAL::SocketStatus::Closed && status != PAL::SocketStatus::Failed)
                        continue;
                }
                PAL::CloseSocket(sockets[i]);
                sockets[i] = PAL::InvalidSocket;
            }
            PAL::Sleep(1);
        }
        for (int socket : sockets)
            PAL::CloseSocket(socket);
    }

    double ProcessorMs(clockid_t clock)
    {
        timespec now{};
        clock_gettime(clock, &now);
        return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
    }

    // The threads of this process, by their system ids.
    std::vector<pid_t> ThreadIds()
    {
        std::vector<pid_t> ids;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
            ids.push_back(static_cast<pid_t>(std::stoi(entry.path().filename().string())));
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // The threads that started since the earlier list.
    std::vector<pid_t> ThreadsSince(const std::vector<pid_t>& earlier)
    {
        std::vector<pid_t> started;
        const std::vector<pid_t> now = ThreadIds();
        std::set_difference(now.begin(), now.end(), earlier.begin(), earlier.end(), std::back_inserter(started));
        return started;
    }

    // Processor milliseconds of threads of this process, through the
    // system's clock of each thread (as the C library builds it for its own
    // threads from their ids).
    double ThreadsProcessorMs(const std::vector<pid_t>& threads)
    {
        double total = 0.0;
        for (pid_t thread : threads)
            total += ProcessorMs(static_cast<clockid_t>((~static_cast<unsigned>(thread) << 3) | 6));
        return total;
    }

    // The host's processor time as a share of one core, at 60 frames a
    // second (each frame one network update, then a sleep to the next, as
    // the game's locked frame does), with two members that say nothing:
    // alone, and with its stranger bound kept full by a child process of
    // strangers whose join requests do not parse (each is ended on its
    // request and closed a grace later, and another takes its place).
    // "main thread cores" is the frames' own share (event delivery waits by
    // yielding, as the game sets it), "worker cores" and "broadcast cores"
    // those of the session's two threads; "strangers held" the host's
    // strangers on average, "strangers/s" how many came.
    void BM_HostProcessorShare(benchmark::State& state)
    {
        const bool withStrangers = state.range(0) != 0;
        auto* shared = static_cast<StrangerShared*>(
            mmap(nullptr, sizeof(StrangerShared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
        if (shared == MAP_FAILED)
        {
            state.SkipWithError("no shared memory");
            return;
        }
        new (shared) StrangerShared();
        constexpr int32_t MaxPlayers = 3;
        const size_t bound = Marrowgate::MarrowNet::StrangerBound(MaxPlayers);
        // Forked before the host starts any thread.
        const pid_t child = withStrangers ? fork() : -1;
        if (child == 0)
        {
            PlayStrangers(*shared, bound);
            _exit(0);
        }
        {
            Marrowgate::MarrowNet net;
            net.SetHostAddress(Loopback);
            const std::vector<pid_t> before = ThreadIds();
            const bool started = net.Start(true, &Quiet, "bench", "pw", 5, 3, 60, FreePort(), 0);
            const std::vector<pid_t> worker = ThreadsSince(before);
            const std::vector<pid_t> beforeHosting = ThreadIds();
            if (!started || !net.Host("host", MaxPlayers, 3, 0.25f))
                state.SkipWithError("no session");
            else
            {
                RawPeer one(net.GetServerAddress());
                RawPeer two(net.GetServerAddress());
                if (JoinRaw(net, one, "pw") == 0 || JoinRaw(net, two, "pw") == 0)
                    state.SkipWithError("no members");
                Network::Marrow_Session& session = *net.GetSession();
                const auto strangersHeld = [&] {
                    const size_t count = session.GetConnectionCount(2);
                    return count > 2 ? count - 2 : 0;
                };
                shared->port = net.GetServerAddress().GetPort();
                const double framePeriod = 1000.0 / 60.0;
                double next = Core::GetPerformanceCounterTime();
                const auto frame = [&] {
                    net.Update(1.0f / 60.0f);
                    next += framePeriod;
                    PAL::SleepUntil(next);
                };
                if (withStrangers)
                    PumpUntil(frame, [&] { return strangersHeld() >= bound; }, 10000);
                for (int warm = 0; warm < 60; ++warm)
                    frame();
                const std::vector<pid_t> broadcast = ThreadsSince(beforeHosting);
                const double wallBefore = Core::GetPerformanceCounterTime();
                const double workerBefore = ThreadsProcessorMs(worker);
                const double broadcastBefore = ThreadsProcessorMs(broadcast);
                const double processBefore = ProcessorMs(CLOCK_PROCESS_CPUTIME_ID);
                const double threadBefore = ProcessorMs(CLOCK_THREAD_CPUTIME_ID);
                const uint64_t connectsBefore = shared->connects.load();
                size_t held = 0;
                size_t frames = 0;
                for (auto _ : state)
                {
                    frame();
                    held += strangersHeld();
                    ++frames;
                }
                const double wall = Core::GetPerformanceCounterTime() - wallBefore;
                const double process = ProcessorMs(CLOCK_PROCESS_CPUTIME_ID) - processBefore;
                const double thread = ProcessorMs(CLOCK_THREAD_CPUTIME_ID) - threadBefore;
                state.counters["host cores"] = process / wall;
                state.counters["main thread cores"] = thread / wall;
                state.counters["worker cores"] = (ThreadsProcessorMs(worker) - workerBefore) / wall;
                state.counters["broadcast cores"] = (ThreadsProcessorMs(broadcast) - broadcastBefore) / wall;
                state.counters["strangers held"] = frames > 0 ? static_cast<double>(held) / frames : 0.0;
                state.counters["strangers/s"] = static_cast<double>(shared->connects.load() - connectsBefore) * 1000.0 / wall;
            }
            shared->stop = true;
            if (child > 0)
                waitpid(child, nullptr, 0);
            net.Shutdown();
        }
        munmap(shared, sizeof(StrangerShared));
    }
    BENCHMARK(BM_HostProcessorShare)
        ->Arg(0)
        ->Arg(1)
        ->ArgName("strangers")
        ->Unit(benchmark::kMillisecond)
        ->Iterations(600)
        ->UseRealTime();
}
