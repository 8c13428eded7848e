#pragma once

// The event queue of a session. The worker appends; the events reach the
// dispatch function either when the owner polls (mode 0), on one dispatch
// thread (mode 1), or on one short thread per event (mode 2).

#include "Core_Stopwatch.h"
#include "Network_Event.h"

#include <atomic>
#include <cstdint>
#include <deque>

namespace PAL
{
    class Thread;
    class ThreadManager;
    struct Condition;
    struct Mutex;
}

namespace Network
{
    using DispatchFunction = bool (*)(NetworkEvent& event);

    class EventDispatcher
    {
    public:
        enum Mode
        {
            Polled = 0,
            DispatchThread = 1,
            ThreadPerEvent = 2,
        };

        EventDispatcher() = default;
        ~EventDispatcher();
        EventDispatcher(const EventDispatcher&) = delete;
        EventDispatcher& operator=(const EventDispatcher&) = delete;

        bool Init(PAL::ThreadManager* threads, DispatchFunction function, bool threaded, uint32_t maxThreads,
                  int priority, uint32_t idleMs);
        // Appends the event; false (the event untouched) once stopping, or
        // when the calling thread has been asked to stop.
        bool Enqueue(NetworkEvent& event, PAL::Thread* caller);
        // Appends from the owner's thread, unless stopping.
        bool Append(NetworkEvent& event);
        // Polled delivery for at most windowMs; returns once idleMs have
        // passed with an empty queue. Without an idle sleep it waits for
        // the next event meanwhile rather than sleeping in steps.
        void Process(uint32_t windowMs, uint32_t idleMs, uint32_t* dispatched, uint32_t* remaining);
        // Delivers everything queued, in the calling thread.
        void DeliverAll();
        // Stops the dispatch threads and waits for them.
        void Stop();
        void Release();

        // What the queued events hold, each counted as EventCost.
        size_t GetQueuedBytes() const { return queuedBytes.load(); }
        // What one event holds while it waits: its record and its frame.
        static size_t EventCost(const NetworkEvent& event);

    private:
        static void DispatchThreadBody(PAL::Thread* thread);
        static void JobThreadBody(PAL::Thread* thread);
        static void RunJob(PAL::Thread* thread);
        // With the queue mutex held: the oldest event leaves the queue and
        // its cost the accounts.
        void PopFront(NetworkEvent& event);
        bool TakeFront(NetworkEvent& event, uint32_t* remaining);
        bool DispatchFront(uint32_t* remaining);
        // Waits at most timeoutMs for an event to be queued.
        void WaitForEvent(double timeoutMs);
        void WaitForThreadEnd();

        std::deque<NetworkEvent> queue;
        std::atomic<size_t> queuedBytes{0};
        Core::Stopwatch window;
        int mode = Polled;
        std::atomic<bool> stopping{false};
        PAL::ThreadManager* threads = nullptr;
        PAL::Mutex* queueMutex = nullptr;
        PAL::Condition* queueFilled = nullptr;  // signalled with every event queued
        PAL::Thread* dispatchThread = nullptr;
        std::atomic<bool> dispatchThreadEnded{true};
        DispatchFunction dispatch = nullptr;
        std::atomic<uint32_t> runningJobs{0};
        uint32_t maxJobs = 0;
        uint32_t idleSleep = 0;
    };
}
