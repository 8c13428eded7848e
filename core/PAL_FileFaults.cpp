/*
 * Keeps one process-wide hook that can make a file call fail. Callers test IsFileCallFailed first
 * and skip the real call when it returns true.
 */
#include "PAL_FileFaults.h"

#include <atomic>
#include <cerrno>

namespace PAL
{
    namespace
    {
        std::atomic<FileCallHook> fileCallHook{nullptr};
    }

    void SetFileCallHook(FileCallHook hook)
    {
        fileCallHook.store(hook, std::memory_order_release);
    }

    bool IsFileCallFailed(FileCall call)
    {
        const FileCallHook hook = fileCallHook.load(std::memory_order_acquire);
        if (hook == nullptr)
            return false;
        const int error = hook(call);
        if (error == 0)
            return false;
        // Set last, so the caller finds the hook's error just as after a failed system call.
        errno = error;
        return true;
    }
}
