/*
 * Builds the platform layer's threads, locks and sleeps on POSIX threads. CreateThread lists a
 * record with its manager, the new thread runs its callbacks through ThreadMain, and ReleaseThread
 * unlists and frees the record on the way out. One process-wide mutex guards the thread lists and
 * each record's manager, while a manager's own mutex guards its lock lists. Stopping is
 * cooperative: a flag is set and a stoppable sleep is woken, but the callbacks have to heed it. A
 * manager that ends waits a bounded time, hands the threads still running to the spare manager and
 * only then destroys its locks.
 */
#include "PAL_Thread.h"

#include "PAL_Clock.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <new>
#include <pthread.h>
#include <sched.h>
#include <thread>
#include <type_traits>

static_assert(std::is_same_v<pthread_t, unsigned long>, "thread handles are stored as unsigned long");

namespace PAL
{
    // The native object lives inside a std::list node, whose address stays put while other entries
    // come and go. It must not be copied or moved once initialised, and callers hold its address
    // as their handle. The two structs below follow the same rule.
    struct Mutex
    {
        pthread_mutex_t native;
    };

    struct ReadWriteLock
    {
        pthread_rwlock_t native;
    };

    struct Condition
    {
        pthread_cond_t native;
    };

    namespace
    {
        // Timed waits on the condition count on the monotonic clock, which
        // no change of the wall clock moves.
        bool InitMonotonicCondition(pthread_cond_t& condition)
        {
            pthread_condattr_t attributes;
            if (pthread_condattr_init(&attributes) != 0)
                return false;
            // The clock must be chosen before the condition is initialised. If either step fails,
            // the condition is not usable and false tells the caller not to destroy it.
            const bool made = pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC) == 0 &&
                              pthread_cond_init(&condition, &attributes) == 0;
            // The attributes matter only while the condition is being initialised, so they can go
            // on success and on failure alike.
            pthread_condattr_destroy(&attributes);
            return made;
        }

        // A reading of the monotonic clock in milliseconds, rounded up to
        // the nanosecond: a wait until it never ends before it.
        timespec MonotonicReading(double milliseconds)
        {
            // Whole seconds are split off first: 1500.25 ms gives 1 s and a rest of 500.25 ms,
            // which becomes 500250000 ns.
            const double seconds = std::floor(milliseconds / 1000.0);
            timespec reading{};
            reading.tv_sec = static_cast<time_t>(seconds);
            reading.tv_nsec = static_cast<long>(std::ceil((milliseconds - seconds * 1000.0) * 1000000.0));
            // Rounding up can reach a full second: a rest of 999.9999999 ms becomes 1000000000 ns,
            // which the system calls reject as out of range. It is carried over as one more second
            // and 0 ns.
            if (reading.tv_nsec >= 1000000000L)
            {
                ++reading.tv_sec;
                reading.tv_nsec -= 1000000000L;
            }
            return reading;
        }
    }

    // What a thread's stoppable sleep waits on; a stop request signals it.
    struct ThreadWake
    {
        pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
        pthread_cond_t condition;
        // False when the condition could not be set up: CreateThread then gives up the record, and
        // the destructor leaves the condition alone.
        bool ready = false;

        ThreadWake() : ready(InitMonotonicCondition(condition)) {}
        ~ThreadWake()
        {
            if (ready)
                pthread_cond_destroy(&condition);
            pthread_mutex_destroy(&mutex);
        }
        ThreadWake(const ThreadWake&) = delete;
        ThreadWake& operator=(const ThreadWake&) = delete;
    };

    namespace
    {
        // Guards every manager's thread list and every record's manager
        // pointer. It is never destroyed, so a thread ending after its manager
        // has handed it on can always take it; that is what makes the hand-over
        // to the spare manager safe.
        pthread_mutex_t registryLock = PTHREAD_MUTEX_INITIALIZER;

        // Holds a native mutex for one scope; none when given none.
        class NativeMutexGuard
        {
        public:
            explicit NativeMutexGuard(pthread_mutex_t* held) : native(held)
            {
                if (native != nullptr)
                    pthread_mutex_lock(native);
            }
            ~NativeMutexGuard()
            {
                if (native != nullptr)
                    pthread_mutex_unlock(native);
            }
            NativeMutexGuard(const NativeMutexGuard&) = delete;
            NativeMutexGuard& operator=(const NativeMutexGuard&) = delete;

        private:
            pthread_mutex_t* native;
        };

        // The registry lock is not recursive. Code that holds this guard must not call
        // GetThreadCount, StopThread or anything else that takes it, or it would wait for itself.
        struct RegistryGuard : NativeMutexGuard
        {
            RegistryGuard() : NativeMutexGuard(&registryLock) {}
        };

        ThreadPriorities ComputePriorities()
        {
            const int policy = SCHED_OTHER;
            int minimum = sched_get_priority_min(policy);
            int maximum = sched_get_priority_max(policy);
            // The system reports an error as -1; all five priorities then become 0.
            if (minimum < 0 || maximum < 0)
                minimum = maximum = 0;
            ThreadPriorities p;
            p.lowest = minimum;
            p.normal = (minimum + maximum) / 2;
            p.highest = maximum;
            // The two middle values halve the distance to normal, rounding down. A range of 1 to
            // 99 would give normal 50, low 1 + 49 / 2 = 25 and high 50 + 49 / 2 = 74; a range of 0
            // to 0 gives 0 throughout.
            p.low = p.lowest + (p.normal - p.lowest) / 2;
            p.high = p.normal + (p.highest - p.normal) / 2;
            return p;
        }

        // Best effort: the default policy on Linux may refuse other values.
        void SetThreadPriority(unsigned long handle, int priority)
        {
            if (handle == 0)
                return;
            // The thread's present policy is read so that it can be passed back unchanged; only
            // the priority is replaced.
            int policy = 0;
            sched_param param{};
            if (pthread_getschedparam(handle, &policy, &param) != 0)
                return;
            param.sched_priority = priority;
            pthread_setschedparam(handle, policy, &param);
        }

        // Holds a manager's own mutex, which guards its lock lists, for one
        // scope; none while the manager creates that mutex, its first.
        struct LockListGuard : NativeMutexGuard
        {
            explicit LockListGuard(Mutex* own) : NativeMutexGuard(own != nullptr ? &own->native : nullptr) {}
        };

        // Destroys the lock whose handle is given and removes its entry, when
        // the list holds it.
        template <typename T, typename Destroy>
        void DestroyListedLock(std::list<T>& list, const T* handle, Destroy destroy)
        {
            // The handle is only compared with the entries' addresses, never read through, so one
            // that belongs to another manager simply finds no match.
            auto it = std::find_if(list.begin(), list.end(), [handle](const T& item) { return &item == handle; });
            if (it == list.end())
                return;
            // The native object is destroyed before the erase, which frees the memory it lives in.
            destroy(*it);
            list.erase(it);
        }

        void DestroyNativeMutex(Mutex& mutex)
        {
            // A mutex still held is released first.
            pthread_mutex_trylock(&mutex.native);
            pthread_mutex_unlock(&mutex.native);
            pthread_mutex_destroy(&mutex.native);
        }

        void DestroyNativeReadWriteLock(ReadWriteLock& lock)
        {
            pthread_rwlock_trywrlock(&lock.native);
            pthread_rwlock_unlock(&lock.native);
            pthread_rwlock_destroy(&lock.native);
        }

        void DestroyNativeCondition(Condition& condition)
        {
            // Waiters are woken first, because destroying a condition that threads are still
            // blocked on is undefined.
            pthread_cond_broadcast(&condition.native);
            pthread_cond_destroy(&condition.native);
        }

        // The monotonic clock's reading timeoutMs from now.
        timespec MonotonicAfter(double timeoutMs)
        {
            // A negative timeout counts as 0, so the wait ends at once. With the clock at 5000 ms,
            // a timeout of 250 gives 5 s and 250000000 ns.
            return MonotonicReading(GetMonotonicMilliseconds() + std::max(timeoutMs, 0.0));
        }

        void SleepMilliseconds(uint32_t milliseconds)
        {
            // 2500 ms becomes 2 s and 500000000 ns. When a signal interrupts the sleep, nanosleep
            // writes the unslept rest back into wait, so the loop continues with that and not with
            // the full time.
            timespec wait{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
            while (nanosleep(&wait, &wait) != 0 && errno == EINTR)
            {
            }
        }
    }

    // ---- Thread ----------------------------------------------------------

    Thread::Thread() : wake(new ThreadWake()) {}

    Thread::~Thread()
    {
        delete wake;
    }

    void Thread::RequestStop()
    {
        // The flag is set before the mutex is taken. A sleeper that saw it unset did so while
        // holding the mutex, and is therefore already waiting when the broadcast comes. The
        // callers hold the registry lock, which keeps the record from being freed meanwhile.
        stopRequested.store(true);
        NativeMutexGuard guard(&wake->mutex);
        pthread_cond_broadcast(&wake->condition);
    }

    bool Thread::IsRunning()
    {
        if (!stopRequested.load() && manager.load() != nullptr)
            return true;
        // This replaces a result the callback has set, so a callback that wants to keep its own
        // value sets it after its last call here.
        result.store(-1);
        return false;
    }

    // ---- ThreadManager: life ---------------------------------------------

    const ThreadPriorities& ThreadManager::GetPriorities()
    {
        static const ThreadPriorities priorities = ComputePriorities();
        return priorities;
    }

    ThreadManager::ThreadManager()
    {
        GetPriorities();
        creatorHandle = pthread_self();
        // ownMutex is still null during this call, so the list is changed without a guard; no
        // other thread can know the manager yet. The mutex becomes the first entry of the list it
        // guards.
        ownMutex = CreateMutex(0);
    }

    ThreadManager::~ThreadManager()
    {
        // Turns StopAllThreads from a mere request into a request, a wait and a hand-over.
        tearingDown = true;
        StopAllThreads(false);
        // Threads that ended within the wait are done with the locks by now. The lists are walked
        // without a guard because ownMutex is itself an entry of the last one and is destroyed
        // along with the rest.
        for (Condition& condition : conditions)
            DestroyNativeCondition(condition);
        for (ReadWriteLock& lock : readWriteLocks)
            DestroyNativeReadWriteLock(lock);
        for (Mutex& mutex : mutexes)
            DestroyNativeMutex(mutex);
        conditions.clear();
        readWriteLocks.clear();
        mutexes.clear();
        ownMutex = nullptr;
    }

    ThreadManager& GetSpareThreadManager()
    {
        // Deliberately never destroyed: threads it adopted may still be
        // running while the process exits, and must find it alive.
        static ThreadManager* spare = new ThreadManager();
        return *spare;
    }

    // ---- Locks -----------------------------------------------------------

    // The lock lists are guarded by the manager's own mutex: a session's
    // worker creates and destroys the locks of its connections while the
    // owner's thread creates and destroys others.
    Mutex* ThreadManager::CreateMutex(int type)
    {
        pthread_mutexattr_t attributes;
        if (pthread_mutexattr_init(&attributes) != 0)
            return nullptr;
        Mutex* created = nullptr;
        // The type goes to the system as it is; a value the system rejects yields null and leaves
        // the list untouched.
        if (pthread_mutexattr_settype(&attributes, type) == 0)
        {
            LockListGuard guard(ownMutex);
            // The entry is added first so that the native mutex is initialised at its final
            // address. The guard is held until the outcome is known, so the pop_back below removes
            // this entry and not one added by another thread.
            Mutex& entry = mutexes.emplace_back();
            if (pthread_mutex_init(&entry.native, &attributes) == 0)
                created = &entry;
            else
                mutexes.pop_back();
        }
        pthread_mutexattr_destroy(&attributes);
        return created;
    }

    // glibc's default lets new readers in while a writer waits: readers
    // that overlap without pause hold a writer off for as long as they go on.
    ReadWriteLock* ThreadManager::CreateReadWriteLock()
    {
        pthread_rwlockattr_t attributes;
        if (pthread_rwlockattr_init(&attributes) != 0)
            return nullptr;
        ReadWriteLock* created = nullptr;
        // glibc honours the preference for writers only in this non-recursive kind. The price is
        // that a thread taking a second read lock while a writer waits can block for ever, since
        // the writer waits for its first one.
        if (pthread_rwlockattr_setkind_np(&attributes, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP) == 0)
        {
            LockListGuard guard(ownMutex);
            ReadWriteLock& entry = readWriteLocks.emplace_back();
            if (pthread_rwlock_init(&entry.native, &attributes) == 0)
                created = &entry;
            else
                readWriteLocks.pop_back();
        }
        pthread_rwlockattr_destroy(&attributes);
        return created;
    }

    Condition* ThreadManager::CreateCondition()
    {
        LockListGuard guard(ownMutex);
        Condition& entry = conditions.emplace_back();
        // The clock set here has to match the deadline WaitFor computes. On the wall clock, a
        // monotonic reading would normally lie far in the past and the wait would end at once.
        if (InitMonotonicCondition(entry.native))
            return &entry;
        conditions.pop_back();
        return nullptr;
    }

    bool ThreadManager::Lock(Mutex* mutex)
    {
        return mutex != nullptr && pthread_mutex_lock(&mutex->native) == 0;
    }

    bool ThreadManager::Unlock(Mutex* mutex)
    {
        return mutex != nullptr && pthread_mutex_unlock(&mutex->native) == 0;
    }

    bool ThreadManager::ReadLock(ReadWriteLock* lock)
    {
        return lock != nullptr && pthread_rwlock_rdlock(&lock->native) == 0;
    }

    bool ThreadManager::WriteLock(ReadWriteLock* lock)
    {
        return lock != nullptr && pthread_rwlock_wrlock(&lock->native) == 0;
    }

    bool ThreadManager::TryWriteLock(ReadWriteLock* lock)
    {
        return lock != nullptr && pthread_rwlock_trywrlock(&lock->native) == 0;
    }

    bool ThreadManager::UnlockReadWrite(ReadWriteLock* lock)
    {
        return lock != nullptr && pthread_rwlock_unlock(&lock->native) == 0;
    }

    // The mutex need not be held for this call, but the state the waiters check must be changed
    // under it, or a waiter could test the old state and then miss the signal.
    bool ThreadManager::Signal(Condition* condition, bool all)
    {
        if (condition == nullptr)
            return false;
        int result = all ? pthread_cond_broadcast(&condition->native) : pthread_cond_signal(&condition->native);
        return result == 0;
    }

    // The caller must hold the mutex. It is released while waiting and held again on return, so
    // the caller still has to unlock it.
    bool ThreadManager::Wait(Condition* condition, Mutex* mutex)
    {
        if (condition == nullptr || mutex == nullptr)
            return false;
        return pthread_cond_wait(&condition->native, &mutex->native) == 0;
    }

    bool ThreadManager::WaitFor(Condition* condition, Mutex* mutex, double timeoutMs)
    {
        if (condition == nullptr || mutex == nullptr)
            return false;
        // The deadline is worked out anew in each call. A caller that wakes early after 60 ms and
        // asks for 100 ms again may wait 160 ms in all, so it should pass only what is left.
        const timespec until = MonotonicAfter(timeoutMs);
        return pthread_cond_timedwait(&condition->native, &mutex->native, &until) == 0;
    }

    void ThreadManager::DestroyMutex(Mutex* mutex)
    {
        // The manager's own mutex is refused: the guard below would be holding it while it was
        // destroyed, and the lock lists would lose their protection.
        if (mutex == nullptr || mutex == ownMutex)
            return;
        LockListGuard guard(ownMutex);
        DestroyListedLock(mutexes, mutex, DestroyNativeMutex);
    }

    void ThreadManager::DestroyReadWriteLock(ReadWriteLock* lock)
    {
        if (lock == nullptr)
            return;
        LockListGuard guard(ownMutex);
        DestroyListedLock(readWriteLocks, lock, DestroyNativeReadWriteLock);
    }

    void ThreadManager::DestroyCondition(Condition* condition)
    {
        if (condition == nullptr)
            return;
        LockListGuard guard(ownMutex);
        DestroyListedLock(conditions, condition, DestroyNativeCondition);
    }

    // A thread leaves the list only after its callbacks have returned, or when it is handed to the
    // spare manager. The call takes the registry lock, so it must not be made with that lock held.
    int ThreadManager::GetThreadCount() const
    {
        RegistryGuard guard;
        return static_cast<int>(threads.size());
    }

    int ThreadManager::GetMutexCount() const
    {
        // The manager's own mutex is counted too, so a manager that has just been constructed
        // normally reports 1.
        LockListGuard guard(ownMutex);
        return static_cast<int>(mutexes.size());
    }

    int ThreadManager::GetReadWriteLockCount() const
    {
        LockListGuard guard(ownMutex);
        return static_cast<int>(readWriteLocks.size());
    }

    int ThreadManager::GetConditionCount() const
    {
        LockListGuard guard(ownMutex);
        return static_cast<int>(conditions.size());
    }

    // ---- Threads ---------------------------------------------------------

    Thread* ThreadManager::CreateThread(ThreadCallback start, ThreadCallback run, void* userData,
                                        int priority, bool inheritPriority)
    {
        // This function owns the record until pthread_create succeeds and frees it on each failure
        // path; from then on the thread itself frees it.
        Thread* thread = new Thread();
        if (!thread->wake->ready)
        {
            delete thread;
            return nullptr;
        }
        thread->startCallback = start;
        thread->runCallback = run;
        thread->userData = userData;
        // Set before the thread starts, because IsRunning and Sleep take a null manager as a
        // reason to stop.
        thread->manager.store(this);

        pthread_attr_t attributes;
        if (pthread_attr_init(&attributes) != 0)
        {
            delete thread;
            return nullptr;
        }
        sched_param param{};
        param.sched_priority = priority;
        // Nobody joins these threads. A detached thread's handle is invalid once it has ended,
        // which is why handles are used only for listed records under the registry lock.
        bool configured = pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED) == 0;
        if (inheritPriority)
        {
            configured = configured && pthread_attr_setinheritsched(&attributes, PTHREAD_INHERIT_SCHED) == 0;
        }
        else
        {
            // Without the explicit setting, the policy and priority in the attributes would be
            // ignored in favour of the creator's.
            configured = configured && pthread_attr_setinheritsched(&attributes, PTHREAD_EXPLICIT_SCHED) == 0 &&
                         pthread_attr_setschedpolicy(&attributes, SCHED_OTHER) == 0 &&
                         pthread_attr_setschedparam(&attributes, &param) == 0;
        }
        if (!configured)
        {
            pthread_attr_destroy(&attributes);
            delete thread;
            return nullptr;
        }

        // Held until the function returns. The new thread stops at the same lock at the top of
        // ThreadMain, so it can neither run its callbacks nor free the record before the list and
        // the handle are complete.
        RegistryGuard guard;
        threads.push_back(thread);
        pthread_t handle = 0;
        int created = pthread_create(&handle, &attributes, &ThreadManager::ThreadMain, thread);
        if (created == EPERM && !inheritPriority)
        {
            // Not allowed to choose the scheduling here: keep the creator's.
            pthread_attr_setinheritsched(&attributes, PTHREAD_INHERIT_SCHED);
            created = pthread_create(&handle, &attributes, &ThreadManager::ThreadMain, thread);
        }
        pthread_attr_destroy(&attributes);
        if (created != 0)
        {
            threads.remove(thread);
            delete thread;
            return nullptr;
        }
        thread->handle = handle;
        // Once the guard lets go, a thread with short callbacks may end and free the record at any
        // moment, so the caller must not count on the pointer staying valid.
        return thread;
    }

    void* ThreadManager::ThreadMain(void* record)
    {
        Thread* thread = static_cast<Thread*>(record);
        {
            RegistryGuard guard;
            thread->handle = pthread_self();
        }
        if (thread->startCallback != nullptr)
            thread->startCallback(thread);
        if (thread->runCallback != nullptr)
            thread->runCallback(thread);
        // The record is freed here, so nothing may touch it afterwards.
        ReleaseThread(thread);
        return nullptr;
    }

    void ThreadManager::ReleaseThread(Thread* thread)
    {
        {
            RegistryGuard guard;
            // Read under the lock because a hand-over may replace it. Read any earlier, it could
            // name a manager that has since been destroyed.
            ThreadManager* manager = thread->manager.load();
            if (manager != nullptr)
                manager->threads.remove(thread);
        }
        // The record is already unlisted, so StopThread and StopAllThreads can no longer reach it.
        delete thread;
    }

    void ThreadManager::StopThread(Thread* thread, bool lowerPriority)
    {
        if (thread == nullptr)
            return;
        RegistryGuard guard;
        // Only threads this manager still holds: a record is freed when its
        // thread ends, so a stale pointer must not be written through.
        if (std::find(threads.begin(), threads.end(), thread) == threads.end())
            return;
        // The lock stays held throughout, so the thread cannot unlist and free its record between
        // the search and these calls.
        thread->RequestStop();
        if (lowerPriority)
            SetThreadPriority(thread->handle, GetPriorities().lowest);
    }

    void ThreadManager::StopAllThreads(bool lowerPriority)
    {
        {
            RegistryGuard guard;
            for (Thread* thread : threads)
            {
                thread->RequestStop();
                if (lowerPriority)
                    SetThreadPriority(thread->handle, GetPriorities().lowest);
            }
        }
        // Outside the destructor this only asks: the threads may still be running when the call
        // returns.
        if (!tearingDown)
            return;
        // The registry lock is free between the checks, so ending threads can unlist themselves.
        // The default of 500 rounds allows about half a second or a little more, and the loop ends
        // as soon as the list is empty.
        for (int wait = 0; wait < stopWait && GetThreadCount() > 0; ++wait)
            SleepMilliseconds(1);
        HandThreadsToSpare();
    }

    void ThreadManager::HandThreadsToSpare()
    {
        ThreadManager& spare = GetSpareThreadManager();
        // The spare would otherwise append to the very list it is walking and never reach its end.
        if (&spare == this)
            return;
        RegistryGuard guard;
        for (Thread* thread : threads)
        {
            // The pointer and both lists change under one hold of the lock, so an ending thread
            // finds itself in the list its pointer names. A stop already requested stays in force.
            thread->manager.store(&spare);
            spare.threads.push_back(thread);
        }
        threads.clear();
    }

    // ---- Sleeping --------------------------------------------------------

    bool Sleep(uint32_t milliseconds, Thread* thread)
    {
        // A sleep of 0 ms returns true even when a stop has been requested, so a loop built on it
        // has to check IsRunning itself.
        if (thread == nullptr || milliseconds == 0)
        {
            if (milliseconds == 0)
                sched_yield();
            else
                SleepMilliseconds(milliseconds);
            return true;
        }
        // The stop request is read under the wake's mutex, which the request
        // takes to signal: one made just before the wait still ends it.
        const timespec until = MonotonicAfter(static_cast<double>(milliseconds));
        ThreadWake& wake = *thread->wake;
        bool timedOut = false;
        {
            NativeMutexGuard guard(&wake.mutex);
            // A wake-up without a stop request goes round again. The deadline is absolute, so such
            // wake-ups do not lengthen the sleep.
            while (!timedOut && !thread->IsStopRequested() && thread->GetManager() != nullptr)
                timedOut = pthread_cond_timedwait(&wake.condition, &wake.mutex, &until) == ETIMEDOUT;
        }
        // A stop that arrives just as the time runs out counts as a stop.
        if (timedOut && !thread->IsStopRequested())
            return true;
        thread->SetResult(-1);
        return false;
    }

    void Yield()
    {
        sched_yield();
    }

    int GetProcessorCount()
    {
        return static_cast<int>(std::thread::hardware_concurrency());
    }

    void SleepUntil(double deadline)
    {
        // Written as a negation so that a deadline that is not a number returns at once too, like
        // zero and negative ones.
        if (!(deadline > 0.0))
            return;
        const timespec until = MonotonicReading(deadline);
        // clock_nanosleep returns the error number instead of setting errno. The deadline is
        // absolute, so after a signal the same value is simply passed again; a deadline of 2000.5
        // ms stays 2 s and 500000 ns.
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR)
        {
        }
    }
}
