#pragma once

// A new version of a file, written beside it and put in its place in one
// step. The new version is a temporary file of the destination's own folder,
// created under a fresh name that no other file or link had, and locked
// (flock) by its writer until it is in place or removed: a temporary nobody
// holds is the leftover of a writer that is gone (a killed program), and the
// next replacement made in that folder removes it. The temporary's name is
// short and fixed in form, never derived from the destination's, so every
// name the file system accepts can be written. Files written together keep
// their old versions (KeepOldFile) until all are in place, and put them back
// when one of them cannot be (Core::WriteWholeDiskFiles).

#include <cstdio>
#include <functional>
#include <string>

namespace PAL
{
    // Whether a file name has the form of a replacement's temporary.
    // Listings of saved files leave such names out, and a destination of
    // that name is refused.
    bool IsTemporaryFileName(const char* name);

    class FileReplacement
    {
    public:
        // The names tried for the temporary, one a call, until one can be
        // created; an empty name ends the attempts.
        using NameSource = std::function<std::string()>;

        // Removes the folder's abandoned temporaries, then creates this
        // one (0666 less the umask), with fresh random names.
        explicit FileReplacement(const char* enginePath);
        FileReplacement(const char* enginePath, NameSource names);
        // Removes the temporary unless it was put in place.
        ~FileReplacement();
        FileReplacement(const FileReplacement&) = delete;
        FileReplacement& operator=(const FileReplacement&) = delete;

        // False when no temporary could be made: the folder is missing or
        // not writable, or the destination's name is not a file name.
        bool IsReady() const { return temporary >= 0; }

        // A stream of its own over the temporary, for writing; the caller
        // closes it. Closing does not let go of the temporary. Null when
        // the temporary is not ready or no stream could be opened.
        std::FILE* OpenStream() const;

        // Keeps the file that stands at the destination, before Commit, so
        // that PutOldFileBack can bring it back: a second name of it in the
        // folder (or, where the file system takes none, a copy on the disk),
        // of a temporary's form and locked as the temporary is, so that only
        // a killed writer's is ever removed, by the next replacement in the
        // folder. True when it is kept, or when nothing stands there; false,
        // with nothing changed, when it cannot be kept: it is not a regular
        // file (a link, a folder, a fifo, a device) or neither a second name
        // nor a copy can be made. The kept file is removed with this object
        // unless it was put back.
        bool KeepOldFile();

        // Puts the temporary in the destination's place (a link or file
        // there is replaced, never followed), then flushes the folder to the
        // disk so that the old file or the new one survives a power cut.
        // The data must be on the disk already. False when the move failed;
        // the temporary is then removed.
        bool Commit();

        // After Commit, with the old file kept: puts it back in the
        // destination's place, or, where none stood there, removes the new
        // file (unless another has taken its place since). False when that
        // failed: the new file stays.
        bool PutOldFileBack();

        // The temporary's file name in the folder; empty when not ready.
        const std::string& GetTemporaryName() const { return temporaryName; }

    private:
        // What KeepOldFile found at the destination.
        enum class OldFile : uint8_t
        {
            NotLookedFor,
            None,
            Kept,
        };

        bool Open(const std::string& hostPath);

        NameSource names;
        int folder = -1;
        int temporary = -1;
        std::string temporaryName;
        std::string destinationName;
        bool committed = false;
        OldFile oldFile = OldFile::NotLookedFor;
        // The kept old file, locked, and its name; the name is empty once
        // the file is back in its place.
        int kept = -1;
        std::string keptName;
    };
}
