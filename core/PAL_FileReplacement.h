#pragma once

// A new version of a file, written beside it and put in its place in one
// step. The new version is a temporary file of the destination's own folder,
// created under a fresh name that no other file or link had, and locked
// (flock) by its writer until it is in place or removed: a temporary nobody
// holds is the leftover of a writer that is gone (a killed program), and the
// next replacement made in that folder removes it. The temporary's name is
// short and fixed in form, never derived from the destination's, so every
// name the file system accepts can be written (PAL_ReplacementFiles.h).
// Files written together keep their old versions (KeepOldFile) under names
// their set's record lists (PAL::PlacementRecord) until all are in place,
// and put them back when one of them cannot be (Core::WriteWholeDiskFiles).

#include "PAL_PlacementRecord.h"
#include "PAL_ReplacementFiles.h"

#include <cstdio>
#include <functional>
#include <string>

namespace PAL
{
    // Settles what unfinished writes left in the folder (an engine path), as
    // every replacement made there does first: the records of sets placed
    // together whose writers are gone (PAL::SettlePlacements), then the
    // temporaries nobody holds. The game does it at its start for its saves.
    void SettleUnfinishedWrites(const char* engineFolder);

    class FileReplacement
    {
    public:
        // The names tried for the temporary, one a call, until one can be
        // created; an empty name ends the attempts.
        using NameSource = std::function<std::string()>;

        // Settles the folder (SettleUnfinishedWrites), then creates this
        // temporary (0666 less the umask), with fresh random names.
        explicit FileReplacement(const char* enginePath);
        FileReplacement(const char* enginePath, NameSource names);
        // Removes the temporary unless it was put in place. A kept old file
        // stays: it goes with DropKeptFile, or with its set's record.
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

        // Before Commit, and before the set's record is written: looks at
        // what stands at the destination and chooses the name its old
        // version is to be kept under, and fills the file's entry of the
        // record. True when a regular file stands there, or nothing; false
        // when what stands there cannot be kept (a link, a folder, a fifo, a
        // device).
        bool PlanKeep(PlacementEntry& entry);

        // Once the record is written: keeps the old file under the planned
        // name, so that PutOldFileBack (or the settling of the record) can
        // bring it back: a second name of it (or, where the file system takes
        // none, a copy on the disk). True when it is kept, or nothing stood
        // there; false, with nothing kept, when it cannot be kept or it is
        // no longer the file planned for.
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
        // failed: the new file stays, and so does the kept one.
        bool PutOldFileBack();

        // Removes the kept old file, once it is not needed; true when none
        // is left.
        bool DropKeptFile();

        // The destination's folder, open while this object lives.
        int GetFolder() const { return folder; }
        // The temporary's file name in the folder; empty when not ready.
        const std::string& GetTemporaryName() const { return temporaryName; }
        // The kept old file's host path; empty when none is kept.
        std::string GetKeptPath() const;

    private:
        // What PlanKeep found at the destination.
        enum class OldFile : uint8_t
        {
            NotLookedFor,
            None,
            Planned,
            Kept,
        };

        bool Open(const std::string& hostPath);
        bool LinkOldFile();
        bool CopyOldFile();

        NameSource names;
        int folder = -1;
        int temporary = -1;
        std::string folderPath;
        std::string temporaryName;
        std::string destinationName;
        bool committed = false;
        OldFile oldFile = OldFile::NotLookedFor;
        // The old file as planned, and the name it is kept under; the name
        // is empty once the file is back in its place or dropped.
        FileIdentity oldIdentity;
        std::string keptName;
    };
}
