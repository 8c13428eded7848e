#pragma once

// A seam under the platform layer's file calls, for tests: a hook set here is
// asked before each call named below and may make it fail with an errno, as
// the system would, or end the process there, as a crash would. No program
// sets one; unset, a call pays one load of a pointer.

#include <cstdint>

namespace PAL
{
    enum class FileCall : uint8_t
    {
        Flush,         // a written file's data to the disk (FlushFileToDisk, a kept copy, a placement's record)
        FlushFolder,   // a folder's names to the disk, after a rename or removal of a replacement
        Link,          // a second name for an old file, to keep it (FileReplacement::KeepOldFile)
        Rename,        // a file moved into a name's place (FileReplacement::Commit, PutOldFileBack,
                       // a placement's record put in place, an old file put back when settled)
        Remove,        // a name removed (RemoveFile, a kept file, PutOldFileBack, a placement's record)
    };

    // The errno the call is to fail with, or 0 to let it run.
    using FileCallHook = int (*)(FileCall call);

    // Sets the hook, or takes it away (null). Set it while no other thread
    // makes file calls.
    void SetFileCallHook(FileCallHook hook);

    // For the platform layer: true, with errno set, when the hook fails the
    // call.
    bool IsFileCallFailed(FileCall call);
}
