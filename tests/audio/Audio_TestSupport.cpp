/*
 * Records what the audio tests play and measures it. A static object writes an OpenAL Soft
 * configuration during static initialisation, so sound goes to a wave file in the scratch folder;
 * its destructor removes that folder at exit. ReadRecordedOutput turns the wave file back into
 * samples, Envelope reduces them to one level per window, and SecondsAbove and FirstAbove answer
 * questions about those levels. Helpers for polling and for child environments stand beside this
 * path.
 */
#include "Audio_TestSupport.h"
#include "OggEncoder.h"
#include "ProcessFolders.h"

#include "PAL_Thread.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <unistd.h>

extern char** environ;

namespace AudioTest
{
    namespace
    {
        // Points OpenAL Soft at the wave-file backend before any OpenAL call,
        // unless the test was started with a configuration of its own (the
        // child processes of the no-device tests).
        struct OutputConfiguration
        {
            OutputConfiguration()
            {
                if (std::getenv("ALSOFT_CONF") != nullptr)
                    return;
                const std::string path = ScratchFolder() + "alsoft.conf";
                std::FILE* file = std::fopen(path.c_str(), "w");
                if (file == nullptr)
                    return;
                // The format must match the readers below: ReadRecordedOutput takes every two
                // bytes as one mono sample, and SecondsAbove divides by OutputRate. With the
                // limiter off, loud passages keep their level.
                std::fprintf(file,
                             "[general]\ndrivers = wave\nchannels = mono\nsample-type = int16\nfrequency = %d\n"
                             "output-limiter = false\nperiod_size = 256\nperiods = 3\n[wave]\nfile = %s\n",
                             OutputRate, RecordedOutputPath().c_str());
                std::fclose(file);
                // Set only once the file is closed, so its text is complete when OpenAL Soft opens
                // it.
                setenv("ALSOFT_CONF", path.c_str(), 1);
            }

            ~OutputConfiguration()
            {
                // The error_code overload reports a failed removal instead of throwing out of a
                // destructor, which would end the process.
                std::error_code ignored;
                std::filesystem::remove_all(ScratchFolder(), ignored);
            }
        };

        OutputConfiguration configuration;
    }

    std::string ScratchFolder()
    {
        // Kept for the whole process: the configuration's destructor, which
        // runs among the static destructors, still needs it.
        static const std::string* folder = [] {
            return new std::string(TestSupport::ProcessFolder("marrow-audio").string() + "/");
        }();
        return *folder;
    }

    std::string ScratchPath(const std::string& name)
    {
        // The number keeps equal names apart: "a.wav" asked for twice gives "1-a.wav", then
        // "2-a.wav".
        static int counter = 0;
        return ScratchFolder() + std::to_string(++counter) + "-" + name;
    }

    std::string RecordedOutputPath() { return ScratchFolder() + "recorded.wav"; }

    bool EncodeOgg(const std::string& path, int channels, int rate, int frames,
                   const std::function<float(int, int)>& sample)
    {
        return OggEncoder::Encode(path, channels, rate, frames, sample);
    }

    std::vector<int16_t> ReadRecordedOutput()
    {
        std::vector<int16_t> samples;
        std::FILE* file = std::fopen(RecordedOutputPath().c_str(), "rb");
        if (file == nullptr)
            return samples;
        std::vector<unsigned char> bytes;
        unsigned char buffer[4096];
        for (std::size_t read; (read = std::fread(buffer, 1, sizeof(buffer), file)) > 0;)
            bytes.insert(bytes.end(), buffer, buffer + read);
        std::fclose(file);
        // The backend's header has an extensible "fmt " chunk; walk the chunks
        // to "data". Its size may lag, so the samples are the rest of the file.
        std::size_t offset = 12;
        // A chunk header takes 8 bytes, id then length. A file too short for one, or without
        // "data", gives no samples.
        while (offset + 8 <= bytes.size())
        {
            uint32_t length = 0;
            std::memcpy(&length, &bytes[offset + 4], 4);
            if (std::memcmp(&bytes[offset], "data", 4) == 0)
            {
                // Halving drops an odd last byte: 101 bytes left make 50 samples.
                samples.resize((bytes.size() - offset - 8) / 2);
                std::memcpy(samples.data(), &bytes[offset + 8], samples.size() * 2);
                break;
            }
            // Chunks are padded to an even size, so a length of 5 advances by 8 + 5 + 1 = 14.
            offset += 8 + static_cast<std::size_t>(length) + (length & 1);
        }
        return samples;
    }

    std::vector<double> Envelope(const std::vector<int16_t>& samples, int window)
    {
        std::vector<double> envelope;
        // Only full windows count: 1000 samples with a window of 256 give 3 values. The window
        // must be above 0, or start would never advance.
        for (std::size_t start = 0; start + window <= samples.size(); start += window)
        {
            double sum = 0.0;
            for (int i = 0; i < window; ++i)
            {
                const double value = samples[start + i] / 32768.0;
                sum += value * value;
            }
            envelope.push_back(std::sqrt(sum / window));
        }
        return envelope;
    }

    double SecondsAbove(const std::vector<double>& envelope, int window, double threshold)
    {
        int count = 0;
        for (double value : envelope)
            if (value > threshold)
                ++count;
        // The window must be the one given to Envelope: 10 windows of 441 samples at 22050 Hz are
        // 0.2 seconds.
        return static_cast<double>(count) * window / OutputRate;
    }

    int FirstAbove(const std::vector<double>& envelope, double threshold)
    {
        for (std::size_t i = 0; i < envelope.size(); ++i)
            if (envelope[i] > threshold)
                return static_cast<int>(i);
        return -1;
    }

    bool WaitFor(const std::function<bool()>& done, double seconds)
    {
        const int steps = static_cast<int>(seconds * 1000.0);
        for (int i = 0; i < steps; ++i)
        {
            if (done())
                return true;
            PAL::Sleep(1);
        }
        // One last check after the final sleep; with 0 seconds it is the only one.
        return done();
    }

    std::vector<std::string> ChildEnvironment(const std::vector<std::string>& removed,
                                              const std::vector<std::string>& added)
    {
        // Compares whole names up to the "=", so both "NAME" and "NAME=value" match. Dropping the
        // names in added too keeps a variable from appearing twice.
        auto isDropped = [&](const std::string& entry) {
            const std::string name = entry.substr(0, entry.find('='));
            auto named = [&](const std::string& other) { return other.substr(0, other.find('=')) == name; };
            return std::any_of(removed.begin(), removed.end(), named) || std::any_of(added.begin(), added.end(), named);
        };
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e)
            if (!isDropped(*e))
                env.emplace_back(*e);
        env.insert(env.end(), added.begin(), added.end());
        return env;
    }
}

// The audio tests run no application; the program entry needs a factory.
#include "Engine_Application.h"

// Weak, so a program that links its own CreateApplication uses that one without a duplicate
// definition.
__attribute__((weak)) Core::SmartPtr<Engine::Application> CreateApplication(const char* commandLine)
{
    (void)commandLine;
    return nullptr;
}
