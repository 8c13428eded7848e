// The sound game object: its data, source, placement, per-frame step and
// saved record.

#include "Audio_ObjectFixture.h"
#include "Core_File.h"
#include "Marrowgate_Layer.h"
#include "Marrowgate_Sound.h"

using namespace AudioTest;

namespace
{

    using SoundTest = AudioObjectTest;

    // Counts how often a frame step reaches the virtual Update. It still forwards to the base, so
    // the sound behaves as an ordinary one.
    class CountingSound : public Marrowgate::Sound
    {
    public:
        using Sound::Sound;
        void Update(float dt) override
        {
            Sound::Update(dt);
            ++updates;
        }
        int updates = 0;
    };
}

TEST_F(SoundTest, SoundsShareDataByFileAndLoopPoint)
{
    const Core::String path = Str(WriteToneWav("shared.wav", 0.2, 1, 8000));
    Core::SmartPtr<Marrowgate::Sound> a = MARROW_NEW Marrowgate::Sound(path, 0, 1.0f, false, 0.0f, false);
    Core::SmartPtr<Marrowgate::Sound> b = MARROW_NEW Marrowgate::Sound(path, 0, 1.0f, false, 0.0f, false);
    // Differs from a and b in both the looping flag and the loop point, so it must get data of its
    // own. Its two buffers go with the intro-and-loop mode the source reports after Play.
    Core::SmartPtr<Marrowgate::Sound> c = MARROW_NEW Marrowgate::Sound(path, 0, 1.0f, true, 0.5f, false);
    ASSERT_NE(a->GetSoundData(), nullptr);
    EXPECT_EQ(a->GetSoundData(), b->GetSoundData());
    EXPECT_NE(a->GetSoundData(), c->GetSoundData());
    EXPECT_EQ(c->GetSoundData()->GetBufferCount(), 2u);
    EXPECT_EQ(a->GetFileName(), path);
    ASSERT_TRUE(c->Play(false));
    EXPECT_EQ(c->GetSource()->GetMode(), Audio::SoundSource::ModeIntroAndLoop);

    // Over 256 KiB of PCM: streamed, unless preloaded.
    const Core::String large = Str(WriteToneWav("large.wav", 9.0, 1, 16000));
    // Nine seconds of mono 16-bit sound at 16000 Hz are 9 * 16000 * 2 = 288000 bytes, past the
    // 262144 of 256 KiB. Only the last argument differs between these two sounds, and the first is
    // still alive when the second is made, so the preload flag must keep their data apart too.
    Core::SmartPtr<Marrowgate::Sound> streamed = MARROW_NEW Marrowgate::Sound(large, 0, 1.0f, false, 0.0f, false);
    Core::SmartPtr<Marrowgate::Sound> preloaded = MARROW_NEW Marrowgate::Sound(large, 0, 1.0f, false, 0.0f, true);
    EXPECT_EQ(streamed->GetSoundData()->GetBufferSize(), 16000u);
    EXPECT_EQ(preloaded->GetSoundData()->GetBufferCount(), 1u);

    // A file that cannot be found still gives a usable object: it has no data, and Play reports
    // false.
    Core::SmartPtr<Marrowgate::Sound> missing =
        MARROW_NEW Marrowgate::Sound(Str(ScratchFolder() + "missing.wav"), 0, 1.0f, false, 0.0f, false);
    EXPECT_EQ(missing->GetSoundData(), nullptr);
    EXPECT_FALSE(missing->Play(false));
}

TEST_F(SoundTest, PlacementFollowsTheSpatialMode)
{
    const Core::String path = Str(WriteToneWav("placed.wav", 0.5, 1, 8000));
    // The 5 given here comes back as the z expected in mode 2.
    Core::SmartPtr<Marrowgate::Layer> layer = MARROW_NEW Marrowgate::Layer(5.0f);

    // Mode 0 ignores the position and stays at the origin relative to the listener. Mode 1 takes
    // the sound's x and y with z 0, and mode 2 adds the layer's 5 as z.
    struct Case
    {
        int32_t mode;
        bool relative;
        float expected[3];
    } cases[] = {{0, true, {0.0f, 0.0f, 0.0f}}, {1, false, {10.0f, 20.0f, 0.0f}}, {2, false, {10.0f, 20.0f, 5.0f}}};
    for (const Case& c : cases)
    {
        // Looping, so the half-second tone cannot end and lose its source before the checks below.
        Core::SmartPtr<Marrowgate::Sound> sound = MARROW_NEW Marrowgate::Sound(path, c.mode, 7.0f, true, 0.0f, false);
        sound->SetLayer(layer.Get());
        sound->SetPosition(10.0f, 20.0f);
        ASSERT_TRUE(sound->Play(false));
        sound->UpdateFrame(0.016f);
        Audio::SoundSource* source = sound->GetSource();
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->IsRelative(), c.relative) << c.mode;
        EXPECT_FLOAT_EQ(source->GetReferenceDistance(), 7.0f) << c.mode;
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(source->GetPosition()[i], c.expected[i]) << c.mode << " " << i;
        // The sound was only pointed at the layer, not added to it, so the link is undone by hand
        // before the sound goes.
        sound->SetLayer(nullptr);
    }
}

TEST_F(SoundTest, SourceIsGivenBackWhenFinishedAndUpdateRunsOncePerFrame)
{
    const Core::String path = Str(WriteToneWav("short.wav", 0.1, 1, 8000));
    Core::SmartPtr<CountingSound> sound = MARROW_NEW CountingSound(path, 0, 1.0f, false, 0.0f, false);
    // One source exists before this sound plays. Below, a count of 2 means the sound holds one as
    // well, and 1 means it has given it back.
    EXPECT_EQ(engine.GetSourceCount(), 1u);
    ASSERT_TRUE(sound->Play(false));
    EXPECT_FALSE(sound->Play(false));  // still playing
    EXPECT_TRUE(sound->Play(true));    // restarted
    Audio::SoundSource* first = sound->GetSource();
    // Still 2 after the restart: playing again does not take a second source.
    EXPECT_EQ(engine.GetSourceCount(), 2u);

    sound->UpdateFrame(0.016f);
    EXPECT_EQ(sound->updates, 1);
    EXPECT_EQ(sound->GetSource(), first);

    // The pointer stays good during the wait because the sound keeps its source until the next
    // UpdateFrame, even when the tone has ended.
    ASSERT_TRUE(WaitFor([&] { return !first->IsPlayingFlag(); }, 3.0));
    sound->UpdateFrame(0.016f);
    // The step that gives the source back still runs Update, and just once.
    EXPECT_EQ(sound->updates, 2);
    EXPECT_EQ(sound->GetSource(), nullptr);
    EXPECT_EQ(engine.GetSourceCount(), 1u);
    ASSERT_TRUE(sound->Play(false));
    EXPECT_NE(sound->GetSource(), nullptr);
}

TEST_F(SoundTest, VolumeAndPitchOutOfRangeAreIgnored)
{
    Core::SmartPtr<Marrowgate::Sound> sound =
        MARROW_NEW Marrowgate::Sound(Str(WriteToneWav("v.wav", 0.3, 1, 8000)), 0, 1.0f, false, 0.0f, false);
    // Set before there is a source: the sound keeps both values and hands them to the source when
    // Play takes one. The -1 and the 0 that follow must leave 0.5 and 2 in place.
    sound->SetVolume(0.5f);
    sound->SetPitch(2.0f);
    sound->SetVolume(-1.0f);
    sound->SetPitch(0.0f);
    EXPECT_FLOAT_EQ(sound->GetVolume(), 0.5f);
    EXPECT_FLOAT_EQ(sound->GetPitch(), 2.0f);
    ASSERT_TRUE(sound->Play(false));
    EXPECT_FLOAT_EQ(sound->GetSource()->GetGain(), 0.5f);
    EXPECT_FLOAT_EQ(sound->GetSource()->GetPitch(), 2.0f);
    // The same refusal, now while a source is playing.
    sound->SetPitch(-3.0f);
    EXPECT_FLOAT_EQ(sound->GetPitch(), 2.0f);

    sound->Destroy();  // stops its source and gives it back
    EXPECT_EQ(sound->GetSource(), nullptr);
    EXPECT_EQ(engine.GetSourceCount(), 1u);
}

TEST_F(SoundTest, SavedSoundReloadsFromTheSoundsFolderAndResumes)
{
    const Core::String path = WriteResourceTone("saved.wav", 1.0, 0.5);
    Core::SmartPtr<Marrowgate::Sound> sound = MARROW_NEW Marrowgate::Sound(path, 2, 3.0f, true, 0.0f, false);
    ASSERT_NE(sound->GetSoundData(), nullptr);
    sound->SetName("music");
    sound->SetVolume(0.25f);
    ASSERT_TRUE(sound->Play(false));

    // The record is read back from the same memory file straight after it is written, with the
    // original sound still alive.
    Core::MemoryFile file;
    file.WriteObject(sound.Get());
    Core::SmartPtr<Marrowgate::Sound> loaded;
    Core::ReadSmartPointer(file, loaded);
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(file.HasReadError());
    // Reloaded from the game's sounds folder by its name alone.
    EXPECT_EQ(loaded->GetFileName(), path);
    EXPECT_EQ(loaded->GetName(), "music");
    EXPECT_EQ(loaded->GetSpatialMode(), 2);
    EXPECT_FLOAT_EQ(loaded->GetIntensity(), 3.0f);
    EXPECT_TRUE(loaded->GetLooping());
    EXPECT_FLOAT_EQ(loaded->GetVolume(), 0.25f);
    // The same file with the same settings finds the data the original still holds, instead of
    // loading a second copy.
    EXPECT_EQ(loaded->GetSoundData(), sound->GetSoundData());
    // It was playing when saved, so it plays again.
    ASSERT_NE(loaded->GetSource(), nullptr);
    EXPECT_TRUE(loaded->IsPlaying());

    // A sound opened by a host path (slashes) is stored by its name alone
    // as well, and reloads from the sounds folder.
    const Core::String resource = WriteResourceTone("slashed.wav", 0.2, 0.5);
    // The copy has the same base name in another folder. Getting the resource path back after the
    // reload therefore shows that the host folder was not stored.
    const std::string base = std::string(Core::GetFileName(resource).c_str());
    const std::string hostPath = ScratchFolder() + base;
    // The resource path must be turned into a host path before the standard library can open it.
    // Overwriting lets the test run again when an earlier run stopped at an ASSERT and left its
    // copy behind.
    std::filesystem::copy_file(PAL::ToHostPath(resource.c_str()), hostPath,
                               std::filesystem::copy_options::overwrite_existing);
    Core::SmartPtr<Marrowgate::Sound> slashed = MARROW_NEW Marrowgate::Sound(Str(hostPath), 0, 1.0f, false, 0.0f, false);
    ASSERT_NE(slashed->GetSoundData(), nullptr);
    Core::MemoryFile second;
    second.WriteObject(slashed.Get());
    Core::SmartPtr<Marrowgate::Sound> reloaded;
    Core::ReadSmartPointer(second, reloaded);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->GetFileName(), resource);
    EXPECT_NE(reloaded->GetSoundData(), nullptr);
    EXPECT_EQ(reloaded->GetSource(), nullptr);  // it was not playing
    std::filesystem::remove(hostPath);
}
