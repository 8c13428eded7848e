/*
 * Exercises the locks, threads and sleeps of the PAL layer through ThreadManager, which creates
 * them, counts them and takes them back. Thread bodies are lambdas without captures, so they reach
 * the test's state through the user data pointer given to CreateThread. The tests follow progress
 * through atomics and poll with WaitUntil, as a thread's record leaves its manager once the thread
 * has ended. State handed to a thread has to outlive it, so tests wait for a finished flag or for
 * the thread count to fall before they return.
 */
#include "Core_Clock.h"
#include "PAL_Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>

namespace
{
    // Polls until done() holds; the bound only guards against a hung test.
    template <typename Predicate>
    bool WaitUntil(Predicate done)
    {
        // At most 20000 polls with a Sleep(1) between them, so a condition that never holds fails
        // the test instead of hanging it.
        for (int i = 0; i < 20000; ++i)
        {
            if (done())
                return true;
            PAL::Sleep(1);
        }
        // One more look after the last sleep, in case the condition came true during it.
        return done();
    }

    // The atomics are polled while the thread runs. order and seenUserData are plain, so a test
    // may read them only after it has seen finished set, which the thread stores after writing
    // them.
    struct Shared
    {
        std::atomic<int> step{0};
        std::string order;
        std::atomic<bool> finished{false};
        // Starts true so that a false can only have come from a sleep that was cut short.
        std::atomic<bool> sleepResult{true};
        std::atomic<bool> release{false};
        void* seenUserData = nullptr;
    };
}

TEST(ThreadLocks, NullHandlesFailWithoutBlocking)
{
    PAL::ThreadManager manager;
    EXPECT_FALSE(manager.Lock(nullptr));
    EXPECT_FALSE(manager.Unlock(nullptr));
    EXPECT_FALSE(manager.ReadLock(nullptr));
    EXPECT_FALSE(manager.WriteLock(nullptr));
    EXPECT_FALSE(manager.TryWriteLock(nullptr));
    EXPECT_FALSE(manager.UnlockReadWrite(nullptr));
    EXPECT_FALSE(manager.Signal(nullptr, true));
    PAL::Mutex* mutex = manager.CreateMutex(0);
    PAL::Condition* condition = manager.CreateCondition();
    // One valid handle is not enough: Wait needs both the condition and the mutex, and must refuse
    // before it blocks, since nothing here would ever signal it.
    EXPECT_FALSE(manager.Wait(nullptr, mutex));
    EXPECT_FALSE(manager.Wait(condition, nullptr));
    // These calls return nothing; the test asks only that they come back.
    manager.DestroyMutex(nullptr);
    manager.DestroyReadWriteLock(nullptr);
    manager.DestroyCondition(nullptr);
    manager.StopThread(nullptr, true);
}

TEST(ThreadLocks, ManagerKeepsItsLocksInLists)
{
    PAL::ThreadManager manager;
    // A new manager already counts one mutex, so the mutex totals in these tests are one higher
    // than the number a test has created.
    EXPECT_EQ(manager.GetMutexCount(), 1);  // its own
    PAL::Mutex* mutex = manager.CreateMutex(0);
    PAL::ReadWriteLock* lock = manager.CreateReadWriteLock();
    PAL::Condition* condition = manager.CreateCondition();
    ASSERT_NE(mutex, nullptr);
    ASSERT_NE(lock, nullptr);
    ASSERT_NE(condition, nullptr);
    EXPECT_EQ(manager.GetMutexCount(), 2);
    EXPECT_EQ(manager.GetReadWriteLockCount(), 1);
    EXPECT_EQ(manager.GetConditionCount(), 1);

    EXPECT_TRUE(manager.Lock(mutex));
    manager.DestroyMutex(mutex);  // held: released first
    manager.DestroyReadWriteLock(lock);
    manager.DestroyCondition(condition);
    EXPECT_EQ(manager.GetMutexCount(), 1);
    EXPECT_EQ(manager.GetReadWriteLockCount(), 0);
    EXPECT_EQ(manager.GetConditionCount(), 0);

    PAL::ThreadManager other;
    PAL::Mutex* foreign = other.CreateMutex(0);
    // Destroying goes by the manager's own list, so other still counts its own mutex and this one.
    // Locking does not look at the list, which is why manager can lock the same handle just below.
    manager.DestroyMutex(foreign);  // not this manager's: ignored
    EXPECT_EQ(other.GetMutexCount(), 2);
    EXPECT_TRUE(manager.Lock(foreign));  // the handle alone decides
    EXPECT_TRUE(manager.Unlock(foreign));
}

// A writer waits for the reader that holds the lock, and a reader that comes
// after it waits for the writer: readers that overlap without pause cannot
// hold a writer off. The writer is given time to start waiting first.
TEST(ThreadLocks, AWaitingWriterGoesBeforeTheReadersThatComeAfterIt)
{
    PAL::ThreadManager manager;
    PAL::ReadWriteLock* lock = manager.CreateReadWriteLock();
    ASSERT_NE(lock, nullptr);
    // The test's own thread is the reader that holds the lock, so the writer cannot get in until
    // the unlock further down.
    ASSERT_TRUE(manager.ReadLock(lock));
    std::atomic<bool> writing{false};
    std::atomic<bool> written{false};
    std::thread writer([&] {
        writing = true;
        manager.WriteLock(lock);
        written = true;
        manager.UnlockReadWrite(lock);
    });
    // The flag is set just before WriteLock, so it shows only that the writer is about to wait;
    // the sleep that follows gives it time to get there.
    while (!writing.load())
        PAL::Yield();
    PAL::Sleep(300);
    std::atomic<bool> writtenFirst{false};
    std::thread reader([&] {
        manager.ReadLock(lock);
        // Read while the read lock is held: true means the writer had its turn first. Had the
        // reader been let in beside the first reader, this would record false.
        writtenFirst = written.load();
        manager.UnlockReadWrite(lock);
    });
    // Gives the new reader time to queue behind the writer, or to slip in wrongly and record it,
    // before the first read lock is released.
    PAL::Sleep(50);
    EXPECT_FALSE(written.load());
    manager.UnlockReadWrite(lock);
    writer.join();
    reader.join();
    EXPECT_TRUE(writtenFirst.load());
}

// A session's worker creates and destroys its connections' locks while the
// owner's thread creates and destroys others on the same manager.
TEST(ThreadLocks, ThreadsCreateAndDestroyLocksOfOneManagerAtOnce)
{
    struct Churn
    {
        PAL::ThreadManager manager;
        std::atomic<bool> go{false};
        std::atomic<int> finished{0};
        std::atomic<int> failures{0};

        void Run()
        {
            // Holds the threads back until go is set, so that their rounds overlap instead of
            // running one after another as they are created.
            while (!go.load())
                PAL::Yield();
            for (int round = 0; round < 1000; ++round)
            {
                PAL::Mutex* mutex = manager.CreateMutex(0);
                PAL::ReadWriteLock* lock = manager.CreateReadWriteLock();
                PAL::Condition* condition = manager.CreateCondition();
                // Nobody else uses these three handles, so a failure here means that creating or
                // destroying on another thread has disturbed them.
                const bool usable = manager.Lock(mutex) && manager.Unlock(mutex) && manager.WriteLock(lock) &&
                                    manager.UnlockReadWrite(lock) && manager.Signal(condition, true);
                failures += usable ? 0 : 1;
                // The result is dropped on purpose: the call reads the list while other threads
                // change it.
                manager.GetMutexCount();
                manager.DestroyCondition(condition);
                manager.DestroyReadWriteLock(lock);
                manager.DestroyMutex(mutex);
            }
            ++finished;
        }
    } churn;
    constexpr int Workers = 3;
    for (int i = 0; i < Workers; ++i)
    {
        auto run = [](PAL::Thread* thread) { static_cast<Churn*>(thread->GetUserData())->Run(); };
        ASSERT_NE(churn.manager.CreateThread(nullptr, run, &churn, 0, true), nullptr);
    }
    churn.go = true;
    // The test's thread does the same rounds as the workers, which is why four finishes are
    // awaited for three workers.
    churn.Run();
    ASSERT_TRUE(WaitUntil([&] { return churn.finished.load() == Workers + 1; }));
    EXPECT_EQ(churn.failures, 0);
    // After 4 threads with 1000 rounds each, only the manager's own mutex may be left.
    EXPECT_EQ(churn.manager.GetMutexCount(), 1);
    EXPECT_EQ(churn.manager.GetReadWriteLockCount(), 0);
    EXPECT_EQ(churn.manager.GetConditionCount(), 0);
}

TEST(ThreadLocks, TryWriteLockFailsWhileReadLocked)
{
    PAL::ThreadManager manager;
    PAL::ReadWriteLock* lock = manager.CreateReadWriteLock();
    ASSERT_TRUE(manager.ReadLock(lock));
    EXPECT_FALSE(manager.TryWriteLock(lock));
    ASSERT_TRUE(manager.UnlockReadWrite(lock));
    EXPECT_TRUE(manager.TryWriteLock(lock));
    EXPECT_TRUE(manager.UnlockReadWrite(lock));
    // A blocking WriteLock on the same thread gets through only if the try lock before it was
    // fully given back.
    EXPECT_TRUE(manager.WriteLock(lock));
    EXPECT_TRUE(manager.UnlockReadWrite(lock));
}

TEST(ThreadLocks, PrioritiesAreOrdered)
{
    const PAL::ThreadPriorities& p = PAL::ThreadManager::GetPriorities();
    EXPECT_LE(p.lowest, p.low);
    EXPECT_LE(p.low, p.normal);
    EXPECT_LE(p.normal, p.high);
    EXPECT_LE(p.high, p.highest);
    // normal is the midpoint in integer division, so a change to either end of the range moves it
    // too.
    EXPECT_EQ(p.normal, (p.lowest + p.highest) / 2);
}

TEST(Threads, RunStartThenRunWithUserDataAndFreeTheRecord)
{
    PAL::ThreadManager manager;
    Shared shared;
    auto start = [](PAL::Thread* thread) {
        auto* s = static_cast<Shared*>(thread->GetUserData());
        s->seenUserData = thread->GetUserData();
        s->order += "start;";
    };
    auto run = [](PAL::Thread* thread) {
        auto* s = static_cast<Shared*>(thread->GetUserData());
        s->order += "run;";
        s->finished = true;
    };
    int normal = PAL::ThreadManager::GetPriorities().normal;
    ASSERT_NE(manager.CreateThread(start, run, &shared, normal, false), nullptr);
    // A count of zero means the record is gone, so the test keeps no pointer from CreateThread to
    // look at afterwards.
    ASSERT_TRUE(WaitUntil([&] { return manager.GetThreadCount() == 0; }));
    // This load comes before order is read: it pairs with the thread's last store and makes the
    // plain fields visible here.
    EXPECT_TRUE(shared.finished);
    EXPECT_EQ(shared.order, "start;run;");
    EXPECT_EQ(shared.seenUserData, &shared);
}

TEST(Threads, NullCallbacksAreSkipped)
{
    PAL::ThreadManager manager;
    // With neither a start nor a run function the thread has nothing to do, but it must still end
    // and give its record back.
    ASSERT_NE(manager.CreateThread(nullptr, nullptr, nullptr, 0, true), nullptr);
    EXPECT_TRUE(WaitUntil([&] { return manager.GetThreadCount() == 0; }));
}

TEST(Threads, StopThreadEndsAnInterruptibleSleep)
{
    PAL::ThreadManager manager;
    Shared shared;
    auto run = [](PAL::Thread* thread) {
        auto* s = static_cast<Shared*>(thread->GetUserData());
        s->step = 1;
        s->sleepResult = PAL::Sleep(600000, thread);  // only a stop ends it in time
        s->finished = true;
    };
    PAL::Thread* thread = manager.CreateThread(nullptr, run, &shared, 0, true);
    ASSERT_NE(thread, nullptr);
    // Waits until run has begun, so that IsRunning is asked of a live thread. The long sleep keeps
    // the record in place until the stop.
    ASSERT_TRUE(WaitUntil([&] { return shared.step.load() == 1; }));
    EXPECT_TRUE(thread->IsRunning());
    manager.StopThread(thread, true);
    // From the stop on, the thread may end and its record go at any moment, so only shared and the
    // manager are looked at.
    ASSERT_TRUE(WaitUntil([&] { return shared.finished.load(); }));
    EXPECT_FALSE(shared.sleepResult);
    EXPECT_TRUE(WaitUntil([&] { return manager.GetThreadCount() == 0; }));
}

TEST(Threads, SleepWithThreadReturnsTrueWhenTimeHasPassed)
{
    PAL::ThreadManager manager;
    struct Results
    {
        // The starting values are ones the thread cannot store as expected results, so a value
        // that was never written fails the test.
        std::atomic<int> zero{-1}, shortSleep{-1}, result{99};
        std::atomic<bool> done{false};
    } results;
    auto run = [](PAL::Thread* thread) {
        auto* r = static_cast<Results*>(thread->GetUserData());
        r->zero = PAL::Sleep(0, thread) ? 1 : 0;
        r->shortSleep = PAL::Sleep(3, thread) ? 1 : 0;
        // With no stop requested the result is 0; the test with StopAllThreads below shows it as
        // -1 after one.
        r->result = thread->GetResult();
        r->done = true;
    };
    ASSERT_NE(manager.CreateThread(nullptr, run, &results, 0, true), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return results.done.load(); }));
    EXPECT_EQ(results.zero, 1);
    EXPECT_EQ(results.shortSleep, 1);
    EXPECT_EQ(results.result, 0);
    EXPECT_TRUE(PAL::Sleep(0));
    EXPECT_TRUE(PAL::Sleep(1, nullptr));
}

TEST(Threads, SleepUntilNeverWakesBeforeItsDeadline)
{
    // The last entry aims for the next multiple of 1000 on the counter: at 12345 it is 655. It is
    // worked out when the list is built, and the sleeps before it take at least 2.25, so its
    // deadline falls just past that multiple.
    for (double ahead : {0.0, 0.25, 2.0, 1000.0 - std::fmod(Core::GetPerformanceCounterTime(), 1000.0)})
    {
        const double deadline = Core::GetPerformanceCounterTime() + ahead;
        PAL::SleepUntil(deadline);
        EXPECT_GE(Core::GetPerformanceCounterTime(), deadline) << ahead;
    }
    // Deadlines already past, or no deadline at all, return.
    for (double deadline : {Core::GetPerformanceCounterTime() - 1000.0, 0.0, -5.0, std::nan("")})
        PAL::SleepUntil(deadline);
}

TEST(Threads, IsRunningAfterStopSetsResult)
{
    PAL::ThreadManager manager;
    struct State
    {
        std::atomic<bool> stopSeen{false};
        std::atomic<int> result{0};
    } state;
    auto run = [](PAL::Thread* thread) {
        auto* s = static_cast<State*>(thread->GetUserData());
        while (thread->IsRunning())
            PAL::Sleep(1);
        s->result = thread->GetResult();
        s->stopSeen = true;
    };
    PAL::Thread* thread = manager.CreateThread(nullptr, run, &state, 0, true);
    ASSERT_NE(thread, nullptr);
    // Nothing waits for run to begin first, so the loop may find the stop already made at its
    // first test.
    manager.StopAllThreads(false);
    ASSERT_TRUE(WaitUntil([&] { return state.stopSeen.load(); }));
    EXPECT_EQ(state.result, -1);
}

TEST(Threads, ConditionWakesAWaiter)
{
    PAL::ThreadManager manager;
    // ready is a plain bool because it is read and written only with the mutex held. state is
    // declared after manager and so is destroyed first, which is why the thread must be gone
    // before the test returns.
    struct State
    {
        PAL::ThreadManager* manager;
        PAL::Mutex* mutex;
        PAL::Condition* condition;
        bool ready = false;
        std::atomic<bool> waited{false};
    } state{&manager, manager.CreateMutex(0), manager.CreateCondition()};
    auto run = [](PAL::Thread* thread) {
        auto* s = static_cast<State*>(thread->GetUserData());
        s->manager->Lock(s->mutex);
        bool ok = true;
        // Testing ready before each wait covers a signal that came before the thread got here as
        // well as a wake without one. A failed wait ends the loop and leaves ok false.
        while (!s->ready && ok)
            ok = s->manager->Wait(s->condition, s->mutex);
        s->manager->Unlock(s->mutex);
        s->waited = ok;
    };
    ASSERT_NE(manager.CreateThread(nullptr, run, &state, 0, true), nullptr);
    ASSERT_TRUE(manager.Lock(state.mutex));
    // Set under the mutex: either the waiter is already in Wait and gets the signal, or it takes
    // the mutex later and sees ready set.
    state.ready = true;
    EXPECT_TRUE(manager.Signal(state.condition, false));
    ASSERT_TRUE(manager.Unlock(state.mutex));
    ASSERT_TRUE(WaitUntil([&] { return manager.GetThreadCount() == 0; }));
    EXPECT_TRUE(state.waited);
}

TEST(Threads, EndingManagerWaitsForAThreadThatHonoursTheStop)
{
    // Lives outside the block because the manager's destructor, at the end of it, is what stops
    // the thread and waits for it.
    std::atomic<bool> finished{false};
    {
        PAL::ThreadManager manager;
        // The bound on that wait, far longer than the thread needs once its sleep is cut short.
        manager.SetStopWait(60000);
        auto run = [](PAL::Thread* thread) {
            // Sleep answers true while time simply passes, so the loop ends only when a stop makes
            // it answer false.
            while (PAL::Sleep(1000, thread))
            {
            }
            static_cast<std::atomic<bool>*>(thread->GetUserData())->store(true);
        };
        ASSERT_NE(manager.CreateThread(nullptr, run, &finished, 0, true), nullptr);
    }
    EXPECT_TRUE(finished);
}

TEST(Threads, ThreadOutlivingItsManagerMovesToTheSpare)
{
    PAL::ThreadManager& spare = PAL::GetSpareThreadManager();
    // The spare manager is shared by the whole process and may already hold threads, so the test
    // compares with this count and not with zero.
    const int spareThreads = spare.GetThreadCount();
    Shared shared;
    PAL::Thread* thread = nullptr;
    {
        PAL::ThreadManager manager;
        // Kept short, as this thread will not obey the stop and the destructor has to give up on
        // it.
        manager.SetStopWait(2);
        auto run = [](PAL::Thread* t) {
            auto* s = static_cast<Shared*>(t->GetUserData());
            s->step = 1;
            while (!s->release)  // ignores the stop request
                PAL::Sleep(1);
            s->finished = true;
        };
        thread = manager.CreateThread(nullptr, run, &shared, 0, true);
        ASSERT_NE(thread, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return shared.step.load() == 1; }));
    }
    EXPECT_EQ(spare.GetThreadCount(), spareThreads + 1);
    // The pointer is still good after its manager has gone because the thread is running until
    // release is set. Past that point it must not be used.
    EXPECT_EQ(thread->GetManager(), &spare);
    EXPECT_TRUE(thread->IsStopRequested());
    EXPECT_FALSE(shared.finished);
    shared.release = true;
    ASSERT_TRUE(WaitUntil([&] { return shared.finished.load(); }));
    EXPECT_TRUE(WaitUntil([&] { return spare.GetThreadCount() == spareThreads; }));
}
