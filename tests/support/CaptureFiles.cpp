/*
 * Reads through /proc where descriptors 1 and 2 of a process point and keeps the targets that
 * carry GoogleTest's capture prefix, so the list has to be taken while that process still runs;
 * removal works from the list alone and tolerates files already gone.
 */
#include "CaptureFiles.h"

#include <string>
#include <system_error>

#include <unistd.h>

namespace TestSupport
{
    namespace
    {
        constexpr const char* CaptureFilePrefix = "/tmp/gtest_captured_stream.";
    }

    std::vector<std::filesystem::path> CaptureFilesOf(pid_t process)
    {
        std::vector<std::filesystem::path> files;
        for (int descriptor : {STDOUT_FILENO, STDERR_FILENO})
        {
            const std::string link = "/proc/" + std::to_string(process) + "/fd/" + std::to_string(descriptor);
            std::error_code error;
            // When the process has gone, this sets error and the stream is skipped; nothing is
            // thrown.
            const std::filesystem::path target = std::filesystem::read_symlink(link, error);
            if (!error && target.native().rfind(CaptureFilePrefix, 0) == 0)
                files.push_back(target);
        }
        return files;
    }

    void RemoveCaptureFiles(const std::vector<std::filesystem::path>& files)
    {
        for (const std::filesystem::path& file : files)
        {
            std::error_code ignored;
            std::filesystem::remove(file, ignored);
        }
    }

    void RemoveOwnCaptureFiles() { RemoveCaptureFiles(CaptureFilesOf(::getpid())); }
}
