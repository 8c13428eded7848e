// Ogg Vorbis decoding speed (as a multiple of real time) and the CPU time of
// the sound engine's update thread with 32 sources playing, on OpenAL Soft's
// null backend.

#include "Engine_Application.h"
#include "OggEncoder.h"
#include "PAL_Thread.h"
#include "Sound_Engine.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

// The benchmark runs no application; the program entry needs a factory.
Core::SmartPtr<Engine::Application> CreateApplication(const char*)
{
    return nullptr;
}

namespace
{
    std::string Scratch(const char* name)
    {
        return "/tmp/marrow-audio-bench-" + std::to_string(getpid()) + "-" + name;
    }

    // Before any OpenAL call: the null backend mixes without a sound card.
    struct NullOutput
    {
        // Runs before main, as nullOutput is a global object, so the variable is set before OpenAL
        // Soft reads its configuration.
        NullOutput()
        {
            const std::string path = Scratch("alsoft.conf");
            std::FILE* file = std::fopen(path.c_str(), "w");
            // Without the file the variable stays unset and OpenAL Soft uses its usual
            // configuration.
            if (file == nullptr)
                return;
            std::fputs("[general]\ndrivers = null\n", file);
            std::fclose(file);
            setenv("ALSOFT_CONF", path.c_str(), 1);
        }
        ~NullOutput()
        {
            // Runs at program exit, when the benchmarks no longer need the files. The names match
            // because Scratch builds them from the same process id.
            std::remove(Scratch("alsoft.conf").c_str());
            std::remove(Scratch("music.ogg").c_str());
        }
    } nullOutput;

    // Ten seconds of a stereo chord at 44.1 kHz.
    std::string EncodeMusic()
    {
        const std::string path = Scratch("music.ogg");
        const int rate = 44100;
        const double hertz[2][2] = {{220, 330}, {277, 440}};
        OggEncoder::Encode(
            path, 2, rate, rate * 10,
            [&](int channel, int frame) {
                const double t = static_cast<double>(frame) / rate;
                const double* pair = hertz[channel];
                // The amplitudes add up to at most 0.5, so the chord cannot clip.
                return static_cast<float>(0.3 * std::sin(2 * M_PI * pair[0] * t) + 0.2 * std::sin(2 * M_PI * pair[1] * t));
            },
            0.5f);
        return path;
    }

    // A mono 16-bit tone WAV.
    std::string WriteTone(const char* name, double seconds)
    {
        const uint32_t rate = 22050;
        // Half a second gives 11025 frames and 22050 bytes, below the 262144 threshold; 8 seconds
        // give 176400 frames and 352800 bytes, above it.
        const uint32_t frames = static_cast<uint32_t>(seconds * rate);
        std::vector<int16_t> pcm(frames);
        for (uint32_t i = 0; i < frames; ++i)
            pcm[i] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440.0 * i / rate));
        const uint32_t bytes = frames * 2;
        // Eleven 32-bit words make up the 44-byte header. They are written as they lie in memory,
        // so this relies on a little-endian machine; 36 + bytes is the file size less its first 8
        // bytes.
        const uint32_t header[] = {0x46464952u, 36 + bytes, 0x45564157u, 0x20746d66u, 16,
                                   0x00010001u, rate,       rate * 2,    0x00100002u, 0x61746164u, bytes};
        const std::string path = Scratch(name);
        std::FILE* out = std::fopen(path.c_str(), "wb");
        std::fwrite(header, 4, 11, out);
        std::fwrite(pcm.data(), 2, frames, out);
        std::fclose(out);
        return path;
    }

    // CPU seconds of the process's threads that are neither the main thread
    // nor OpenAL Soft's own (named "alsoft-..."): the engine's update thread.
    double UpdateThreadCpuSeconds()
    {
        const long ticks = sysconf(_SC_CLK_TCK);
        double total = 0.0;
        DIR* tasks = opendir("/proc/self/task");
        if (tasks == nullptr)
            return 0.0;
        while (const dirent* entry = readdir(tasks))
        {
            // On Linux the main thread's task id equals the process id, which is how it is told
            // apart here.
            if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == getpid())
                continue;
            const std::string folder = std::string("/proc/self/task/") + entry->d_name;
            std::string name;
            std::getline(std::ifstream(folder + "/comm"), name);
            if (name.rfind("alsoft", 0) == 0)
                continue;
            std::string stat;
            std::getline(std::ifstream(folder + "/stat"), stat);
            // The thread name stands in parentheses and may itself hold spaces or parentheses, so
            // fields are counted from the last one. An empty line, as from a thread that has just
            // ended, has none and is skipped.
            const std::size_t close = stat.rfind(')');
            if (close == std::string::npos)
                continue;
            // After the name: state, then fields 4..; utime and stime are 14 and 15.
            char state = 0;
            unsigned long skip = 0, utime = 0, stime = 0;
            std::sscanf(stat.c_str() + close + 2, "%c %lu %lu %lu %lu %lu %lu %lu %lu %lu %lu %lu %lu", &state, &skip,
                        &skip, &skip, &skip, &skip, &skip, &skip, &skip, &skip, &skip, &utime, &stime);
            // At 100 ticks per second, 3 user and 2 system ticks make 0.05 seconds. The counts run
            // from the thread's start, so callers take the difference of two readings.
            total += static_cast<double>(utime + stime) / static_cast<double>(ticks);
        }
        closedir(tasks);
        return total;
    }
}

static void BM_OggDecode(benchmark::State& state)
{
    // Static, so that the music is encoded once even though the library may call this function
    // several times to settle the iteration count.
    static const std::string path = EncodeMusic();
    Audio::SoundEngine engine;  // fills the decoder table
    double seconds = 0.0;
    for (auto _ : state)
    {
        // A new object for each iteration, so each decodes from the start of the file; opening it
        // is part of the measured time.
        Audio::SoundData data;
        if (data.Open(path.c_str()) != 0)
        {
            state.SkipWithError("the Ogg fixture does not open");
            break;
        }
        data.SetBufferSize(65536);
        uint32_t count = 0;
        uint64_t bytes = 0;
        // A read of 0 bytes marks the end, so the body has to run once before the test.
        do
        {
            data.Read(count);
            bytes += count;
        } while (count > 0);
        // Ten seconds of 16-bit stereo at 44.1 kHz are 1,764,000 bytes, so a full decode adds
        // about 10.
        seconds += static_cast<double>(bytes) / data.GetBytesPerSecond();
    }
    // Seconds of sound decoded per second: how many times real time.
    state.counters["x_realtime"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OggDecode)->Unit(benchmark::kMillisecond);

static void BM_UpdateThread32Sources(benchmark::State& state)
{
    Audio::SoundEngine engine;
    // The index -1 is out of range and so picks the default device; the update thread runs with an
    // interval of 30 ms.
    if (!engine.Init(-1, 30))
    {
        state.SkipWithError("no OpenAL device");
        return;
    }
    const std::string shortTone = WriteTone("short.wav", 0.5);
    const std::string longTone = WriteTone("long.wav", 8.0);  // streamed
    std::vector<Audio::SoundSource*> sources;
    for (int i = 0; i < 32; ++i)
    {
        // Even numbers get the short tone and odd ones the long, so 16 sources are static and 16
        // streamed.
        Audio::SoundData* data = i % 2 == 0 ? engine.LoadSound(shortTone.c_str(), 262144)
                                            : engine.LoadSound(longTone.c_str(), 262144);
        // Looping keeps the half-second tones playing through all the rounds, so the load stays
        // the same.
        Audio::SoundSource* source = engine.CreateSource(data, false, true);
        if (source != nullptr && engine.Play(source))
            sources.push_back(source);
    }
    if (sources.size() != 32)
    {
        state.SkipWithError("could not start 32 sources");
        return;
    }
    double busy = 0.0;
    double wall = 0.0;
    for (auto _ : state)
    {
        const double before = UpdateThreadCpuSeconds();
        // The main thread sleeps while the update thread works.
        PAL::Sleep(250);
        const double used = UpdateThreadCpuSeconds() - before;
        // The reported time is the CPU time used, not the quarter second slept.
        state.SetIterationTime(used);
        busy += used;
        wall += 0.25;
    }
    // If 0.005 seconds are used in each 0.25, this gives 2 percent.
    state.counters["cpu_percent"] = wall > 0.0 ? 100.0 * busy / wall : 0.0;
    engine.Shutdown();
    std::remove(shortTone.c_str());
    std::remove(longTone.c_str());
}
// The count is fixed because the manual time is tiny beside the sleep: left to itself, the library
// would add rounds until enough CPU time had built up. Eight rounds sleep for 2 seconds.
BENCHMARK(BM_UpdateThread32Sources)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);
