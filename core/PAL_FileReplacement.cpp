/*
 * Replaces a file by writing a locked temporary in the same folder and renaming it over the
 * destination. Construction settles what earlier writers left in the folder and creates the
 * temporary; the caller then writes through OpenStream and calls Commit, and without a commit the
 * destructor removes the temporary. To be able to go back, call PlanKeep and KeepOldFile before
 * Commit, then either PutOldFileBack or DropKeptFile after it. The oldFile state enforces the
 * order of planning and keeping, and names are resolved against the open folder descriptor.
 */
#include "PAL_FileReplacement.h"

#include "PAL_FileFaults.h"
#include "PAL_FileSystem.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace PAL
{
    namespace
    {
        // Bounds the search for a free name, so a name source that keeps repeating a taken name
        // ends in failure instead of an endless loop.
        constexpr int MostTemporaryAttempts = 64;

        // The -1 makes a second call harmless: the constructor closes after a failed Open, and the
        // destructor closes again.
        void CloseDescriptor(int& descriptor)
        {
            if (descriptor >= 0)
                close(descriptor);
            descriptor = -1;
        }

        // Inode numbers are unique only within one device, so both must match.
        bool IsSameFile(const struct stat& a, const struct stat& b)
        {
            return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
        }

        FileIdentity IdentityOf(const struct stat& info)
        {
            return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
        }

        // Removes a temporary whose lock nobody holds: its writer is gone.
        // Links, folders and devices of a temporary's name are left alone.
        void RemoveIfAbandoned(int folder, const char* name)
        {
            // O_NONBLOCK keeps the open from waiting when the name belongs to a pipe; O_NOFOLLOW
            // makes it fail on a symbolic link.
            const int file = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (file < 0)
                return;
            struct stat opened;
            struct stat named;
            // The name is looked up again once the lock is held: between the open and the lock it
            // may have been renamed away or given to another file, which must not be removed.
            if (fstat(file, &opened) == 0 && S_ISREG(opened.st_mode) && flock(file, LOCK_EX | LOCK_NB) == 0 &&
                fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && IsSameFile(opened, named))
                unlinkat(folder, name, 0);
            close(file);
        }

        void RemoveAbandonedTemporaries(int folder)
        {
            // A fresh descriptor, because closedir closes the one given to fdopendir while the
            // caller still needs folder.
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
                if (HasReplacementForm(entry->d_name, ReplacementFile::Temporary))
                    RemoveIfAbandoned(folder, entry->d_name);
            }
            closedir(listing);
        }

        void SettleFolder(int folder, const std::string& folderPath)
        {
            SettlePlacements(folder, folderPath);
            RemoveAbandonedTemporaries(folder);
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
                    // A write may take only part: of 65536 bytes, 40000 may go first and 25536 in
                    // the next round. An interrupted write is repeated; one that takes nothing
                    // counts as failure, or the loop might not end.
                    const ssize_t put = write(to, buffer + sent, static_cast<std::size_t>(got - sent));
                    if (put == 0 || (put < 0 && errno != EINTR))
                        return false;
                    sent += put > 0 ? put : 0;
                }
            }
        }

        bool NameIsFree(int folder, const std::string& name)
        {
            FileIdentity taken;
            // Only ENOENT proves the name free; after any other error it counts as taken.
            return !IdentifyName(folder, name, taken) && errno == ENOENT;
        }
    }

    void SettleUnfinishedWrites(const char* engineFolder)
    {
        if (engineFolder == nullptr || *engineFolder == '\0')
            return;
        const std::string folderPath = ToHostPath(engineFolder);
        const int folder = open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0)
            return;
        SettleFolder(folder, folderPath);
        close(folder);
    }

    FileReplacement::FileReplacement(const char* enginePath)
        : FileReplacement(enginePath, [] { return MakeReplacementName(ReplacementFile::Temporary); })
    {
    }

    FileReplacement::FileReplacement(const char* enginePath, NameSource nameSource) : names(std::move(nameSource))
    {
        // After a failure temporary is -1, which OpenStream, Commit and PlanKeep test, so a failed
        // construction shows up as their failure.
        if (enginePath != nullptr && !Open(ToHostPath(enginePath)))
        {
            CloseDescriptor(temporary);
            CloseDescriptor(folder);
            temporaryName.clear();
        }
    }

    bool FileReplacement::Open(const std::string& hostPath)
    {
        // "a/b.txt" splits into "a" and "b.txt", "b.txt" into "." and "b.txt", and "/b.txt" into
        // "/" and "b.txt".
        const std::size_t slash = hostPath.rfind('/');
        folderPath =
            slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : hostPath.substr(0, slash);
        destinationName = slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
        // A destination named like a temporary is refused, since a later sweep could take it for
        // an abandoned one.
        if (destinationName.empty() || destinationName == "." || destinationName == ".." ||
            IsTemporaryFileName(destinationName.c_str()))
            return false;
        folder = open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0)
            return false;
        SettleFolder(folder, folderPath);
        for (int attempt = 0; attempt < MostTemporaryAttempts; ++attempt)
        {
            std::string name = names();
            // A slash would put the temporary outside the folder, where the sweep does not look
            // and the rename might cross file systems.
            if (name.empty() || name.find('/') != std::string::npos)
                return false;
            const int file = CreateLockedTemporary(folder, name);
            // -2 ends the search at once; another negative result uses up one attempt and a new
            // name is tried.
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
        CloseDescriptor(temporary);
        CloseDescriptor(folder);
    }

    // The caller closes the stream, and must do so or flush it before Commit, which knows nothing
    // of bytes still in the stream's buffer. The duplicate shares the file position and "wb" does
    // not truncate here, so a second stream continues where the first stopped.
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

    // The rename swaps the destination in one step, so a reader opening the name gets the old file
    // or the new one, not a mixture. After a failed rename the temporary is still there and Commit
    // may be called again.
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
        FlushFolder(folder);
        return true;
    }

    // Looks at the destination and fills entry, but creates nothing on the disk. It succeeds once
    // per object; a failed call leaves the state at NotLookedFor, so it can be repeated.
    bool FileReplacement::PlanKeep(PlacementEntry& entry)
    {
        struct stat placed;
        if (temporary < 0 || committed || oldFile != OldFile::NotLookedFor || fstat(temporary, &placed) != 0)
            return false;
        entry = PlacementEntry{destinationName, std::string(), FileIdentity{}, IdentityOf(placed)};
        struct stat old;
        if (fstatat(folder, destinationName.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0)
        {
            // Only a missing name means there is no old file; after another error one might exist
            // and would be lost unnoticed.
            if (errno != ENOENT)
                return false;
            oldFile = OldFile::None;
            return true;
        }
        if (!S_ISREG(old.st_mode))
            return false;
        for (int attempt = 0; attempt < MostTemporaryAttempts && keptName.empty(); ++attempt)
        {
            std::string name = MakeReplacementName(ReplacementFile::KeptOld);
            if (NameIsFree(folder, name))
                keptName = std::move(name);
        }
        if (keptName.empty())
            return false;
        // Remembered so that KeepOldFile can tell whether the destination is still the file
        // planned for.
        oldIdentity = IdentityOf(old);
        entry.keptName = keptName;
        entry.old = oldIdentity;
        oldFile = OldFile::Planned;
        return true;
    }

    bool FileReplacement::KeepOldFile()
    {
        if (oldFile == OldFile::None)
            return true;
        if (oldFile != OldFile::Planned)
            return false;
        // A second name costs nothing; a copy only where the folder's file
        // system takes no second name.
        if (!IsFileCallFailed(FileCall::Link) &&
            linkat(folder, destinationName.c_str(), folder, keptName.c_str(), 0) == 0)
        {
            FileIdentity kept;
            if (IdentifyName(folder, keptName, kept) && kept == oldIdentity)
            {
                oldFile = OldFile::Kept;
                return true;
            }
            // The destination changed since it was planned for.
            unlinkat(folder, keptName.c_str(), 0);
            return false;
        }
        // EEXIST means another file has taken the kept name, and a copy would have to overwrite
        // it. Any other link error, one set by the hook included, leads to the copy.
        if (errno == EEXIST || !CopyOldFile())
            return false;
        oldFile = OldFile::Kept;
        return true;
    }

    // Copies the planned old file, its bytes and its mode, to the kept name,
    // on the disk.
    bool FileReplacement::CopyOldFile()
    {
        const int source =
            openat(folder, destinationName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (source < 0)
            return false;
        struct stat info{};
        int copy = -1;
        // The identity is checked on the open file, so a swap of the name cannot slip in between
        // check and copy. O_EXCL refuses an existing kept name, and 0600 keeps the copy private
        // until its mode is set.
        if (fstat(source, &info) == 0 && S_ISREG(info.st_mode) && IdentityOf(info) == oldIdentity)
            copy = openat(folder, keptName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // The mask drops the file type bits: 0100644 becomes 0644. The copy counts only after
        // fsync, since Commit may then replace the original.
        const bool copied = copy >= 0 && CopyBytes(source, copy) && fchmod(copy, info.st_mode & 07777) == 0 &&
                            !IsFileCallFailed(FileCall::Flush) && fsync(copy) == 0;
        // With copy at -1 nothing was created here, so whatever holds the kept name is left alone.
        if (copy >= 0 && !copied)
            unlinkat(folder, keptName.c_str(), 0);
        if (copy >= 0)
            close(copy);
        close(source);
        return copied;
    }

    bool FileReplacement::PutOldFileBack()
    {
        if (!committed || (oldFile != OldFile::Kept && oldFile != OldFile::None))
            return false;
        if (oldFile == OldFile::Kept)
        {
            // Nothing is left to move, so a repeated call succeeds without touching the
            // destination.
            if (keptName.empty())
                return true;
            if (IsFileCallFailed(FileCall::Rename) ||
                renameat(folder, keptName.c_str(), folder, destinationName.c_str()) != 0)
                return false;
            keptName.clear();
            FlushFolder(folder);
            return true;
        }
        // Nothing stood there: the new file goes, unless another writer's
        // has taken its place since.
        struct stat placed;
        struct stat named;
        // The descriptor still refers to the placed file after the rename, which lets it be
        // compared with what the name holds now.
        if (fstat(temporary, &placed) != 0)
            return false;
        // A name that is already gone is the wanted result.
        if (fstatat(folder, destinationName.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT;
        if (!IsSameFile(placed, named))
            return true;
        if (IsFileCallFailed(FileCall::Remove) || unlinkat(folder, destinationName.c_str(), 0) != 0)
            return false;
        FlushFolder(folder);
        return true;
    }

    bool FileReplacement::DropKeptFile()
    {
        if (oldFile != OldFile::Kept || keptName.empty())
            return true;
        // A kept file that is already missing counts as dropped. On failure keptName stays set, so
        // the call can be repeated.
        if (IsFileCallFailed(FileCall::Remove) || (unlinkat(folder, keptName.c_str(), 0) != 0 && errno != ENOENT))
            return false;
        keptName.clear();
        return true;
    }

    std::string FileReplacement::GetKeptPath() const
    {
        // Empty as well while the keeping is only planned, because no file has the name yet.
        if (oldFile != OldFile::Kept || keptName.empty())
            return std::string();
        return folderPath + "/" + keptName;
    }
}
