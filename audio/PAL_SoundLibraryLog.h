#pragma once

// Keeps the sound library's own messages off the terminal while it looks for
// and opens a device. Without a sound device, OpenAL Soft and the ALSA
// library beneath it report every step that failed, some nine lines at each
// start; the sound engine says it once, in its own words, instead.
// A caller who sets ALSOFT_LOGLEVEL gets every message, ALSA's included.

namespace PAL
{
    class QuietSoundLibrary
    {
    public:
        QuietSoundLibrary();
        ~QuietSoundLibrary();
        QuietSoundLibrary(const QuietSoundLibrary&) = delete;
        QuietSoundLibrary& operator=(const QuietSoundLibrary&) = delete;

    private:
        bool logLevelSet = false;
        void* alsa = nullptr;             // the ALSA library, when present
        void* previousHandler = nullptr;  // its error handler before ours
    };
}
