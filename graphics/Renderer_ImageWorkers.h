#pragma once

// A few worker threads that decode and resample pictures while the main
// thread goes on building a level. Jobs touch no OpenGL state: the main
// thread uploads what they made. A thread waiting for a job runs queued jobs
// itself meanwhile, so waiting never stalls when every worker is busy.

#include "PAL_Thread.h"

#include <atomic>
#include <deque>
#include <functional>
#include <memory>

namespace Renderer {

class ImageWorkers {
public:
    class Job {
    public:
        bool IsDone() const { return done.load(std::memory_order_acquire); }

    private:
        friend class ImageWorkers;
        std::function<void()> work;
        std::atomic<bool> done{false};
    };
    using JobPtr = std::shared_ptr<Job>;

    // workerCount 0 runs every job on the thread that waits for it.
    explicit ImageWorkers(int workerCount);
    ~ImageWorkers();
    ImageWorkers(const ImageWorkers&) = delete;
    ImageWorkers& operator=(const ImageWorkers&) = delete;

    JobPtr Submit(std::function<void()> work);
    void Wait(const JobPtr& job);

    // The number of workers worth starting on this machine.
    static int DefaultWorkerCount();

private:
    static void RunWorker(PAL::Thread* thread);
    // Takes the oldest queued job, or null; the lock must be held.
    JobPtr TakeJobLocked();
    void Run(const JobPtr& job);

    PAL::ThreadManager threads;
    PAL::Mutex* lock = nullptr;
    PAL::Condition* changed = nullptr;
    std::deque<JobPtr> queue;
    int liveWorkers = 0;
    bool stopping = false;
};

} // namespace Renderer
