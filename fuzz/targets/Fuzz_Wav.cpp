// WAV sound data: opened, read to the end, rewound and seeked, then
// decoded whole.

#include "FuzzSupport.h"
#include "Sound_Data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = FuzzSupport::TemporaryPath("sound.wav");
    if (!FuzzSupport::WriteFile(path, data, size))
        return 0;
    {
        Audio::SoundData sound;
        if (sound.Open(path.c_str()) == 0)
        {
            sound.SetBufferSize(4096);
            uint32_t count = 0;
            // Ends on a failed read, on a count of zero or after 1024 rounds, so no input can keep
            // it going.
            for (int i = 0; i < 1024 && sound.Read(count) == 0 && count != 0; ++i)
            {
            }
            sound.Rewind();
            // Half the input's size, header included, so the target need not lie inside the sound.
            sound.Seek(static_cast<int32_t>(size / 2));
            sound.Read(count);
            sound.Close();
        }
    }
    Audio::SoundData whole;
    // Runs even when Open refused the file.
    whole.LoadAll(path.c_str());
    return 0;
}
