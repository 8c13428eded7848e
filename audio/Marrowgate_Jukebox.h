#pragma once

// A level's music: a set of music files grouped into named playlists, played
// one track after another with optional repeat of the whole playlist,
// shuffle without repetition, a per-track repeat count, a music volume with
// a linear ramp, and a cross-fade into the next track that begins when the
// current track's remaining time has dropped to the fade time. Every track
// plays through a listener-relative, non-looping source of the sound engine.
// Main thread only.

#include "Core_Object.h"
#include "Core_RecordFields.h"
#include "Core_SmartPtr.h"
#include "Core_String.h"

#include <cstdint>
#include <vector>

namespace Audio
{
    class SoundData;
    class SoundSource;
    class SoundEngine;
}

namespace Marrowgate
{
    class JukeBox;

    class Playlist : public Core::Object
    {
        friend struct Core::RecordFields;

    public:
        struct Track
        {
            Core::String name;                 // the file path
            Audio::SoundData* data = nullptr;  // owned by the sound engine
            int32_t repeatCount = 0;           // extra plays before the next track
            bool played = false;
        };

        Playlist() = default;
        Playlist(const Core::String& name, JukeBox* owner) : name(name), jukeBox(owner) {}
        static Core::Object* Create();

        ~Playlist() override;
        void Save(Core::File& file) override;
        void Load(Core::File& file) override;
        const char* GetClassName() const override;
        int GetSize() const override;

        // True for an empty playlist.
        bool AllPlayed() const;
        void ClearPlayed();

        void AddTrack(const Core::String& trackName, Audio::SoundData* data, int32_t repeatCount = 0);
        // Negative counts become 0; false for an index out of range.
        bool SetRepeatCount(int32_t index, int32_t count);
        std::vector<Track>& GetTracks() { return tracks; }
        const std::vector<Track>& GetTracks() const { return tracks; }
        int32_t GetTrackCount() const { return static_cast<int32_t>(tracks.size()); }
        bool HasTrack(int32_t index) const { return index >= 0 && index < GetTrackCount(); }
        const Core::String& GetName() const { return name; }

    private:
        std::vector<Track> tracks;
        Core::String name;
        JukeBox* jukeBox = nullptr;
    };

    class JukeBox : public Core::Object
    {
        friend struct Core::RecordFields;

    public:
        JukeBox() = default;
        static Core::Object* Create();

        void PushToScript(lua_State* state) override;   // "JukeBox"
        ~JukeBox() override;
        void Save(Core::File& file) override;
        void Load(Core::File& file) override;
        const char* GetClassName() const override;
        int GetSize() const override;

        // Loads the music files (those that fail are left out) and makes one
        // playlist, "Default", of them in order; everything else starts over.
        void SetTracks(const std::vector<Core::String>& fileNames);
        // Appends a playlist; it becomes current when there is none.
        Playlist* AddPlaylist(const Core::String& name);
        Playlist* FindPlaylist(const Core::String& name) const;
        bool SetCurrentPlaylist(const Core::String& name);
        Playlist* GetCurrentPlaylist() const { return currentPlaylist; }
        const std::vector<Core::SmartPtr<Playlist>>& GetPlaylists() const { return playlists; }
        // Taken anew first when the engine has let go of them.
        const std::vector<Audio::SoundData*>& GetSoundData();

        // Plays that track of the current playlist, fading the current one
        // out; an invalid index lets the jukebox choose.
        bool PlayMusic(int32_t index);
        void StopMusic();
        void PauseMusic();
        void RewindMusic();
        bool IsPlaying() const;
        void NextTrack();
        void PreviousTrack();
        // The current track's target gain, reached over time seconds; a
        // negative volume or one that is no number is ignored.
        void SetMusicVolume(float volume, float time);
        float GetMusicVolume() const;
        void Update(float dt);
        // Stops at once: no fade, both sources given back (the jukebox is
        // left by its level, or replaced).
        void Silence();
        // Once a saved game's load is taken: takes the sound data anew and
        // resumes the music if it was saved sounding (see SoundAccess).
        void StartOnceLoaded();
        // The load was refused: nothing is started.
        void ForgetLoadedStart();

        void SetRepeat(bool on) { repeat = on; }
        bool GetRepeat() const { return repeat; }
        void SetShuffle(bool on) { shuffle = on; }
        bool GetShuffle() const { return shuffle; }
        // Negative times become 0.
        void SetFadeTime(float seconds) { fadeTime = seconds > 0.0f ? seconds : 0.0f; }
        float GetFadeTime() const { return fadeTime; }
        int32_t GetCurrentTrack() const { return currentTrack; }
        bool IsMeantToPlay() const { return playing; }
        // Null once the engine has let go of them.
        Audio::SoundSource* GetCurrentSource() const { return HoldsCurrent() ? currentSource : nullptr; }
        Audio::SoundSource* GetFadingSource() const { return HoldsCurrent() ? fadingSource : nullptr; }
        float GetElapsed() const { return elapsed; }

    private:
        // Whether the sources and sound data held belong to the engine's
        // present generation: a level switch or a load lets go of all of
        // them.
        bool HoldsCurrent() const;
        // After the engine let go of them: forgets the sources and takes
        // the tracks' data anew by file name.
        void Revalidate();
        void TakeData(const std::vector<Core::String>& fileNames);
        int32_t ChooseTrack() const;
        bool HasRepeatPending() const;
        void ReleaseFading();
        void ReleaseCurrent();
        // Makes the current source the fading one, silent after seconds.
        void FadeOutCurrent(float seconds);
        bool StartTrack(int32_t index);
        void StartNextTrack();
        void RampVolume(float dt);
        void FadeStep(float dt);
        void ReleaseSources();

        std::vector<Audio::SoundData*> soundData;
        std::vector<Core::String> soundDataFiles;   // each data's file name
        std::vector<Core::SmartPtr<Playlist>> playlists;
        Playlist* currentPlaylist = nullptr;
        int32_t currentTrack = -1;
        int32_t repeatCounter = 0;
        Audio::SoundSource* currentSource = nullptr;
        Audio::SoundSource* fadingSource = nullptr;
        bool playing = false;
        bool repeat = false;
        bool shuffle = false;
        float volume = 1.0f;
        float fadeTime = 0.0f;
        float volumeRamp = 0.0f;
        float fadeRate = 0.0f;
        float elapsed = 0.0f;
        uint64_t generation = 0;
        // Read sounding while a saved game's starts were held.
        bool startOnceLoaded = false;
    };

    // The part of a music path from its resources folder on ("\Resources\..."
    // with backslashes), which reloads below any game folder; empty when the
    // path has no resources folder.
    Core::String GetResourceRelativePath(const Core::String& path);
}
