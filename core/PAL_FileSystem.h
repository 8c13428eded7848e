#pragma once

// The platform layer's file system: the running executable's name and
// folder, file attributes, directory listing, and the one place where engine
// paths (written with backslashes) become host paths and files are opened.

#include "Core_String.h"

#include <cstdio>
#include <string>
#include <vector>

namespace PAL
{
    // The executable's file name without its directory. Read once, whole,
    // and kept for the whole run; empty when the path cannot be read or
    // cannot be carried (FindExecutablePathProblem).
    const char* GetExecutableName();

    // The executable's folder as an engine path (backslashes), without a
    // trailing backslash, so that "\Resources\..." can be appended. Read
    // once, whole, and kept for the whole run; empty when the path cannot
    // be read or cannot be carried.
    const char* GetExecutableDirectory();

    // Why the executable's folder cannot be known, or null: its path cannot
    // be read whole (the system gives none of 4,096 bytes or more), or it
    // holds a backslash in a folder's name (or the file's), which an engine
    // path would take for a separator and so name another folder. The
    // program refuses to start then (Engine::Main).
    const char* FindExecutablePathProblem();

    // An engine path in the host's form: every backslash becomes "/".
    std::string ToHostPath(const char* enginePath);

    // Opens a file with an fopen mode ("rb", "wb", ...); null on failure.
    std::FILE* OpenFile(const char* enginePath, const char* mode);

    // Opens a regular file for reading ("rb"); null for anything else at the
    // path (a directory, a fifo, a device, a socket) as for a missing file.
    // The open never waits: a fifo without a writer is refused at once.
    std::FILE* OpenRegularFileToRead(const char* enginePath);

    // Writes out what the stream still buffers and waits until the file's
    // data is on the disk. False when either fails (a full disk, a file
    // larger than the process may write, a device error).
    bool FlushFileToDisk(std::FILE* file);

    // Removes a file (never a folder); true when no file is left at the path
    // (it was removed, or there was none), false when it could not be
    // removed.
    bool RemoveFile(const char* enginePath);

    // False for a path that does not exist.
    bool IsDirectory(const char* path);
    // Linux has no system attribute: devices, pipes and sockets count as
    // system files, so listings of saved games skip them.
    bool IsSystemFile(const char* path);

    // Appends the name of every entry of the directory, "." and ".."
    // included, in the order the system gives them; nothing when the
    // directory cannot be read.
    void ListDirectory(const char* directory, std::vector<Core::String>& names);
}
