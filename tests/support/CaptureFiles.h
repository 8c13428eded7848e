#pragma once

// GoogleTest captures a stream (CaptureStderr, CaptureStdout) into a file of
// /tmp, whatever TMPDIR says, that only the capture's own end removes: a
// process that ends otherwise (killed, or a child ending with _exit) leaves
// it behind. While a capture runs, the captured descriptor is that file, so
// the files a process captures into now can be read from its descriptors
// and removed once it is gone.

#include <filesystem>
#include <vector>

#include <sys/types.h>

namespace TestSupport
{
    // The capture files the process's standard output and error write into
    // now; none when it captures nothing (or has ended).
    std::vector<std::filesystem::path> CaptureFilesOf(pid_t process);

    void RemoveCaptureFiles(const std::vector<std::filesystem::path>& files);

    // For a process about to end without returning: removes the files it
    // captures into.
    void RemoveOwnCaptureFiles();
}
