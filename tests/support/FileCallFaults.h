#pragma once

// File calls of the platform layer made to fail while a FileCallFaults
// lives (PAL::SetFileCallHook): the calls of each kind are counted from 1,
// and those a fault names fail with EIO, or end the process there (SIGKILL)
// as a crash would. A fault may first run a step of its own there (another
// writer's, say), which must make no call of the platform layer's.
//
//   TestSupport::FileCallFaults faults({{PAL::FileCall::Rename, 2}});
//   Core::WriteWholeDiskFiles(...);   // its second rename fails

#include "PAL_FileFaults.h"

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace TestSupport
{
    struct FileCallFault
    {
        PAL::FileCall call;
        int first;              // the first call of its kind that fails
        int last = 0;           // the last one; 0: the first alone
        bool kill = false;      // the process ends at the call instead
        std::function<void()> before = nullptr;   // run at the call, before it fails

        static constexpr int Every = INT_MAX;
    };

    class FileCallFaults
    {
    public:
        explicit FileCallFaults(std::vector<FileCallFault> faults)
        {
            State() = {std::move(faults), {}};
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
            for (const FileCallFault& fault : state.faults)
            {
                const int last = fault.last == 0 ? fault.first : fault.last;
                if (fault.call != call || count < fault.first || count > last)
                    continue;
                if (fault.before)
                    fault.before();
                if (fault.kill)
                    std::raise(SIGKILL);
                return EIO;
            }
            return 0;
        }
    };
}
