/*
 * Plays music from playlists through at most two sources of the sound engine: the current one and
 * one that is fading out. Update drives this frame by frame: it notices when the current track
 * ends or comes within the fade time of its end, starts the next and moves both gains. The engine
 * owns sources and sound data and may let go of them, so the jukebox stamps what it takes with the
 * engine's generation, and Revalidate drops stale pointers and reloads by file name. Save and Load
 * carry the state through a record, and a load either resumes the music or leaves that to
 * StartOnceLoaded.
 */
#include "Marrowgate_Jukebox.h"

#include "Core_ClassRegistrar.h"
#include "Core_File.h"
#include "Marrowgate_Game.h"
#include "Marrowgate_RecordIO.h"
#include "Marrowgate_SoundAccess.h"
#include "Sound_Engine.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace Marrowgate
{
    namespace
    {
        // GetClassName returns these same strings, so a renamed class needs both places changed.
        const Core::ClassRegistrar jukeBoxRegistrar("Marrowgate::JukeBox", &JukeBox::Create);
        const Core::ClassRegistrar playlistRegistrar("Marrowgate::Playlist", &Playlist::Create);

        // May be null, so callers test it before use.
        Audio::SoundEngine* Engine() { return SoundAccess::GetSoundEngine(); }

        // Gain change per second that silences a source of that gain in
        // seconds; at once (an endless rate) for no time at all.
        float FadeRateFor(float gain, float seconds)
        {
            // A gain of 0.8 over 2 seconds gives -0.4 per second. Zero, negative and not-a-number
            // times take the other branch; Update can pass a negative time when its clock has run
            // past the track's length.
            if (seconds > 0.0f)
                return -gain / seconds;
            return -std::numeric_limits<float>::infinity();
        }

        // A stored name may not climb out of the game's folder.
        bool ClimbsOut(const Core::String& path)
        {
            // Two dots anywhere count, so a name such as "a..b.ogg" is turned away too.
            return path.find("..") != Core::String::npos;
        }

        // Whether a stored track name and a sound data's path name one file:
        // the same path, or the same path below the resources folder (so that
        // a game moved to another folder keeps its playlists).
        bool SameTrack(const Core::String& trackName, const Core::String& dataName)
        {
            if (trackName == dataName)
                return true;
            // An empty key means no resources folder. Without the test, two unrelated paths
            // outside such a folder would count as one file.
            const Core::String key = GetResourceRelativePath(trackName);
            return !key.empty() && key == GetResourceRelativePath(dataName);
        }
    }

    Core::String GetResourceRelativePath(const Core::String& path)
    {
        Core::String engine = path;
        // The searches below look for a backslash, so forward slashes are changed first:
        // "D:/Game/Resources/a.ogg" ends up as "\Resources\a.ogg".
        for (char& c : engine)
            if (c == '/')
                c = '\\';
        // The capitalised spelling is tried only when the lower-case one is absent; a path with
        // neither gives an empty string.
        std::size_t at = Core::FindLast(engine, "\\resources");
        if (at == Core::String::npos)
            at = Core::FindLast(engine, "\\Resources");
        return at == Core::String::npos ? Core::String() : Core::SubstringFrom(engine, at);
    }

    // ---- Playlist ---------------------------------------------------------

    Core::Object* Playlist::Create()
    {
        return MARROW_NEW Playlist();
    }

    Playlist::~Playlist() = default;

    const char* Playlist::GetClassName() const
    {
        return "Marrowgate::Playlist";
    }

    int Playlist::GetSize() const
    {
        return static_cast<int>(sizeof(Playlist));
    }

    bool Playlist::AllPlayed() const
    {
        for (const Track& track : tracks)
            if (!track.played)
                return false;
        return true;
    }

    void Playlist::ClearPlayed()
    {
        for (Track& track : tracks)
            track.played = false;
    }

    void Playlist::AddTrack(const Core::String& trackName, Audio::SoundData* data, int32_t repeatCount)
    {
        tracks.push_back(Track{trackName, data, repeatCount > 0 ? repeatCount : 0, false});
    }

    bool Playlist::SetRepeatCount(int32_t index, int32_t count)
    {
        if (!HasTrack(index))
            return false;
        tracks[static_cast<std::size_t>(index)].repeatCount = count > 0 ? count : 0;
        return true;
    }

    // Load reads these fields in the same order, so change both together. Played marks and data
    // pointers are not written: a loaded list starts unplayed and finds its data again by name.
    void Playlist::Save(Core::File& file)
    {
        Core::WriteString(file, name);
        file.WriteObject(jukeBox);
        file.WriteValue(static_cast<uint32_t>(tracks.size()));
        for (const Track& track : tracks)
        {
            Core::WriteString(file, track.name);
            file.WriteValue(track.repeatCount);
        }
    }

    void Playlist::Load(Core::File& file)
    {
        Core::ReadString(file, name);
        // The juke box holds this list; the link is made when the read ends.
        JukeBox* owner = nullptr;
        Core::ReadObjectPointer(file, owner);
        jukeBox = nullptr;
        if (owner != nullptr)
            file.AtReadEnd(this, owner, [this, owner] { jukeBox = owner; });
        uint32_t count = 0;
        if (!RecordIO::ReadCount(file, count, 8))
            return;
        tracks.clear();
        // The error test ends the loop early when the file holds fewer tracks than its count
        // claims.
        for (uint32_t i = 0; i < count && !file.HasReadError(); ++i)
        {
            Core::String trackName;
            int32_t repeatCount = 0;
            // Name and count are read even for a track that will be dropped, which keeps the file
            // position in step with the record.
            Core::ReadString(file, trackName);
            if (!file.ReadValue(repeatCount) || owner == nullptr)
                continue;
            // JukeBox::Load takes its sound data before it reads its playlists, so there is data
            // to search here. A track that matches none is left out of the list.
            for (Audio::SoundData* data : owner->GetSoundData())
            {
                if (SameTrack(trackName, data->GetFileName()))
                {
                    // The track takes the data's own path, not the stored one, so after a move it
                    // names the file where it now lies.
                    AddTrack(data->GetFileName(), data, repeatCount);
                    break;
                }
            }
        }
    }

    // ---- JukeBox: objects -------------------------------------------------

    Core::Object* JukeBox::Create()
    {
        return MARROW_NEW JukeBox();
    }

    // A jukebox let go of gives its sources back: nobody else would.
    JukeBox::~JukeBox()
    {
        // Undoes the Wait that Load may have made, so that no destroyed jukebox is left waiting
        // for its start.
        SoundAccess::StopWaiting(*this);
        ReleaseSources();
    }

    void JukeBox::PushToScript(lua_State* state)
    {
        PushObjectToScript(state, this, "JukeBox");
    }

    const char* JukeBox::GetClassName() const
    {
        return "Marrowgate::JukeBox";
    }

    int JukeBox::GetSize() const
    {
        return static_cast<int>(sizeof(JukeBox));
    }

    void JukeBox::TakeData(const std::vector<Core::String>& fileNames)
    {
        soundData.clear();
        soundDataFiles.clear();
        // From here on HoldsCurrent is true, so any source pointers of an older generation must be
        // gone before this runs.
        generation = SoundAccess::GetGeneration();
        Audio::SoundEngine* engine = Engine();
        if (engine == nullptr)
            return;
        for (const Core::String& fileName : fileNames)
        {
            // Both vectors grow together, so one index names a data and its file. A file that
            // fails to load is missing from both.
            if (Audio::SoundData* data = engine->LoadSound(fileName, Audio::SoundEngine::StreamThreshold))
            {
                soundData.push_back(data);
                soundDataFiles.push_back(data->GetFileName());
            }
        }
    }

    bool JukeBox::HoldsCurrent() const
    {
        return generation == SoundAccess::GetGeneration();
    }

    void JukeBox::Revalidate()
    {
        if (HoldsCurrent())
            return;
        // Forgotten, not released, because the engine has already let go of them. This has to come
        // before TakeData, whose new generation stamp would make the stale pointers pass as live.
        currentSource = nullptr;
        fadingSource = nullptr;
        // A copy, because TakeData clears soundDataFiles first and would otherwise empty the very
        // list it is reading.
        const std::vector<Core::String> files = soundDataFiles;
        TakeData(files);
        // The tracks find their files among the new data; one whose file
        // no longer loads keeps its place without data and never starts.
        for (const Core::SmartPtr<Playlist>& playlist : playlists)
        {
            for (Playlist::Track& track : playlist->GetTracks())
            {
                // Clearing the pointer drops the stale data and also lets the loop below stop at
                // the first match.
                track.data = nullptr;
                for (std::size_t i = 0; i < soundData.size() && track.data == nullptr; ++i)
                    if (SameTrack(track.name, soundDataFiles[i]))
                        track.data = soundData[i];
            }
        }
    }

    const std::vector<Audio::SoundData*>& JukeBox::GetSoundData()
    {
        Revalidate();
        return soundData;
    }

    void JukeBox::SetTracks(const std::vector<Core::String>& fileNames)
    {
        // Must come before TakeData: releasing depends on the old generation stamp to tell live
        // sources from stale ones.
        ReleaseSources();
        TakeData(fileNames);
        playlists.clear();
        // It pointed into the list just cleared. Being null, it also makes AddPlaylist take
        // "Default" as the current list.
        currentPlaylist = nullptr;
        currentTrack = -1;
        repeatCounter = 0;
        Playlist* playlist = AddPlaylist("Default");
        for (const Core::String& fileName : fileNames)
        {
            // A file that did not load finds no match and gets no track, so track indices can be
            // lower than positions in fileNames.
            for (std::size_t i = 0; i < soundData.size(); ++i)
            {
                if (soundDataFiles[i] == fileName)
                {
                    playlist->AddTrack(fileName, soundData[i]);
                    break;
                }
            }
        }
        volume = 1.0f;
        fadeTime = 0.0f;
        volumeRamp = 0.0f;
        fadeRate = 0.0f;
        elapsed = 0.0f;
        playing = false;
        repeat = false;
        shuffle = false;
    }

    Playlist* JukeBox::AddPlaylist(const Core::String& name)
    {
        // The smart pointer in playlists keeps the list alive; currentPlaylist and the returned
        // pointer merely borrow it.
        Playlist* playlist = MARROW_NEW Playlist(name, this);
        playlists.emplace_back(playlist);
        if (currentPlaylist == nullptr)
            currentPlaylist = playlist;
        return playlist;
    }

    Playlist* JukeBox::FindPlaylist(const Core::String& name) const
    {
        // With duplicate names the earliest added list wins.
        for (const Core::SmartPtr<Playlist>& playlist : playlists)
            if (playlist->GetName() == name)
                return playlist.Get();
        return nullptr;
    }

    bool JukeBox::SetCurrentPlaylist(const Core::String& name)
    {
        Playlist* found = FindPlaylist(name);
        // An unknown name leaves before anything is touched, so the music plays on.
        if (found == nullptr)
            return false;
        // Stops while the old list is still current, so that its played marks are cleared. The new
        // list stays silent until PlayMusic is called.
        StopMusic();
        currentTrack = -1;
        repeatCounter = 0;
        if (currentPlaylist != nullptr)
            currentPlaylist->ClearPlayed();
        currentPlaylist = found;
        return true;
    }

    // ---- JukeBox: sources -------------------------------------------------

    void JukeBox::ReleaseFading()
    {
        // A source of an older generation no longer exists in the engine, so its pointer is
        // dropped without a release.
        if (fadingSource != nullptr && Engine() != nullptr && HoldsCurrent())
            Engine()->ReleaseSource(fadingSource);
        fadingSource = nullptr;
    }

    void JukeBox::ReleaseCurrent()
    {
        if (currentSource != nullptr && Engine() != nullptr && HoldsCurrent())
            Engine()->ReleaseSource(currentSource);
        currentSource = nullptr;
    }

    void JukeBox::ReleaseSources()
    {
        ReleaseFading();
        ReleaseCurrent();
    }

    void JukeBox::FadeOutCurrent(float seconds)
    {
        // There is one fading slot, so a source still fading from an earlier change is cut off
        // here.
        ReleaseFading();
        fadingSource = currentSource;
        currentSource = nullptr;
        if (fadingSource != nullptr)
            fadeRate = FadeRateFor(fadingSource->GetGain(), seconds);
    }

    int32_t JukeBox::ChooseTrack() const
    {
        const int32_t count = currentPlaylist->GetTrackCount();
        // In list order the result may equal the track count, one past the end, so callers check
        // it or wrap it. From -1, nothing played yet, it gives 0.
        if (!shuffle)
            return currentTrack + 1;
        // The program may have emptied the list under a playing track.
        if (count == 0 || currentPlaylist->AllPlayed())
            return -1;
        // Only called while some track is unplayed.
        for (;;)
        {
            // Draws again until it hits an unplayed track: with one of 5 left, about 5 draws on
            // average. The AllPlayed test above guarantees that the loop can end.
            const int32_t index = std::rand() % count;
            if (!currentPlaylist->GetTracks()[static_cast<std::size_t>(index)].played)
                return index;
        }
    }

    bool JukeBox::HasRepeatPending() const
    {
        if (currentPlaylist == nullptr || !currentPlaylist->HasTrack(currentTrack))
            return false;
        // With a repeatCount of 2 this holds at counter 0 and 1 and fails at 2, so the track is
        // heard three times.
        return currentPlaylist->GetTracks()[static_cast<std::size_t>(currentTrack)].repeatCount > repeatCounter;
    }

    // Creates and plays a source for the track, fading in over the fade time.
    bool JukeBox::StartTrack(int32_t index)
    {
        // Callers must pass an index the current playlist has, and must have released or moved the
        // old current source, since its pointer is overwritten below.
        Audio::SoundEngine* engine = Engine();
        if (engine == nullptr)
            return false;
        Audio::SoundData* data = currentPlaylist->GetTracks()[static_cast<std::size_t>(index)].data;
        currentSource = engine->CreateSource(data, true, false);
        if (currentSource == nullptr)
            return false;
        // Silent before it starts, so a fade-in never opens with a burst at
        // full gain while the first update is still to come.
        currentSource->SetGain(0.0f);
        if (!engine->Play(currentSource))
        {
            ReleaseCurrent();
            return false;
        }
        // Needs currentSource in place, as it does nothing without one. From gain 0 to a volume of
        // 0.8 with a fade time of 2 seconds the ramp is 0.4 per second.
        SetMusicVolume(volume, fadeTime);
        // Set after the start has succeeded, so a failed start leaves the old index standing.
        currentTrack = index;
        elapsed = 0.0f;
        return true;
    }

    bool JukeBox::PlayMusic(int32_t index)
    {
        // Comes first because it may replace the data pointers of the tracks used below.
        Revalidate();
        if (currentPlaylist == nullptr || currentPlaylist->GetTrackCount() == 0)
            return false;
        // A finished list begins a new round; otherwise shuffle would have no track left to
        // choose.
        if (currentPlaylist->AllPlayed())
            currentPlaylist->ClearPlayed();
        if (!currentPlaylist->HasTrack(index))
            index = shuffle ? ChooseTrack() : 0;
        if (!currentPlaylist->HasTrack(index))
            return false;
        Playlist::Track& track = currentPlaylist->GetTracks()[static_cast<std::size_t>(index)];
        // The track counts as unplayed while it sounds; StartNextTrack marks it once it is over.
        track.played = false;

        FadeOutCurrent(fadeTime);
        // The same music restarts without a fade.
        if (fadingSource != nullptr && fadingSource->GetData() == track.data)
            ReleaseFading();
        if (!StartTrack(index))
            return false;
        repeatCounter = 0;
        playing = true;
        return true;
    }

    void JukeBox::StopMusic()
    {
        Revalidate();
        // The source goes on sounding in the fading slot until later Update calls have brought it
        // down to silence.
        FadeOutCurrent(fadeTime);
        if (currentPlaylist != nullptr)
            currentPlaylist->ClearPlayed();
        repeatCounter = 0;
        playing = false;
        elapsed = 0.0f;
        currentTrack = -1;
    }

    void JukeBox::PauseMusic()
    {
        Revalidate();
        // The playing flag is left alone, so a paused track still counts as meant to play.
        if (Engine() != nullptr && currentSource != nullptr)
            Engine()->Pause(currentSource);
    }

    void JukeBox::RewindMusic()
    {
        Revalidate();
        if (Engine() == nullptr || currentSource == nullptr)
            return;
        Engine()->Rewind(currentSource);
        // The clock must restart with the source. Otherwise a 180 second track rewound at 100
        // would be taken as over after another 80.
        elapsed = 0.0f;
    }

    bool JukeBox::IsPlaying() const
    {
        // A const method cannot revalidate, so it asks GetCurrentSource, which answers null for a
        // stale pointer.
        const Audio::SoundSource* live = GetCurrentSource();
        return live != nullptr && live->IsPlayingState();
    }

    void JukeBox::NextTrack()
    {
        // Steps in list order even under shuffle, and does nothing at the last track, even with
        // repeat on. After a stop the index is -1, so this starts track 0.
        if (currentPlaylist != nullptr && currentPlaylist->HasTrack(currentTrack + 1))
            PlayMusic(currentTrack + 1);
    }

    void JukeBox::PreviousTrack()
    {
        if (currentTrack - 1 >= 0)
            PlayMusic(currentTrack - 1);
    }

    void JukeBox::SetMusicVolume(float target, float time)
    {
        Revalidate();
        // Without a current source the volume is not kept for later either. The negated comparison
        // also catches a target that is not a number.
        if (currentSource == nullptr || !(target >= 0.0f))
            return;
        volume = target;
        // Going from gain 0.2 to 0.8 over 3 seconds gives a ramp of 0.2 per second, which
        // RampVolume applies.
        if (time > 0.0f)
            volumeRamp = (target - currentSource->GetGain()) / time;
        else
        {
            volumeRamp = 0.0f;
            currentSource->SetGain(target);
        }
    }

    float JukeBox::GetMusicVolume() const
    {
        const Audio::SoundSource* live = GetCurrentSource();
        return live != nullptr ? live->GetGain() : 0.0f;
    }

    void JukeBox::Silence()
    {
        // StopMusic resets the state but leaves the old source fading; the release after it cuts
        // that fade short.
        StopMusic();
        ReleaseSources();
    }

    void JukeBox::StartOnceLoaded()
    {
        Revalidate();
        if (startOnceLoaded)
            PlayMusic(currentTrack);
        // Cleared after use, so a second call does not restart the music.
        startOnceLoaded = false;
    }

    void JukeBox::ForgetLoadedStart()
    {
        startOnceLoaded = false;
    }

    // ---- JukeBox: the frame step ------------------------------------------

    void JukeBox::Update(float dt)
    {
        Audio::SoundEngine* engine = Engine();
        if (engine == nullptr)
            return;
        Revalidate();
        if (currentSource == nullptr)
            elapsed = 0.0f;
        else if (engine->IsPlayingFlag(currentSource))
        {
            // The clock stands still unless the source is in its playing state, which keeps the
            // remaining time in step with what was heard.
            if (currentSource->IsPlayingState() && playing)
            {
                elapsed += dt;
                const Audio::SoundData* data = currentSource->GetData();
                // Without data the length counts as 0, so the jukebox moves on at once.
                const float remaining = static_cast<float>(data != nullptr ? data->GetDuration() : 0.0) - elapsed;
                // At 176 of 180 seconds 4 remain, so a fade time of 4 starts the change now. A
                // track with repeats pending is left to play out instead.
                if (!HasRepeatPending() && fadeTime >= remaining)
                {
                    // Fades over the time actually left, not the fade time, so that the old track
                    // falls silent as it ends.
                    FadeOutCurrent(remaining);
                    elapsed = 0.0f;
                    repeatCounter = 0;
                    StartNextTrack();
                }
            }
        }
        else
        {
            if (!playing)
            {
                ReleaseCurrent();
                return;
            }
            // A repeat plays the same source again at full volume, with no fade-in.
            if (HasRepeatPending())
            {
                ++repeatCounter;
                engine->Play(currentSource);
                currentSource->SetGain(volume);
                elapsed = 0.0f;
                return;
            }
            repeatCounter = 0;
            // The ended source is given back first, because StartTrack overwrites the pointer.
            ReleaseCurrent();
            elapsed = 0.0f;
            StartNextTrack();
        }
        // Runs after any track change, so a source started in this frame takes its first ramp step
        // at once.
        RampVolume(dt);
        FadeStep(dt);
    }

    void JukeBox::StartNextTrack()
    {
        if (currentPlaylist == nullptr)
            return;
        std::vector<Playlist::Track>& tracks = currentPlaylist->GetTracks();
        // Marked before the AllPlayed test; otherwise the last track would keep the list from
        // counting as finished.
        if (currentPlaylist->HasTrack(currentTrack))
            tracks[static_cast<std::size_t>(currentTrack)].played = true;
        if (currentPlaylist->AllPlayed())
        {
            if (!repeat)
                return;
            // A new round forgets every mark, so shuffle may pick the track that has just ended.
            currentPlaylist->ClearPlayed();
        }
        int32_t next = ChooseTrack();
        // After index 2 of three tracks the next is 3, which repeat turns into 0. Without repeat
        // the check below ends the music there, even if earlier tracks were skipped.
        if (repeat && next >= currentPlaylist->GetTrackCount())
            next = 0;
        if (!currentPlaylist->HasTrack(next))
            return;
        // Happens for instance when a one-track list repeats: the old source is cut so that the
        // same music does not overlap itself.
        if (fadingSource != nullptr && fadingSource->GetData() == tracks[static_cast<std::size_t>(next)].data)
            ReleaseFading();
        StartTrack(next);
    }

    void JukeBox::RampVolume(float dt)
    {
        if (currentSource == nullptr)
            return;
        if (volumeRamp == 0.0f)
        {
            currentSource->SetGain(volume);
            return;
        }
        float gain = currentSource->GetGain() + volumeRamp * dt;
        // Stops the step from overshooting: 0.79 plus 0.02 towards 0.8 gives 0.81 and is set to
        // 0.8. The ramp stays set, and later frames are held at the target in the same way.
        if ((volumeRamp > 0.0f && gain > volume) || (volumeRamp < 0.0f && gain < volume))
            gain = volume;
        currentSource->SetGain(gain);
    }

    void JukeBox::FadeStep(float dt)
    {
        if (fadingSource == nullptr)
            return;
        // A rate that is not negative would never bring the source to silence, so it is released
        // instead of being kept.
        if ((currentSource != nullptr && currentSource->GetData() == fadingSource->GetData()) || fadeRate >= 0.0f)
        {
            ReleaseFading();
            return;
        }
        const float gain = fadingSource->GetGain() + fadeRate * dt;
        // A gain of 0.1 at -0.4 per second with a dt of 0.5 comes to -0.1: the fade is over and
        // the source is given back.
        if (gain <= 0.0f)
        {
            fadeRate = 0.0f;
            ReleaseFading();
            return;
        }
        fadingSource->SetGain(gain);
    }

    // ---- JukeBox: records -------------------------------------------------

    void JukeBox::Save(Core::File& file)
    {
        file.WriteValue(static_cast<uint32_t>(soundDataFiles.size()));
        // Stored from the resources folder on, so that Load can put its own game folder in front.
        // A path without that folder is stored empty, and Load skips it.
        for (const Core::String& fileName : soundDataFiles)
            Core::WriteString(file, GetResourceRelativePath(fileName));
        file.WriteValue(static_cast<uint32_t>(playlists.size()));
        for (const Core::SmartPtr<Playlist>& playlist : playlists)
            file.WriteObject(playlist.Get());
        file.WriteObject(currentPlaylist);
        file.WriteValue(currentTrack);
        file.WriteValue(repeatCounter);
        RecordIO::WriteFlag(file, playing);
        RecordIO::WriteFlag(file, repeat);
        RecordIO::WriteFlag(file, shuffle);
        file.WriteValue(volume);
        file.WriteValue(fadeTime);
        file.WriteValue(volumeRamp);
        file.WriteValue(fadeRate);
        file.WriteValue(elapsed);
        // Written besides the playing flag because that one says what was intended, while this one
        // says whether music was really sounding.
        RecordIO::WriteFlag(file, IsPlaying());
    }

    void JukeBox::Load(Core::File& file)
    {
        uint32_t count = 0;
        if (!RecordIO::ReadCount(file, count, 4))
            return;
        std::vector<Core::String> fileNames;
        const Core::String directory = Game::GetDirectory();
        for (uint32_t i = 0; i < count && !file.HasReadError(); ++i)
        {
            Core::String stored;
            Core::ReadString(file, stored);
            if (!stored.empty() && !ClimbsOut(stored))
                fileNames.push_back(directory + stored);
        }
        // Resets the jukebox and loads the data, which the playlists read next look up by name.
        SetTracks(fileNames);

        // The saved playlists, "Default" among them, replace the fresh one;
        // a record with none leaves the jukebox with none, as it was saved.
        if (!RecordIO::ReadCount(file, count, 1))
            return;
        // Collected apart from the member, so that a refused record leaves the fresh "Default"
        // list in place.
        std::vector<Core::SmartPtr<Playlist>> loaded;
        for (uint32_t i = 0; i < count && !file.HasReadError(); ++i)
        {
            Core::SmartPtr<Playlist> playlist;
            Core::ReadSmartPointer(file, playlist);
            if (playlist != nullptr)
                loaded.push_back(playlist);
        }
        Core::SmartPtr<Playlist> current;
        Core::ReadSmartPointer(file, current);
        // The current list is held through the list of lists only: one
        // outside it would be freed when the read ends.
        if (current != nullptr && std::find(loaded.begin(), loaded.end(), current) == loaded.end())
        {
            file.SetReadError();
            return;
        }
        // This frees the old lists, so currentPlaylist has to be set again right after. With no
        // current list saved, the first one takes over.
        playlists = loaded;
        currentPlaylist = current != nullptr ? current.Get() : loaded.empty() ? nullptr : playlists.front().Get();

        uint8_t playingFlag = 0;
        uint8_t repeatFlag = 0;
        uint8_t shuffleFlag = 0;
        uint8_t wasSounding = 0;
        file.ReadValue(currentTrack);
        file.ReadValue(repeatCounter);
        file.ReadValue(playingFlag);
        file.ReadValue(repeatFlag);
        file.ReadValue(shuffleFlag);
        // A volume no setter takes would silence every track to come.
        float storedVolume = volume;
        if (file.ReadValue(storedVolume) && storedVolume >= 0.0f)
            volume = storedVolume;
        float storedFadeTime = 0.0f;
        file.ReadValue(storedFadeTime);
        // Goes through the setter, so a negative stored time becomes 0.
        SetFadeTime(storedFadeTime);
        file.ReadValue(volumeRamp);
        file.ReadValue(fadeRate);
        file.ReadValue(elapsed);
        file.ReadValue(wasSounding);
        playing = playingFlag != 0;
        repeat = repeatFlag != 0;
        shuffle = shuffleFlag != 0;
        // Checked before any start, so a record that broke off does not set music going.
        if (file.HasReadError())
            return;
        if (SoundAccess::AreStartsHeld())
        {
            startOnceLoaded = wasSounding != 0;
            // Waits even when nothing was sounding, because StartOnceLoaded also takes the sound
            // data anew.
            SoundAccess::Wait(*this);
        }
        else if (wasSounding != 0)
        {
            // The track starts from its beginning: PlayMusic resets the elapsed time and repeat
            // counter just read.
            PlayMusic(currentTrack);
        }
    }
}
