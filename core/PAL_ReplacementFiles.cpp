/*
 * Makes, recognises and creates the short-named files that stand beside a destination while it is
 * being replaced. MakeReplacementName draws a random name, CreateLockedTemporary tries to claim it
 * in the folder, and a result of -1 sends the caller back for another name. HasReplacementForm is
 * the reverse check and relies on the same prefix, length and suffix constants, so a change to the
 * form has to keep both directions in step. Folders are passed as descriptors, so names are
 * resolved relative to an already open folder.
 */
#include "PAL_ReplacementFiles.h"

#include "PAL_FileFaults.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PAL
{
    namespace
    {
        constexpr char ReplacementPrefix[] = ".marrow.";
        constexpr std::size_t ReplacementPrefixLength = sizeof(ReplacementPrefix) - 1;
        constexpr std::size_t ReplacementRandomLength = 12;
        // Every suffix SuffixOf returns must have this length. A full name is then 8 + 12 + 4 = 24
        // characters.
        constexpr std::size_t ReplacementSuffixLength = 4;
        constexpr char ReplacementAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        constexpr std::size_t ReplacementAlphabetSize = sizeof(ReplacementAlphabet) - 1;

        const char* SuffixOf(ReplacementFile kind)
        {
            switch (kind)
            {
            case ReplacementFile::Temporary: return ".tmp";
            case ReplacementFile::KeptOld: return ".old";
            case ReplacementFile::Record: return ".put";
            }
            return ".tmp";
        }

        bool IsReplacementNameCharacter(char c)
        {
            // strchr also finds the terminating zero of the alphabet, so '\0' has to be ruled out
            // first.
            return c != '\0' && std::strchr(ReplacementAlphabet, c) != nullptr;
        }

        // Random bytes from the kernel; where it has none to give, bytes
        // that still differ between processes, threads and calls.
        void FillRandom(unsigned char* bytes, std::size_t count)
        {
            // GRND_NONBLOCK makes the call fail rather than wait while the kernel's pool is not
            // yet ready; the mixing below then takes over.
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
    }

    std::string MakeReplacementName(ReplacementFile kind)
    {
        // Each byte picks one of the 62 characters by remainder: 200 gives 200 % 62 = 14, the
        // letter 'O'.
        unsigned char bytes[ReplacementRandomLength];
        FillRandom(bytes, sizeof(bytes));
        std::string name = ReplacementPrefix;
        for (unsigned char byte : bytes)
            name += ReplacementAlphabet[byte % ReplacementAlphabetSize];
        return name + SuffixOf(kind);
    }

    bool HasReplacementForm(const char* name, ReplacementFile kind)
    {
        if (name == nullptr)
            return false;
        const std::size_t length = std::strlen(name);
        // The length is tested first, so the suffix pointer and the loop below stay inside the
        // name.
        if (length != ReplacementPrefixLength + ReplacementRandomLength + ReplacementSuffixLength ||
            std::strncmp(name, ReplacementPrefix, ReplacementPrefixLength) != 0 ||
            std::strcmp(name + length - ReplacementSuffixLength, SuffixOf(kind)) != 0)
            return false;
        for (std::size_t i = ReplacementPrefixLength; i < ReplacementPrefixLength + ReplacementRandomLength; ++i)
        {
            if (!IsReplacementNameCharacter(name[i]))
                return false;
        }
        return true;
    }

    bool IsTemporaryFileName(const char* name)
    {
        return HasReplacementForm(name, ReplacementFile::Temporary) ||
               HasReplacementForm(name, ReplacementFile::KeptOld) || HasReplacementForm(name, ReplacementFile::Record);
    }

    bool IdentifyName(int folder, const std::string& name, FileIdentity& identity)
    {
        struct stat info;
        if (fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            return false;
        identity = {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
        return true;
    }

    int CreateLockedTemporary(int folder, const std::string& name)
    {
        const int file = openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (file < 0)
            return errno == EEXIST ? -1 : -2;
        // Between the creation and the lock another writer's cleaning can
        // take the lock and remove the file: a file that is no longer in the
        // folder is given up for another name. Where the file system has no
        // locks, nobody can take one to remove the file.
        struct stat info;
        // Only EWOULDBLOCK means that someone else holds the lock; any other flock error is taken
        // as a file system without locks, and the file is kept. The link count is read after the
        // lock is taken, because a removal before that point shows as zero links.
        const bool lockRefused = flock(file, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (lockRefused || fstat(file, &info) != 0 || info.st_nlink == 0)
        {
            close(file);
            return -1;
        }
        // The lock lives as long as this open file, so the caller keeps it by keeping the
        // descriptor open.
        return file;
    }

    void FlushFolder(int folder)
    {
        if (!IsFileCallFailed(FileCall::FlushFolder))
            fsync(folder);
    }
}
