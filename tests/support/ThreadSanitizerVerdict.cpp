// Each test process's ThreadSanitizer verdict is its own. The sanitizer
// counts the races it reports and at exit turns a count above zero into its
// failing exit code; a forked child starts with a copy of its parent's count,
// so the child of a process that had reported a race would fail however
// clean it ran (and a parent that went on after a report cannot tell its
// children's verdicts from its own). The reports are counted here as well,
// the count starts again at zero in every forked child, and the exit code
// follows this process's own count alone. Linked into the test programs of
// the ThreadSanitizer tree, which export both hooks for the runtime to find.

#include <atomic>
#include <pthread.h>

namespace
{
    std::atomic<int> reportsOfThisProcess{0};

    void ForgetTheParentsReports()
    {
        reportsOfThisProcess = 0;
    }

    [[maybe_unused]] const int forkHandlerInstalled = pthread_atfork(nullptr, nullptr, &ForgetTheParentsReports);
}

extern "C"
{
    // Called by the runtime for every race or error it reports.
    void __tsan_on_report(const void*)
    {
        ++reportsOfThisProcess;
    }

    // Called by the runtime at exit with its own verdict; the result decides
    // between a clean exit and its failing exit code.
    int __tsan_on_finalize(int)
    {
        return reportsOfThisProcess.load() > 0 ? 1 : 0;
    }
}
