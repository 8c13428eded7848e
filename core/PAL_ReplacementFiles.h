#pragma once

// The files a replacement makes in its destination's folder, beside the file
// it replaces (PAL::FileReplacement, PAL::PlacementRecord): each is named
// ".marrow.", twelve random letters or digits and a suffix that tells its
// kind. The name is short and fixed in form, never derived from the
// destination's, so that every name the file system takes can be written.

#include <cstdint>
#include <string>

namespace PAL
{
    enum class ReplacementFile : uint8_t
    {
        Temporary,   // ".tmp": a new version being written, or a killed writer's
        KeptOld,     // ".old": an old version kept aside while its set is placed
        Record,      // ".put": the record of a set of files being placed
    };

    // A fresh random name of that kind.
    std::string MakeReplacementName(ReplacementFile kind);

    bool HasReplacementForm(const char* name, ReplacementFile kind);

    // Whether a file name has the form of any of them. Listings of saved
    // files leave such names out, and a destination of that name is refused.
    bool IsTemporaryFileName(const char* name);

    // A file as the file system knows it, whichever of its names is used.
    struct FileIdentity
    {
        uint64_t device = 0;
        uint64_t inode = 0;

        bool operator==(const FileIdentity&) const = default;
    };

    // The file a name of the folder stands for (a link itself, never
    // followed); false, with errno set, when the name stands for nothing.
    bool IdentifyName(int folder, const std::string& name, FileIdentity& identity);

    // Creates a file of that name exclusively (never over a file or a link,
    // 0666 less the umask) and locks it (flock); -1 when the name is taken or
    // the file was lost to a cleaner (another name may be tried), -2 when
    // nothing can be created in the folder.
    int CreateLockedTemporary(int folder, const std::string& name);

    // Flushes the folder's names to the disk. Some file systems refuse it;
    // what was renamed stays renamed either way.
    void FlushFolder(int folder);
}
