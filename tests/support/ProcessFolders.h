#pragma once

// Scratch folders of a test process in the system's temporary folder
// (TMPDIR where it is set, as the C library and std::filesystem take it):
// one folder per process and name, made on first use and removed with
// everything in it when the process ends, whether it exits or is a child
// ending with EndChild (ChildProcess.h). A child forked without a new
// program shares its parent's folders and never removes them.
//
//   const std::filesystem::path folder = TestSupport::ProcessFolder("marrow_core");
//   WriteFile(folder / "frames.bin", ...);

#include <filesystem>
#include <string>

namespace TestSupport
{
    // The temporary folder: TMPDIR where it names a folder, otherwise /tmp.
    std::filesystem::path TemporaryFolder();

    // <temporary folder>/<name>_<pid of the process that made it>.
    std::filesystem::path ProcessFolder(const std::string& name);

    // Removes the folders this process made; nothing in a forked child.
    // Runs by itself at exit; EndChild calls it before the child ends.
    void RemoveProcessFolders();
}
