#pragma once

// A game object that plays one sound file: volume, pitch, an intensity (the
// distance at which it is heard at full volume), looping, an optional loop
// point, and a spatial mode: 0 heard relative to the listener, 1 placed at
// its (x, y) in the listener's plane, 2 placed at its (x, y) at its own
// layer's depth. It takes a source from the sound engine on its first play
// and gives it back once the source has stopped.

#include "Core_RecordFields.h"
#include "Marrowgate_GameObject.h"

namespace Audio
{
    class SoundData;
    class SoundSource;
    class SoundEngine;
}

namespace Marrowgate
{
    class Sound : public GameObject
    {
        friend struct Core::RecordFields;

    public:
        static constexpr int32_t RelativeToListener = 0;
        static constexpr int32_t InListenerPlane = 1;
        static constexpr int32_t AtLayerDepth = 2;

        Sound();
        Sound(const Core::String& fileName, int32_t spatialMode, float intensity, bool looping, float loopPoint,
              bool preload);
        // Every field but the source: the copy gets its own on its first play.
        Sound(const Sound& other);

        static Core::Object* Create();

        void PushToScript(lua_State* state) override;   // "Sound"
        ~Sound() override;
        Sound* Clone() const override;
        void Save(Core::File& file) override;
        void Load(Core::File& file) override;
        const char* GetClassName() const override;
        int GetSize() const override;
        void Destroy() override;
        void NetworkSyncSend(Core::File& stream) override;
        void NetworkSyncReceive(Core::File& stream) override;
        void UpdateFrame(float dt) override;
        void Update(float dt) override;

        // Finds the sound data in the engine's cache or makes it: static
        // below 256 KiB of PCM, with a loop point or when preloaded;
        // streamed otherwise.
        void Load(const Core::String& fileName, int32_t spatialMode, float intensity, bool looping, float loopPoint,
                  bool preload);
        // After the sound engine released every source and all its sound
        // data while this sound kept pointers to them (a saved game's level
        // is read before the running one ends): forgets them, takes the data
        // anew and plays again if it was playing.
        void ReacquireAfterRelease();
        // Starts (or, with restart, starts again) the sound; false without
        // data or while it is already playing.
        bool Play(bool restart);
        void Stop();
        void Pause();
        void Rewind();
        bool IsPlaying() const;

        // Negative volumes and pitches of 0 or less are ignored.
        void SetVolume(float value);
        void SetPitch(float value);
        float GetVolume() const;
        float GetPitch() const;
        void SetIntensity(float value) { intensity = value; }
        float GetIntensity() const { return intensity; }
        void SetLooping(bool on);
        bool GetLooping() const { return looping; }
        const Core::String& GetFileName() const { return fileName; }
        int32_t GetSpatialMode() const { return spatialMode; }
        Audio::SoundData* GetSoundData() const { return soundData; }
        Audio::SoundSource* GetSource() const { return source; }

    private:
        void ApplyPosition();

        Audio::SoundData* soundData = nullptr;
        Audio::SoundSource* source = nullptr;
        Core::String fileName;
        bool looping = false;
        float loopPoint = 0.0f;
        int32_t spatialMode = RelativeToListener;
        float volume = 1.0f;
        float pitch = 1.0f;
        float intensity = 0.0f;
        bool preload = false;
    };
}
