// The sound engine on OpenAL Soft's wave-file backend: static, intro-and-loop
// and streamed sound data, sources and their update thread, and what the
// device recorded.

#include "Audio_TestSupport.h"
#include "ChildProcess.h"
#include "Sound_Engine.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <string>

using namespace AudioTest;

namespace
{

    // A short interval keeps the tests short; the game uses 30 ms.
    constexpr int32_t TestInterval = 5;

    ALint BufferSize(uint32_t buffer)
    {
        ALint size = -1;
        alGetBufferi(buffer, AL_SIZE, &size);
        return size;
    }

    ALint SourceInt(const Audio::SoundSource* source, ALenum what)
    {
        ALint value = -1;
        alGetSourcei(source->GetOpenALSource(), what, &value);
        return value;
    }

    class SoundEngineTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ASSERT_TRUE(engine.Init(-1, TestInterval)); }

        Audio::SoundEngine engine;
    };

    // In a child of its own with no device to open: everything answers.
    void InitWithoutADevice()
    {
        Audio::SoundEngine engine;
        for (int32_t index : {-1, 0, 7})
        {
            EXPECT_FALSE(engine.Init(index, 30));
            EXPECT_FALSE(engine.IsInitialised());
            EXPECT_FALSE(engine.IsUpdateThreadRunning());
        }
        EXPECT_EQ(engine.GetSourceCount(), 0u);
        EXPECT_EQ(engine.Shutdown(), 0);
        EXPECT_EQ(engine.LoadSound(Str(WriteToneWav("silent.wav", 0.1, 1, 8000)), 262144), nullptr);
        EXPECT_EQ(engine.CreateSource(nullptr, true, false), nullptr);
        EXPECT_FALSE(engine.Play(nullptr));
        engine.ReleaseAllSources();
    }
}

// OpenAL Soft reads its configuration once per process: the test runs again
// in a program of its own, given one with no backend that can open, and ends
// as a test program does.
TEST(SoundEngineNoDevice, WithoutADeviceTheGameRunsSilent)
{
    if (TestSupport::ChildRole() != nullptr)
        return InitWithoutADevice();
    const std::string configuration = ScratchPath("child.conf");
    const std::string noBackend = "[general]\ndrivers = nosuchbackend\n";
    WriteFile(configuration, Bytes(noBackend.begin(), noBackend.end()));
    TestSupport::TestChild child("no device", {"ALSOFT_CONF=" + configuration});
    ASSERT_TRUE(child.IsStarted());
    EXPECT_TRUE(child.Wait().ExitedWith(0)) << child.GetOutput();
}

TEST(SoundEngineLife, InitShutdownAndInitAgain)
{
    Audio::SoundEngine engine;
    EXPECT_EQ(engine.Shutdown(), 0);
    ASSERT_TRUE(engine.Init(-1, 30));
    EXPECT_FALSE(engine.Init(-1, 30));
    EXPECT_TRUE(engine.IsUpdateThreadRunning());
    EXPECT_EQ(engine.GetSourceCount(), 1u);  // the listener-relative one
    EXPECT_FALSE(engine.GetVendor().empty());
    EXPECT_EQ(engine.GetDistanceModel(), 2);

    // Shut down while a sound plays: the thread ends, sources and buffers go.
    Audio::SoundData* data = engine.LoadSound(Str(WriteToneWav("life.wav", 1.0, 1, 8000)), 262144);
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(engine.Play(engine.CreateSource(data, true, true)));
    EXPECT_EQ(engine.Shutdown(), 1);
    EXPECT_FALSE(engine.IsInitialised());
    EXPECT_FALSE(engine.IsUpdateThreadRunning());
    EXPECT_EQ(engine.GetSourceCount(), 0u);
    EXPECT_EQ(engine.GetSoundDataCount(), 0u);
    EXPECT_EQ(engine.Shutdown(), 0);

    ASSERT_TRUE(engine.Init(7, 30));  // past the device list: the default device
    EXPECT_TRUE(engine.IsUpdateThreadRunning());
}

TEST_F(SoundEngineTest, LoadSoundChoosesStaticOrStreamed)
{
    // 16-bit stereo at 11025 Hz: 44100 bytes a second.
    Audio::SoundData* small = engine.LoadSound(Str(WriteToneWav("small.wav", 100.0 * 1024 / 44100, 2, 11025)), 262144);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->GetBufferCount(), 1u);
    EXPECT_EQ(BufferSize(small->GetBuffers()[0]), static_cast<ALint>(small->GetDataSize()));
    EXPECT_EQ(small->GetDecodeBuffer(), nullptr);

    Audio::SoundData* large = engine.LoadSound(Str(WriteToneWav("large.wav", 1024.0 * 1024 / 44100, 2, 11025)), 262144);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->GetBufferCount(), 2u);
    EXPECT_EQ(large->GetBufferSize(), 22048u);  // half of 44100, in whole 4-byte frames
    EXPECT_EQ(BufferSize(large->GetBuffers()[0]), 22048);
    EXPECT_EQ(BufferSize(large->GetBuffers()[1]), 22048);

    // 8-bit mono at 11025 Hz: half a second is 5512 bytes.
    Bytes chunks;
    PutChunk(chunks, "fmt ", PlainFormat(1, 11025, 8));
    PutChunk(chunks, "data", Bytes(300000, 128));
    const std::string eight = ScratchPath("eight.wav");
    WriteFile(eight, Riff(chunks));
    Audio::SoundData* streamed = engine.LoadSound(Str(eight), 262144);
    ASSERT_NE(streamed, nullptr);
    EXPECT_EQ(streamed->GetBufferSize(), 5512u);

    // Streamed data is never cached, static data is.
    EXPECT_EQ(engine.GetCacheSize(), 1u);
    EXPECT_EQ(engine.GetSoundDataCount(), 3u);
    EXPECT_EQ(engine.LoadSound(Str(ScratchFolder() + "missing.wav"), 262144), nullptr);
}

TEST_F(SoundEngineTest, IntroAndLoopSplitAndCache)
{
    // 1001 frames of 16-bit stereo: a quarter is 1001 bytes, cut to 1000.
    Bytes chunks;
    PutChunk(chunks, "fmt ", PlainFormat(2, 8000, 16));
    PutChunk(chunks, "data", Bytes(4004, 0));
    const Core::String path = Str(ScratchPath("intro.wav"));
    WriteFile(path.c_str(), Riff(chunks));

    Audio::SoundData* quarter = engine.CreateStaticSound(path, 0.25f);
    ASSERT_NE(quarter, nullptr);
    ASSERT_EQ(quarter->GetBufferCount(), 2u);
    EXPECT_EQ(BufferSize(quarter->GetBuffers()[0]), 1000);
    EXPECT_EQ(BufferSize(quarter->GetBuffers()[1]), 3004);
    EXPECT_EQ(engine.FindSoundData(path, 0.25f), quarter);
    EXPECT_EQ(engine.CreateStaticSound(path, 0.25f) != quarter, true);  // a create always makes one
    EXPECT_EQ(engine.FindSoundData(path, 0.25f), quarter);              // the first entry is found

    Audio::SoundData* clamped = engine.CreateStaticSound(path, 1.5f);
    ASSERT_NE(clamped, nullptr);
    EXPECT_FLOAT_EQ(clamped->GetLoopPoint(), 1.0f);
    EXPECT_EQ(BufferSize(clamped->GetBuffers()[1]), 4);  // never an empty loop part
    EXPECT_EQ(engine.FindSoundData(path, 1.0f), clamped);
    EXPECT_EQ(engine.FindSoundData(path, 0.5f), nullptr);

    // A negative loop point means a plain static sound.
    Audio::SoundData* negative = engine.CreateStaticSound(path, -0.5f);
    ASSERT_NE(negative, nullptr);
    EXPECT_EQ(negative->GetBufferCount(), 1u);
    Audio::SoundSource* source = engine.CreateSource(negative, true, false);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetMode(), Audio::SoundSource::ModeStatic);
    Audio::SoundSource* intro = engine.CreateSource(quarter, true, true);
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->GetMode(), Audio::SoundSource::ModeIntroAndLoop);
}

TEST_F(SoundEngineTest, SettersAndModels)
{
    EXPECT_TRUE(engine.SetDistanceModel(9));
    EXPECT_EQ(engine.GetDistanceModel(), 9);
    EXPECT_TRUE(engine.SetDistanceModel(3));
    EXPECT_EQ(alGetInteger(AL_DISTANCE_MODEL), AL_LINEAR_DISTANCE);
    EXPECT_TRUE(engine.SetMasterVolume(0.5f));
    EXPECT_FLOAT_EQ(engine.GetMasterVolume(), 0.5f);
    EXPECT_FALSE(engine.SetMasterVolume(-1.0f));
    EXPECT_FLOAT_EQ(engine.GetMasterVolume(), 0.5f);
    EXPECT_TRUE(engine.SetListenerPosition(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(engine.GetListenerPosition()[2], 3.0f);

    Audio::SoundData* data = engine.LoadSound(Str(WriteToneWav("set.wav", 0.1, 1, 8000)), 262144);
    Audio::SoundSource* source = engine.CreateSource(data, false, false);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->SetGain(0.25f));
    EXPECT_FALSE(source->SetGain(-2.0f));
    EXPECT_FLOAT_EQ(source->GetGain(), 0.25f);
    EXPECT_FALSE(source->SetPitch(-1.0f));
    EXPECT_FLOAT_EQ(source->GetPitch(), 1.0f);
    EXPECT_TRUE(source->SetPosition(10.0f, 20.0f, 5.0f));
    EXPECT_FLOAT_EQ(source->GetPosition()[0], 10.0f);

    for (Audio::SoundSource* none : {static_cast<Audio::SoundSource*>(nullptr)})
    {
        EXPECT_FALSE(engine.Play(none));
        EXPECT_FALSE(engine.Stop(none));
        EXPECT_FALSE(engine.Rewind(none));
        EXPECT_FALSE(engine.Pause(none));
        EXPECT_FALSE(engine.IsPlaying(none));
        EXPECT_FALSE(engine.ReleaseSource(none));
    }
    EXPECT_EQ(engine.CreateSource(nullptr, true, false), nullptr);
    EXPECT_TRUE(engine.ReleaseSource(source));
    EXPECT_FALSE(engine.ReleaseSource(source));
}

// The setters skip values a source or the listener has already; those a new
// source or a new context starts with must still be known for what they are.
TEST_F(SoundEngineTest, SettersReachOpenALWithEveryValueItDoesNotHave)
{
    Audio::SoundData* data = engine.LoadSound(Str(WriteToneWav("same.wav", 0.1, 1, 8000)), 262144);
    Audio::SoundSource* source = engine.CreateSource(data, false, false);
    ASSERT_NE(source, nullptr);
    const ALuint name = source->GetOpenALSource();
    const auto alValue = [name](ALenum property) {
        ALfloat value = -1.0f;
        alGetSourcef(name, property, &value);
        return value;
    };
    EXPECT_FLOAT_EQ(source->GetReferenceDistance(), alValue(AL_REFERENCE_DISTANCE));
    EXPECT_TRUE(source->SetReferenceDistance(0.0f));
    EXPECT_FLOAT_EQ(alValue(AL_REFERENCE_DISTANCE), 0.0f);
    EXPECT_TRUE(source->SetGain(1.0f));
    EXPECT_TRUE(source->SetGain(0.5f));
    EXPECT_TRUE(source->SetGain(0.5f));
    EXPECT_FLOAT_EQ(alValue(AL_GAIN), 0.5f);

    // A listener placed before a shutdown is placed again in the new context.
    ASSERT_TRUE(engine.SetListenerPosition(4.0f, 5.0f, 6.0f));
    engine.Shutdown();
    ASSERT_TRUE(engine.Init(-1, TestInterval));
    ASSERT_TRUE(engine.SetListenerPosition(4.0f, 5.0f, 6.0f));
    ALfloat at[3] = {};
    alGetListenerfv(AL_POSITION, at);
    EXPECT_FLOAT_EQ(at[0], 4.0f);
    EXPECT_FLOAT_EQ(at[2], 6.0f);
}

TEST_F(SoundEngineTest, PlayPauseAndThePlayingFlag)
{
    Audio::SoundData* data = engine.LoadSound(Str(WriteToneWav("flag.wav", 0.3, 1, 8000)), 262144);
    Audio::SoundSource* source = engine.CreateSource(data, true, false);
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(engine.IsPlayingFlag(source));
    ASSERT_TRUE(engine.Play(source));
    EXPECT_TRUE(engine.IsPlayingFlag(source));
    EXPECT_FALSE(engine.Play(source));  // already playing
    EXPECT_TRUE(engine.IsPlaying(source));

    ASSERT_TRUE(engine.Pause(source));
    EXPECT_FALSE(engine.IsPlaying(source));
    EXPECT_TRUE(engine.IsPlayingFlag(source));
    PAL::Sleep(50);
    EXPECT_TRUE(engine.IsPlayingFlag(source));  // paused is not finished
    ASSERT_TRUE(engine.Play(source));           // resumes

    // The update thread sees it finish and clears the flag.
    EXPECT_TRUE(WaitFor([&] { return !engine.IsPlayingFlag(source); }, 3.0));
    EXPECT_FALSE(engine.IsPlaying(source));
    ASSERT_TRUE(engine.Play(source));
    EXPECT_TRUE(engine.Stop(source));
    EXPECT_FALSE(engine.IsPlayingFlag(source));
}

TEST_F(SoundEngineTest, IntroAndLoopWithoutLoopingFinishes)
{
    Audio::SoundData* data = engine.CreateStaticSound(Str(WriteToneWav("once.wav", 0.2, 1, 8000)), 0.5f);
    Audio::SoundSource* source = engine.CreateSource(data, true, false);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(engine.Play(source));
    EXPECT_TRUE(WaitFor([&] { return !engine.IsPlayingFlag(source); }, 3.0));
}

TEST_F(SoundEngineTest, StreamedSourceEndsStoppedAtItsStart)
{
    // 0.3 s through buffers of 0.05 s: the ring is refilled several times.
    Audio::SoundData* data = engine.CreateStreamedSound(Str(WriteToneWav("stream.wav", 0.3, 1, 8000)), 0.05f, 2);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetBufferSize(), 800u);
    Audio::SoundSource* source = engine.CreateSource(data, true, false);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetMode(), Audio::SoundSource::ModeStreamed);
    ASSERT_TRUE(engine.Play(source));
    ASSERT_TRUE(WaitFor([&] { return !engine.IsPlayingFlag(source); }, 3.0));
    EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), AL_INITIAL);
    EXPECT_EQ(SourceInt(source, AL_BUFFERS_QUEUED), 2);
    EXPECT_EQ(SourceInt(source, AL_SAMPLE_OFFSET), 0);

    // Stopped half-way, it also waits at the start with its first buffers.
    ASSERT_TRUE(engine.Play(source));
    PAL::Sleep(120);
    ASSERT_TRUE(engine.Stop(source));
    EXPECT_FALSE(engine.IsPlayingFlag(source));
    EXPECT_EQ(SourceInt(source, AL_BUFFERS_QUEUED), 2);
    EXPECT_EQ(SourceInt(source, AL_SAMPLE_OFFSET), 0);
    ASSERT_TRUE(engine.Play(source));
    EXPECT_TRUE(WaitFor([&] { return !engine.IsPlayingFlag(source); }, 3.0));
}

TEST_F(SoundEngineTest, LoopingStreamContinuesPastItsEnd)
{
    Audio::SoundData* data = engine.CreateStreamedSound(Str(WriteToneWav("loop.wav", 0.15, 1, 8000)), 0.05f, 2);
    Audio::SoundSource* source = engine.CreateSource(data, true, true);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(engine.Play(source));
    PAL::Sleep(600);
    EXPECT_TRUE(engine.IsPlayingFlag(source));
    EXPECT_TRUE(engine.IsPlaying(source));
    ASSERT_TRUE(engine.Stop(source));
    engine.Shutdown();

    // What was heard: the 0.15 s tone went on for most of the 0.6 s.
    const int window = OutputRate / 100;
    const std::vector<double> envelope = Envelope(ReadRecordedOutput(), window);
    EXPECT_GT(SecondsAbove(envelope, window, 0.1), 0.45);
}

TEST_F(SoundEngineTest, RecordedOutputFollowsIntroAndLoop)
{
    // A loud intro (first quarter) and a quiet loop part.
    const uint32_t rate = 8000;
    const double seconds = 0.4;
    Bytes chunks;
    PutChunk(chunks, "fmt ", PlainFormat(1, rate, 16));
    PutChunk(chunks, "data", Tone16(static_cast<uint32_t>(seconds * rate), 1, rate, 440.0,
                                    [](double t) { return t < 0.1 ? 0.8 : 0.2; }));
    const std::string path = ScratchPath("introloop.wav");
    WriteFile(path, Riff(chunks));

    Audio::SoundData* data = engine.CreateStaticSound(Str(path), 0.25f);
    Audio::SoundSource* source = engine.CreateSource(data, true, true);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(engine.Play(source));
    PAL::Sleep(1000);
    EXPECT_TRUE(engine.IsPlayingFlag(source));
    engine.Shutdown();

    const int window = OutputRate / 100;
    const std::vector<double> envelope = Envelope(ReadRecordedOutput(), window);
    const int start = FirstAbove(envelope, 0.05);
    ASSERT_GE(start, 0);
    // Loud for the 0.1 s intro only, then quiet and still going long after
    // the file's own 0.4 s.
    EXPECT_NEAR(SecondsAbove(envelope, window, 0.35), 0.1, 0.03);
    ASSERT_GT(envelope.size(), static_cast<std::size_t>(start + 80));
    for (int i = start + 20; i < start + 80; ++i)
        EXPECT_NEAR(envelope[i], 0.2 / std::sqrt(2.0), 0.04) << "window " << i;
}
