/*
 * Keeps a sound's settings and plays them through the engine that SoundAccess finds. Play borrows
 * a source, UpdateFrame moves it with the object and hands it back once it has stopped, and the
 * setters for volume, pitch and looping write to the field and to the live source. The data and
 * source pointers belong to one engine generation; when that changes, Revalidate drops them and
 * takes the data again by file name. Code that uses the raw pointers therefore calls Revalidate or
 * checks GetSource first. Saved games and network sync carry the settings and the playing state.
 */
#include "Marrowgate_Sound.h"

#include "Core_ClassRegistrar.h"
#include "Core_File.h"
#include "Marrowgate_Camera.h"
#include "Marrowgate_Game.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_RecordIO.h"
#include "Marrowgate_SoundAccess.h"
#include "Sound_Engine.h"

namespace Marrowgate
{
    namespace
    {
        // Runs during static initialisation and registers Create under the same string that
        // GetClassName returns.
        const Core::ClassRegistrar soundRegistrar("Marrowgate::Sound", &Sound::Create);

        // The name without its folders, whichever separator they use, so a
        // saved name always stays below the sounds folder when reloaded.
        Core::String BaseName(const Core::String& path)
        {
            // For "Music/boss\theme.ogg" the last separator is at index 10, so the result starts
            // at 11: "theme.ogg". A name without a separator comes back whole.
            const std::size_t slash = path.find_last_of("\\/");
            return slash == Core::String::npos ? path : Core::SubstringFrom(path, slash + 1);
        }

        // An object that is missing or in no layer counts as depth 0, so a sound can still be
        // placed while there is no active listener.
        float DepthOf(const GameObject* object)
        {
            if (object == nullptr || object->GetLayer() == nullptr)
                return 0.0f;
            return object->GetLayer()->GetZOrder();
        }
    }

    Sound::Sound() = default;

    Sound::Sound(const Core::String& name, int32_t mode, float soundIntensity, bool loop, float soundLoopPoint,
                 bool preloaded)
    {
        Load(name, mode, soundIntensity, loop, soundLoopPoint, preloaded);
    }

    // The source stays null because two objects holding one source would both give it back.
    // startOnceLoaded also keeps its default: the copy is not in the waiting list. The generation
    // goes with soundData, since the pointer means nothing without it.
    Sound::Sound(const Sound& other)
        : GameObject(other),
          soundData(other.soundData),
          fileName(other.fileName),
          looping(other.looping),
          loopPoint(other.loopPoint),
          spatialMode(other.spatialMode),
          volume(other.volume),
          pitch(other.pitch),
          intensity(other.intensity),
          preload(other.preload),
          generation(other.generation)
    {
    }

    // A sound let go of gives its source back: nobody else would.
    Sound::~Sound()
    {
        // The waiting list holds plain pointers, so a sound destroyed while a saved game is being
        // read has to leave it, or StartWaiting would call into a dead object.
        SoundAccess::StopWaiting(*this);
        GiveBackSource();
    }

    Core::Object* Sound::Create()
    {
        return MARROW_NEW Sound();
    }

    void Sound::PushToScript(lua_State* state)
    {
        PushObjectToScript(state, this, "Sound");
    }

    const char* Sound::GetClassName() const
    {
        return "Marrowgate::Sound";
    }

    int Sound::GetSize() const
    {
        return static_cast<int>(sizeof(Sound));
    }

    void Sound::Load(const Core::String& name, int32_t mode, float soundIntensity, bool loop, float soundLoopPoint,
                     bool preloaded)
    {
        // A sound loaded anew plays the new file through a new source.
        GiveBackSource();
        // Has to follow GiveBackSource: TakeData clears the source pointer and stamps the present
        // generation, after which the old source could no longer be released.
        TakeData(name, soundLoopPoint, preloaded);
        preload = preloaded;
        loopPoint = soundLoopPoint;
        intensity = soundIntensity;
        looping = loop;
        spatialMode = mode;
        volume = 1.0f;
        pitch = 1.0f;
    }

    void Sound::TakeData(const Core::String& name, float soundLoopPoint, bool preloaded)
    {
        soundData = nullptr;
        source = nullptr;
        // Without an engine this is 0, and HoldsCurrent then compares 0 with 0, so the null
        // pointers count as current and are not looked up again until an engine appears with
        // another generation.
        generation = SoundAccess::GetGeneration();
        if (Audio::SoundEngine* engine = SoundAccess::GetSoundEngine())
        {
            soundData = engine->FindSoundData(name, soundLoopPoint);
            if (soundData == nullptr)
            {
                if (soundLoopPoint != 0.0f || preloaded)
                    soundData = engine->CreateStaticSound(name, soundLoopPoint);
                else
                    soundData = engine->LoadSound(name, Audio::SoundEngine::StreamThreshold);
            }
        }
        // Revalidate passes fileName itself as the name, so the field is overwritten here, after
        // the last use of that reference.
        if (soundData != nullptr)
            fileName = soundData->GetFileName();
    }

    bool Sound::HoldsCurrent() const
    {
        return generation == SoundAccess::GetGeneration();
    }

    void Sound::Revalidate()
    {
        if (HoldsCurrent())
            return;
        // The file name is kept only for data that existed: a sound that
        // had none stays without.
        if (fileName.empty())
        {
            soundData = nullptr;
            source = nullptr;
            generation = SoundAccess::GetGeneration();
            return;
        }
        // TakeData stamps the present generation, so further calls return at once until the engine
        // moves on again.
        TakeData(fileName, loopPoint, preload);
    }

    // A source from an earlier generation is forgotten without being released, because the engine
    // has already let go of it. The pointer ends up null either way, so Destroy, Release and the
    // destructor can follow one another and the source is given back once.
    void Sound::GiveBackSource()
    {
        Audio::SoundEngine* engine = SoundAccess::GetSoundEngine();
        if (engine != nullptr && source != nullptr && HoldsCurrent())
            engine->ReleaseSource(source);
        source = nullptr;
    }

    void Sound::StartOnceLoaded()
    {
        // Done even if the sound was not saved playing, since the data taken during the read went
        // away with the old level.
        Revalidate();
        if (startOnceLoaded)
            Play(false);
        startOnceLoaded = false;
    }

    void Sound::ForgetLoadedStart()
    {
        startOnceLoaded = false;
    }

    Sound* Sound::Clone() const
    {
        // This constructor goes through Load, which sets volume and pitch to 1, so both are copied
        // afterwards. The clone does not take over the playing state.
        Sound* clone = MARROW_NEW Sound(fileName, spatialMode, intensity, looping, loopPoint, preload);
        clone->SetVolume(volume);
        clone->SetPitch(pitch);
        clone->SetName(GetName());
        clone->SetPosition(GetPosition());
        // Comes last so that the script finds the clone with its name, position and settings in
        // place.
        if (HasScript())
            clone->CallOnClone(*this);
        return clone;
    }

    bool Sound::Play(bool restart)
    {
        Audio::SoundEngine* engine = SoundAccess::GetSoundEngine();
        if (engine == nullptr || IsReleased())
            return false;
        // Has to come before the null test, or a source pointer from an earlier generation would
        // be taken for a live one.
        Revalidate();
        // The spatial mode is handed over when the source is created. A source still held from an
        // earlier play is used again, and is stopped first if a restart is asked for.
        if (source == nullptr)
            source = engine->CreateSource(soundData, spatialMode == RelativeToListener, looping);
        else if (restart)
            engine->Stop(source);
        if (source == nullptr)
            return false;
        if (volume >= 0.0f)
            source->SetGain(volume);
        if (pitch > 0.0f)
            source->SetPitch(pitch);
        source->SetLooping(looping);
        return engine->Play(source);
    }

    void Sound::Stop()
    {
        // GetSource gives null for a source of an earlier generation, so the raw pointer is used
        // here just when it is current. The source stays held after the stop; UpdateFrame gives it
        // back.
        if (Audio::SoundEngine* engine = SoundAccess::GetSoundEngine(); engine != nullptr && GetSource() != nullptr)
            engine->Stop(source);
    }

    void Sound::Pause()
    {
        if (Audio::SoundEngine* engine = SoundAccess::GetSoundEngine(); engine != nullptr && GetSource() != nullptr)
            engine->Pause(source);
    }

    void Sound::Rewind()
    {
        if (Audio::SoundEngine* engine = SoundAccess::GetSoundEngine(); engine != nullptr && GetSource() != nullptr)
            engine->Rewind(source);
    }

    bool Sound::IsPlaying() const
    {
        const Audio::SoundSource* live = GetSource();
        return live != nullptr && live->IsPlayingState();
    }

    void Sound::SetVolume(float value)
    {
        // Negated so that NaN is turned away too: each comparison with NaN is false, and a test
        // for value < 0 would let it through.
        if (!(value >= 0.0f))
            return;
        volume = value;
        if (Audio::SoundSource* live = GetSource())
            live->SetGain(value);
    }

    void Sound::SetPitch(float value)
    {
        // The same test against NaN, but here 0 is refused as well, while a volume of 0 is
        // accepted.
        if (!(value > 0.0f))
            return;
        pitch = value;
        if (Audio::SoundSource* live = GetSource())
            live->SetPitch(value);
    }

    // While a source is live its own gain is reported, and the field otherwise. Save and
    // NetworkSyncSend write this value.
    float Sound::GetVolume() const
    {
        const Audio::SoundSource* live = GetSource();
        return live != nullptr ? live->GetGain() : volume;
    }

    float Sound::GetPitch() const
    {
        const Audio::SoundSource* live = GetSource();
        return live != nullptr ? live->GetPitch() : pitch;
    }

    void Sound::SetLooping(bool on)
    {
        looping = on;
        if (Audio::SoundSource* live = GetSource())
            live->SetLooping(on);
    }

    void Sound::Update(float dt)
    {
        GameObject::Update(dt);
    }

    // The base step already runs Update once; it is not run a second time.
    void Sound::UpdateFrame(float dt)
    {
        GameObject::UpdateFrame(dt);
        // The base step comes first, and the raw source pointer is used from here on, so it is
        // brought up to date in between.
        Revalidate();
        if (source == nullptr)
            return;
        // SetIntensity and NetworkSyncReceive change the field alone; this line brings the new
        // value to the source on the next frame.
        source->SetReferenceDistance(intensity);
        ApplyPosition();
        if (!source->IsPlayingFlag())
        {
            if (Audio::SoundEngine* engine = SoundAccess::GetSoundEngine())
                engine->ReleaseSource(source);
            source = nullptr;
        }
    }

    // Needs a source, which UpdateFrame has checked. For a sound at (10, 20) on a layer at Z 8,
    // with the listener's layer at Z 5, InListenerPlane gives (10, 20, 5) and AtLayerDepth gives
    // (10, 20, 8). RelativeToListener leaves the position alone.
    void Sound::ApplyPosition()
    {
        const Math::Point2D& at = GetPosition();
        if (spatialMode == InListenerPlane)
            source->SetPosition(at.x, at.y, DepthOf(Camera::GetActiveListener()));
        else if (spatialMode == AtLayerDepth)
            source->SetPosition(at.x, at.y, DepthOf(this));
    }

    void Sound::Destroy()
    {
        GameObject::Destroy();
        GiveBackSource();
    }

    // Taken out of its layer (or its level let go): no frame step is left
    // to give the source back once it stops.
    void Sound::Release()
    {
        GameObject::Release();
        GiveBackSource();
    }

    // Load reads these values back in the same order and widths, so a change here needs the same
    // change there.
    void Sound::Save(Core::File& file)
    {
        GameObject::Save(file);
        Core::WriteString(file, BaseName(fileName));
        file.WriteValue(spatialMode);
        file.WriteValue(loopPoint);
        RecordIO::WriteFlag(file, preload);
        file.WriteValue(GetVolume());
        file.WriteValue(GetPitch());
        file.WriteValue(intensity);
        RecordIO::WriteFlag(file, looping);
        RecordIO::WriteFlag(file, IsPlaying());
    }

    void Sound::Load(Core::File& file)
    {
        GameObject::Load(file);
        Core::String name;
        int32_t mode = 0;
        float storedLoopPoint = 0.0f;
        uint8_t storedPreload = 0;
        float storedVolume = 1.0f;
        float storedPitch = 1.0f;
        float storedIntensity = 0.0f;
        uint8_t storedLooping = 0;
        uint8_t playing = 0;
        Core::ReadString(file, name);
        file.ReadValue(mode);
        file.ReadValue(storedLoopPoint);
        file.ReadValue(storedPreload);
        file.ReadValue(storedVolume);
        file.ReadValue(storedPitch);
        file.ReadValue(storedIntensity);
        file.ReadValue(storedLooping);
        // All values are read into locals first, so a record cut short leaves the sound's own
        // settings as they were. The base part has been loaded by then.
        if (!file.ReadValue(playing) || file.HasReadError())
            return;
        const Core::String path = Game::GetDirectory() + "\\Resources\\Sounds\\" + BaseName(name);
        Load(path, mode, storedIntensity, storedLooping != 0, storedLoopPoint, storedPreload != 0);
        // Load has just set both to 1, so the stored values have to come after it. A value that
        // the setters refuse leaves the 1 in place.
        SetVolume(storedVolume);
        SetPitch(storedPitch);
        if (SoundAccess::AreStartsHeld())
        {
            startOnceLoaded = playing != 0;
            // A sound that was saved silent waits as well, because it too needs its data taken
            // anew after the read.
            SoundAccess::Wait(*this);
        }
        else if (playing != 0)
        {
            Play(false);
        }
    }

    void Sound::NetworkSyncSend(Core::File& stream)
    {
        GameObject::NetworkSyncSend(stream);
        stream.WriteValue(GetVolume());
        stream.WriteValue(GetPitch());
        stream.WriteValue(intensity);
        RecordIO::WriteFlag(stream, looping);
        RecordIO::WriteFlag(stream, IsPlaying());
    }

    void Sound::NetworkSyncReceive(Core::File& stream)
    {
        GameObject::NetworkSyncReceive(stream);
        float receivedVolume = 0.0f;
        float receivedPitch = 0.0f;
        float receivedIntensity = 0.0f;
        uint8_t receivedLooping = 0;
        uint8_t playing = 0;
        stream.ReadValue(receivedVolume);
        stream.ReadValue(receivedPitch);
        stream.ReadValue(receivedIntensity);
        stream.ReadValue(receivedLooping);
        // As in Load, nothing of the sound's own is changed until the whole message has been read.
        if (!stream.ReadValue(playing) || stream.HasReadError())
            return;
        SetLooping(receivedLooping != 0);
        intensity = receivedIntensity;
        SetVolume(receivedVolume);
        SetPitch(receivedPitch);
        // A sound already playing is left to run on, so repeated messages do not start it over.
        // Volume and pitch are set before this, and Play passes them to a new source.
        if (playing != 0 && !IsPlaying())
            Play(true);
        else if (playing == 0)
            Stop();
    }
}
