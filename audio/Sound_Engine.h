#pragma once

// The program's one audio engine: an OpenAL device and context, the list of
// sources that sound objects and the jukebox play through, sound data made
// static (decoded whole into one or two buffers) or streamed (a ring of
// buffers refilled from the file), a cache of static data by file name and
// loop point, and an update thread that services every source at a fixed
// interval.
//
// Threads: the update thread takes the source mutex for each pass over the
// sources; the main thread takes it in CreateSource, ReleaseSource,
// ReleaseAllSources, Play, Stop and Rewind. Everything else (sound data, the
// cache, listener and per-source setters) belongs to the main thread.

#include "Core_String.h"
#include "PAL_Thread.h"
#include "Sound_Data.h"
#include "Sound_Source.h"

#include <AL/alc.h>
#include <cstdint>
#include <list>
#include <vector>

namespace Audio
{
    class SoundEngine
    {
    public:
        // Sounds with less PCM than this are decoded whole by LoadSound's
        // callers; longer ones stream.
        static constexpr uint32_t StreamThreshold = 262144;

        SoundEngine();
        ~SoundEngine();
        SoundEngine(const SoundEngine&) = delete;
        SoundEngine& operator=(const SoundEngine&) = delete;

        // Opens the device of that index (the default one for an index out
        // of range), makes its context current and starts the update thread
        // with the interval in milliseconds. A failure leaves nothing behind:
        // no thread, no locks, no device.
        bool Init(int32_t deviceIndex, int32_t interval);
        // Stops the update thread, frees every source and sound data while
        // the context is still current, closes the device. The result of
        // closing the device; 0 when there was nothing to do.
        int32_t Shutdown();
        bool IsInitialised() const { return initialised; }

        // Sound data (main thread).
        SoundData* FindSoundData(const Core::String& fileName, float loopPoint) const;
        SoundData* CreateStaticSound(const Core::String& fileName, float loopPoint);
        SoundData* CreateStreamedSound(const Core::String& fileName, float secondsPerBuffer, uint32_t bufferCount);
        SoundData* LoadSound(const Core::String& fileName, uint32_t thresholdBytes);
        void ReleaseAllSoundData();

        // Sources.
        SoundSource* CreateSource(SoundData* data, bool relative, bool looping);
        bool ReleaseSource(SoundSource* source);
        void ReleaseAllSources();
        bool Play(SoundSource* source);
        bool Stop(SoundSource* source);
        bool Rewind(SoundSource* source);
        bool Pause(SoundSource* source);
        bool IsPlaying(SoundSource* source) const;
        bool IsPlayingFlag(SoundSource* source) const;

        // Listener and distance model.
        bool SetListenerPosition(float x, float y, float z);
        bool SetMasterVolume(float gain);
        float GetMasterVolume() const { return listenerGain; }
        // 0 none, 1 inverse, 2 inverse clamped, 3 linear, 4 linear clamped,
        // 5 exponent, 6 exponent clamped; other values are only stored.
        bool SetDistanceModel(int32_t model);
        int32_t GetDistanceModel() const { return distanceModel; }

        // Changes whenever the engine lets go of all its sources or all its
        // sound data at once (a level switch, a load, the shut-down); no two
        // engines share a value. A source or sound data taken in one
        // generation must not be touched in another: it is gone.
        uint64_t GetGeneration() const { return generation; }

        const Core::String& GetVendor() const { return vendor; }
        const float* GetListenerPosition() const { return listenerPosition; }
        std::size_t GetSoundDataCount() const { return soundData.size(); }
        std::size_t GetCacheSize() const { return cache.size(); }
        // Under the source mutex.
        std::size_t GetSourceCount();
        // Whether the update thread is running (for checks at shut-down).
        bool IsUpdateThreadRunning();

    private:
        struct CacheEntry
        {
            Core::String fileName;
            float loopPoint = 0.0f;
            SoundData* data = nullptr;
        };

        static void UpdateThread(PAL::Thread* thread);
        void ServiceSources();
        void ListDevices();
        bool CreateLocks();
        void DestroyLocks();
        bool StartUpdateThread();
        // Asks the thread to stop and waits until it has said it ended.
        void StopUpdateThread();
        bool OpenDevice(int32_t deviceIndex);
        // Releases the context and closes the device; 1 when it closed, else 0.
        int32_t CloseDevice();
        bool CreateListenerSource();
        // Init's undo after a failure once the thread runs.
        bool FailInit();
        bool UploadStatic(SoundData* data, float loopPoint);
        bool UploadStreamed(SoundData* data, float secondsPerBuffer, uint32_t count);
        // Destroys every source record; the caller holds the source mutex.
        void DestroyAllSourcesLocked();
        bool HasSourceLocked(const SoundSource* source) const;
        void StartNewGeneration();

        bool initialised = false;
        PAL::ThreadManager threadManager;
        PAL::Thread* updateThread = nullptr;
        PAL::Mutex* sourceMutex = nullptr;
        PAL::Mutex* exitMutex = nullptr;
        PAL::Condition* exitCondition = nullptr;
        // Guarded by the exit mutex: set by the update thread as it ends.
        bool threadEnded = true;
        std::vector<Core::String> deviceNames;
        int32_t defaultDeviceIndex = 0;
        ALCdevice* device = nullptr;
        ALCcontext* context = nullptr;
        Core::String vendor;
        Core::String version;
        Core::String renderer;
        std::vector<SoundData*> soundData;
        std::vector<CacheEntry> cache;
        float listenerPosition[3] = {0.0f, 0.0f, 0.0f};
        float listenerGain = 1.0f;
        int32_t distanceModel = 2;
        std::list<SoundSource> sources;
        int32_t updateInterval = 1;
        uint64_t generation = 0;
    };
}
