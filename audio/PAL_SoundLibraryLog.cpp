#include "PAL_SoundLibraryLog.h"

#include <cstdlib>
#include <dlfcn.h>

namespace PAL
{
    namespace
    {
        constexpr const char* LogLevelVariable = "ALSOFT_LOGLEVEL";

        // snd_lib_error_handler_t and snd_lib_error_set_handler of ALSA.
        using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
        using AlsaSetHandler = int (*)(AlsaErrorHandler);

        void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

        // Looked up at run time, as OpenAL Soft loads ALSA itself: the build
        // needs no ALSA headers, and a system without ALSA has nothing to quiet.
        AlsaSetHandler FindSetHandler(void* alsa)
        {
            return alsa != nullptr ? reinterpret_cast<AlsaSetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))
                                   : nullptr;
        }
    }

    QuietSoundLibrary::QuietSoundLibrary()
    {
        if (std::getenv(LogLevelVariable) != nullptr)
            return;
        // OpenAL Soft reads its log level once, when it first initialises, and
        // keeps it for the process; the variable is taken away again below so
        // that the environment stays the caller's.
        logLevelSet = setenv(LogLevelVariable, "0", 0) == 0;
        alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (AlsaSetHandler setHandler = FindSetHandler(alsa))
        {
            if (auto* current = reinterpret_cast<AlsaErrorHandler*>(dlsym(alsa, "snd_lib_error")))
                previousHandler = reinterpret_cast<void*>(*current);
            setHandler(&IgnoreAlsaError);
        }
    }

    QuietSoundLibrary::~QuietSoundLibrary()
    {
        // A null handler is ALSA's own default.
        if (AlsaSetHandler setHandler = FindSetHandler(alsa))
            setHandler(reinterpret_cast<AlsaErrorHandler>(previousHandler));
        if (alsa != nullptr)
            dlclose(alsa);
        if (logLevelSet)
            unsetenv(LogLevelVariable);
    }
}
