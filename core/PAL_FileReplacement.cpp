#include "PAL_FileReplacement.h"

#include "PAL_FileFaults.h"
#include "PAL_FileSystem.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace PAL
{
    namespace
    {
        constexpr char TemporaryPrefix[] = ".marrow.";
        constexpr char TemporarySuffix[] = ".tmp";
        constexpr std::size_t TemporaryPrefixLength = sizeof(TemporaryPrefix) - 1;
        constexpr std::size_t TemporarySuffixLength = sizeof(TemporarySuffix) - 1;
        constexpr std::size_t TemporaryRandomLength = 12;
        constexpr int MostTemporaryAttempts = 64;
        constexpr char NameAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        constexpr std::size_t NameAlphabetSize = sizeof(NameAlphabet) - 1;

        bool IsNameCharacter(char c)
        {
            return c != '\0' && std::strchr(NameAlphabet, c) != nullptr;
        }

        // Random bytes from the kernel; where it has none to give, bytes
        // that still differ between processes, threads and calls.
        void FillRandom(unsigned char* bytes, std::size_t count)
        {
            if (getrandom(bytes, count, GRND_NONBLOCK) == static_cast<ssize_t>(count))
                return;
            static std::atomic<uint64_t> calls{0};
            uint64_t mix = static_cast<uint64_t>(getpid()) * 0x9E3779B97F4A7C15ull ^
                           static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                           reinterpret_cast<uintptr_t>(&mix) ^ (++calls << 32);
            for (std::size_t i = 0; i < count; ++i)
            {
                mix ^= mix >> 33;
                mix *= 0xFF51AFD7ED558CCDull;
                mix ^= mix >> 29;
                bytes[i] = static_cast<unsigned char>(mix);
            }
        }

        std::string RandomTemporaryName()
        {
            unsigned char bytes[TemporaryRandomLength];
            FillRandom(bytes, sizeof(bytes));
            std::string name = TemporaryPrefix;
            for (unsigned char byte : bytes)
                name += NameAlphabet[byte % NameAlphabetSize];
            return name + TemporarySuffix;
        }

        void CloseDescriptor(int& descriptor)
        {
            if (descriptor >= 0)
                close(descriptor);
            descriptor = -1;
        }

        bool IsSameFile(const struct stat& a, const struct stat& b)
        {
            return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
        }

        // Removes a temporary whose lock nobody holds: its writer is gone.
        // Links, folders and devices of a temporary's name are left alone.
        void RemoveIfAbandoned(int folder, const char* name)
        {
            const int file = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (file < 0)
                return;
            struct stat opened;
            struct stat named;
            if (fstat(file, &opened) == 0 && S_ISREG(opened.st_mode) && flock(file, LOCK_EX | LOCK_NB) == 0 &&
                fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && IsSameFile(opened, named))
                unlinkat(folder, name, 0);
            close(file);
        }

        void RemoveAbandonedTemporaries(int folder)
        {
            const int listed = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (listed < 0)
                return;
            DIR* listing = fdopendir(listed);
            if (listing == nullptr)
            {
                close(listed);
                return;
            }
            while (const dirent* entry = readdir(listing))
            {
                if (IsTemporaryFileName(entry->d_name))
                    RemoveIfAbandoned(folder, entry->d_name);
            }
            closedir(listing);
        }

        // Creates and locks a temporary of that name; -1 when the name is
        // taken (by any file or link) or lost to a cleaner, -2 when nothing
        // can be created in the folder.
        int CreateLockedTemporary(int folder, const std::string& name)
        {
            const int file = openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (file < 0)
                return errno == EEXIST ? -1 : -2;
            // Between the creation and the lock another writer's cleaning
            // can take the lock and remove the file: a file that is no longer
            // in the folder is given up for another name. Where the file
            // system has no locks, nobody can take one to remove the file.
            struct stat info;
            const bool lockRefused = flock(file, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
            if (lockRefused || fstat(file, &info) != 0 || info.st_nlink == 0)
            {
                close(file);
                return -1;
            }
            return file;
        }

        // Locks a second name made for a kept file; -1 when the name was
        // lost to a cleaner (another may be tried), -2 when the file cannot
        // be kept under it.
        int LockKeptName(int folder, const std::string& name)
        {
            const int file = openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (file < 0)
            {
                if (errno == ENOENT)
                    return -1;
                // Not a file to open (the destination changed to a link
                // meanwhile): no cleaner removes such a name, so this one does.
                unlinkat(folder, name.c_str(), 0);
                return -2;
            }
            // The lock is held elsewhere: by a cleaner about to remove the
            // name, or by another writer that keeps or wrote the same file.
            // Where the file system has no locks, nobody can take one.
            if (flock(file, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
            {
                unlinkat(folder, name.c_str(), 0);
                close(file);
                return -1;
            }
            struct stat opened;
            struct stat named;
            if (fstat(file, &opened) != 0 || fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
                !IsSameFile(opened, named))
            {
                close(file);
                return -1;
            }
            if (!S_ISREG(opened.st_mode))
            {
                unlinkat(folder, name.c_str(), 0);
                close(file);
                return -2;
            }
            return file;
        }

        // Makes a second name of the destination's file and locks it; -1
        // when the name is taken or lost (another may be tried), -2 when no
        // second name can be made, -3 when one could but the file cannot be
        // kept under it.
        int LinkKeptFile(int folder, const std::string& destination, const std::string& name)
        {
            if (IsFileCallFailed(FileCall::Link) ||
                linkat(folder, destination.c_str(), folder, name.c_str(), 0) != 0)
                return errno == EEXIST ? -1 : -2;
            const int file = LockKeptName(folder, name);
            return file == -2 ? -3 : file;
        }

        bool CopyBytes(int from, int to)
        {
            char buffer[1 << 16];
            while (true)
            {
                const ssize_t got = read(from, buffer, sizeof(buffer));
                if (got == 0)
                    return true;
                if (got < 0)
                {
                    if (errno == EINTR)
                        continue;
                    return false;
                }
                for (ssize_t sent = 0; sent < got;)
                {
                    const ssize_t put = write(to, buffer + sent, static_cast<std::size_t>(got - sent));
                    if (put == 0 || (put < 0 && errno != EINTR))
                        return false;
                    sent += put > 0 ? put : 0;
                }
            }
        }

        // Copies the destination's regular file, its bytes and its mode, into
        // a locked temporary of that name, on the disk; -1 when the name is
        // taken, -2 when no copy can be made.
        int CopyKeptFile(int folder, const std::string& destination, const std::string& name)
        {
            const int source =
                openat(folder, destination.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (source < 0)
                return -2;
            struct stat info{};
            int copy = -2;
            if (fstat(source, &info) == 0 && S_ISREG(info.st_mode))
                copy = CreateLockedTemporary(folder, name);
            if (copy >= 0 &&
                (!CopyBytes(source, copy) || fchmod(copy, info.st_mode & 07777) != 0 ||
                 IsFileCallFailed(FileCall::Flush) || fsync(copy) != 0))
            {
                unlinkat(folder, name.c_str(), 0);
                close(copy);
                copy = -2;
            }
            close(source);
            return copy;
        }
    }

    bool IsTemporaryFileName(const char* name)
    {
        if (name == nullptr)
            return false;
        const std::size_t length = std::strlen(name);
        if (length != TemporaryPrefixLength + TemporaryRandomLength + TemporarySuffixLength ||
            std::strncmp(name, TemporaryPrefix, TemporaryPrefixLength) != 0 ||
            std::strcmp(name + length - TemporarySuffixLength, TemporarySuffix) != 0)
            return false;
        for (std::size_t i = TemporaryPrefixLength; i < TemporaryPrefixLength + TemporaryRandomLength; ++i)
        {
            if (!IsNameCharacter(name[i]))
                return false;
        }
        return true;
    }

    FileReplacement::FileReplacement(const char* enginePath) : FileReplacement(enginePath, &RandomTemporaryName) {}

    FileReplacement::FileReplacement(const char* enginePath, NameSource nameSource) : names(std::move(nameSource))
    {
        if (enginePath != nullptr && !Open(ToHostPath(enginePath)))
        {
            CloseDescriptor(temporary);
            CloseDescriptor(folder);
            temporaryName.clear();
        }
    }

    bool FileReplacement::Open(const std::string& hostPath)
    {
        const std::size_t slash = hostPath.rfind('/');
        const std::string folderPath =
            slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : hostPath.substr(0, slash);
        destinationName = slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
        if (destinationName.empty() || destinationName == "." || destinationName == ".." ||
            IsTemporaryFileName(destinationName.c_str()))
            return false;
        folder = open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0)
            return false;
        RemoveAbandonedTemporaries(folder);
        for (int attempt = 0; attempt < MostTemporaryAttempts; ++attempt)
        {
            std::string name = names();
            if (name.empty() || name.find('/') != std::string::npos)
                return false;
            const int file = CreateLockedTemporary(folder, name);
            if (file == -2)
                return false;
            if (file >= 0)
            {
                temporary = file;
                temporaryName = std::move(name);
                return true;
            }
        }
        return false;
    }

    FileReplacement::~FileReplacement()
    {
        // Removed while still locked, so no cleaner can meet it half gone.
        if (temporary >= 0 && !committed)
            unlinkat(folder, temporaryName.c_str(), 0);
        if (kept >= 0 && !keptName.empty() && !IsFileCallFailed(FileCall::Remove))
            unlinkat(folder, keptName.c_str(), 0);
        CloseDescriptor(kept);
        CloseDescriptor(temporary);
        CloseDescriptor(folder);
    }

    std::FILE* FileReplacement::OpenStream() const
    {
        if (temporary < 0)
            return nullptr;
        // A descriptor of its own for the stream: the lock belongs to the
        // open file, which this object keeps until the end.
        const int own = fcntl(temporary, F_DUPFD_CLOEXEC, 0);
        if (own < 0)
            return nullptr;
        std::FILE* stream = fdopen(own, "wb");
        if (stream == nullptr)
            close(own);
        return stream;
    }

    bool FileReplacement::Commit()
    {
        if (temporary < 0 || committed)
            return false;
        if (IsFileCallFailed(FileCall::Rename) ||
            renameat(folder, temporaryName.c_str(), folder, destinationName.c_str()) != 0)
            return false;
        committed = true;
        // The rename is in place either way; a folder that cannot be flushed
        // (some file systems refuse it) does not undo it.
        fsync(folder);
        return true;
    }

    bool FileReplacement::KeepOldFile()
    {
        if (temporary < 0 || committed || oldFile != OldFile::NotLookedFor)
            return false;
        struct stat old;
        if (fstatat(folder, destinationName.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0)
        {
            if (errno != ENOENT)
                return false;
            oldFile = OldFile::None;
            return true;
        }
        if (!S_ISREG(old.st_mode))
            return false;
        bool linksRefused = false;
        for (int attempt = 0; attempt < MostTemporaryAttempts; ++attempt)
        {
            std::string name = names();
            if (name.empty() || name.find('/') != std::string::npos)
                return false;
            // A second name costs nothing; a copy only where the folder's
            // file system takes no second name.
            int file = linksRefused ? -2 : LinkKeptFile(folder, destinationName, name);
            if (file == -3)
                return false;
            if (file == -2)
            {
                linksRefused = true;
                file = CopyKeptFile(folder, destinationName, name);
                if (file == -2)
                    return false;
            }
            if (file >= 0)
            {
                kept = file;
                keptName = std::move(name);
                oldFile = OldFile::Kept;
                return true;
            }
        }
        return false;
    }

    bool FileReplacement::PutOldFileBack()
    {
        if (!committed || oldFile == OldFile::NotLookedFor)
            return false;
        if (oldFile == OldFile::Kept)
        {
            if (keptName.empty())
                return true;
            if (IsFileCallFailed(FileCall::Rename) ||
                renameat(folder, keptName.c_str(), folder, destinationName.c_str()) != 0)
                return false;
            keptName.clear();
            fsync(folder);
            return true;
        }
        // Nothing stood there: the new file goes, unless another writer's
        // has taken its place since.
        struct stat placed;
        struct stat named;
        if (fstat(temporary, &placed) != 0)
            return false;
        if (fstatat(folder, destinationName.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT;
        if (!IsSameFile(placed, named))
            return true;
        if (IsFileCallFailed(FileCall::Remove) || unlinkat(folder, destinationName.c_str(), 0) != 0)
            return false;
        fsync(folder);
        return true;
    }
}
