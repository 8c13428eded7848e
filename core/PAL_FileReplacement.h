#pragma once

// A new version of a file, written beside it and put in its place in one
// step. The new version is a temporary file of the destination's own folder,
// created under a fresh name that no other file or link had, and locked
// (flock) by its writer until it is in place or removed: a temporary nobody
// holds is the leftover of a writer that is gone (a killed program), and the
// next replacement made in that folder removes it. The temporary's name is
// short and fixed in form, never derived from the destination's, so every
// name the file system accepts can be written.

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

        // Puts the temporary in the destination's place (a link or file
        // there is replaced, never followed), then flushes the folder to the
        // disk so that the old file or the new one survives a power cut.
        // The data must be on the disk already. False when the move failed;
        // the temporary is then removed.
        bool Commit();

        // The temporary's file name in the folder; empty when not ready.
        const std::string& GetTemporaryName() const { return temporaryName; }

    private:
        bool Open(const std::string& hostPath, const NameSource& names);

        int folder = -1;
        int temporary = -1;
        std::string temporaryName;
        std::string destinationName;
        bool committed = false;
    };
}
