// Threads that meet in one session: a socket closed while its creation is
// reported, connects whose sockets close first, a stop while other threads
// use sockets, switches of mode beside sends and synchronous receives, and
// a storm of all of these at once.

#include "net_test_support.h"
#include "target_listener.h"

#include "Network_SocketIO.h"
#include "PAL_Socket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{
    using namespace NetTest;

    // Records the events of the sessions whose user data it is, from
    // whichever thread delivers them.
    class LockedRecorder
    {
    public:
        static bool Callback(Network::NetworkEvent& event)
        {
            auto* self = static_cast<LockedRecorder*>(event.session->GetUserData());
            if (self == nullptr)
                return true;
            const std::lock_guard<std::mutex> guard(self->mutex);
            self->events.push_back({event.kind, event.key, event.GetMessageKind(), event.frame, event.address,
                                    event.entry != nullptr, 0, event.flag});
            return true;
        }

        std::vector<Recorded> Events() const
        {
            const std::lock_guard<std::mutex> guard(mutex);
            return events;
        }

        size_t Count(int32_t kind, int32_t key) const
        {
            const std::lock_guard<std::mutex> guard(mutex);
            return static_cast<size_t>(std::ranges::count_if(
                events, [&](const Recorded& event) { return event.kind == kind && event.key == key; }));
        }

        void Clear()
        {
            const std::lock_guard<std::mutex> guard(mutex);
            events.clear();
        }

    private:
        mutable std::mutex mutex;
        std::vector<Recorded> events;
    };

    void PumpSession(Network::Marrow_Session& session)
    {
        session.ProcessEvents(5, 1, nullptr, nullptr);
    }

    // Pumps until the worker has made that many more passes.
    bool PumpPasses(Network::Marrow_Session& session, uint64_t passes)
    {
        const uint64_t until = session.GetWorkerPasses() + passes;
        return PumpUntil([&] { PumpSession(session); }, [&] { return session.GetWorkerPasses() >= until; });
    }

    // ------------------------------------------------------ the report of a creation

    struct CloseOnCreate
    {
        int32_t key = 3;
        bool closeAsked = false;
        size_t queuedDuringReport = 0;
        std::atomic<int> closed{0};

        // Asks for the close of the socket whose creation it hears of and
        // gives the worker passes enough to carry it out, if it could.
        static bool Callback(Network::NetworkEvent& event)
        {
            auto* self = static_cast<CloseOnCreate*>(event.session->GetUserData());
            if (event.kind == Network::SocketClosed)
                self->closed.fetch_add(1);
            if (event.kind != Network::SocketCreated || event.key != self->key)
                return true;
            Network::Marrow_Session& session = *event.session;
            self->closeAsked = session.CloseSocket(event.key, false);
            const uint64_t until = session.GetWorkerPasses() + 5;
            PumpUntil([] { PAL::Sleep(1); }, [&] { return session.GetWorkerPasses() >= until; });
            self->queuedDuringReport = session.GetQueuedBytes();
            return true;
        }
    };

    // The creating thread holds a use of the new socket until its creation
    // has been reported: a close asked for meanwhile (here by the report
    // itself) is carried out after that, not under the report's feet.
    TEST(SessionThreadsTest, ASocketClosedWhileItsCreationIsReportedIsFreedOnlyAfterTheReport)
    {
        struct Case
        {
            const char* what;
            int type;
            uint32_t mode;
        };
        const Case cases[] = {
            {"a watched UDP socket", Network::UdpSocket, Network::ModeWatched},
            {"an unwatched TCP socket", Network::TcpSocket, 0},
        };
        for (const Case& test : cases)
        {
            SCOPED_TRACE(test.what);
            CloseOnCreate plan;
            Network::Marrow_Session session;
            session.SetUserData(&plan);
            ASSERT_TRUE(session.Start("c", "", false, &CloseOnCreate::Callback, 0, false, 0, 0, 1, Loopback));
            ASSERT_NE(session.CreateSocket(plan.key, test.type, Address(0), test.mode, Network::OptionNonBlocking),
                      nullptr);
            EXPECT_TRUE(plan.closeAsked);
            EXPECT_EQ(plan.queuedDuringReport, 0u);
            EXPECT_TRUE(PumpUntil([&] { PumpSession(session); }, [&] { return plan.closed.load() == 1; }));
            EXPECT_FALSE(session.HasSocket(plan.key));
        }
    }

    // ------------------------------------------------- connects that do not end

    constexpr int32_t FirstKey = 3;
    constexpr int32_t KeyCount = 8;

    // Every key's connect ended in one Connected, failed, toward the target,
    // before the key's close; and its socket closed once.
    void ExpectEachConnectFailedBeforeItsClose(const std::vector<Recorded>& events,
                                               const Network::SocketAddress& target)
    {
        for (int32_t key = FirstKey; key < FirstKey + KeyCount; ++key)
        {
            SCOPED_TRACE(key);
            std::vector<Recorded> own;
            std::ranges::copy_if(events, std::back_inserter(own), [key](const Recorded& event) {
                return event.key == key && (event.kind == Network::Connected || event.kind == Network::SocketClosed);
            });
            ASSERT_EQ(own.size(), 2u);
            EXPECT_EQ(own[0].kind, Network::Connected);
            EXPECT_FALSE(own[0].withEntry);
            EXPECT_TRUE(own[0].address.SameEndpoint(target));
            EXPECT_EQ(own[1].kind, Network::SocketClosed);
        }
    }

    // A connect that was accepted (queued for the worker) is heard to end
    // once, whatever ends it: a close of its socket before the connect went
    // through, queued or under way, or the session's stop.
    TEST(SessionThreadsTest, AConnectWhoseSocketClosesFirstEndsInOneFailedConnectedBeforeTheClose)
    {
        struct Case
        {
            const char* what;
            bool underWay;  // else closed at once, the connect likely still queued
            bool byStop;
        };
        const Case cases[] = {
            {"closed at once", false, false},
            {"closed while it connects", true, false},
            {"stopped at once", false, true},
            {"stopped while it connects", true, true},
        };
        for (const Case& test : cases)
        {
            SCOPED_TRACE(test.what);
            // A target that answers nobody: every connect stays under way.
            TargetListener target(true);
            LockedRecorder recorder;
            Network::Marrow_Session session;
            session.SetUserData(&recorder);
            ASSERT_TRUE(session.Start("c", "", false, &LockedRecorder::Callback, 0, false, 0, 0, 1, Loopback));
            std::vector<Network::SocketEntry*> entries;
            for (int32_t key = FirstKey; key < FirstKey + KeyCount; ++key)
            {
                entries.push_back(session.CreateSocket(key, Network::TcpSocket, Address(0), Network::ModeWatched,
                                                       Network::OptionNonBlocking));
                ASSERT_NE(entries.back(), nullptr);
                ASSERT_TRUE(session.Connect(key, target.address));
            }
            if (test.underWay)
            {
                ASSERT_TRUE(PumpUntil([&] { PumpSession(session); }, [&] {
                    return std::ranges::all_of(entries, [](const Network::SocketEntry* entry) {
                        return entry->connecting.load();
                    });
                }));
            }
            if (test.byStop)
            {
                ASSERT_TRUE(session.Stop());
                const std::vector<Recorded> events = recorder.Events();
                ASSERT_FALSE(events.empty());
                EXPECT_EQ(events.back().kind, Network::SessionStopped);
                ExpectEachConnectFailedBeforeItsClose(events, target.address);
                continue;
            }
            for (int32_t key = FirstKey; key < FirstKey + KeyCount; ++key)
                ASSERT_TRUE(session.CloseSocket(key, false));
            ASSERT_TRUE(PumpUntil([&] { PumpSession(session); }, [&] {
                const std::vector<Recorded> events = recorder.Events();
                return std::ranges::count(events, Network::SocketClosed, &Recorded::kind) == KeyCount;
            }));
            // Nothing more comes.
            ASSERT_TRUE(PumpPasses(session, 5));
            ExpectEachConnectFailedBeforeItsClose(recorder.Events(), target.address);
        }
    }

    // Holds a session's worker at the receive mutex of a watched stream,
    // which the worker takes in every pass after it has looked at the
    // requests: once its passes have stopped, requests made meanwhile are
    // all there at its next look.
    class WorkerHold
    {
    public:
        WorkerHold(Network::Marrow_Session& held, int32_t streamKey, Network::SocketEntry& stream)
            : session(held), mutex(stream.receiveMutex)
        {
            locks.Lock(mutex);
            session.SetSocketMode(streamKey, Network::ModeWatched);  // wakes it
            uint64_t seen = session.GetWorkerPasses();
            double since = Core::GetTime();
            while (Core::GetTime() - since < 3 * Network::Marrow_Session::IdleWaitMs)
            {
                PAL::Sleep(5);
                if (session.GetWorkerPasses() != seen)
                {
                    seen = session.GetWorkerPasses();
                    since = Core::GetTime();
                }
            }
        }
        ~WorkerHold() { Release(); }
        WorkerHold(const WorkerHold&) = delete;
        WorkerHold& operator=(const WorkerHold&) = delete;

        void Release()
        {
            if (mutex != nullptr)
                locks.Unlock(mutex);
            mutex = nullptr;
        }

    private:
        PAL::ThreadManager locks;
        Network::Marrow_Session& session;
        PAL::Mutex* mutex;
    };

    // A connect asked for on a socket whose close then waits for a user is
    // held back while the close waits, neither started nor watched: the
    // close ends it, failed. The target answers at once, so a connect
    // carried on would be heard to succeed. The worker is held while both
    // are asked for, so that its next look at the requests finds both; a
    // round in which it looked between them anyway (its connect begun) is
    // let be, and most are not.
    TEST(SessionThreadsTest, AConnectOfASocketWhoseCloseWaitsForAUserIsHeldBackAndEndedByTheClose)
    {
        constexpr int32_t HoldingKey = FirstKey + 1;
        constexpr int Rounds = 3;
        TargetListener target(false);
        LockedRecorder recorder;
        Network::Marrow_Session session;
        session.SetUserData(&recorder);
        ASSERT_TRUE(session.Start("c", "", false, &LockedRecorder::Callback, 0, false, 0, 0, 1, Loopback));
        Network::SocketEntry* holding =
            session.CreateSocket(HoldingKey, Network::TcpSocket, Address(0), Network::ModeWatched, 0);
        ASSERT_NE(holding, nullptr);
        ASSERT_TRUE(session.Connect(HoldingKey, target.address));
        int heldBack = 0;
        for (int round = 0; round < Rounds; ++round)
        {
            SCOPED_TRACE(round);
            Network::SocketEntry* entry = session.CreateSocket(FirstKey, Network::TcpSocket, Address(0),
                                                               Network::ModeWatched, Network::OptionNonBlocking);
            ASSERT_NE(entry, nullptr);
            entry->useCount.fetch_add(1);
            {
                WorkerHold hold(session, HoldingKey, *holding);
                ASSERT_TRUE(session.Connect(FirstKey, target.address));
                ASSERT_TRUE(session.CloseSocket(FirstKey, false));
            }
            ASSERT_TRUE(PumpPasses(session, 10));
            const bool begun = entry->connecting.load() || entry->connected.load();
            heldBack += begun ? 0 : 1;
            EXPECT_TRUE(begun || recorder.Count(Network::Connected, FirstKey) == static_cast<size_t>(round));
            EXPECT_EQ(recorder.Count(Network::SocketClosed, FirstKey), static_cast<size_t>(round));
            entry->useCount.fetch_sub(1);
            ASSERT_TRUE(PumpUntil([&] { PumpSession(session); },
                                  [&] { return recorder.Count(Network::SocketClosed, FirstKey) == size_t(round) + 1; }));
            std::vector<Recorded> events = recorder.Events();
            std::erase_if(events, [](const Recorded& event) { return event.key != FirstKey; });
            ASSERT_EQ(events.size(), 3u * (round + 1));
            EXPECT_EQ(events[3 * round].kind, Network::SocketCreated);
            EXPECT_EQ(events[3 * round + 1].kind, Network::Connected);
            EXPECT_TRUE(begun || !events[3 * round + 1].withEntry);
            EXPECT_EQ(events[3 * round + 2].kind, Network::SocketClosed);
        }
        EXPECT_GT(heldBack, 0);
    }

    // ------------------------------------------------------------- the stop

    // The session stops while another thread waits in a synchronous
    // receive on one of its sockets: the socket is reported closed with the
    // rest, and the receive still finds it whole; its descriptor closes
    // when the receive ends.
    TEST(SessionThreadsTest, StopLeavesASocketInUseToItsUserWhoseLastUseClosesIt)
    {
        TargetListener target(false);
        LockedRecorder recorder;
        auto session = std::make_unique<Network::Marrow_Session>();
        session->SetUserData(&recorder);
        ASSERT_TRUE(session->Start("s", "", false, &LockedRecorder::Callback, 0, false, 0, 0, 1, Loopback));
        Network::SocketEntry* entry = session->CreateSocket(FirstKey, Network::TcpSocket, Address(0), 0, 0);
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(session->Connect(FirstKey, target.address));
        Network::SocketAddress from;
        const int peer = target.Accept(from);
        ASSERT_NE(peer, PAL::InvalidSocket);

        Network::EventList received;
        std::atomic<bool> got{false};
        std::thread receiver([&] { got = session->Receive(FirstKey, received, static_cast<uint32_t>(WaitLimitMs)); });
        ASSERT_TRUE(PumpUntil([] { PAL::Sleep(1); }, [&] { return entry->useCount.load() > 0; }));
        const int held = CountOpenDescriptors();
        ASSERT_TRUE(session->Stop());
        std::vector<Recorded> events = recorder.Events();
        ASSERT_GE(events.size(), 2u);
        EXPECT_EQ(events[events.size() - 2].kind, Network::SocketClosed);
        EXPECT_EQ(events[events.size() - 2].key, FirstKey);
        EXPECT_EQ(events.back().kind, Network::SessionStopped);
        EXPECT_EQ(CountOpenDescriptors(), held);

        const Network::Frame frame = Network::BuildFrame(9, "late", 4);
        PAL::SocketStatus status = PAL::SocketStatus::Failed;
        ASSERT_EQ(PAL::SendSocket(peer, frame.data(), frame.size(), status), frame.size());
        receiver.join();
        EXPECT_TRUE(got);
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received.front().frame, frame);
        received.clear();
        EXPECT_EQ(CountOpenDescriptors(), held - 1);
        session.reset();
        EXPECT_EQ(recorder.Count(Network::SocketClosed, FirstKey), 1u);
    }

    // The session is destroyed while another thread waits in a synchronous
    // receive on one of its sockets: the destruction waits for the receive,
    // which still finds the socket and the session whole when its frame
    // comes.
    TEST(SessionThreadsTest, ASessionDestroyedWhileAReceiveUsesASocketIsFreedOnlyOnceTheReceiveEnds)
    {
        TargetListener target(false);
        LockedRecorder recorder;
        auto session = std::make_unique<Network::Marrow_Session>();
        Network::Marrow_Session* used = session.get();
        session->SetUserData(&recorder);
        ASSERT_TRUE(session->Start("d", "", false, &LockedRecorder::Callback, 0, false, 0, 0, 1, Loopback));
        Network::SocketEntry* entry = session->CreateSocket(FirstKey, Network::TcpSocket, Address(0), 0, 0);
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(session->Connect(FirstKey, target.address));
        Network::SocketAddress from;
        const int peer = target.Accept(from);
        ASSERT_NE(peer, PAL::InvalidSocket);

        Network::EventList received;
        std::atomic<bool> got{false};
        std::atomic<bool> receiveEnded{false};
        std::thread receiver([&] {
            got = used->Receive(FirstKey, received, static_cast<uint32_t>(WaitLimitMs));
            receiveEnded = true;
        });
        ASSERT_TRUE(PumpUntil([] { PAL::Sleep(1); }, [&] { return entry->useCount.load() > 0; }));
        std::atomic<bool> destroyed{false};
        bool destroyedAfterTheReceive = false;
        std::thread destroyer([&] {
            session.reset();
            destroyedAfterTheReceive = receiveEnded.load();
            destroyed = true;
        });
        // The session has stopped; a destruction that did not wait for the
        // receive would be over well within this.
        EXPECT_TRUE(PumpUntil([] { PAL::Sleep(1); }, [&] { return recorder.Count(Network::SessionStopped, -1) == 1; }));
        EXPECT_FALSE(PumpUntil([] { PAL::Sleep(1); }, [&] { return destroyed.load(); }, 200.0));

        const Network::Frame frame = Network::BuildFrame(9, "late", 4);
        PAL::SocketStatus status = PAL::SocketStatus::Failed;
        EXPECT_EQ(PAL::SendSocket(peer, frame.data(), frame.size(), status), frame.size());
        receiver.join();
        destroyer.join();
        EXPECT_TRUE(destroyedAfterTheReceive);
        EXPECT_TRUE(got);
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received.front().frame, frame);
    }

    // Threads make, connect and close sockets while another stops the
    // session, round after round, each followed by a restart: nothing is
    // added once the stop has cleared the tables. Each round's stop reports
    // every socket made closed and every connect accepted ended, no socket
    // of a round is left in the next, and no descriptor stays open.
    TEST(SessionThreadsTest, ThreadsThatMakeSocketsWhileTheSessionStopsAddNothingPastTheStop)
    {
        constexpr int Rounds = 60;
        constexpr int Threads = 6;
        TargetListener target(true);
        const int descriptorsBefore = CountOpenDescriptors();
        {
            LockedRecorder recorder;
            Network::Marrow_Session session;
            session.SetUserData(&recorder);
            for (int round = 0; round < Rounds; ++round)
            {
                SCOPED_TRACE("round " + std::to_string(round));
                ASSERT_TRUE(session.Start("r", "", false, &LockedRecorder::Callback, 0, false, 0, 0, 1, Loopback));
                for (int32_t key = FirstKey; key < FirstKey + Threads; ++key)
                    EXPECT_FALSE(session.HasSocket(key)) << "a socket of the round before, key " << key;
                std::array<std::atomic<int>, Threads> created{};
                std::array<std::atomic<int>, Threads> connects{};
                std::atomic<bool> stopped{false};
                std::vector<std::thread> makers;
                for (int i = 0; i < Threads; ++i)
                    makers.emplace_back([&, i] {
                        const int32_t key = FirstKey + i;
                        while (!stopped)
                        {
                            if (session.CreateSocket(key, Network::TcpSocket, Address(0), Network::ModeWatched,
                                                     Network::OptionNonBlocking) != nullptr)
                                ++created[static_cast<size_t>(i)];
                            if (session.Connect(key, target.address))
                                ++connects[static_cast<size_t>(i)];
                            session.CloseSocket(key, false);
                        }
                    });
                PumpUntil([] { PAL::Sleep(1); }, [&] {
                    return std::ranges::all_of(created, [](const std::atomic<int>& count) { return count.load() > 0; });
                });
                EXPECT_TRUE(session.Stop());
                stopped = true;
                for (std::thread& maker : makers)
                    maker.join();

                const std::vector<Recorded> events = recorder.Events();
                for (int i = 0; i < Threads; ++i)
                {
                    const int32_t key = FirstKey + i;
                    const auto count = [&](int32_t kind) {
                        return static_cast<int>(std::ranges::count_if(
                            events, [&](const Recorded& event) { return event.kind == kind && event.key == key; }));
                    };
                    EXPECT_EQ(count(Network::SocketCreated), created[static_cast<size_t>(i)].load()) << "key " << key;
                    EXPECT_EQ(count(Network::SocketClosed), created[static_cast<size_t>(i)].load()) << "key " << key;
                    EXPECT_EQ(count(Network::Connected), connects[static_cast<size_t>(i)].load()) << "key " << key;
                }
                recorder.Clear();
            }
            session.SetUserData(nullptr);
        }
        EXPECT_EQ(CountOpenDescriptors(), descriptorsBefore);
    }

    // ------------------------------------------------------------ the broadcast

    // Another thread changes the broadcast's data while the session stops:
    // the stop ends the broadcast under the table lock, so that the change
    // either comes before it or is refused. The broadcast goes to the
    // loopback's own broadcast address (mode 1 of 127.0.0.1).
    TEST(SessionThreadsTest, ABroadcastWhoseDataChangesWhileTheSessionStopsEndsWithTheStop)
    {
        constexpr int Rounds = 20;
        const int descriptorsBefore = CountOpenDescriptors();
        const int advertPort = FreePort();
        {
            Network::Marrow_Session session;
            for (int round = 0; round < Rounds; ++round)
            {
                SCOPED_TRACE("round " + std::to_string(round));
                ASSERT_TRUE(session.Start("b", "", false, &LockedRecorder::Callback, 0, false, 0, 0, 1, Loopback));
                ASSERT_TRUE(session.StartBroadcast(static_cast<uint16_t>(advertPort), 1, 1, 7, "advert", 6, 0));
                std::atomic<int> changes{0};
                std::thread changer([&] {
                    for (uint32_t length = 0; session.SetBroadcastData("a longer advert", 1 + length % 15); ++length)
                        ++changes;
                });
                PumpUntil([] { PAL::Sleep(1); }, [&] { return changes.load() >= 10; });
                EXPECT_TRUE(session.Stop());
                changer.join();
                EXPECT_GE(changes.load(), 10);
                EXPECT_FALSE(session.SetBroadcastData("after", 5));
            }
        }
        EXPECT_EQ(CountOpenDescriptors(), descriptorsBefore);
    }

    // ------------------------------------------------- fields under their locks

    // A stream the peer sends in frames of many lengths, read by a
    // synchronous receive in one thread and by the worker as another
    // thread switches the socket's mode back and forth: each frame arrives
    // once and whole, by one path or the other, each path in order.
    TEST(SessionThreadsTest, AStreamReadBothWaysAcrossSwitchesOfModeArrivesOnceAndInOrder)
    {
        constexpr uint32_t Frames = 1500;
        TargetListener target(false);
        LockedRecorder recorder;
        Network::Marrow_Session session;
        session.SetUserData(&recorder);
        ASSERT_TRUE(session.Start("m", "", false, &LockedRecorder::Callback, 0, false, 0, 0, 1, Loopback));
        ASSERT_NE(session.CreateSocket(FirstKey, Network::TcpSocket, Address(0), 0, 0), nullptr);
        ASSERT_TRUE(session.Connect(FirstKey, target.address));
        Network::SocketAddress from;
        const int peer = target.Accept(from);
        ASSERT_NE(peer, PAL::InvalidSocket);

        Network::Frame stream;
        std::mt19937 lengths(17);
        for (uint32_t sequence = 0; sequence < Frames; ++sequence)
        {
            std::vector<uint8_t> payload(4 + lengths() % 3000, static_cast<uint8_t>(sequence));
            std::memcpy(payload.data(), &sequence, 4);
            const Network::Frame frame = Network::BuildFrame(1, payload.data(), static_cast<uint32_t>(payload.size()));
            stream.insert(stream.end(), frame.begin(), frame.end());
        }
        const auto sequenceOf = [](const Network::Frame& frame) {
            uint32_t sequence = 0;
            std::memcpy(&sequence, frame.data() + Network::FrameHeaderSize, 4);
            return sequence;
        };

        std::atomic<bool> done{false};
        std::atomic<bool> sentAll{false};
        std::atomic<size_t> streamed{0};
        std::vector<uint32_t> byReceive;
        std::thread sender([&] {
            size_t sent = 0;
            while (sent < stream.size() && !done)
            {
                // Small pieces, so that frames are cut across reads.
                const size_t piece = std::min<size_t>(stream.size() - sent, 700);
                PAL::SocketStatus status = PAL::SocketStatus::Failed;
                sent += PAL::SendSocket(peer, stream.data() + sent, piece, status);
                streamed = sent;
                if (status == PAL::SocketStatus::WouldBlock)
                    Network::WaitWritable(peer, 10);
                else if (status != PAL::SocketStatus::Done)
                    break;
            }
            sentAll = sent == stream.size();
        });
        std::thread receiving([&] {
            while (!done)
            {
                Network::EventList events;
                session.Receive(FirstKey, events, 1);
                for (const Network::NetworkEvent& event : events)
                    byReceive.push_back(sequenceOf(event.frame));
            }
        });
        std::thread switcher([&] {
            std::mt19937 choice(5);
            while (!done)
            {
                session.SetSocketMode(FirstKey, choice() % 2 == 0 ? Network::ModeWatched : 0);
                PAL::Sleep(choice() % 3);
            }
        });
        const auto byWorker = [&] {
            std::vector<uint32_t> sequences;
            for (const Recorded& event : recorder.Events())
                if (event.kind == Network::DataReceived)
                    sequences.push_back(sequenceOf(event.frame));
            return sequences;
        };
        // Until the stream is sent, for as long as it moves, then watched,
        // so that the worker takes whatever the reader still holds.
        EXPECT_TRUE(PumpWhileProgressing([&] { PumpSession(session); }, [&] { return sentAll.load(); },
                                         [&] { return streamed.load(); }));
        done = true;
        sender.join();
        receiving.join();
        switcher.join();
        ASSERT_TRUE(session.SetSocketMode(FirstKey, Network::ModeWatched));
        EXPECT_TRUE(PumpUntil([&] { PumpSession(session); },
                              [&] { return byWorker().size() + byReceive.size() >= Frames; }));

        const std::vector<uint32_t> worker = byWorker();
        EXPECT_TRUE(std::ranges::is_sorted(worker));
        EXPECT_TRUE(std::ranges::is_sorted(byReceive));
        std::vector<uint32_t> all = worker;
        all.insert(all.end(), byReceive.begin(), byReceive.end());
        std::ranges::sort(all);
        std::vector<uint32_t> expected(Frames);
        for (uint32_t i = 0; i < Frames; ++i)
            expected[i] = i;
        EXPECT_EQ(all, expected);
        EXPECT_EQ(recorder.Count(Network::SocketClosed, FirstKey), 0u);
    }

    // Sends while another thread switches the socket between queued and
    // direct sends: each send takes one way or the other, and every queued
    // one is carried out.
    TEST(SessionThreadsTest, SendsMeetSwitchesOfModeOnlyUnderTheirLocks)
    {
        constexpr int Sends = 2000;
        LockedRecorder recorder;
        Network::Marrow_Session session;
        session.SetUserData(&recorder);
        ASSERT_TRUE(session.Start("m", "", false, &LockedRecorder::Callback, 0, false, 0, 0, 1, Loopback));
        ASSERT_NE(session.CreateSocket(FirstKey, Network::UdpSocket, Address(0), 0, Network::OptionNonBlocking),
                  nullptr);
        Network::SocketAddress self;
        ASSERT_TRUE(session.GetSocketAddress(FirstKey, self));
        std::atomic<bool> done{false};
        std::atomic<int> refused{0};
        std::thread sender([&] {
            for (int i = 0; i < Sends; ++i)
                refused += session.Send(FirstKey, 1, &i, sizeof(i), self) ? 0 : 1;
            done = true;
        });
        std::thread switcher([&] {
            for (uint32_t i = 0; !done; ++i)
                session.SetSocketMode(FirstKey, i % 2 == 0 ? Network::ModeQueued : 0);
        });
        sender.join();
        switcher.join();
        ASSERT_TRUE(session.SetSocketMode(FirstKey, 0));
        EXPECT_EQ(refused.load(), 0);
        // The queued sends are all carried out: each is answered by a
        // SendCompleted, none failed.
        ASSERT_TRUE(PumpPasses(session, 5));
        const std::vector<Recorded> events = recorder.Events();
        EXPECT_EQ(std::ranges::count_if(events, [](const Recorded& event) {
                      return event.kind == Network::SendCompleted && event.flag != 0;
                  }), 0);
    }

    // Two threads connect one blocking socket at once, one of them to a
    // target slow to answer: one connect is made, the other refused, and
    // the socket's peer is the target that took it. A third thread reads
    // the peer address meanwhile.
    TEST(SessionThreadsTest, ConcurrentBlockingConnectsOfOneSocketConnectItOnceToThePeerItNames)
    {
        TargetListener slow(true);
        TargetListener quick(false);
        Network::Marrow_Session session;
        ASSERT_TRUE(session.Start("b", "", false, &LockedRecorder::Callback, 0, false, 0, 0, 1, Loopback));
        ASSERT_NE(session.CreateSocket(FirstKey, Network::TcpSocket, Address(0), 0, 0), nullptr);
        std::atomic<bool> done{false};
        std::thread reader([&] {
            while (!done)
            {
                Network::SocketAddress peer;
                session.GetPeerAddress(FirstKey, peer);
            }
        });
        std::atomic<bool> toSlow{false};
        std::atomic<bool> toQuick{false};
        std::thread first([&] { toSlow = session.Connect(FirstKey, slow.address); });
        PAL::Sleep(50);
        std::thread second([&] { toQuick = session.Connect(FirstKey, quick.address); });
        PAL::Sleep(50);
        slow.Drain();
        first.join();
        second.join();
        done = true;
        reader.join();

        ASSERT_NE(toSlow.load(), toQuick.load());
        TargetListener& winner = toSlow ? slow : quick;
        Network::SocketAddress peer;
        ASSERT_TRUE(session.GetPeerAddress(FirstKey, peer));
        EXPECT_TRUE(peer.SameEndpoint(winner.address));
        Network::SocketAddress local;
        ASSERT_TRUE(session.GetSocketAddress(FirstKey, local));
        Network::SocketAddress from;
        ASSERT_NE(winner.Accept(from), PAL::InvalidSocket);
        EXPECT_TRUE(from.SameEndpoint(local));
    }

    // -------------------------------------------------------------- the storm

    constexpr double StormMs = 1500.0;
    constexpr int StormThreads = 4;
    constexpr int32_t ListenerKey = 2;
    constexpr int32_t StormKeys[] = {3, 4, 5};
    constexpr int32_t BlockingKey = 5;  // blocking TCP sockets; the others do not block
    constexpr int TalliedKeys = 8;
    constexpr int TalliedKinds = 12;

    // What the storm's callbacks hear, by kind and key, and the peers of
    // the connections the session accepted.
    struct StormTally
    {
        std::array<std::atomic<int>, TalliedKinds * TalliedKeys> events{};
        std::atomic<int> connections{0};  // accepted, with an entry
        std::mutex peersMutex;
        std::vector<Network::SocketAddress> peers;

        int Of(int32_t kind, int32_t key) const { return events[static_cast<size_t>(kind * TalliedKeys + key + 1)].load(); }

        Network::SocketAddress PickPeer(uint32_t choice)
        {
            const std::lock_guard<std::mutex> guard(peersMutex);
            return peers.empty() ? Network::SocketAddress() : peers[choice % peers.size()];
        }

        // Counts the event; answers some as an owner would: sends on a
        // connect that went through, echoes what its connections send, and
        // closes some connections as they come.
        static bool Callback(Network::NetworkEvent& event)
        {
            auto* self = static_cast<StormTally*>(event.session->GetUserData());
            if (self == nullptr || event.kind < 0 || event.kind >= TalliedKinds || event.key < -1 ||
                event.key >= TalliedKeys - 1)
                return true;
            self->events[static_cast<size_t>(event.kind * TalliedKeys + event.key + 1)].fetch_add(1);
            Network::Marrow_Session& session = *event.session;
            if (event.kind == Network::Connected && event.entry != nullptr)
                session.Send(event.key, 1, "hello", 5, event.address);
            if (event.kind == Network::DataReceived && event.key == ListenerKey)
                session.Send(ListenerKey, 2, event.GetPayload(), event.GetPayloadLength(), event.address);
            if (event.kind == Network::ConnectionAccepted && event.entry != nullptr)
            {
                self->connections.fetch_add(1);
                if (event.address.GetPort() % 4 == 0)
                    session.CloseConnection(event.key, event.address, false);
                const std::lock_guard<std::mutex> guard(self->peersMutex);
                if (self->peers.size() < 64)
                    self->peers.push_back(event.address);
                else
                    self->peers[event.address.GetPort() % 64] = event.address;
            }
            return true;
        }
    };

    // A listener of plain sockets that takes connections now and then, and
    // closes each at once, after a frame, or after holding it a while,
    // reading what it is sent and sending frames of its own.
    class StormAcceptor
    {
    public:
        explicit StormAcceptor(uint32_t seed)
        {
            listener = PAL::OpenSocket(PAL::StreamSocket);
            PAL::SocketEndpoint bound;
            if (!PAL::BindSocket(listener, Address(0).address) || !PAL::ListenSocket(listener, 128) ||
                !PAL::GetSocketName(listener, bound))
                return;
            address = Network::FromEndpoint(bound);
            PAL::SetNonBlocking(listener, true);
            thread = std::thread([this, seed] { Run(seed); });
        }
        ~StormAcceptor()
        {
            stop = true;
            if (thread.joinable())
                thread.join();
            PAL::CloseSocket(listener);
        }
        StormAcceptor(const StormAcceptor&) = delete;
        StormAcceptor& operator=(const StormAcceptor&) = delete;

        Network::SocketAddress address;

    private:
        struct Held
        {
            int socket = PAL::InvalidSocket;
            double until = 0.0;
        };

        static void SendSome(int socket, std::mt19937& random)
        {
            std::vector<uint8_t> payload(random() % 2000);
            const Network::Frame frame = Network::BuildFrame(7, payload.data(), static_cast<uint32_t>(payload.size()));
            PAL::SocketStatus status = PAL::SocketStatus::Failed;
            PAL::SendSocket(socket, frame.data(), frame.size(), status);
        }

        // What it is sent is read and dropped; false once its peer closed.
        static bool Drain(int socket)
        {
            uint8_t scratch[4096];
            while (true)
            {
                PAL::SocketStatus status = PAL::SocketStatus::Failed;
                PAL::ReceiveSocket(socket, scratch, sizeof(scratch), status);
                if (status == PAL::SocketStatus::WouldBlock)
                    return true;
                if (status != PAL::SocketStatus::Done)
                    return false;
            }
        }

        void Run(uint32_t seed)
        {
            std::mt19937 random(seed);
            std::vector<Held> held;
            while (!stop)
            {
                Network::WaitReadable(listener, 1);
                // Now and then it takes none, and the queue fills a little.
                while (random() % 5 != 0)
                {
                    PAL::SocketEndpoint peer;
                    PAL::SocketStatus status = PAL::SocketStatus::Failed;
                    const int taken = PAL::AcceptSocket(listener, peer, status);
                    if (taken == PAL::InvalidSocket)
                        break;
                    PAL::SetNonBlocking(taken, true);
                    const uint32_t fate = random() % 10;
                    if (fate >= 3)
                        SendSome(taken, random);
                    if (fate < 5)
                        PAL::CloseSocket(taken);
                    else
                        held.push_back({taken, Core::GetTime() + random() % 40});
                }
                const double now = Core::GetTime();
                std::erase_if(held, [&](const Held& connection) {
                    if (random() % 8 == 0)
                        SendSome(connection.socket, random);
                    if (Drain(connection.socket) && now < connection.until)
                        return false;
                    PAL::CloseSocket(connection.socket);
                    return true;
                });
            }
            for (const Held& connection : held)
                PAL::CloseSocket(connection.socket);
        }

        int listener = PAL::InvalidSocket;
        std::atomic<bool> stop{false};
        std::thread thread;
    };

    // What the storm's threads did that the events must answer.
    struct StormCounts
    {
        std::array<std::atomic<int>, TalliedKeys> created{};
        std::array<std::atomic<int>, TalliedKeys> connects{};
        std::atomic<int> sends{0};
    };

    uint32_t StormSeed()
    {
        if (const char* given = std::getenv("MARROW_STORM_SEED"))
            return static_cast<uint32_t>(std::strtoul(given, nullptr, 10));
        return std::random_device()();
    }

    // One of the storm's threads: until endAt it does one thing after
    // another at random on the storm's keys; the thread given a stopAt
    // stops the session then and goes on.
    void RunStormThread(Network::Marrow_Session& session, StormTally& tally, StormCounts& counts,
                        const Network::SocketAddress& acceptor, uint32_t seed, double stopAt, double endAt)
    {
        std::mt19937 random(seed);
        bool stopped = stopAt < 0.0;
        while (Core::GetTime() < endAt)
        {
            if (!stopped && Core::GetTime() >= stopAt)
            {
                session.Stop();
                stopped = true;
            }
            const int32_t key = StormKeys[random() % std::size(StormKeys)];
            const bool blocking = key == BlockingKey;
            Network::SocketAddress target = acceptor;
            if (random() % 4 == 0)
                session.GetSocketAddress(ListenerKey, target);
            const uint32_t choice = random() % 100;
            if (choice < 12)
            {
                const int type = blocking || random() % 3 != 0 ? Network::TcpSocket : Network::UdpSocket;
                const uint32_t mode = random() % 4;
                if (session.CreateSocket(key, type, Address(0), mode, blocking ? 0 : Network::OptionNonBlocking))
                    counts.created[static_cast<size_t>(key)].fetch_add(1);
            }
            else if (choice < 27)
            {
                if (session.Connect(key, target) && !blocking)
                    counts.connects[static_cast<size_t>(key)].fetch_add(1);
            }
            else if (choice < 50)
            {
                // To the socket's peer, to itself, or to the target.
                Network::SocketAddress to = target;
                if (random() % 2 == 0)
                    session.GetPeerAddress(key, to);
                else if (random() % 2 == 0)
                    session.GetSocketAddress(key, to);
                std::vector<uint8_t> payload(random() % 1500);
                counts.sends += session.Send(key, 3, payload.data(), static_cast<uint32_t>(payload.size()), to) ? 1 : 0;
            }
            else if (choice < 58)
                session.SetSocketMode(key, random() % 4);
            else if (choice < 68)
            {
                Network::EventList events;
                session.Receive(key, events, random() % 3);
            }
            else if (choice < 82)
                session.CloseSocket(key, random() % 5 == 0);
            else if (choice < 90)
            {
                Network::SocketAddress address;
                session.HasSocket(key);
                session.GetPeerAddress(key, address);
                session.GetPendingBytes(key, address);
                session.GetBufferedBytes();
                session.GetConnectionCount(ListenerKey);
            }
            else if (choice < 97)
            {
                const Network::SocketAddress peer = tally.PickPeer(random());
                switch (random() % 6)
                {
                case 0:
                    session.CloseConnection(ListenerKey, peer, random() % 5 == 0);
                    break;
                case 1:
                    session.EndConnection(ListenerKey, peer, random() % 20);
                    break;
                case 2:
                    session.AdmitConnection(ListenerKey, peer);
                    break;
                case 3:
                    session.IsConnectionOpen(ListenerKey, peer);
                    session.GetQueuedBytes(ListenerKey, peer);
                    break;
                default:
                    session.Send(ListenerKey, 4, "to a connection", 15, peer);
                    break;
                }
            }
            else if (random() % 4 == 0)
            {
                session.StopListening(random() % 2 == 0);
                session.StartListening(Address(0), 16);
            }
        }
    }

    // Threads that do everything at once against one session, a listener
    // that takes and closes connections at random, and the session's own
    // listener, whose connections start as strangers, with a stop among
    // them; the events reach the callbacks on a pumping thread or on the
    // session's dispatch thread. No descriptor is left open, every
    // socket made (by the storm or by the session's listening) is heard
    // closed, every connection accepted is heard closed, and every connect
    // accepted is heard to end, once.
    TEST(SessionStormTest, ThreadsThatCreateConnectSendSwitchReceiveCloseAndStopLeaveEveryAccountSquare)
    {
        const uint32_t seed = StormSeed();
        SCOPED_TRACE("seed " + std::to_string(seed) + " (MARROW_STORM_SEED replays the threads' choices)");
        const int descriptorsBefore = CountOpenDescriptors();
        StormTally tally;
        StormCounts counts;
        {
            std::mt19937 plan(seed);
            const bool threaded = plan() % 2 == 0;
            SCOPED_TRACE(threaded ? "delivered on the dispatch thread" : "delivered by a pumping thread");
            StormAcceptor acceptor(seed);
            ASSERT_NE(acceptor.address.GetPort(), 0);
            Network::Marrow_Session session;
            session.SetUserData(&tally);
            ASSERT_TRUE(session.Start("storm", "", false, &StormTally::Callback, 0, threaded, 0, 1, 1, Loopback));
            session.SetStrangerLimits({16 * 1024, 8, 99});
            ASSERT_TRUE(session.StartListening(Address(0), 16));

            const double start = Core::GetTime();
            const double endAt = start + StormMs;
            const double stopAt = start + StormMs * (0.3 + 0.5 * std::uniform_real_distribution<double>(0, 1)(plan));
            std::atomic<bool> ended{false};
            std::thread pump([&] {
                while (!ended && !threaded)
                    session.ProcessEvents(5, 1, nullptr, nullptr);
            });
            std::vector<std::thread> storm;
            for (int i = 0; i < StormThreads; ++i)
                storm.emplace_back([&, i] {
                    RunStormThread(session, tally, counts, acceptor.address, seed + 1 + static_cast<uint32_t>(i),
                                   i == 0 ? stopAt : -1.0, endAt);
                });
            for (std::thread& thread : storm)
                thread.join();
            ended = true;
            pump.join();
            EXPECT_FALSE(session.Stop());
            session.SetUserData(nullptr);
        }
        EXPECT_EQ(CountOpenDescriptors(), descriptorsBefore);

        EXPECT_EQ(tally.Of(Network::SessionStarted, -1), 1);
        EXPECT_EQ(tally.Of(Network::SessionStopped, -1), 1);
        int created = 0;
        int connects = 0;
        for (const int32_t key : StormKeys)
        {
            SCOPED_TRACE("key " + std::to_string(key));
            const size_t index = static_cast<size_t>(key);
            EXPECT_EQ(tally.Of(Network::SocketCreated, key), counts.created[index].load());
            EXPECT_EQ(tally.Of(Network::SocketClosed, key), counts.created[index].load());
            EXPECT_EQ(tally.Of(Network::Connected, key), counts.connects[index].load());
            created += counts.created[index].load();
            connects += counts.connects[index].load();
        }
        EXPECT_GE(tally.Of(Network::SocketCreated, ListenerKey), 1);
        EXPECT_EQ(tally.Of(Network::SocketClosed, ListenerKey), tally.Of(Network::SocketCreated, ListenerKey));
        EXPECT_EQ(tally.Of(Network::ConnectionClosed, ListenerKey), tally.connections.load());
        EXPECT_GT(created, 0);
        EXPECT_GT(connects, 0);
        std::printf("storm seed %u: %d sockets made, %d connects accepted, %d sends, %d frames heard\n", seed, created,
                    connects, counts.sends.load(), [&] {
                        int frames = 0;
                        for (int32_t key = -1; key < TalliedKeys - 1; ++key)
                            frames += tally.Of(Network::DataReceived, key);
                        return frames;
                    }());
    }
}
