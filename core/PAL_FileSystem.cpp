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
        constexpr std::size_t PathBufferSize = 1024;

        // The module path in the engine's form (backslashes), cut to fit
        // 1024 bytes; empty when it cannot be read.
        void ReadModulePath(char (&path)[PathBufferSize])
        {
            ssize_t length = readlink("/proc/self/exe", path, PathBufferSize - 1);
            if (length < 0)
                length = 0;
            path[length] = '\0';
            for (char* c = path; *c != '\0'; ++c)
                if (*c == '/')
                    *c = '\\';
        }

        bool StatPath(const char* path, struct stat& info)
        {
            if (path == nullptr)
                return false;
            return stat(ToHostPath(path).c_str(), &info) == 0;
        }
    }

    const char* GetExecutableName()
    {
        static char name[PathBufferSize];
        char path[PathBufferSize];
        ReadModulePath(path);
        const char* slash = std::strrchr(path, '\\');
        std::strcpy(name, slash != nullptr ? slash + 1 : path);
        return name;
    }

    const char* GetExecutableDirectory()
    {
        static char directory[PathBufferSize];
        ReadModulePath(directory);
        char* slash = std::strrchr(directory, '\\');
        if (slash != nullptr)
            *slash = '\0';
        return directory;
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
        const int flags = fcntl(descriptor, F_GETFL);
        if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
            fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0)
        {
            close(descriptor);
            return nullptr;
        }
        std::FILE* file = fdopen(descriptor, "rb");
        if (file == nullptr)
            close(descriptor);
        return file;
    }

    bool FlushFileToDisk(std::FILE* file)
    {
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
        if (!sawDot)
            names.insert(names.begin() + static_cast<std::ptrdiff_t>(first), Core::String("."));
    }
}
