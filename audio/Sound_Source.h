#pragma once

// One OpenAL source in the sound engine's list. Sound objects and the jukebox
// hold pointers to these records; the engine owns them and frees them when
// they are released.
//
// The update thread services the records under the engine's source mutex.
// The values it shares with the main thread without that lock (the playing
// and looping flags and the mode) are atomic.

#include <atomic>
#include <cstdint>

namespace Audio
{
    class SoundData;
    class SoundEngine;

    class SoundSource
    {
    public:
        static constexpr int32_t ModeNone = 0;
        static constexpr int32_t ModeStatic = 1;
        static constexpr int32_t ModeIntroAndLoop = 2;
        static constexpr int32_t ModeStreamed = 3;

        SoundSource() = default;
        SoundSource(const SoundSource&) = delete;
        SoundSource& operator=(const SoundSource&) = delete;

        // Each stores the value only when OpenAL took it; a value the source
        // has already does not reach OpenAL again.
        bool SetPosition(float x, float y, float z);
        bool SetGain(float value);
        bool SetPitch(float value);
        bool SetReferenceDistance(float value);
        // Always stored; reaches OpenAL only for a static (one-buffer) source.
        void SetLooping(bool on);

        float GetGain() const { return gain; }
        float GetPitch() const { return pitch; }
        float GetReferenceDistance() const { return referenceDistance; }
        bool IsLooping() const { return looping.load(); }
        bool IsRelative() const { return relative; }
        bool IsPlayingFlag() const { return playing.load(); }
        int32_t GetMode() const { return mode.load(); }
        SoundData* GetData() const { return data; }
        uint32_t GetOpenALSource() const { return source; }
        const float* GetPosition() const { return position; }

        // The OpenAL state is AL_PLAYING (false when unreadable).
        bool IsPlayingState() const;

    private:
        friend class SoundEngine;

        // Creates the OpenAL source with the relative and looping flags.
        bool Create(bool isRelative, bool isLooping);
        bool Attach(SoundData* newData);
        bool Detach();
        void Destroy();
        // Stops; on success the playing flag is cleared and a streamed source
        // waits rewound at the start of its sound.
        bool StopAndRewind();
        bool Rewind();
        bool Play();
        // Refills every buffer of the data from the data's current position
        // and queues the ones that got bytes (all of them when queueEmpty).
        void RefillAndQueueAll(bool queueEmpty);
        int32_t GetState() const;

        // Update-thread services, one per mode.
        void ServiceStatic();
        void ServiceIntroAndLoop();
        void ServiceStreamed();

        bool initialised = false;
        std::atomic<int32_t> mode{ModeNone};
        float position[3] = {0.0f, 0.0f, 0.0f};
        bool relative = false;
        std::atomic<bool> looping{false};
        std::atomic<bool> playing{false};
        float gain = 1.0f;
        float pitch = 1.0f;
        float referenceDistance = 1.0f;
        uint32_t source = 0;
        SoundData* data = nullptr;
    };
}
