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
        // Both stop the sound and give its source back.
        void Destroy() override;
        void Release() override;
        void NetworkSyncSend(Core::File& stream) override;
        void NetworkSyncReceive(Core::File& stream) override;
        void UpdateFrame(float dt) override;
        void Update(float dt) override;

        // Finds the sound data in the engine's cache or makes it: static
        // below 256 KiB of PCM, with a loop point or when preloaded;
        // streamed otherwise.
        void Load(const Core::String& fileName, int32_t spatialMode, float intensity, bool looping, float loopPoint,
                  bool preload);
        // Once a saved game's load is taken: takes the sound data anew and
        // starts if the sound was saved playing (see SoundAccess).
        void StartOnceLoaded();
        // The load was refused: nothing is started.
        void ForgetLoadedStart();
        // Starts (or, with restart, starts again) the sound; false without
        // data, while it is already playing, or once released (out of its
        // layer for good, no frame step would give the source back).
        bool Play(bool restart);
        void Stop();
        void Pause();
        void Rewind();
        bool IsPlaying() const;

        // Negative volumes, pitches of 0 or less and values that are no
        // number are ignored.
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
        // Null once the engine has let go of them (see Revalidate).
        Audio::SoundData* GetSoundData() const { return HoldsCurrent() ? soundData : nullptr; }
        Audio::SoundSource* GetSource() const { return HoldsCurrent() ? source : nullptr; }

    private:
        // Whether the data and source held belong to the engine's present
        // generation: a level switch or a load lets go of all of them.
        bool HoldsCurrent() const;
        // After the engine let go of them: forgets the source and takes the
        // data anew by file name.
        void Revalidate();
        void TakeData(const Core::String& name, float soundLoopPoint, bool preloaded);
        void GiveBackSource();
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
        uint64_t generation = 0;
        // Read as playing while a saved game's starts were held.
        bool startOnceLoaded = false;
    };
}
