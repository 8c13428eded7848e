/*
 * Records which platform call is about to run and turns its failure into a message box and the end
 * of the process. TraceCall fills the shared record and clears old errors; after the platform
 * call, VerifyCall reads errno, formats the report from that record and exits. Another TraceCall
 * in between would make the report name the wrong call.
 */
#include "PAL_Trace.h"

#include "PAL_MessageBox.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace PAL
{
    namespace
    {
        // Shared and unguarded: checked calls belong to the main thread.
        TracedCall lastCall;

        thread_local char errorText[256];
    }

    void TraceCall(const char* function, const char* enclosing, int line, const char* file)
    {
        // The pointers are kept, not copied, so the strings must outlive the record, as literals
        // do.
        lastCall.function = function != nullptr ? function : "";
        lastCall.enclosing = enclosing != nullptr ? enclosing : "";
        lastCall.line = line + 1;
        lastCall.file = file != nullptr ? file : "";
        // Successful calls need not reset errno, so a stale value could pass for this call's
        // error.
        errno = 0;
        SDL_ClearError();
    }

    const TracedCall& GetLastTracedCall()
    {
        return lastCall;
    }

    int GetLastError()
    {
        return errno;
    }

    const char* GetLastErrorText(int error)
    {
        if (error != 0)
            return strerror_r(error, errorText, sizeof(errorText));
        const char* platformText = SDL_GetError();
        if (platformText != nullptr && platformText[0] != '\0')
        {
            std::snprintf(errorText, sizeof(errorText), "%s", platformText);
            return errorText;
        }
        return "the call reported no error code";
    }

    char* FormatCallFailure(char* buffer, std::size_t size, int error, const char* text)
    {
        if (buffer == nullptr || size == 0)
            return buffer;
        // snprintf cuts a long report to the buffer and always terminates it.
        std::snprintf(buffer, size,
                      "The \"%s\" function failed with error %d: %s\nEnclosing Function: %s\nFile: %s\nLine: %d",
                      lastCall.function, error, text != nullptr ? text : "", lastCall.enclosing, lastCall.file,
                      lastCall.line);
        return buffer;
    }

    void VerifyCall(bool failed)
    {
        if (!failed)
            return;
        // A failed call is fatal even when it left no error code.
        int error = GetLastError();
        char report[512];
        FormatCallFailure(report, sizeof(report), error, GetLastErrorText(error));
        ShowSystemMessageBox("Error", report, MessageBoxIconError, SystemStyleOK);
        // The exit status keeps the low eight bits: 256 would arrive as 0, a success, so it
        // becomes 1.
        int exitCode = (error & 0xFF) != 0 ? error : 1;
        _exit(exitCode);
    }
}
