#pragma once

// A loop run in a child process and watched from the test's own: the loop
// counts one beat per pass, and when the beats stop for longer than the
// stall allowed, the child is killed and the run reported stalled. A loop
// that freezes so fails its test instead of hanging the test run.

#include "ChildProcess.h"
#include "Core_Clock.h"
#include "PAL_Thread.h"
#include "net_test_support.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <functional>
#include <new>
#include <ostream>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace NetTest
{
    // What the two processes share.
    struct WatchedShared
    {
        std::atomic<uint64_t> beats{0};
        std::atomic<bool> stop{false};
        std::atomic<bool> ready{false};
        std::atomic<uint16_t> port{0};
        // The test's word for a child that waits for it before a step.
        std::atomic<bool> proceed{false};
        // What a child may report besides: how many descriptors it may
        // still open, how many connections its host counts open, how many
        // it holds descriptors for (those whose close is queued as well)
        // and how many passes its session's worker has made. A child that
        // reports in its loop does so before the beat.
        std::atomic<uint32_t> freeDescriptors{0};
        std::atomic<uint32_t> connections{0};
        std::atomic<uint32_t> heldConnections{0};
        std::atomic<uint64_t> workerPasses{0};
    };

    enum class RunEnd
    {
        Finished,  // the child stopped when asked, with its exit code
        Stalled,   // the beats stopped: the child was killed
        Lost,      // the child ended before it was asked to
    };

    inline std::ostream& operator<<(std::ostream& out, RunEnd end)
    {
        const char* names[] = {"finished", "stalled (its loop stopped beating)", "lost (it ended early)"};
        return out << names[static_cast<int>(end)];
    }

    class WatchedRun
    {
    public:
        WatchedRun()
        {
            void* memory =
                mmap(nullptr, sizeof(WatchedShared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
            if (memory != MAP_FAILED)
                shared = new (memory) WatchedShared();
        }

        ~WatchedRun()
        {
            End();
            if (shared != nullptr)
                munmap(shared, sizeof(WatchedShared));
        }

        WatchedRun(const WatchedRun&) = delete;
        WatchedRun& operator=(const WatchedRun&) = delete;

        // body runs in the child; it beats once per pass of its loop and
        // returns its exit code once stop is set. The child is forked once
        // the threads of earlier tests have left.
        bool Start(const std::function<int(WatchedShared&)>& body)
        {
            if (shared == nullptr || !WaitUntilAlone())
                return false;
            child = fork();
            if (child == 0)
                _exit(body(*shared));
            return child > 0;
        }

        WatchedShared& Shared() { return *shared; }

        bool WaitReady(double timeoutMs)
        {
            const double deadline = Core::GetTime() + timeoutMs;
            while (!shared->ready.load() && Core::GetTime() < deadline)
                PAL::Sleep(1);
            return shared->ready.load();
        }

        // Watches the beats for runMs, calling step between looks, then
        // asks the child to stop and waits for it, still watching.
        RunEnd Watch(double runMs, double stallMs, const std::function<void()>& step)
        {
            const double stopAt = Core::GetTime() + runMs;
            uint64_t lastBeats = shared->beats.load();
            double lastBeatAt = Core::GetTime();
            while (true)
            {
                step();
                const double now = Core::GetTime();
                if (shared->beats.load() != lastBeats)
                {
                    lastBeats = shared->beats.load();
                    lastBeatAt = now;
                }
                if (now - lastBeatAt > stallMs)
                {
                    End();
                    return RunEnd::Stalled;
                }
                if (now >= stopAt)
                    shared->stop = true;
                int status = 0;
                if (waitpid(child, &status, WNOHANG) == child)
                {
                    child = -1;
                    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                    return shared->stop.load() ? RunEnd::Finished : RunEnd::Lost;
                }
            }
        }

        int GetExitCode() const { return exitCode; }

    private:
        void End()
        {
            if (child <= 0)
                return;
            TestSupport::KillChild(child);
            child = -1;
        }

        WatchedShared* shared = nullptr;
        pid_t child = -1;
        int exitCode = -1;
    };
}
