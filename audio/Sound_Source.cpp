/*
 * Drives one OpenAL source in three ways: a single buffer that OpenAL loops itself, an intro
 * buffer followed by a loop buffer, and a queue that is refilled from the sound data as it plays.
 * Create must come first; Attach then chooses the mode from the data, and the service for that
 * mode moves playback on. The playing flag says that playback is wanted, which can differ from
 * OpenAL's own state: a starved stream is stopped in OpenAL while its flag is still set, and that
 * is how the service knows to restart it.
 */
#include "Sound_Source.h"

#include "Sound_Data.h"
#include "Sound_OpenALCall.h"

#include <AL/al.h>
#include <vector>

namespace Audio
{
    int32_t SoundSource::GetState() const
    {
        ALint state = 0;
        // The 0 returned on failure is no OpenAL source state, so an unreadable source counts as
        // neither playing nor paused.
        if (!CallOpenAL([&] { alGetSourcei(source, AL_SOURCE_STATE, &state); }))
            return 0;
        return state;
    }

    bool SoundSource::IsPlayingState() const { return GetState() == AL_PLAYING; }

    // The setters leave a source alone when it has the value already: each
    // change of a playing source queues an update for the mixer, which OpenAL
    // takes from a free list or, when the mixer has not handed enough back
    // yet, allocates. The game sets most of them every frame, mostly unchanged.

    bool SoundSource::SetPosition(float x, float y, float z)
    {
        // The stored values count only once Create has set them to match the source. They change
        // only after OpenAL accepts a value, so a failed call is tried again the next time the
        // same value is set.
        if (initialised && x == position[0] && y == position[1] && z == position[2])
            return true;
        if (!CallOpenAL([&] { alSource3f(source, AL_POSITION, x, y, z); }))
            return false;
        position[0] = x;
        position[1] = y;
        position[2] = z;
        return true;
    }

    bool SoundSource::SetGain(float value)
    {
        if (initialised && value == gain)
            return true;
        if (!CallOpenAL([&] { alSourcef(source, AL_GAIN, value); }))
            return false;
        gain = value;
        return true;
    }

    bool SoundSource::SetPitch(float value)
    {
        if (initialised && value == pitch)
            return true;
        if (!CallOpenAL([&] { alSourcef(source, AL_PITCH, value); }))
            return false;
        pitch = value;
        return true;
    }

    bool SoundSource::SetReferenceDistance(float value)
    {
        if (initialised && value == referenceDistance)
            return true;
        if (!CallOpenAL([&] { alSourcef(source, AL_REFERENCE_DISTANCE, value); }))
            return false;
        referenceDistance = value;
        return true;
    }

    void SoundSource::SetLooping(bool on)
    {
        // Stored first because the queued modes never get AL_LOOPING from here: their services
        // read this flag on a later pass.
        looping.store(on);
        if (mode.load() == ModeStatic)
            CallOpenAL([&] { alSourcei(source, AL_LOOPING, on ? AL_TRUE : AL_FALSE); });
    }

    bool SoundSource::Create(bool isRelative, bool isLooping)
    {
        ALuint created = 0;
        if (!CallOpenAL([&] { alGenSources(1, &created); }))
            return false;
        // Queued sources must not loop in OpenAL's sense: their looping is the
        // update thread's work, so AL_LOOPING is set only for static sources.
        if (!CallOpenAL([&] { alSourcei(created, AL_SOURCE_RELATIVE, isRelative ? AL_TRUE : AL_FALSE); }) ||
            !CallOpenAL([&] { alSourcei(created, AL_LOOPING, AL_FALSE); }))
        {
            // The name is not yet stored in the record, so it has to be deleted here or it would
            // leak.
            CallOpenAL([&] { alDeleteSources(1, &created); });
            return false;
        }
        source = created;
        // What a new OpenAL source has, so that the setters know it.
        position[0] = position[1] = position[2] = 0.0f;
        gain = 1.0f;
        pitch = 1.0f;
        referenceDistance = 1.0f;
        relative = isRelative;
        looping.store(isLooping);
        initialised = true;
        return true;
    }

    bool SoundSource::Play()
    {
        if (!CallOpenAL([&] { alSourcePlay(source); }))
            return false;
        // Set only after OpenAL accepted the call, since the services skip a source whose flag is
        // clear.
        playing.store(true);
        return true;
    }

    bool SoundSource::StopAndRewind()
    {
        if (!CallOpenAL([&] { alSourceStop(source); }))
            return false;
        // The flag clears last, so whoever sees it clear finds the source
        // rewound already.
        const bool rewound = mode.load() != ModeStreamed || Rewind();
        playing.store(false);
        return rewound;
    }

    void SoundSource::RefillAndQueueAll(bool queueEmpty)
    {
        for (uint32_t i = 0; i < data->bufferCount; ++i)
        {
            uint32_t count = 0;
            data->Read(count);
            // A sound too short for the ring gives empty reads at its end. With four buffers and
            // data for three, the fourth stays off the queue unless queueEmpty is set.
            if (count == 0 && !queueEmpty)
                continue;
            ALuint buffer = data->buffers[i];
            alBufferData(buffer, data->openALFormat, data->decodeBuffer, static_cast<ALsizei>(count),
                         static_cast<ALsizei>(data->sampleRate));
            alSourceQueueBuffers(source, 1, &buffer);
        }
    }

    bool SoundSource::Rewind()
    {
        // Read before the stop below, which would hide that the source was playing and so lose the
        // restart at the end.
        const bool wasPlaying = GetState() == AL_PLAYING;
        if (mode.load() == ModeStreamed)
        {
            // Stopping marks every queued buffer as processed, so the whole queue can be taken off
            // and refilled from the start of the data.
            if (!CallOpenAL([&] { alSourceStop(source); }))
                return false;
            ALint processed = 0;
            if (data != nullptr)
                alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
            if (processed > 0)
            {
                data->Rewind();
                std::vector<ALuint> done(static_cast<std::size_t>(processed));
                alSourceUnqueueBuffers(source, processed, done.data());
                RefillAndQueueAll(false);
            }
        }
        if (!CallOpenAL([&] { alSourceRewind(source); }))
            return false;
        // StopAndRewind has stopped the source before it calls this, so there it stays silent; a
        // direct call on a playing source carries on from the start.
        if (wasPlaying && !Play())
            return false;
        return true;
    }

    bool SoundSource::Attach(SoundData* newData)
    {
        if (newData == nullptr)
            return Detach();
        // The old data is let go before the new is checked, so a failure further down leaves the
        // source with no data and ModeNone.
        if (!StopAndRewind() || !Detach())
            return false;
        if (newData->bufferCount == 0 || newData->buffers == nullptr)
            return false;
        if (newData->bufferCount == 1)
        {
            const ALint buffer = static_cast<ALint>(newData->buffers[0]);
            if (!CallOpenAL([&] { alSourcei(source, AL_BUFFER, buffer); }) ||
                !CallOpenAL([&] { alSourcei(source, AL_LOOPING, looping.load() ? AL_TRUE : AL_FALSE); }))
                return false;
            mode.store(ModeStatic);
        }
        else
        {
            // Two buffers with a loop point of 1.5 are intro and loop part. Two buffers with loop
            // point 0, or three and more, are a stream.
            const int32_t newMode =
                newData->bufferCount == 2 && newData->loopPoint != 0.0f ? ModeIntroAndLoop : ModeStreamed;
            if (!CallOpenAL([&] { alSourcei(source, AL_LOOPING, AL_FALSE); }) ||
                !CallOpenAL([&] {
                    alSourceQueueBuffers(source, static_cast<ALsizei>(newData->bufferCount), newData->buffers);
                }))
                return false;
            // Set only after the buffers are queued, so a service chosen by mode does not meet a
            // queue that was refused.
            mode.store(newMode);
        }
        data = newData;
        return true;
    }

    bool SoundSource::Detach()
    {
        // Has to run while mode and data are still set, because a streamed source is rewound
        // through them. OpenAL also refuses to change AL_BUFFER on a playing or paused source.
        StopAndRewind();
        mode.store(ModeNone);
        // Buffer 0 empties the whole queue as well, so the sound data's buffers are no longer held
        // by this source.
        if (!CallOpenAL([&] { alSourcei(source, AL_BUFFER, 0); }))
            return false;
        data = nullptr;
        return true;
    }

    void SoundSource::Destroy()
    {
        if (!initialised)
            return;
        // Releases the buffers before the source name goes; the data itself is not freed here.
        Detach();
        ALuint name = source;
        CallOpenAL([&] { alDeleteSources(1, &name); });
        source = 0;
        initialised = false;
    }

    // ---- Update-thread services ---------------------------------------

    void SoundSource::ServiceStatic()
    {
        if (!playing.load())
            return;
        const int32_t state = GetState();
        // A paused source keeps its flag, so pausing is not taken for the end of the sound.
        if (state == AL_PLAYING || state == AL_PAUSED)
            return;
        if (CallOpenAL([&] { alSourceStop(source); }))
            playing.store(false);
    }

    void SoundSource::ServiceIntroAndLoop()
    {
        if (!playing.load())
            return;
        if (!looping.load())
        {
            // Played once through intro and loop part: it has finished like
            // any static sound, so the flag must clear for its owner to see it.
            ServiceStatic();
            return;
        }
        ALint processed = 0;
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
        ALuint done[2] = {0, 0};
        // The intro has finished and the loop part is playing, alone in the queue once the intro
        // is taken off. Only now can AL_LOOPING be set, as it repeats the whole queue and would
        // have brought the intro back.
        if (processed == 1)
        {
            alSourceUnqueueBuffers(source, 1, done);
            alSourcei(source, AL_LOOPING, AL_TRUE);
        }
        else if (processed == 2)
        {
            alSourceUnqueueBuffers(source, 2, done);
            ALuint loopPart = data->buffers[1];
            alSourceQueueBuffers(source, 1, &loopPart);
            alSourcei(source, AL_LOOPING, AL_TRUE);
            Play();
        }
    }

    void SoundSource::ServiceStreamed()
    {
        if (!playing.load() || data == nullptr)
            return;
        ALint processed = 0;
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
        for (ALint i = 0; i < processed; ++i)
        {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(source, 1, &buffer);
            uint32_t count = 0;
            data->Read(count);
            // The end of the data was reached on this buffer, so it is filled from the start
            // instead and the loop goes on without a gap.
            if (count == 0 && looping.load())
            {
                data->Rewind();
                data->Read(count);
            }
            // At the end of a sound that does not loop the buffer stays off the queue. The queue
            // shrinks this way, and an empty one below means that the stream has ended.
            if (count == 0)
                continue;
            alBufferData(buffer, data->openALFormat, data->decodeBuffer, static_cast<ALsizei>(count),
                         static_cast<ALsizei>(data->sampleRate));
            alSourceQueueBuffers(source, 1, &buffer);
        }

        const int32_t state = GetState();
        if (state == AL_PLAYING || state == AL_PAUSED)
            return;
        ALint queued = 0;
        alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
        if (queued != 0)
        {
            // Starved while data remained: carry on.
            Play();
            return;
        }
        // Reached when the queue ran empty but looping is on, for instance because it was switched
        // on after the last buffers had been taken off. Empty buffers are queued too, so that the
        // whole ring is back in use.
        if (looping.load())
        {
            data->Rewind();
            RefillAndQueueAll(true);
            Play();
            return;
        }
        // The stream has ended: wait stopped at the start of the sound.
        alSourceQueueBuffers(source, static_cast<ALsizei>(data->bufferCount), data->buffers);
        // The stop marks the buffers just queued as processed. Rewind refills only when it finds
        // processed buffers, so without these two steps it would leave the queue empty and the
        // next Play would have nothing to play.
        if (CallOpenAL([&] { alSourceStop(source); }))
        {
            Rewind();
            playing.store(false);
        }
    }
}
