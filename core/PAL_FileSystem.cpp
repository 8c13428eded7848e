/*
 * Turns engine paths into host paths and makes the Linux file calls on them, so that callers can
 * keep to backslashes. Paths given by callers pass through ToHostPath on their way to the system;
 * the executable's own path goes the other way, once, into a static record that its three getters
 * share. A null path is answered with a failure or an empty result and does not reach the system.
 * A descriptor or listing opened here is also closed here, unless it leaves inside a returned
 * stream, which the caller closes.
 */
#include "PAL_FileSystem.h"

#include "PAL_FileFaults.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PAL
{
    namespace
    {
        // The running executable's path as the system names it, whole;
        // empty, with the system's error, when it cannot be read (a path of
        // 4,096 bytes or more is one the system does not give).
        std::string ReadExecutableHostPath(int& error)
        {
            std::string path(256, '\0');
            while (true)
            {
                const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
                if (length < 0)
                {
                    // Saved at once: a later library call may change errno before the message is
                    // built from it.
                    error = errno;
                    return std::string();
                }
                // readlink cuts a long path short without an error and adds no terminator, so only
                // a length below the buffer's size proves the path whole. A path of exactly 256
                // bytes fills the first buffer, counts as possibly cut, and is read again with
                // 512.
                if (static_cast<std::size_t>(length) < path.size())
                {
                    path.resize(static_cast<std::size_t>(length));
                    return path;
                }
                path.resize(path.size() * 2);
            }
        }

        // The executable's folder in the engine's form and its file name,
        // read once: both empty, and the problem said, when the path cannot
        // be read whole, or cannot be carried by an engine path, which takes
        // every backslash for a folder separator.
        struct ExecutablePath
        {
            std::string directory;
            std::string name;
            std::string problem;
        };

        ExecutablePath ReadExecutablePath()
        {
            ExecutablePath executable;
            int error = 0;
            const std::string host = ReadExecutableHostPath(error);
            if (host.empty())
            {
                executable.problem = std::string("its path cannot be read whole (") + std::strerror(error) + ")";
                return executable;
            }
            // Tested before the conversion below: once "/" has become a backslash, a backslash
            // inside a name could no longer be told from a separator.
            if (host.find('\\') != std::string::npos)
            {
                executable.problem = "its path \"" + host +
                                     "\" holds a backslash, which the engine's paths take for a folder separator";
                return executable;
            }
            // "/opt/game/run" gives the name "run" and the folder "\opt\game". "/run" gives an
            // empty folder, so that an appended "\Resources" still starts at the root.
            const std::size_t slash = host.rfind('/');
            executable.name = slash == std::string::npos ? host : host.substr(slash + 1);
            executable.directory = slash == std::string::npos ? std::string() : host.substr(0, slash);
            for (char& c : executable.directory)
                if (c == '/')
                    c = '\\';
            return executable;
        }

        // The record is built on the first call, by one thread even if several arrive together,
        // and is not changed afterwards, so the pointers the getters take from its strings stay
        // valid for the run.
        const ExecutablePath& Executable()
        {
            static const ExecutablePath executable = ReadExecutablePath();
            return executable;
        }

        // stat follows links: a link to a folder counts as a folder, and a dangling link fails
        // like a missing path.
        bool StatPath(const char* path, struct stat& info)
        {
            if (path == nullptr)
                return false;
            return stat(ToHostPath(path).c_str(), &info) == 0;
        }
    }

    const char* GetExecutableName()
    {
        return Executable().name.c_str();
    }

    const char* GetExecutableDirectory()
    {
        return Executable().directory.c_str();
    }

    // Ask this, not whether the folder is empty: a program in the root folder has an empty folder
    // and no problem.
    const char* FindExecutablePathProblem()
    {
        const std::string& problem = Executable().problem;
        return problem.empty() ? nullptr : problem.c_str();
    }

    std::string ToHostPath(const char* enginePath)
    {
        std::string path = enginePath != nullptr ? enginePath : "";
        for (char& c : path)
            if (c == '\\')
                c = '/';
        return path;
    }

    std::FILE* OpenFile(const char* enginePath, const char* mode)
    {
        if (enginePath == nullptr || mode == nullptr || *enginePath == '\0')
            return nullptr;
        return std::fopen(ToHostPath(enginePath).c_str(), mode);
    }

    std::FILE* OpenRegularFileToRead(const char* enginePath)
    {
        if (enginePath == nullptr || *enginePath == '\0')
            return nullptr;
        // Without O_NONBLOCK the open of a fifo waits for a writer; the
        // kind is read from the descriptor opened, not from the path.
        const int descriptor = open(ToHostPath(enginePath).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (descriptor < 0)
            return nullptr;
        struct stat info;
        // The flag served the open alone and is cleared so that later reads block as usual.
        // F_SETFL replaces the whole set, so the present flags are read first.
        const int flags = fcntl(descriptor, F_GETFL);
        if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
            fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0)
        {
            close(descriptor);
            return nullptr;
        }
        std::FILE* file = fdopen(descriptor, "rb");
        // fdopen takes over the descriptor only when it succeeds; on failure it is still ours to
        // close.
        if (file == nullptr)
            close(descriptor);
        return file;
    }

    bool FlushFileToDisk(std::FILE* file)
    {
        // The order matters: fflush hands the stream's buffer to the system, and fsync waits for
        // what the system holds. fsync alone would miss bytes still in the stream.
        return file != nullptr && std::fflush(file) == 0 && !IsFileCallFailed(FileCall::Flush) &&
               fsync(fileno(file)) == 0;
    }

    bool RemoveFile(const char* enginePath)
    {
        if (enginePath == nullptr)
            return false;
        if (!IsFileCallFailed(FileCall::Remove) && unlink(ToHostPath(enginePath).c_str()) == 0)
            return true;
        return errno == ENOENT;
    }

    bool IsDirectory(const char* path)
    {
        struct stat info;
        return StatPath(path, info) && S_ISDIR(info.st_mode);
    }

    bool IsSystemFile(const char* path)
    {
        struct stat info;
        if (!StatPath(path, info))
            return false;
        return S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode);
    }

    void ListDirectory(const char* directory, std::vector<Core::String>& names)
    {
        if (directory == nullptr)
            return;
        DIR* listing = opendir(ToHostPath(directory).c_str());
        if (listing == nullptr)
            return;
        // The caller's list may already hold names, so this listing's own start is remembered for
        // the insertions below.
        const std::size_t first = names.size();
        bool sawDot = false;
        bool sawDotDot = false;
        while (const dirent* entry = readdir(listing))
        {
            sawDot = sawDot || std::strcmp(entry->d_name, ".") == 0;
            sawDotDot = sawDotDot || std::strcmp(entry->d_name, "..") == 0;
            names.emplace_back(entry->d_name);
        }
        closedir(listing);
        // Every listing starts from "." and "..", as callers expect, even
        // on file systems that do not report them.
        if (!sawDotDot)
            names.insert(names.begin() + static_cast<std::ptrdiff_t>(first), Core::String(".."));
        // Inserted last at the same place, "." ends up before "..": with both missing, a lone "a"
        // becomes ".", "..", "a".
        if (!sawDot)
            names.insert(names.begin() + static_cast<std::ptrdiff_t>(first), Core::String("."));
    }
}
