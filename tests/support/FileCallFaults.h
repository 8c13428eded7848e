#pragma once

// File calls of the platform layer made to fail while a FileCallFaults
// lives (PAL::SetFileCallHook): the calls of each kind are counted from 1,
// and those a fault names fail with EIO, or end the process there (SIGKILL)
// as a crash would, or stop it there (in a child of a test: it tells its
// parent "stopped" and waits to be killed), or pass and turn the disk bad:
// every call after them fails with ENOSPC. A fault may first run a step of
// its own there (another writer's, say), which must make no call of the
// platform layer's.
//
//   TestSupport::FileCallFaults faults({{PAL::FileCall::Rename, 2}});
//   Core::WriteWholeDiskFiles(...);   // its second rename fails

#include "CaptureFiles.h"
#include "ChildProcess.h"
#include "PAL_FileFaults.h"

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstddef>
#include <functional>
#include <unistd.h>
#include <utility>
#include <vector>

namespace TestSupport
{
    struct FileCallFault
    {
        enum class Action
        {
            Fail,
            Kill,
            Stop,
            FailEveryCallAfter,
        };

        PAL::FileCall call;
        int first;                    // the first call of its kind that meets the fault
        int last = 0;                 // the last one; 0: the first alone
        Action action = Action::Fail;
        std::function<void()> before = nullptr;   // run at the call, before the fault

        static constexpr int Every = INT_MAX;
    };

    class FileCallFaults
    {
    public:
        explicit FileCallFaults(std::vector<FileCallFault> faults)
        {
            State() = {std::move(faults), {}, false};
            PAL::SetFileCallHook(&Fail);
        }
        ~FileCallFaults() { PAL::SetFileCallHook(nullptr); }
        FileCallFaults(const FileCallFaults&) = delete;
        FileCallFaults& operator=(const FileCallFaults&) = delete;

        // The calls of that kind made so far.
        int Count(PAL::FileCall call) const { return State().counts[static_cast<std::size_t>(call)]; }

    private:
        static constexpr std::size_t Kinds = static_cast<std::size_t>(PAL::FileCall::Remove) + 1;

        struct Faults
        {
            std::vector<FileCallFault> faults;
            std::array<int, Kinds> counts;
            bool diskTurnedBad;
        };

        static Faults& State()
        {
            static Faults state;
            return state;
        }

        static int Fail(PAL::FileCall call)
        {
            Faults& state = State();
            const int count = ++state.counts[static_cast<std::size_t>(call)];
            if (state.diskTurnedBad)
                return ENOSPC;
            for (const FileCallFault& fault : state.faults)
            {
                const int last = fault.last == 0 ? fault.first : fault.last;
                if (fault.call != call || count < fault.first || count > last)
                    continue;
                if (fault.before)
                    fault.before();
                switch (fault.action)
                {
                case FileCallFault::Action::Fail: return EIO;
                case FileCallFault::Action::Kill:
                    RemoveOwnCaptureFiles();
                    std::raise(SIGKILL);
                    break;
                case FileCallFault::Action::Stop:
                    TellParent("stopped");
                    while (true)
                        pause();
                case FileCallFault::Action::FailEveryCallAfter: state.diskTurnedBad = true; return 0;
                }
            }
            return 0;
        }
    };
}
