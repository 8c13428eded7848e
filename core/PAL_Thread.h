#pragma once

// Threads, mutexes, read-write locks and condition variables of the platform
// layer. Every subsystem that runs worker threads owns a ThreadManager; the
// manager owns the locks it creates and stops its threads when it ends.

#include <atomic>
#include <cstdint>
#include <list>

namespace PAL
{
    class Thread;
    class ThreadManager;

    // Opaque lock objects; a handle is the address of the object inside the
    // creating manager's list and stays valid until it is destroyed.
    struct Mutex;
    struct ReadWriteLock;
    struct Condition;
    struct ThreadWake;

    using ThreadCallback = void (*)(Thread* thread);

    // The five scheduling priorities, derived once from the platform's
    // minimum and maximum for the default policy. On Linux the default policy
    // has a single priority, so all five are usually equal: best effort.
    struct ThreadPriorities
    {
        int lowest = 0;
        int low = 0;
        int normal = 0;
        int high = 0;
        int highest = 0;
    };

    class Thread
    {
    public:
        // True while no stop is requested and a manager holds the thread;
        // otherwise the result becomes -1 and false is returned.
        bool IsRunning();

        void* GetUserData() const { return userData; }
        int32_t GetResult() const { return result.load(); }
        void SetResult(int32_t value) { result.store(value); }
        bool IsStopRequested() const { return stopRequested.load(); }
        ThreadManager* GetManager() const { return manager.load(); }

    private:
        friend class ThreadManager;
        friend bool Sleep(uint32_t milliseconds, Thread* thread);

        Thread();
        ~Thread();
        Thread(const Thread&) = delete;
        Thread& operator=(const Thread&) = delete;
        // Wakes the thread's sleep when its stop is requested.
        void RequestStop();

        unsigned long handle = 0;  // the POSIX handle, set by the thread itself
        ThreadCallback startCallback = nullptr;
        ThreadCallback runCallback = nullptr;
        void* userData = nullptr;
        std::atomic<ThreadManager*> manager{nullptr};
        std::atomic<bool> stopRequested{false};
        std::atomic<int32_t> result{0};
        ThreadWake* wake = nullptr;
    };

    class ThreadManager
    {
    public:
        ThreadManager();
        ~ThreadManager();
        ThreadManager(const ThreadManager&) = delete;
        ThreadManager& operator=(const ThreadManager&) = delete;

        // The five priorities, computed by the first manager constructed.
        static const ThreadPriorities& GetPriorities();

        // Locks. Every operation fails (false) for a null handle; the
        // handle alone decides which lock is used, whichever manager is asked.
        Mutex* CreateMutex(int type = 0);
        ReadWriteLock* CreateReadWriteLock();
        Condition* CreateCondition();

        bool Lock(Mutex* mutex);
        bool Unlock(Mutex* mutex);
        // A writer that waits goes before the readers that come after it,
        // so a thread never takes a read lock it already holds.
        bool ReadLock(ReadWriteLock* lock);
        bool WriteLock(ReadWriteLock* lock);
        bool TryWriteLock(ReadWriteLock* lock);  // false also when busy
        bool UnlockReadWrite(ReadWriteLock* lock);
        bool Signal(Condition* condition, bool all);
        bool Wait(Condition* condition, Mutex* mutex);
        // Waits at most timeoutMs (on the monotonic clock) for a signal;
        // false when the time ran out. Like Wait, it may return early
        // without one: the caller checks what it waits for again.
        bool WaitFor(Condition* condition, Mutex* mutex, double timeoutMs);

        // Destroy a lock created by this manager (a held mutex or lock is
        // released first, a condition broadcast). Null or foreign handles
        // are ignored.
        void DestroyMutex(Mutex* mutex);
        void DestroyReadWriteLock(ReadWriteLock* lock);
        void DestroyCondition(Condition* condition);

        // Threads: detached; the record frees itself when the run callback
        // returns. With inheritPriority the creator's scheduling is kept,
        // otherwise the given priority is asked for (best effort).
        Thread* CreateThread(ThreadCallback start, ThreadCallback run, void* userData,
                             int priority, bool inheritPriority);
        void StopThread(Thread* thread, bool lowerPriority);
        void StopAllThreads(bool lowerPriority);

        int GetThreadCount() const;
        int GetMutexCount() const;
        int GetReadWriteLockCount() const;
        int GetConditionCount() const;

        // Number of 1 ms waits for running threads when the manager ends.
        void SetStopWait(int waits) { stopWait = waits; }

    private:
        static void* ThreadMain(void* record);
        static void ReleaseThread(Thread* thread);
        void HandThreadsToSpare();

        unsigned long creatorHandle = 0;
        std::list<Thread*> threads;
        std::list<Mutex> mutexes;
        std::list<ReadWriteLock> readWriteLocks;
        std::list<Condition> conditions;
        Mutex* ownMutex = nullptr;  // guards the three lock lists
        bool tearingDown = false;
        int stopWait = 500;
    };

    // The spare manager that adopts threads still running when their own
    // manager ends. It lives until the process ends.
    ThreadManager& GetSpareThreadManager();

    // Sleeps. Without a thread, or for 0 ms (which gives up the rest of the
    // time slice), one sleep for the whole time and true. With a thread (the
    // calling one), until the time has passed (true) or a stop is requested,
    // which ends the sleep at once (false, and the thread's result becomes
    // -1).
    bool Sleep(uint32_t milliseconds, Thread* thread = nullptr);

    // Gives up the rest of the calling thread's time slice.
    void Yield();

    // The processors the system has online; 0 when it cannot tell.
    int GetProcessorCount();

    // Sleeps until the monotonic clock (the engine's high-resolution source,
    // Core::GetPerformanceCounterTime) reads at least deadline milliseconds;
    // returns at once for a deadline already past. An absolute deadline:
    // time spent before the call, or signals during it, do not stretch it.
    void SleepUntil(double deadline);
}
