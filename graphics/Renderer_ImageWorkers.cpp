#include "Renderer_ImageWorkers.h"

#include <algorithm>

namespace Renderer {

ImageWorkers::ImageWorkers(int workerCount)
{
    lock = threads.CreateMutex();
    changed = threads.CreateCondition();
    threads.Lock(lock);
    for (int i = 0; i < workerCount; ++i) {
        if (threads.CreateThread(nullptr, &ImageWorkers::RunWorker, this, PAL::ThreadManager::GetPriorities().normal,
                                 true))
            ++liveWorkers;
    }
    threads.Unlock(lock);
}

ImageWorkers::~ImageWorkers()
{
    threads.Lock(lock);
    stopping = true;
    threads.Signal(changed, true);
    // The workers finish what is queued (a job may wait for jobs it queued
    // itself) and leave; this object stays whole until then.
    while (liveWorkers > 0)
        threads.Wait(changed, lock);
    // Without workers, jobs nobody waited for are dropped: whoever holds one
    // sees it undone. Their work goes first: it may hold what holds the job.
    for (const JobPtr& job : queue)
        job->work = nullptr;
    queue.clear();
    threads.Unlock(lock);
}

int ImageWorkers::DefaultWorkerCount()
{
    // The main thread helps while it waits: leave it a core of its own.
    const int cores = PAL::GetProcessorCount();
    return std::clamp(cores - 1, 0, 4);
}

ImageWorkers::JobPtr ImageWorkers::Submit(std::function<void()> work)
{
    auto job = std::make_shared<Job>();
    job->work = std::move(work);
    threads.Lock(lock);
    queue.push_back(job);
    threads.Signal(changed, false);
    threads.Unlock(lock);
    return job;
}

ImageWorkers::JobPtr ImageWorkers::TakeJobLocked()
{
    if (queue.empty())
        return nullptr;
    JobPtr job = std::move(queue.front());
    queue.pop_front();
    return job;
}

void ImageWorkers::Run(const JobPtr& job)
{
    job->work();
    job->work = nullptr;
    threads.Lock(lock);
    job->done.store(true, std::memory_order_release);
    threads.Signal(changed, true);
    threads.Unlock(lock);
}

void ImageWorkers::Wait(const JobPtr& job)
{
    threads.Lock(lock);
    while (!job->IsDone()) {
        if (JobPtr other = TakeJobLocked()) {
            threads.Unlock(lock);
            Run(other);
            threads.Lock(lock);
            continue;
        }
        threads.Wait(changed, lock);
    }
    threads.Unlock(lock);
}

void ImageWorkers::RunWorker(PAL::Thread* thread)
{
    auto* self = static_cast<ImageWorkers*>(thread->GetUserData());
    PAL::ThreadManager& threads = self->threads;
    threads.Lock(self->lock);
    for (;;) {
        if (JobPtr job = self->TakeJobLocked()) {
            threads.Unlock(self->lock);
            self->Run(job);
            threads.Lock(self->lock);
            continue;
        }
        if (self->stopping)
            break;
        threads.Wait(self->changed, self->lock);
    }
    --self->liveWorkers;
    threads.Signal(self->changed, true);
    threads.Unlock(self->lock);
}

} // namespace Renderer
