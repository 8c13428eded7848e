#pragma once

// The child's part of a test with a writer killed halfway: a whole-file
// write stopped while it holds its temporary.

#include "ChildProcess.h"
#include "Core_File.h"

#include <string>
#include <unistd.h>

namespace TestSupport
{
    // In a child: starts a whole-file write of the engine path, tells the
    // parent "writing" halfway through and waits there, holding the write's
    // temporary, until the parent kills it.
    [[noreturn]] inline void WriteHalfAndStop(const char* enginePath)
    {
        Core::WriteWholeDiskFile(enginePath, [](Core::File& file) {
            const std::string half(10000, 'h');
            file.Write(half.data(), half.size());
            TellParent("writing");
            while (true)
                pause();
        });
        EndChild("the write ended");
    }
}
