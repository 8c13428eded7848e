// The jukebox: track order, repeats, shuffle and cross-fade, checked on the
// order of the tracks it starts and on the loudness of what was recorded.

#include "Audio_ObjectFixture.h"
#include "Core_File.h"
#include "Marrowgate_Jukebox.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>

using namespace AudioTest;

namespace
{
    using JukeBoxTest = AudioObjectTest;

    // Drives the jukebox like a level does, with the real frame time, until
    // done() holds or the seconds have passed; notes each track it starts
    // (a new source, or the same one started again).
    template <class Done>
    std::vector<int32_t> Drive(Marrowgate::JukeBox& box, double seconds, Done done, std::size_t maxStarts = 1000)
    {
        std::vector<int32_t> started;
        if (box.GetCurrentSource() != nullptr)
            started.push_back(box.GetCurrentTrack());
        Audio::SoundSource* last = box.GetCurrentSource();
        float lastElapsed = box.GetElapsed();
        auto previous = std::chrono::steady_clock::now();
        const auto end = previous + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end && !done() && started.size() < maxStarts)
        {
            PAL::Sleep(5);
            const auto now = std::chrono::steady_clock::now();
            box.Update(std::chrono::duration<float>(now - previous).count());
            previous = now;
            if (box.GetCurrentSource() != nullptr && (box.GetCurrentSource() != last || box.GetElapsed() < lastElapsed))
                started.push_back(box.GetCurrentTrack());
            last = box.GetCurrentSource();
            lastElapsed = box.GetElapsed();
        }
        return started;
    }

    std::vector<int32_t> DriveToSilence(Marrowgate::JukeBox& box, double seconds)
    {
        return Drive(box, seconds, [&] { return box.GetCurrentSource() == nullptr && box.GetFadingSource() == nullptr; });
    }
}

TEST_F(JukeBoxTest, TracksPlayInOrderAndRepeatWhenAsked)
{
    Core::SmartPtr<Marrowgate::JukeBox> box = MARROW_NEW Marrowgate::JukeBox();
    box->SetTracks({WriteResourceTone("a.wav", 0.1, 0.3), WriteResourceTone("b.wav", 0.1, 0.3),
                    Core::String("\\nowhere\\missing.wav"), WriteResourceTone("c.wav", 0.1, 0.3)});
    ASSERT_EQ(box->GetPlaylists().size(), 1u);
    EXPECT_EQ(box->GetCurrentPlaylist()->GetName(), "Default");
    EXPECT_EQ(box->GetCurrentPlaylist()->GetTrackCount(), 3);  // the missing file is left out

    ASSERT_TRUE(box->PlayMusic(-1));
    EXPECT_EQ(DriveToSilence(*box, 3.0), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_TRUE(box->IsMeantToPlay());
    EXPECT_EQ(box->GetCurrentSource(), nullptr);

    box->SetRepeat(true);
    ASSERT_TRUE(box->PlayMusic(1));
    const std::vector<int32_t> order = Drive(*box, 3.0, [] { return false; }, 5);
    ASSERT_GE(order.size(), 5u);
    EXPECT_EQ(std::vector<int32_t>(order.begin(), order.begin() + 5), (std::vector<int32_t>{1, 2, 0, 1, 2}));
    box->StopMusic();
    EXPECT_FALSE(box->IsMeantToPlay());
    EXPECT_EQ(box->GetCurrentTrack(), -1);
}

TEST_F(JukeBoxTest, ShufflePlaysEveryTrackOnceBeforeAnyAgain)
{
    Core::SmartPtr<Marrowgate::JukeBox> box = MARROW_NEW Marrowgate::JukeBox();
    box->SetTracks({WriteResourceTone("a.wav", 0.05, 0.3), WriteResourceTone("b.wav", 0.05, 0.3),
                    WriteResourceTone("c.wav", 0.05, 0.3), WriteResourceTone("d.wav", 0.05, 0.3)});
    box->SetShuffle(true);
    box->SetRepeat(true);
    std::srand(7);
    ASSERT_TRUE(box->PlayMusic(-1));
    std::vector<int32_t> order;
    Drive(*box, 4.0, [&] {
        if (order.empty() || box->GetCurrentTrack() != order.back())
            if (box->GetCurrentSource() != nullptr)
                order.push_back(box->GetCurrentTrack());
        return order.size() >= 8;
    });
    ASSERT_GE(order.size(), 8u);
    for (int round = 0; round < 2; ++round)
    {
        std::vector<int32_t> played(order.begin() + round * 4, order.begin() + round * 4 + 4);
        std::sort(played.begin(), played.end());
        EXPECT_EQ(played, (std::vector<int32_t>{0, 1, 2, 3})) << "round " << round;
    }
    box->StopMusic();
}

TEST_F(JukeBoxTest, RepeatCountPlaysATrackAgainWithoutFading)
{
    Core::SmartPtr<Marrowgate::JukeBox> box = MARROW_NEW Marrowgate::JukeBox();
    box->SetTracks({WriteResourceTone("loud.wav", 0.15, 0.6), WriteResourceTone("quiet.wav", 0.15, 0.2)});
    box->GetCurrentPlaylist()->SetRepeatCount(0, 2);
    box->SetFadeTime(0.05f);
    ASSERT_TRUE(box->PlayMusic(0));
    EXPECT_EQ(DriveToSilence(*box, 3.0), (std::vector<int32_t>{0, 0, 0, 1}));
    PAL::Sleep(300);  // the device's own latency
    engine.Shutdown();

    // Heard three times in a row: about 0.45 s loud, then the quiet track.
    const int window = OutputRate / 100;
    const std::vector<double> envelope = Envelope(ReadRecordedOutput(), window);
    EXPECT_NEAR(SecondsAbove(envelope, window, 0.3), 0.42, 0.1);
    const double quiet = SecondsAbove(envelope, window, 0.05) - SecondsAbove(envelope, window, 0.2);
    EXPECT_NEAR(quiet, 0.12, 0.08);
}

TEST_F(JukeBoxTest, CrossFadeFollowsTheFadeTime)
{
    // Two 0.6 s tones of equal loudness at different pitches, 0.2 s fade.
    Core::SmartPtr<Marrowgate::JukeBox> box = MARROW_NEW Marrowgate::JukeBox();
    box->SetTracks({WriteResourceTone("first.wav", 0.6, 0.6, 440.0), WriteResourceTone("second.wav", 0.6, 0.6, 660.0)});
    box->SetFadeTime(-3.0f);
    EXPECT_FLOAT_EQ(box->GetFadeTime(), 0.0f);
    box->SetFadeTime(0.2f);
    ASSERT_TRUE(box->PlayMusic(0));
    EXPECT_EQ(DriveToSilence(*box, 3.0), (std::vector<int32_t>{0, 1}));
    PAL::Sleep(300);  // the device's own latency
    engine.Shutdown();

    const int window = OutputRate / 100;  // 10 ms
    const std::vector<double> envelope = Envelope(ReadRecordedOutput(), window);
    const double full = 0.6 / std::sqrt(2.0);
    const int start = FirstAbove(envelope, 0.02 * full);
    ASSERT_GE(start, 0);
    ASSERT_GT(envelope.size(), static_cast<std::size_t>(start + 100));
    auto at = [&](double seconds) { return envelope[static_cast<std::size_t>(start + seconds * 100)] / full; };
    // Fade in over 0.2 s, then full. The device takes gain changes once per
    // mixing period, so the ramp is only checked loosely.
    EXPECT_LT(at(0.03), at(0.1));
    EXPECT_LT(at(0.1), at(0.17));
    EXPECT_NEAR(at(0.1), 0.5, 0.25);
    EXPECT_NEAR(at(0.3), 1.0, 0.1);
    // In the middle of the cross-fade both tracks sound at half gain: the
    // sum of two unrelated tones at half amplitude is 1/sqrt(2) as loud.
    EXPECT_NEAR(at(0.5), std::sqrt(0.5), 0.15);
    EXPECT_NEAR(at(0.7), 1.0, 0.1);
    // About 1.0 s in all: 0.6 + 0.6 - 0.2 of overlap; the last track fades
    // out over its last 0.2 s. The jukebox is stepped by wall-clock time
    // while the device mixes on its own thread, so the sum is only as exact
    // as the two clocks agree.
    EXPECT_NEAR(SecondsAbove(envelope, window, 0.05 * full), 1.0, 0.15);
}

TEST_F(JukeBoxTest, PlayingTheCurrentTrackRestartsItWithoutFade)
{
    Core::SmartPtr<Marrowgate::JukeBox> box = MARROW_NEW Marrowgate::JukeBox();
    box->SetTracks({WriteResourceTone("a.wav", 0.5, 0.3), WriteResourceTone("b.wav", 0.5, 0.3)});
    box->SetFadeTime(0.2f);
    ASSERT_TRUE(box->PlayMusic(0));
    EXPECT_EQ(box->GetFadingSource(), nullptr);
    ASSERT_TRUE(box->PlayMusic(0));
    EXPECT_EQ(box->GetFadingSource(), nullptr);
    EXPECT_EQ(engine.GetSourceCount(), 2u);
    ASSERT_TRUE(box->PlayMusic(1));
    EXPECT_NE(box->GetFadingSource(), nullptr);
    box->StopMusic();
    DriveToSilence(*box, 2.0);
    EXPECT_EQ(engine.GetSourceCount(), 1u);

    EXPECT_FALSE(box->SetCurrentPlaylist("none"));
    Marrowgate::Playlist* empty = box->AddPlaylist("empty");
    EXPECT_EQ(box->FindPlaylist("empty"), empty);
    EXPECT_TRUE(box->SetCurrentPlaylist("empty"));
    EXPECT_FALSE(box->PlayMusic(0));
}

// The program may empty the current list under a playing track (the list's
// tracks are its to change): at the track's end nothing follows, with any
// choice of repeat and shuffle, and the jukebox stays usable.
TEST_F(JukeBoxTest, AListEmptiedUnderAPlayingTrackEndsTheMusic)
{
    const Core::String track = WriteResourceTone("emptied.wav", 0.1, 0.3);
    for (const bool shuffle : {false, true})
    {
        for (const bool repeat : {false, true})
        {
            SCOPED_TRACE(std::string("shuffle ") + (shuffle ? "on" : "off") + ", repeat " + (repeat ? "on" : "off"));
            Core::SmartPtr<Marrowgate::JukeBox> box = MARROW_NEW Marrowgate::JukeBox();
            box->SetTracks({track, track});
            box->SetShuffle(shuffle);
            box->SetRepeat(repeat);
            ASSERT_TRUE(box->PlayMusic(1));
            box->GetCurrentPlaylist()->GetTracks().clear();
            DriveToSilence(*box, 3.0);
            EXPECT_EQ(box->GetCurrentSource(), nullptr);
            EXPECT_FALSE(box->PlayMusic(-1));
            EXPECT_EQ(engine.GetSourceCount(), 1u);
        }
    }
}

TEST_F(JukeBoxTest, SavedJukeBoxReloadsItsTracksAndResumes)
{
    Core::SmartPtr<Marrowgate::JukeBox> box = MARROW_NEW Marrowgate::JukeBox();
    box->SetTracks({WriteResourceTone("a.wav", 1.0, 0.3), WriteResourceTone("b.wav", 1.0, 0.3)});
    box->GetCurrentPlaylist()->SetRepeatCount(1, 3);
    Marrowgate::Playlist* other = box->AddPlaylist("other");
    other->AddTrack(box->GetSoundData()[1]->GetFileName(), box->GetSoundData()[1]);
    box->SetRepeat(true);
    ASSERT_TRUE(box->PlayMusic(1));

    for (int cycle = 0; cycle < 2; ++cycle)
    {
        Core::MemoryFile file;
        file.WriteObject(box.Get());
        box->StopMusic();
        Core::SmartPtr<Marrowgate::JukeBox> loaded;
        Core::ReadSmartPointer(file, loaded);
        ASSERT_NE(loaded, nullptr);
        EXPECT_FALSE(file.HasReadError());
        // No second "Default" however often it is saved and loaded.
        ASSERT_EQ(loaded->GetPlaylists().size(), 2u) << cycle;
        EXPECT_EQ(loaded->GetPlaylists()[0]->GetName(), "Default");
        EXPECT_EQ(loaded->GetCurrentPlaylist(), loaded->GetPlaylists()[0].Get());
        ASSERT_EQ(loaded->GetCurrentPlaylist()->GetTrackCount(), 2);
        EXPECT_EQ(loaded->GetCurrentPlaylist()->GetTracks()[1].repeatCount, 3);
        EXPECT_EQ(loaded->GetPlaylists()[1]->GetTrackCount(), 1);
        EXPECT_TRUE(loaded->GetRepeat());
        // It was playing track 1: it plays track 1 again.
        EXPECT_EQ(loaded->GetCurrentTrack(), 1);
        EXPECT_TRUE(loaded->IsPlaying());
        box = loaded;
    }

    box->StopMusic();
    Core::MemoryFile stopped;
    stopped.WriteObject(box.Get());
    Core::SmartPtr<Marrowgate::JukeBox> silent;
    Core::ReadSmartPointer(stopped, silent);
    ASSERT_NE(silent, nullptr);
    EXPECT_EQ(silent->GetCurrentSource(), nullptr);
    EXPECT_FALSE(silent->IsMeantToPlay());
}

// A record whose music volume no setter takes (not a number, negative)
// loads at full volume: the volume would silence every track to come.
TEST_F(JukeBoxTest, AStoredVolumeNoSetterTakesIsIgnored)
{
    Core::SmartPtr<Marrowgate::JukeBox> box = MARROW_NEW Marrowgate::JukeBox();
    box->SetTracks({WriteResourceTone("a.wav", 1.0, 0.3)});
    ASSERT_TRUE(box->PlayMusic(0));
    box->SetMusicVolume(0.5f, 0.0f);
    box->StopMusic();
    Core::MemoryFile saved;
    saved.WriteObject(box.Get());
    std::vector<uint8_t> bytes(saved.GetData(), saved.GetData() + saved.GetSize());
    // The volume comes before four more numbers and the sounding byte.
    const std::size_t at = bytes.size() - 21;
    float volume = 0.0f;
    std::memcpy(&volume, &bytes[at], sizeof volume);
    ASSERT_EQ(volume, 0.5f);
    for (const float unfit : {std::numeric_limits<float>::quiet_NaN(), -2.0f})
    {
        std::memcpy(&bytes[at], &unfit, sizeof unfit);
        Core::MemoryFile file(bytes.data(), bytes.size());
        Core::SmartPtr<Marrowgate::JukeBox> loaded;
        Core::ReadSmartPointer(file, loaded);
        ASSERT_NE(loaded, nullptr);
        ASSERT_TRUE(loaded->PlayMusic(0));
        EXPECT_FLOAT_EQ(loaded->GetMusicVolume(), 1.0f) << unfit;
        loaded->StopMusic();
    }
}

// A damaged record whose current list is a list of its own, outside the
// jukebox's lists (here: the list count cut by one, so that the second list
// is read where the current one is named), is refused: that list would be
// freed when the read ends, the jukebox still playing from it.
TEST_F(JukeBoxTest, ACurrentListOutsideTheListsIsRefused)
{
    Core::SmartPtr<Marrowgate::JukeBox> box = MARROW_NEW Marrowgate::JukeBox();
    box->SetTracks({WriteResourceTone("a.wav", 0.1, 0.3)});
    box->AddPlaylist("other");
    Core::MemoryFile saved;
    saved.WriteObject(box.Get());
    std::vector<uint8_t> bytes(saved.GetData(), saved.GetData() + saved.GetSize());
    const std::string listClass = box->GetPlaylists()[0]->GetClassName();
    std::vector<uint8_t> countThenList = {2, 0, 0, 0, 1, static_cast<uint8_t>(listClass.size()), 0, 0, 0};
    countThenList.insert(countThenList.end(), listClass.begin(), listClass.end());
    auto at = std::search(bytes.begin(), bytes.end(), countThenList.begin(), countThenList.end());
    ASSERT_NE(at, bytes.end());
    *at = 1;
    // The fields after the current list take the back-reference's place and
    // a little more.
    bytes.insert(bytes.end(), 8, 0);

    Core::MemoryFile damaged(bytes.data(), bytes.size());
    Core::SmartPtr<Marrowgate::JukeBox> loaded;
    Core::ReadSmartPointer(damaged, loaded);
    damaged.FinishRead();
    EXPECT_TRUE(damaged.HasReadError());
    // Whatever the reader kept plays from one of its own lists.
    if (loaded != nullptr)
    {
        const auto& lists = loaded->GetPlaylists();
        const Marrowgate::Playlist* current = loaded->GetCurrentPlaylist();
        EXPECT_TRUE(current == nullptr || std::any_of(lists.begin(), lists.end(), [current](const auto& list) {
                        return list.Get() == current;
                    }));
    }
}

TEST_F(JukeBoxTest, StoredNamesKeepOnlyTheResourcesPart)
{
    struct Case
    {
        const char* path;
        const char* stored;
    } cases[] = {{"\\game\\Resources\\Music\\a.ogg", "\\Resources\\Music\\a.ogg"},
                 {"/home/me/game/Resources/Music/a.ogg", "\\Resources\\Music\\a.ogg"},
                 {"\\game\\resources\\b.wav", "\\resources\\b.wav"},
                 {"\\elsewhere\\c.wav", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(Marrowgate::GetResourceRelativePath(c.path), c.stored) << c.path;
}
