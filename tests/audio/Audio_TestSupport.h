#pragma once

// Helpers of the audio tests: a per-process scratch folder, WAV files built
// byte by byte, Ogg files encoded here, and the reader of what OpenAL Soft's
// wave-file backend recorded (the test environment points ALSOFT_CONF at it).

#include "Core_String.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace AudioTest
{
    // A path or name as the engine's string.
    inline Core::String Str(const std::string& text) { return Core::String(text.c_str()); }

    // The process's scratch folder (created on first use), with a slash.
    std::string ScratchFolder();
    // A fresh path in the scratch folder ending in the given name.
    std::string ScratchPath(const std::string& name);
    // The WAV file the wave backend writes in this process.
    std::string RecordedOutputPath();
    // Sample rate of the recorded output.
    constexpr int OutputRate = 22050;

    using Bytes = std::vector<uint8_t>;

    inline void Put16(Bytes& bytes, uint32_t value)
    {
        bytes.push_back(static_cast<uint8_t>(value));
        bytes.push_back(static_cast<uint8_t>(value >> 8));
    }

    inline void Put32(Bytes& bytes, uint32_t value)
    {
        Put16(bytes, value & 0xFFFF);
        Put16(bytes, value >> 16);
    }

    // Byte by byte: g++ 12 at -O3 warns falsely about a range insert here.
    inline void PutText(Bytes& bytes, const char* text)
    {
        for (const char* c = text; *c != '\0'; ++c)
            bytes.push_back(static_cast<uint8_t>(*c));
    }

    // A chunk with its header and, for an odd size, the pad byte.
    inline void PutChunk(Bytes& bytes, const char* id, const Bytes& body)
    {
        PutText(bytes, id);
        Put32(bytes, static_cast<uint32_t>(body.size()));
        bytes.insert(bytes.end(), body.begin(), body.end());
        if (body.size() % 2 != 0)
            bytes.push_back(0);
    }

    // The 16-byte plain PCM "fmt " body.
    inline Bytes PlainFormat(uint16_t channels, uint32_t rate, uint16_t bits)
    {
        Bytes body;
        const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
        Put16(body, 1);
        Put16(body, channels);
        Put32(body, rate);
        Put32(body, rate * align);
        Put16(body, align);
        Put16(body, bits);
        return body;
    }

    // The 40-byte WAVE extensible body; code 1 is integer PCM, 3 float.
    inline Bytes ExtensibleFormat(uint16_t channels, uint32_t rate, uint16_t bits, uint32_t mask, uint16_t code = 1)
    {
        Bytes body;
        const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
        Put16(body, 0xFFFE);
        Put16(body, channels);
        Put32(body, rate);
        Put32(body, rate * align);
        Put16(body, align);
        Put16(body, bits);
        Put16(body, 22);
        Put16(body, bits);
        Put32(body, mask);
        static const uint8_t suffix[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                           0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        Put16(body, code);
        body.insert(body.end(), suffix, suffix + 14);
        return body;
    }

    // "RIFF" size "WAVE" around the chunks.
    inline Bytes Riff(const Bytes& chunks)
    {
        Bytes bytes;
        PutText(bytes, "RIFF");
        Put32(bytes, static_cast<uint32_t>(chunks.size() + 4));
        PutText(bytes, "WAVE");
        bytes.insert(bytes.end(), chunks.begin(), chunks.end());
        return bytes;
    }

    inline void WriteFile(const std::string& path, const Bytes& bytes)
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr)
            return;
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }

    // 16-bit PCM of a tone: amplitude(t) in [0, 1] shapes a sine of freq Hz.
    inline Bytes Tone16(uint32_t frames, uint16_t channels, uint32_t rate, double freq,
                        const std::function<double(double)>& amplitude)
    {
        Bytes pcm;
        pcm.reserve(frames * channels * 2);
        for (uint32_t i = 0; i < frames; ++i)
        {
            const double t = static_cast<double>(i) / rate;
            const double value = amplitude(t) * std::sin(2.0 * M_PI * freq * t);
            const int16_t sample = static_cast<int16_t>(std::lround(value * 32000.0));
            for (uint16_t c = 0; c < channels; ++c)
                Put16(pcm, static_cast<uint16_t>(sample));
        }
        return pcm;
    }

    // A plain 16-bit PCM WAV of a tone at constant amplitude.
    inline std::string WriteToneWav(const std::string& name, double seconds, uint16_t channels, uint32_t rate,
                                    double amplitude = 0.5, double freq = 440.0)
    {
        const uint32_t frames = static_cast<uint32_t>(seconds * rate);
        Bytes chunks;
        PutChunk(chunks, "fmt ", PlainFormat(channels, rate, 16));
        PutChunk(chunks, "data", Tone16(frames, channels, rate, freq, [amplitude](double) { return amplitude; }));
        const std::string path = ScratchPath(name);
        WriteFile(path, Riff(chunks));
        return path;
    }

    // Encodes an Ogg Vorbis file; sample(channel, frame) in [-1, 1].
    bool EncodeOgg(const std::string& path, int channels, int rate, int frames,
                   const std::function<float(int, int)>& sample);

    // The recorded output: mono 16-bit samples (empty when unreadable).
    std::vector<int16_t> ReadRecordedOutput();

    // Root mean square of each window of the samples, scaled to [0, 1].
    std::vector<double> Envelope(const std::vector<int16_t>& samples, int window);

    // Seconds of envelope windows above the threshold.
    double SecondsAbove(const std::vector<double>& envelope, int window, double threshold);

    // Index of the first window above the threshold, or -1.
    int FirstAbove(const std::vector<double>& envelope, double threshold);

    // Polls until done() holds or the seconds have passed.
    bool WaitFor(const std::function<bool()>& done, double seconds);

    // This process's environment for a child: without the variables named in
    // removed (and without those that added sets), with added's NAME=value
    // entries appended.
    std::vector<std::string> ChildEnvironment(const std::vector<std::string>& removed,
                                              const std::vector<std::string>& added);
}
