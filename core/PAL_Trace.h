#pragma once

// Checked platform calls: TraceCall before the call, VerifyCall after it.
// A failed call ends the program with a readable report.

#include <cstddef>

namespace PAL
{
    struct TracedCall
    {
        const char* function = "";   // the platform function called
        const char* enclosing = "";  // the engine function calling it
        int line = 0;
        const char* file = "";
    };

    // Stores the call (the line plus one) and clears the last error.
    void TraceCall(const char* function, const char* enclosing, int line, const char* file);

    // When failed: shows the fatal report and ends the process at once with
    // the last error as exit code (1 when the call left no error code).
    void VerifyCall(bool failed);

    const TracedCall& GetLastTracedCall();

    // The last error of the calling thread (errno) and its text; when errno
    // is 0 the platform layer's own error text is used if there is one.
    int GetLastError();
    const char* GetLastErrorText(int error);

    // Formats the fatal report for the last traced call into buffer (cut to
    // fit); returns the buffer.
    char* FormatCallFailure(char* buffer, std::size_t size, int error, const char* errorText);
}
