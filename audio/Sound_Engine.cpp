/*
 * Runs sound playback on OpenAL: it opens a device and context, turns sound files into OpenAL
 * buffers and owns the sources that play them. Init makes the locks, then the update thread, then
 * the device; Shutdown stops the thread first and closes the device last. LoadSound either uploads
 * a sound whole or prepares it for streaming in pieces, CreateSource attaches the result to a
 * source, and Play starts it. Meanwhile the update thread services the sources once per interval.
 * It shares the source list with the callers, so the list changes under the source mutex while the
 * thread runs.
 */
#include "Sound_Engine.h"

#include "PAL_SoundLibraryLog.h"
#include "Sound_OggDecoder.h"
#include "Sound_OpenALCall.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Audio
{
    namespace
    {
        // Waits for the update thread's record to leave the manager after the
        // thread has reported its end; bounded, as it only covers the last
        // few instructions of the thread.
        constexpr int ThreadLeaveWaits = 500;

        // Shared by every engine of the process, so that a holder never
        // takes another engine's generation for its own.
        std::atomic<uint64_t> lastGeneration{0};

        // Needs a current context, so Init calls it only after OpenDevice. alGetString returns
        // null on an error, which becomes an empty string here because a string must not be built
        // from a null pointer.
        Core::String ReadALString(ALenum name)
        {
            const ALchar* text = alGetString(name);
            return Core::String(text != nullptr ? text : "");
        }

        // Holds the source mutex for one scope.
        class SourceLock
        {
        public:
            // Taking the mutex can fail, so a scope that touches the sources has to ask IsLocked
            // first. The members are initialised in the order of their declaration, which leaves
            // locked for last.
            SourceLock(PAL::ThreadManager& manager, PAL::Mutex* mutex)
                : manager(manager), mutex(mutex), locked(manager.Lock(mutex))
            {
            }
            ~SourceLock()
            {
                // A mutex that was not obtained must not be given back.
                if (locked)
                    manager.Unlock(mutex);
            }
            // A copy would unlock the same mutex a second time.
            SourceLock(const SourceLock&) = delete;
            SourceLock& operator=(const SourceLock&) = delete;
            bool IsLocked() const { return locked; }

        private:
            PAL::ThreadManager& manager;
            PAL::Mutex* mutex;
            bool locked;
        };
    }

    // ---- Life -------------------------------------------------------------

    SoundEngine::SoundEngine()
    {
        StartNewGeneration();
        ListDevices();
        InitDecoderTable();
    }

    SoundEngine::~SoundEngine()
    {
        // The sources and buffers need a current context to be deleted, so Shutdown comes before
        // the remaining containers are emptied.
        Shutdown();
        ReleaseAllSoundData();
        ClearDecoderTable();
        for (SoundSource& source : sources)
            source.Destroy();
        sources.clear();
    }

    void SoundEngine::ListDevices()
    {
        // The library's first call: it initialises and probes its backends.
        PAL::QuietSoundLibrary quiet;
        const ALCchar* list = alcGetString(nullptr, ALC_DEVICE_SPECIFIER);
        const ALCchar* defaultName = alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER);
        // The list is a run of zero-terminated names closed by an empty one, so a name's length
        // plus one leads to the next. Names of 3 and 5 characters start at offsets 0 and 4, and
        // the empty name that ends the loop is at 10.
        for (const ALCchar* name = list; name != nullptr && *name != '\0'; name += std::strlen(name) + 1)
        {
            // The size before the name is appended is the index the name is about to get.
            if (defaultName != nullptr && std::strcmp(name, defaultName) == 0)
                defaultDeviceIndex = static_cast<int32_t>(deviceNames.size());
            deviceNames.emplace_back(name);
        }
    }

    // Can succeed again after a Shutdown or a failure, but is refused while the engine is
    // initialised. The thread starts before the device is open; it finds nothing to service until
    // CreateListenerSource adds the first source under the lock.
    bool SoundEngine::Init(int32_t deviceIndex, int32_t interval)
    {
        if (initialised)
            return false;
        // 0 would make the thread spin; every pass needs some rest.
        updateInterval = std::max(interval, 1);
        if (!CreateLocks())
            return false;
        if (!StartUpdateThread())
        {
            DestroyLocks();
            return false;
        }
        if (!OpenDevice(deviceIndex) || !CreateListenerSource())
            return FailInit();
        ALfloat speedOfSound = 0.0f;
        // The speed itself is dropped; what counts is that a failed read makes Init fail. The
        // stored distance model is applied here because a new context starts with OpenAL's default
        // one.
        if (!CallOpenAL([&] { alGetFloatv(AL_SPEED_OF_SOUND, &speedOfSound); }) || !SetDistanceModel(distanceModel))
            return FailInit();
        vendor = ReadALString(AL_VENDOR);
        version = ReadALString(AL_VERSION);
        renderer = ReadALString(AL_RENDERER);
        initialised = true;
        return true;
    }

    // Undoes a partly finished Init, from any step after the thread was started. The thread has to
    // end before the locks go, and the sources have to go while the context still exists.
    // CloseDevice may already have run inside OpenDevice; it then finds both pointers null and
    // does nothing.
    bool SoundEngine::FailInit()
    {
        StopUpdateThread();
        {
            SourceLock lock(threadManager, sourceMutex);
            DestroyAllSourcesLocked();
        }
        DestroyLocks();
        CloseDevice();
        return false;
    }

    // Returns 1 when the device was closed, and 0 when the engine was not initialised or OpenAL
    // refused to close the device.
    int32_t SoundEngine::Shutdown()
    {
        if (!initialised)
            return 0;
        StopUpdateThread();
        // Sources and buffers go while their context is still current.
        ReleaseAllSources();
        DestroyLocks();
        vendor.clear();
        version.clear();
        renderer.clear();
        initialised = false;
        return CloseDevice();
    }

    // ---- Locks, thread and device -----------------------------------------

    bool SoundEngine::CreateLocks()
    {
        sourceMutex = threadManager.CreateMutex(0);
        exitMutex = threadManager.CreateMutex(0);
        exitCondition = threadManager.CreateCondition();
        if (sourceMutex != nullptr && exitMutex != nullptr && exitCondition != nullptr)
            return true;
        DestroyLocks();
        return false;
    }

    void SoundEngine::DestroyLocks()
    {
        threadManager.DestroyCondition(exitCondition);
        threadManager.DestroyMutex(exitMutex);
        threadManager.DestroyMutex(sourceMutex);
        exitCondition = nullptr;
        exitMutex = nullptr;
        sourceMutex = nullptr;
    }

    bool SoundEngine::StartUpdateThread()
    {
        // Set before the thread exists: set afterwards, it could overwrite the true of a thread
        // that had already ended, and StopUpdateThread would wait forever.
        threadEnded = false;
        updateThread = threadManager.CreateThread(nullptr, &SoundEngine::UpdateThread, this,
                                                  PAL::ThreadManager::GetPriorities().normal, false);
        if (updateThread != nullptr)
            return true;
        threadEnded = true;
        return false;
    }

    // The caller must not hold the source mutex: the thread may be waiting for it in its loop and
    // could then never reach its end.
    void SoundEngine::StopUpdateThread()
    {
        if (updateThread == nullptr)
            return;
        // The exit mutex is held from before the stop request until the wait. The thread sets
        // threadEnded and signals under the same mutex, so the signal cannot fall between the test
        // of the flag and the wait and get lost.
        threadManager.Lock(exitMutex);
        threadManager.StopThread(updateThread, false);
        while (!threadEnded)
        {
            if (!threadManager.Wait(exitCondition, exitMutex))
            {
                // No usable condition: look again shortly.
                threadManager.Unlock(exitMutex);
                PAL::Sleep(1);
                threadManager.Lock(exitMutex);
            }
        }
        threadManager.Unlock(exitMutex);
        updateThread = nullptr;
        // The thread has left the engine's code; let its record go too, so
        // that nothing of it touches the locks destroyed next.
        for (int wait = 0; wait < ThreadLeaveWaits && threadManager.GetThreadCount() > 0; ++wait)
            PAL::Sleep(1);
    }

    bool SoundEngine::IsUpdateThreadRunning()
    {
        return threadManager.GetThreadCount() > 0;
    }

    void SoundEngine::UpdateThread(PAL::Thread* thread)
    {
        SoundEngine* engine = static_cast<SoundEngine*>(thread->GetUserData());
        PAL::ThreadManager& manager = engine->threadManager;
        // Read once at the start, so Init has to set the interval before it creates the thread.
        // The interval must stay shorter than the playing time of a stream's queued buffers, or
        // the stream runs dry between two passes.
        const uint32_t interval = static_cast<uint32_t>(engine->updateInterval);
        while (thread->IsRunning())
        {
            if (manager.Lock(engine->sourceMutex))
            {
                engine->ServiceSources();
                manager.Unlock(engine->sourceMutex);
            }
            PAL::Sleep(interval, thread);
        }
        manager.Lock(engine->exitMutex);
        // The last use of the engine's own state is under this mutex. StopUpdateThread tests the
        // flag in a loop, so a wake-up without a finished thread does no harm.
        engine->threadEnded = true;
        manager.Signal(engine->exitCondition, false);
        manager.Unlock(engine->exitMutex);
    }

    // The caller holds the source mutex, as a source added or erased during the walk would break
    // the iteration.
    void SoundEngine::ServiceSources()
    {
        for (SoundSource& source : sources)
        {
            switch (source.GetMode())
            {
            case SoundSource::ModeStatic: source.ServiceStatic(); break;
            case SoundSource::ModeIntroAndLoop: source.ServiceIntroAndLoop(); break;
            case SoundSource::ModeStreamed: source.ServiceStreamed(); break;
            default: break;
            }
        }
    }

    bool SoundEngine::OpenDevice(int32_t deviceIndex)
    {
        const int32_t count = static_cast<int32_t>(deviceNames.size());
        // An index outside the list falls back to the default device: with 3 devices, 5 or -1
        // selects defaultDeviceIndex. If that is out of range too, the name stays null and OpenAL
        // picks the device itself.
        const int32_t index = deviceIndex >= 0 && deviceIndex < count ? deviceIndex : defaultDeviceIndex;
        const char* name = index >= 0 && index < count ? deviceNames[static_cast<std::size_t>(index)].c_str() : nullptr;
        {
            PAL::QuietSoundLibrary quiet;
            device = alcOpenDevice(name);
        }
        if (device == nullptr)
        {
            std::fprintf(stderr, "No sound device could be opened: playing without sound.\n");
            return false;
        }
        context = alcCreateContext(device, nullptr);
        if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE)
        {
            CloseDevice();
            return false;
        }
        // A new context's listener stands at the origin.
        listenerPosition[0] = listenerPosition[1] = listenerPosition[2] = 0.0f;
        return true;
    }

    int32_t SoundEngine::CloseDevice()
    {
        if (context != nullptr)
        {
            // OpenAL does not allow the current context to be destroyed, so it is detached first.
            // A device in turn can be closed only once its contexts are gone.
            if (alcGetCurrentContext() == context)
                alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
            context = nullptr;
        }
        int32_t result = 0;
        if (device != nullptr)
            result = alcCloseDevice(device) == ALC_TRUE ? 1 : 0;
        device = nullptr;
        return result;
    }

    bool SoundEngine::CreateListenerSource()
    {
        SourceLock lock(threadManager, sourceMutex);
        if (!lock.IsLocked())
            return true;
        // This source gets no sound data but is an ordinary entry of the list, so GetSourceCount
        // reports 1 right after Init has made it.
        SoundSource& source = sources.emplace_back();
        if (source.Create(true, false))
            return true;
        sources.pop_back();
        return false;
    }

    // ---- Sound data -------------------------------------------------------

    SoundData* SoundEngine::FindSoundData(const Core::String& fileName, float loopPoint) const
    {
        // The loop point is compared exactly, and the cache holds the value after UploadStatic
        // limited it to 0 to 1. A sound created with 1.5 is therefore found under 1.0.
        for (const CacheEntry& entry : cache)
            if (entry.fileName == fileName && entry.loopPoint == loopPoint)
                return entry.data;
        return nullptr;
    }

    // The probe is opened only to learn the size of the delivered PCM, then the file is opened
    // anew. Ten seconds of 16-bit stereo at 44100 Hz count as 1764000 bytes, whatever the size of
    // the file. A size equal to the threshold is streamed, and a threshold of 0 streams
    // everything. The cache is not consulted here.
    SoundData* SoundEngine::LoadSound(const Core::String& fileName, uint32_t thresholdBytes)
    {
        uint32_t size = 0;
        {
            SoundData probe;
            if (probe.Open(fileName) != 0)
                return nullptr;
            size = probe.GetDataSize();
            probe.Close();
        }
        if (size < thresholdBytes)
            return CreateStaticSound(fileName, 0.0f);
        return CreateStreamedSound(fileName, 0.5f, 2);
    }

    SoundData* SoundEngine::CreateStaticSound(const Core::String& fileName, float loopPoint)
    {
        SoundData* data = new SoundData();
        if (data->LoadAll(fileName) != 0 || !UploadStatic(data, loopPoint))
        {
            delete data;
            return nullptr;
        }
        // alBufferData has copied the samples into OpenAL's own memory, so the decoded PCM is no
        // longer needed.
        data->FreeDecodeBuffer();
        soundData.push_back(data);
        cache.push_back(CacheEntry{fileName, data->loopPoint, data});
        return data;
    }

    // Uploads one buffer for a plain sound, or an intro and a loop part split at loopPoint, a
    // fraction of the whole length. On failure the caller deletes the data.
    bool SoundEngine::UploadStatic(SoundData* data, float loopPoint)
    {
        // A negative (or not-a-number) loop point means no loop part at all.
        if (!(loopPoint > 0.0f))
            loopPoint = 0.0f;
        loopPoint = std::min(loopPoint, 1.0f);
        // Too short for two parts: one plain buffer.
        if (data->dataSize < 2u * data->blockAlign)
            loopPoint = 0.0f;
        const uint32_t count = loopPoint == 0.0f ? 1 : 2;
        data->buffers = new uint32_t[count]();
        if (!CallOpenAL([&] { alGenBuffers(static_cast<ALsizei>(count), data->buffers); }))
        {
            delete[] data->buffers;
            data->buffers = nullptr;
            return false;
        }
        // Set only after OpenAL has handed out the names, so a count above 0 means that the array
        // holds real buffers.
        data->bufferCount = count;
        data->loopPoint = loopPoint;

        const ALenum format = data->openALFormat;
        const ALsizei rate = static_cast<ALsizei>(data->sampleRate);
        const uint8_t* pcm = data->decodeBuffer;
        uint32_t intro = data->dataSize;
        if (count == 2)
        {
            intro = static_cast<uint32_t>(static_cast<double>(data->dataSize) * loopPoint);
            // The split must fall on a frame border, or the channels of the second part would be
            // shifted. With 1004 bytes, 4-byte frames and a loop point of 0.5, 502 becomes 500 and
            // the loop part gets 504 bytes. A loop point of 1 is cut back to 1000, which leaves
            // the last frame to loop.
            intro -= intro % data->blockAlign;
            // The loop part keeps at least one frame: OpenAL must never loop
            // an empty buffer.
            intro = std::min(intro, data->dataSize - data->blockAlign);
        }
        if (!CallOpenAL([&] { alBufferData(data->buffers[0], format, pcm, static_cast<ALsizei>(intro), rate); }))
            return false;
        if (count == 2 &&
            !CallOpenAL([&] {
                alBufferData(data->buffers[1], format, pcm + intro, static_cast<ALsizei>(data->dataSize - intro), rate);
            }))
            return false;
        return true;
    }

    SoundData* SoundEngine::CreateStreamedSound(const Core::String& fileName, float secondsPerBuffer,
                                                uint32_t bufferCount)
    {
        SoundData* data = new SoundData();
        if (data->Open(fileName) != 0 || !UploadStreamed(data, secondsPerBuffer, bufferCount))
        {
            delete data;
            return nullptr;
        }
        // Streams are not entered in the cache: each one has its own open file and read position,
        // which the refills move forward.
        soundData.push_back(data);
        return data;
    }

    bool SoundEngine::UploadStreamed(SoundData* data, float secondsPerBuffer, uint32_t count)
    {
        // One buffer has to play while another is refilled, hence at least two.
        count = std::max<uint32_t>(count, 2);
        // With 0 as the first argument, std::max also turns a not-a-number duration into 0. The
        // cap below is applied while the value is still a double, since converting one too large
        // for uint32_t is undefined. 176400 bytes per second and 0.5 seconds give 88200 bytes per
        // buffer.
        const double bytes = static_cast<double>(data->bytesPerSecond) * std::max(0.0f, secondsPerBuffer);
        uint32_t size = static_cast<uint32_t>(std::min(bytes, 16777216.0));
        // At least one frame, or the stream would never deliver anything.
        data->SetBufferSize(size);

        data->buffers = new uint32_t[count]();
        if (!CallOpenAL([&] { alGenBuffers(static_cast<ALsizei>(count), data->buffers); }))
        {
            delete[] data->buffers;
            data->buffers = nullptr;
            return false;
        }
        data->bufferCount = count;
        for (uint32_t i = 0; i < count; ++i)
        {
            uint32_t got = 0;
            // Every pass reuses the one decode buffer, which works because alBufferData copies it.
            // The upload uses the count that came, so a sound that ends early gives a shorter or
            // empty buffer instead of repeating old samples.
            data->Read(got);
            if (!CallOpenAL([&] {
                    alBufferData(data->buffers[i], data->openALFormat, data->decodeBuffer, static_cast<ALsizei>(got),
                                 static_cast<ALsizei>(data->sampleRate));
                }))
                return false;
        }
        return true;
    }

    // Deletes every sound data, so pointers the callers still hold become invalid. The sources
    // survive without data. They are detached first because OpenAL refuses to delete a buffer that
    // is still in use by a source.
    void SoundEngine::ReleaseAllSoundData()
    {
        {
            // No source may keep playing from data that is about to go.
            SourceLock lock(threadManager, sourceMutex);
            for (SoundSource& source : sources)
                if (source.GetData() != nullptr)
                    source.Detach();
        }
        for (SoundData* data : soundData)
            delete data;
        soundData.clear();
        cache.clear();
        StartNewGeneration();
    }

    void SoundEngine::StartNewGeneration()
    {
        // The first number handed out is 1. Shutdown can advance it twice, once for the sources
        // and once for the data, so holders can only compare for equality and not count steps.
        generation = ++lastGeneration;
    }

    // ---- Sources ----------------------------------------------------------

    bool SoundEngine::HasSourceLocked(const SoundSource* source) const
    {
        // Only addresses are compared and the argument is never dereferenced, so a pointer to a
        // source already erased can be looked up.
        for (const SoundSource& entry : sources)
            if (&entry == source)
                return true;
        return false;
    }

    void SoundEngine::DestroyAllSourcesLocked()
    {
        for (SoundSource& source : sources)
            source.Destroy();
        sources.clear();
        StartNewGeneration();
    }

    std::size_t SoundEngine::GetSourceCount()
    {
        SourceLock lock(threadManager, sourceMutex);
        return sources.size();
    }

    SoundSource* SoundEngine::CreateSource(SoundData* data, bool relative, bool looping)
    {
        if (data == nullptr)
            return nullptr;
        SourceLock lock(threadManager, sourceMutex);
        if (!lock.IsLocked())
            return nullptr;
        // The address of the list element is the handle the caller keeps, so the container must
        // not move its elements when others are added or erased. The data stays the engine's; the
        // source is merely attached to it.
        SoundSource& source = sources.emplace_back();
        if (source.Create(relative, looping) && source.Attach(data))
            return &source;
        // The new source is still the last element because the lock has been held since it was
        // added.
        source.Destroy();
        sources.pop_back();
        return nullptr;
    }

    bool SoundEngine::ReleaseSource(SoundSource* source)
    {
        if (source == nullptr)
            return false;
        SourceLock lock(threadManager, sourceMutex);
        if (!lock.IsLocked())
            return false;
        for (auto it = sources.begin(); it != sources.end(); ++it)
        {
            if (&*it != source)
                continue;
            it->StopAndRewind();
            it->Destroy();
            sources.erase(it);
            return true;
        }
        return false;
    }

    void SoundEngine::ReleaseAllSources()
    {
        {
            // The lock ends with this block, before ReleaseAllSoundData takes the same mutex
            // itself.
            SourceLock lock(threadManager, sourceMutex);
            if (lock.IsLocked())
                DestroyAllSourcesLocked();
        }
        ReleaseAllSoundData();
    }

    bool SoundEngine::Play(SoundSource* source)
    {
        if (source == nullptr)
            return false;
        SourceLock lock(threadManager, sourceMutex);
        // The order of the tests matters: the source is touched only after it was found in the
        // list. A source that is already playing gives false and is not restarted.
        if (!lock.IsLocked() || !HasSourceLocked(source) || source->IsPlayingState())
            return false;
        return source->Play();
    }

    bool SoundEngine::Stop(SoundSource* source)
    {
        if (source == nullptr)
            return false;
        SourceLock lock(threadManager, sourceMutex);
        if (!lock.IsLocked() || !HasSourceLocked(source))
            return false;
        return source->StopAndRewind();
    }

    bool SoundEngine::Rewind(SoundSource* source)
    {
        if (source == nullptr)
            return false;
        SourceLock lock(threadManager, sourceMutex);
        if (!lock.IsLocked() || !HasSourceLocked(source))
            return false;
        return source->Rewind();
    }

    bool SoundEngine::Pause(SoundSource* source)
    {
        if (source == nullptr)
            return false;
        const ALuint name = source->GetOpenALSource();
        return CallOpenAL([&] { alSourcePause(name); });
    }

    bool SoundEngine::IsPlaying(SoundSource* source) const
    {
        return source != nullptr && source->IsPlayingState();
    }

    bool SoundEngine::IsPlayingFlag(SoundSource* source) const
    {
        return source != nullptr && source->IsPlayingFlag();
    }

    // ---- Listener and distance model --------------------------------------

    bool SoundEngine::SetListenerPosition(float x, float y, float z)
    {
        // Every change queues an update for the mixer, which OpenAL may
        // allocate; the listener is placed every frame, mostly where it was.
        if (context != nullptr && x == listenerPosition[0] && y == listenerPosition[1] && z == listenerPosition[2])
            return true;
        if (!CallOpenAL([&] { alListener3f(AL_POSITION, x, y, z); }))
            return false;
        // Remembered only after OpenAL accepted the position, so a failed call is tried again when
        // the same position comes next.
        listenerPosition[0] = x;
        listenerPosition[1] = y;
        listenerPosition[2] = z;
        return true;
    }

    bool SoundEngine::SetMasterVolume(float gain)
    {
        if (!CallOpenAL([&] { alListenerf(AL_GAIN, gain); }))
            return false;
        listenerGain = gain;
        return true;
    }

    bool SoundEngine::SetDistanceModel(int32_t model)
    {
        // The position in the table is the model number, so 2 selects AL_INVERSE_DISTANCE_CLAMPED
        // and the order must not change.
        static const ALenum models[7] = {AL_NONE,
                                         AL_INVERSE_DISTANCE,
                                         AL_INVERSE_DISTANCE_CLAMPED,
                                         AL_LINEAR_DISTANCE,
                                         AL_LINEAR_DISTANCE_CLAMPED,
                                         AL_EXPONENT_DISTANCE,
                                         AL_EXPONENT_DISTANCE_CLAMPED};
        if (model < 0 || model > 6)
        {
            distanceModel = model;
            return true;
        }
        if (!CallOpenAL([&] { alDistanceModel(models[model]); }))
            return false;
        distanceModel = model;
        return true;
    }
}
