/*
 * Queues session events and hands them to one dispatch function in one of three ways: on the
 * caller's thread through Process, on a single dispatch thread, or on a short-lived thread for
 * each event. Append and PopFront are the two ends of the queue and keep the byte counts, in total
 * and for each socket, in balance. Both work under the queue mutex while threads are running, and
 * callbacks run outside it. Shutdown goes through Stop, which ends the threads, and then Release,
 * which drops what they used.
 */
#include "Network_EventDispatcher.h"

#include "PAL_Thread.h"

#include <algorithm>
#include <utility>

namespace Network
{
    namespace
    {
        // A copy of one event handed to a thread of its own.
        struct EventJob
        {
            NetworkEvent event;
            DispatchFunction dispatch = nullptr;
            std::atomic<uint32_t>* running = nullptr;
        };

        // Longest wait for a dispatch thread to end, in 1 ms steps.
        constexpr int ThreadEndWaits = 5000;
    }

    EventDispatcher::~EventDispatcher()
    {
        // Stop comes first because the threads still lock the mutex that Release destroys.
        Stop();
        Release();
    }

    bool EventDispatcher::Init(PAL::ThreadManager* manager, DispatchFunction function, bool threaded,
                               uint32_t maxThreads, int priority, uint32_t idleMs)
    {
        if (function == nullptr || manager == nullptr)
            return false;
        threads = manager;
        queueMutex = threads->CreateMutex(0);
        queueFilled = threads->CreateCondition();
        if (queueMutex == nullptr || queueFilled == nullptr)
        {
            Release();
            return false;
        }
        dispatch = function;
        idleSleep = idleMs;
        stopping = false;
        if (!threaded)
        {
            mode = Polled;
            return true;
        }
        // With threading on, a maximum of 0 means one thread that dispatches in turn; a maximum of
        // 4 means a thread for each event with up to 4 at once.
        mode = maxThreads == 0 ? DispatchThread : ThreadPerEvent;
        maxJobs = maxThreads;
        // Cleared before the thread exists, since the thread itself sets it on its way out;
        // clearing it later could wipe out that signal.
        dispatchThreadEnded = false;
        PAL::ThreadCallback body = mode == DispatchThread ? &DispatchThreadBody : &JobThreadBody;
        dispatchThread = threads->CreateThread(body, nullptr, this, priority, priority == 0);
        if (dispatchThread == nullptr)
        {
            dispatchThreadEnded = true;
            Release();
            return false;
        }
        return true;
    }

    bool EventDispatcher::Enqueue(NetworkEvent& event, PAL::Thread* caller)
    {
        if (caller == nullptr || caller->IsStopRequested())
            return false;
        return Append(event);
    }

    size_t EventDispatcher::EventCost(const NetworkEvent& event)
    {
        return sizeof(NetworkEvent) + event.frame.size();
    }

    // The event's cost is charged to its socket until the event leaves the
    // queue, so the worker can tell which socket's events fill it.
    bool EventDispatcher::Append(NetworkEvent& event)
    {
        if (stopping || queueMutex == nullptr || !threads->Lock(queueMutex))
            return false;
        // Cost and charges are settled before the move, which takes the frame and the ticket out
        // of event. Charging before the push, under the mutex, also means that no consumer can
        // subtract the bytes before they were added.
        const size_t cost = EventCost(event);
        queuedBytes.fetch_add(cost);
        if (event.entry != nullptr)
            event.entry->queuedBytes.fetch_add(cost);
        queue.push_back(std::move(event));
        threads->Signal(queueFilled, false);
        threads->Unlock(queueMutex);
        return true;
    }

    void EventDispatcher::PopFront(NetworkEvent& event)
    {
        event = std::move(queue.front());
        queue.pop_front();
        // Worked out from the moved event, whose frame has the size it had in Append, so the same
        // amount is taken off. A queued event must therefore not change its frame.
        const size_t cost = EventCost(event);
        queuedBytes.fetch_sub(cost);
        if (event.entry != nullptr)
            event.entry->queuedBytes.fetch_sub(cost);
    }

    // The oldest event leaves the queue under the queue mutex and is
    // dispatched after it is released: a callback may send or close, which
    // takes the session's table lock, and the worker appends while it holds
    // that lock. Dispatching under the mutex would close that circle.
    bool EventDispatcher::TakeFront(NetworkEvent& event, uint32_t* remaining)
    {
        if (!threads->Lock(queueMutex))
            return false;
        const bool taken = !queue.empty();
        if (taken)
        {
            PopFront(event);
            // Counted under the same lock as the removal, so it is the queue's length just after
            // this event left.
            if (remaining != nullptr)
                *remaining = static_cast<uint32_t>(queue.size());
        }
        threads->Unlock(queueMutex);
        return taken;
    }

    bool EventDispatcher::DispatchFront(uint32_t* remaining)
    {
        NetworkEvent event;
        if (!TakeFront(event, remaining))
            return false;
        dispatch(event);
        return true;
    }

    void EventDispatcher::Process(uint32_t windowMs, uint32_t idleMs, uint32_t* dispatched, uint32_t* remaining)
    {
        if (dispatched != nullptr)
            *dispatched = 0;
        if (remaining != nullptr)
            *remaining = 0;
        if (mode != Polled || queueMutex == nullptr)
            return;
        window.Reset();
        window.Start();
        Core::Stopwatch sleepWatch;
        sleepWatch.Start();
        double allowedOverrun = 0.0;
        // Events are dispatched until the window is over, but an empty queue ends the call once
        // idleMs have passed since its start. With a window of 10 and an idle time of 3, a queue
        // found empty at 3 ms returns, while a busy one is served up to about 10 ms. The window is
        // tested between events, so a slow callback can overrun it.
        while (window.GetElapsed() < windowMs)
        {
            if (DispatchFront(remaining))
            {
                if (dispatched != nullptr)
                    ++*dispatched;
                continue;
            }
            if (window.GetElapsed() >= idleMs)
                return;
            // Without an idle sleep the wait ends with the next event: a
            // yield would spin through the idle time. It never outlasts the
            // window.
            if (idleSleep == 0)
            {
                WaitForEvent(std::min<double>(idleMs, windowMs) - window.GetElapsed());
                continue;
            }
            // Makes up for sleeps that last too long. If a sleep of 1 ms took 5, the overrun is 4,
            // and for the next 4 ms the loop polls with Sleep(0) before it sleeps for real again.
            if (sleepWatch.GetElapsed() <= allowedOverrun)
            {
                PAL::Sleep(0);
                continue;
            }
            sleepWatch.Reset();
            sleepWatch.Start();
            PAL::Sleep(idleSleep);
            allowedOverrun = sleepWatch.GetElapsed() - idleSleep;
            sleepWatch.Reset();
            sleepWatch.Start();
        }
    }

    void EventDispatcher::WaitForEvent(double timeoutMs)
    {
        if (!threads->Lock(queueMutex))
            return;
        // Looks again under the mutex that Append holds while it signals, so an event that arrived
        // after the caller found the queue empty is not slept through.
        if (queue.empty())
            threads->WaitFor(queueFilled, queueMutex, timeoutMs);
        threads->Unlock(queueMutex);
    }

    void EventDispatcher::DeliverAll()
    {
        if (queueMutex == nullptr)
            return;
        // Runs callbacks on the calling thread until the queue is empty, including events added
        // while it works.
        while (DispatchFront(nullptr))
        {
        }
    }

    void EventDispatcher::DispatchThreadBody(PAL::Thread* thread)
    {
        auto* self = static_cast<EventDispatcher*>(thread->GetUserData());
        while (!thread->IsStopRequested())
        {
            // Sleeps only when nothing was dispatched, so a backlog is worked off without pauses.
            if (!self->DispatchFront(nullptr))
                PAL::Sleep(self->idleSleep, thread);
        }
        // Set last, because a waiting Stop may let the dispatcher be destroyed as soon as it sees
        // the flag.
        self->dispatchThreadEnded = true;
    }

    void EventDispatcher::RunJob(PAL::Thread* thread)
    {
        auto* job = static_cast<EventJob*>(thread->GetUserData());
        job->dispatch(job->event);
        // The counter belongs to the dispatcher, which may go once it reaches 0. It is lowered
        // after the callback, and what follows touches only the job's own memory.
        job->running->fetch_sub(1);
        delete job;
    }

    void EventDispatcher::JobThreadBody(PAL::Thread* thread)
    {
        auto* self = static_cast<EventDispatcher*>(thread->GetUserData());
        while (!thread->IsStopRequested())
        {
            if (!self->threads->Lock(self->queueMutex))
                continue;
            bool started = false;
            if (!self->queue.empty() && self->runningJobs.load() < self->maxJobs)
            {
                auto* job = new EventJob{NetworkEvent(), self->dispatch, &self->runningJobs};
                self->PopFront(job->event);
                // Raised before the thread is created: a quick job could otherwise lower the
                // unsigned count first and wrap it below 0.
                self->runningJobs.fetch_add(1);
                if (self->threads->CreateThread(&RunJob, nullptr, job, 0, true) == nullptr)
                {
                    self->runningJobs.fetch_sub(1);
                    delete job;
                }
                started = true;
            }
            self->threads->Unlock(self->queueMutex);
            // Pauses when the queue is empty or all job slots are taken; after handling an event
            // it looks for the next at once.
            if (!started)
                PAL::Sleep(self->idleSleep, thread);
        }
        self->dispatchThreadEnded = true;
    }

    void EventDispatcher::WaitForThreadEnd()
    {
        for (int wait = 0; wait < ThreadEndWaits && !dispatchThreadEnded.load(); ++wait)
            PAL::Sleep(1);
        // Waits for the jobs second, because the dispatch thread is what starts them: once it has
        // ended, the count can only fall. Each of the two waits gives up after 5000 steps.
        for (int wait = 0; wait < ThreadEndWaits && runningJobs.load() > 0; ++wait)
            PAL::Sleep(1);
    }

    void EventDispatcher::Stop()
    {
        // A polled dispatcher has no thread, so this returns at once, as does a second call.
        if (stopping || dispatchThread == nullptr)
            return;
        if (threads->Lock(queueMutex))
        {
            stopping = true;
            threads->StopThread(dispatchThread, false);
            threads->Unlock(queueMutex);
        }
        // Waits with the mutex released, since the dispatch thread may need it to finish its
        // current round and see the stop request.
        WaitForThreadEnd();
        dispatchThread = nullptr;
    }

    void EventDispatcher::Release()
    {
        if (threads != nullptr)
        {
            threads->DestroyMutex(queueMutex);
            threads->DestroyCondition(queueFilled);
        }
        queueMutex = nullptr;
        queueFilled = nullptr;
        NetworkEvent event;
        // Emptied through PopFront rather than cleared, so that the bytes charged to each socket's
        // ticket are taken off again; a ticket can outlive this queue.
        while (!queue.empty())
            PopFront(event);
    }
}
