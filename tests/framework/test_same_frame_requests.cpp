// Saves, loads, recordings and playbacks asked for in one frame: each is
// carried out at the next frame's start, or refused with one line on the
// error stream. A playback's return is never undone by another request, a
// recording plays back in the level it was recorded in, and a return
// snapshot serves only the playback that wrote it. Each case checks where
// the game ends, the files of "\Saves", the level each save holds and the
// level each replay plays in.

#include "replay_test_support.h"
#include "TextLines.h"

#include <algorithm>

namespace
{
    using namespace GameTest;
    namespace fs = std::filesystem;

    // One fixed name without a stem, so every scene shares this one file in the folder. Files()
    // and FilesWith() list it under its whole name, and the scene removes it apart from its own
    // files.
    constexpr const char* ReturnSnapshot = Marrowgate::Game::PlaybackReturnSnapshot;

    // A game with files of its own in "\Saves", named "<stem>_<name>":
    //   L1, L2           saved games of levels 1 and 2;
    //   P                a playback of 3 frames from a snapshot of level 1,
    //                    the A key held in its last frame;
    //   R                a recording of 3 frames made in level 0;
    // and a return snapshot of level 2 that an earlier playback left.
    class Scene
    {
    public:
        // Sets up the files with real requests, with frames stepped between them, so the game is
        // back at level 0 and nothing waits when a case begins.
        explicit Scene(std::string stemName) : stem(std::move(stemName)), game(&factory)
        {
            current = this;
            game.Start();
            game.Step();
            SaveLevel("L1", 1);
            SaveLevel("L2", 2);
            // A replay is a pair of files, "<name>_gameSaved" and "<name>_replayData". P's
            // snapshot is an ordinary save given the first of these names, and its data is written
            // by hand below.
            SaveLevel("P_gameSaved", 1);
            ReplayBytes replay;
            // The count has to match the frames written after it, here three. The first two frames
            // hold no key changes; the third has its first flag set to 1 and the change of the A
            // key after it, which is what triggers OnUpdate's action in the last played frame.
            replay.Count(3);
            replay.Flag(0).Flag(0).Cursor(1, 1).Step(0.01f);
            replay.Flag(0).Flag(0).Cursor(2, 2).Step(0.01f);
            replay.Flag(1).Changes({VirtualA}, {Held(true)}).Flag(0).Cursor(3, 3).Step(0.01f);
            WriteBytes(SavesFolder() / Name("P_replayData"), replay.Get());
            game.ReplayRecordingStart(Name("R").c_str());
            Steps(4);
            game.ReplayRecordingStop();
            game.Step();
            // The game refuses to save under the return snapshot's name, so the leftover is saved
            // under another name and then renamed. It holds level 2 while the game stands at level
            // 0: a case that wrongly loaded it would end in level 2 and show it.
            SaveLevel("stale", 2);
            fs::rename(SavesFolder() / Name("stale"), SavesFolder() / ReturnSnapshot);
            game.onUpdate = &OnUpdate;
        }

        // The game is shut down before its files are removed. The return snapshot does not begin
        // with the stem, so the loop passes over it and it needs a removal of its own; removing a
        // file that is already gone is no error here.
        ~Scene()
        {
            game.Shutdown();
            for (const fs::directory_entry& entry : fs::directory_iterator(SavesFolder()))
            {
                if (entry.path().filename().string().rfind(stem, 0) == 0)
                    fs::remove(entry.path());
            }
            fs::remove(SavesFolder() / ReturnSnapshot);
            current = nullptr;
        }

        // A copy would hold a game built on the first scene's factory, and "current" would still
        // point to the first scene.
        Scene(const Scene&) = delete;
        Scene& operator=(const Scene&) = delete;

        std::string Name(const std::string& name) const { return stem + "_" + name; }
        fs::path File(const std::string& name) const { return SavesFolder() / Name(name); }

        // The result of these four is only the answer given at the time of asking. A request that
        // got true can still be replaced or refused later: of two saves in one frame both get
        // true, yet only the second leaves a file.
        bool Save(const char* name) { return game.SaveGame(Name(name).c_str()); }
        bool Load(const char* name) { return game.LoadGame(Name(name).c_str()); }
        bool Record(const char* name) { return game.ReplayRecordingStart(Name(name).c_str()); }
        bool Play(const char* name) { return game.ReplayStart(Name(name).c_str()); }

        void Steps(int count)
        {
            for (int i = 0; i < count; ++i)
                game.Step();
        }

        // Frames until nothing asked for waits and no playback runs.
        void Settle()
        {
            // The limit keeps a playback or request that never ends from hanging the test; the
            // checks after it then see the unfinished state. Twenty frames leave ample room for
            // P's start, its three frames and its return. An idle game is not stepped at all.
            for (int i = 0; i < 20 && (game.IsPlaying() || game.HasPendingRequests()); ++i)
                game.Step();
        }

        uint32_t Level() const { return game.GetCurrentLevelIndex(); }

        // The test's files in "\Saves" by their names without the stem, and
        // the return snapshot.
        std::vector<std::string> Files() const
        {
            std::vector<std::string> names;
            // The underscore belongs to the prefix: a stem ending in "_1" must not take in the
            // files of one ending in "_10", and the first table does reach index 10.
            const std::string prefix = stem + "_";
            for (const fs::directory_entry& entry : fs::directory_iterator(SavesFolder()))
            {
                const std::string file = entry.path().filename().string();
                if (file.rfind(prefix, 0) == 0)
                    names.push_back(file.substr(prefix.size()));
                else if (file == ReturnSnapshot)
                    names.push_back(file);
            }
            // A directory is read in no set order, so both this list and the one of FilesWith()
            // are sorted before they are compared.
            std::sort(names.begin(), names.end());
            return names;
        }

        // The level a saved game holds: loaded into the game.
        uint32_t LevelSaved(const std::string& name)
        {
            // A refused load gives a level that no case expects, so it fails the comparison
            // instead of passing for the level the game happens to be in. The game stays in the
            // loaded level afterwards.
            if (!game.LoadGame(Name(name).c_str()))
                return 99;
            game.Step();
            return Level();
        }

        // The level a replay plays in; the playback must return to the level
        // it left.
        std::string LevelPlayed(const std::string& name)
        {
            // Failures come back as words, which never equal a level's number, so the caller's
            // single comparison covers the start, the level played and the return. For R recorded
            // in level 0 and a game in level 2, "before" is 2, "played" is 0, and the result is
            // "0" only if the game ends in level 2 again.
            const uint32_t before = Level();
            if (!game.ReplayStart(Name(name).c_str()))
                return "refused";
            game.Step();
            if (!game.IsPlaying())
                return "not started";
            const uint32_t played = Level();
            // An action left by the case would run again in a replay that holds the A key, and
            // could save or switch level during the check.
            lastFrameAction = nullptr;
            Settle();
            if (Level() != before)
                return "returned to level " + std::to_string(Level());
            return std::to_string(played);
        }

        // What the game does when the A key is held (the playback's last
        // frame), null for nothing.
        void (*lastFrameAction)(Scene&) = nullptr;

    private:
        // Steps one frame after each call so that it takes effect before the next one. L1 made
        // from level 0 goes to level 1, is written there, and leaves the game in level 0 again.
        void SaveLevel(const char* name, uint32_t level)
        {
            const uint32_t back = Level();
            game.GoToLevel(level);
            game.Step();
            game.SaveGame(Name(name).c_str());
            game.Step();
            game.GoToLevel(back);
            game.Step();
        }

        // The callback is handed only the game, so it finds its scene through "current". P holds
        // the A key in its third frame alone, which places the action in the last played frame.
        static void OnUpdate(TestGame& game)
        {
            if (current != nullptr && current->lastFrameAction != nullptr && game.GetKeyboard()->IsPressed(KeyA))
                current->lastFrameAction(*current);
        }

        // Holds one scene at a time: a second one alive alongside the first would take over its
        // callbacks, and its end would leave the first with none.
        static inline Scene* current = nullptr;

        std::string stem;
        // Must stay declared before the game, which gets its address on construction. Members are
        // destroyed in reverse order, so the factory also outlives the game.
        TestFactory factory;

    public:
        TestGame game;
    };

    // The tables fill the fields by position, so their order is part of every case. For example,
    // 2, FilesWith({"S"}), {{"S", 0}}, {}, {} means: ends in level 2, S added, S holds level 0, no
    // replay checked, nothing on the error stream. The requests are a plain function pointer, so
    // their lambdas cannot capture.
    struct Case
    {
        const char* what;
        // The requests, and the frames they need before and after.
        void (*ask)(Scene& scene);
        // Where the game stands once everything asked for is done.
        uint32_t level;
        // The files of "\Saves" then.
        std::vector<std::string> files;
        // The level each saved game holds, and the level each replay plays in.
        std::vector<std::pair<std::string, uint32_t>> saves;
        std::vector<std::pair<std::string, uint32_t>> replays;
        // The start of each line the error stream got, in order.
        std::vector<std::string> said;
    };

    // The files the scene made, and those added.
    std::vector<std::string> FilesWith(std::vector<std::string> added, bool returnSnapshot = true)
    {
        // Recording R again replaces its two files and adds none, so such cases list nothing new.
        // The leftover return snapshot stays as long as no playback is carried out; once one is,
        // even one refused for want of its start snapshot, the file is gone and the case passes
        // false.
        std::vector<std::string> files{"L1", "L2", "P_gameSaved", "P_replayData", "R_gameSaved", "R_replayData"};
        files.insert(files.end(), added.begin(), added.end());
        if (returnSnapshot)
            files.push_back(ReturnSnapshot);
        std::sort(files.begin(), files.end());
        return files;
    }

    using TestSupport::Lines;

    class SameFrameRequestsTest : public GameFixture
    {
    protected:
        void Check(const std::vector<Case>& cases)
        {
            for (std::size_t i = 0; i < cases.size(); ++i)
            {
                const Case& each = cases[i];
                SCOPED_TRACE(each.what);
                // A fresh scene for each case, with the index in its stem, so no case sees the
                // files or the level of another. It is built before the capture starts, which
                // keeps the output of its set-up out of the lines counted.
                Scene scene(UniqueName("rq") + "_" + std::to_string(i));
                ::testing::internal::CaptureStderr();
                each.ask(scene);
                scene.Settle();
                // Ends the capture here, so lines printed by the replays and loads below do not
                // count against the case.
                const std::vector<std::string> said = Lines(::testing::internal::GetCapturedStderr());
                EXPECT_EQ(scene.Level(), each.level) << "where the game ends";
                EXPECT_FALSE(scene.game.IsRecording());
                // Has to come before the replays are tried: a playback writes and removes the
                // return snapshot, which would change the list.
                EXPECT_EQ(scene.Files(), each.files);
                EXPECT_EQ(said.size(), each.said.size()) << ::testing::PrintToString(said);
                // The shorter length keeps the index within both lists when the counts differ;
                // that difference has already been reported above. Only the start of a line is
                // compared, so the rest of its wording is free.
                for (std::size_t line = 0; line < std::min(said.size(), each.said.size()); ++line)
                    EXPECT_EQ(said[line].rfind(each.said[line], 0), 0u) << said[line];
                for (const auto& [name, level] : each.replays)
                    EXPECT_EQ(scene.LevelPlayed(name), std::to_string(level)) << "replay " << name;
                for (const auto& [name, level] : each.saves)
                    EXPECT_EQ(scene.LevelSaved(name), level) << "save " << name;
            }
        }

        PlaybackLock lock;
    };

    // The game stands at level 0; P plays in level 1.
    TEST_F(SameFrameRequestsTest, SavesLoadsAndPlaybacks)
    {
        Check({
            {"a save, then a load: both, the save first",
             [](Scene& s) {
                 EXPECT_TRUE(s.Save("S"));
                 EXPECT_TRUE(s.Load("L2"));
             },
             2, FilesWith({"S"}), {{"S", 0}}, {}, {}},
            {"a load, then a save: both, the save first",
             [](Scene& s) {
                 // The order of asking does not count between a save and a load. Were the load
                 // carried out first, S would hold level 2 instead of 0.
                 EXPECT_TRUE(s.Load("L2"));
                 EXPECT_TRUE(s.Save("S"));
             },
             2, FilesWith({"S"}), {{"S", 0}}, {}, {}},
            {"two saves: the last",
             [](Scene& s) {
                 EXPECT_TRUE(s.Save("S"));
                 EXPECT_TRUE(s.Save("T"));
             },
             0, FilesWith({"T"}), {{"T", 0}}, {}, {}},
            {"two loads: the last",
             [](Scene& s) {
                 EXPECT_TRUE(s.Load("L1"));
                 EXPECT_TRUE(s.Load("L2"));
             },
             2, FilesWith({}), {}, {}, {}},
            {"a playback's start, then a save: the save holds the game the playback left",
             [](Scene& s) {
                 EXPECT_TRUE(s.Play("P"));
                 EXPECT_TRUE(s.Save("S"));
                 s.game.Step();
                 EXPECT_TRUE(s.game.IsPlaying());
                 EXPECT_EQ(s.Level(), 1u);
                 // Both files are written from the same state, before P's snapshot takes the game
                 // to level 1, so they must agree byte for byte.
                 EXPECT_EQ(ReadBytes(SavesFolder() / ReturnSnapshot), ReadBytes(s.File("S")));
             },
             0, FilesWith({"S"}, false), {{"S", 0}}, {{"P", 1}}, {}},
            {"a save, then a playback's start",
             [](Scene& s) {
                 EXPECT_TRUE(s.Save("S"));
                 EXPECT_TRUE(s.Play("P"));
                 s.game.Step();
                 EXPECT_EQ(s.Level(), 1u);
             },
             0, FilesWith({"S"}, false), {{"S", 0}}, {}, {}},
            {"a playback's start, then a load: the load refused",
             [](Scene& s) {
                 EXPECT_TRUE(s.Play("P"));
                 EXPECT_FALSE(s.Load("L2"));
                 s.game.Step();
                 EXPECT_EQ(s.Level(), 1u);
             },
             0, FilesWith({}, false), {}, {}, {"Load of "}},
            {"a load, then a playback's start: the playback refused",
             [](Scene& s) {
                 // The waiting load blocks the playback at once. As no playback begins, the
                 // leftover return snapshot is still there at the end.
                 EXPECT_TRUE(s.Load("L2"));
                 EXPECT_FALSE(s.Play("P"));
             },
             2, FilesWith({}), {}, {}, {"Playback of "}},
            {"a playback's start, then its stop: nothing plays, no earlier return snapshot is loaded",
             [](Scene& s) {
                 // The stop takes back a start that was never carried out, so there is nothing to
                 // return from. Ending in level 2 would mean the leftover snapshot had been
                 // loaded.
                 EXPECT_TRUE(s.Play("P"));
                 EXPECT_TRUE(s.game.ReplayStop());
             },
             0, FilesWith({}), {}, {}, {}},
            {"a playback's start, then a recording's start: the recording refused",
             [](Scene& s) {
                 EXPECT_TRUE(s.Play("P"));
                 EXPECT_FALSE(s.Record("T"));
             },
             0, FilesWith({}, false), {}, {}, {"Recording "}},
            {"a playback whose start snapshot is missing: refused, the game as it was",
             [](Scene& s) {
                 // Q gets replay data but no "Q_gameSaved". The start is still accepted when asked
                 // for; the refusal comes only when it is carried out, and must leave the game in
                 // level 0.
                 fs::copy_file(s.File("P_replayData"), s.File("Q_replayData"));
                 EXPECT_TRUE(s.Play("Q"));
             },
             0, FilesWith({"Q_replayData"}, false), {}, {}, {"Playback of "}},
        });
    }

    // The game stands at level 0; P plays in level 1.
    TEST_F(SameFrameRequestsTest, APlaybacksReturnKeepsItsPlace)
    {
        Check({
            {"a load, then the playback's stop: the load refused",
             [](Scene& s) {
                 EXPECT_TRUE(s.Play("P"));
                 s.game.Step();
                 // Accepted while the playback runs, then refused because of the stop asked for
                 // after it. The game ends in level 0, not in the level 2 of the load.
                 EXPECT_TRUE(s.Load("L2"));
                 EXPECT_TRUE(s.game.ReplayStop());
             },
             0, FilesWith({}, false), {}, {}, {"Load of "}},
            {"the playback's stop, then a load: the load refused",
             [](Scene& s) {
                 EXPECT_TRUE(s.Play("P"));
                 s.game.Step();
                 EXPECT_TRUE(s.game.ReplayStop());
                 EXPECT_FALSE(s.Load("L2"));
             },
             0, FilesWith({}, false), {}, {}, {"Load of "}},
            {"the playback's stop, then another's start: the start refused",
             [](Scene& s) {
                 EXPECT_TRUE(s.Play("P"));
                 s.game.Step();
                 EXPECT_TRUE(s.game.ReplayStop());
                 EXPECT_FALSE(s.Play("P"));
             },
             0, FilesWith({}, false), {}, {}, {"Playback of "}},
            {"a stop in the first played frame",
             [](Scene& s) {
                 EXPECT_TRUE(s.Play("P"));
                 s.game.Step();
                 // One step both begins the playback and plays the first of its three frames, so
                 // the stop below cuts it short with two frames left.
                 EXPECT_EQ(s.game.GetReplayFrameIndex(), 1u);
                 EXPECT_TRUE(s.game.ReplayStop());
                 s.game.Step();
                 EXPECT_FALSE(s.game.IsPlaying());
             },
             0, FilesWith({}, false), {}, {}, {}},
            {"a save in the last played frame: the save holds the replay's end, then the return",
             [](Scene& s) {
                 // The save is carried out at the start of the next frame, ahead of the return, so
                 // S holds level 1 while the game ends in level 0. With the return first, S would
                 // hold 0.
                 s.lastFrameAction = [](Scene& scene) { EXPECT_TRUE(scene.Save("S")); };
                 EXPECT_TRUE(s.Play("P"));
             },
             0, FilesWith({"S"}, false), {{"S", 1}}, {}, {}},
            {"a switch in the last played frame: the return",
             [](Scene& s) {
                 s.lastFrameAction = [](Scene& scene) { scene.game.GoToLevel(2); };
                 EXPECT_TRUE(s.Play("P"));
             },
             0, FilesWith({}, false), {}, {}, {}},
            {"a load in the last played frame: refused, the return",
             [](Scene& s) {
                 // With no frame left to play the return comes next, so the load is refused at
                 // once; in P's first frame the same load is accepted.
                 s.lastFrameAction = [](Scene& scene) { EXPECT_FALSE(scene.Load("L2")); };
                 EXPECT_TRUE(s.Play("P"));
             },
             0, FilesWith({}, false), {}, {}, {"Load of "}},
            {"the return snapshot removed during the playback",
             [](Scene& s) {
                 EXPECT_TRUE(s.Play("P"));
                 s.game.Step();
                 // The game must still reach level 0, and without a line on the error stream, so
                 // the return cannot depend on this file being there.
                 fs::remove(SavesFolder() / ReturnSnapshot);
             },
             0, FilesWith({}, false), {}, {}, {}},
            {"the return snapshot written over during the playback, and no save takes its name",
             [](Scene& s) {
                 EXPECT_TRUE(s.Play("P"));
                 s.game.Step();
                 // The file now holds level 2, yet the game has to end in level 0: what was
                 // written over it is not what the playback returns to.
                 fs::copy_file(s.File("L2"), SavesFolder() / ReturnSnapshot, fs::copy_options::overwrite_existing);
                 EXPECT_FALSE(s.game.SaveGame(ReturnSnapshot));
             },
             0, FilesWith({}, false), {}, {}, {"Save as "}},
        });
    }

    // R was recorded in level 0; the game stands at level 2 when asked.
    TEST_F(SameFrameRequestsTest, RecordingsPlayInTheLevelTheyWereRecordedIn)
    {
        Check({
            {"a recording's start, then a save: both",
             [](Scene& s) {
                 // Level 2 differs from the level 0 of the scene's own R, so the level in which R
                 // plays afterwards tells whether it is the new recording or the earlier one.
                 s.game.GoToLevel(2);
                 s.game.Step();
                 EXPECT_TRUE(s.Record("R"));
                 EXPECT_TRUE(s.Save("S"));
                 s.Steps(6);
                 EXPECT_TRUE(s.game.ReplayRecordingStop());
             },
             2, FilesWith({"S"}), {{"S", 2}}, {{"R", 2}}, {}},
            {"a save, then a recording's start: both",
             [](Scene& s) {
                 s.game.GoToLevel(2);
                 s.game.Step();
                 EXPECT_TRUE(s.Save("S"));
                 EXPECT_TRUE(s.Record("R"));
                 s.Steps(6);
                 EXPECT_TRUE(s.game.ReplayRecordingStop());
             },
             2, FilesWith({"S"}), {{"S", 2}}, {{"R", 2}}, {}},
            {"a recording's start, then a load: the recording starts in the game loaded",
             [](Scene& s) {
                 s.game.GoToLevel(2);
                 s.game.Step();
                 EXPECT_TRUE(s.Record("R"));
                 // The load goes first although it was asked for second, so the recording's
                 // snapshot is of level 1. Taken before the load, it would make R play in level 2.
                 EXPECT_TRUE(s.Load("L1"));
                 s.Steps(4);
                 EXPECT_TRUE(s.game.ReplayRecordingStop());
             },
             1, FilesWith({}), {}, {{"R", 1}}, {}},
            {"a load, then a recording's start",
             [](Scene& s) {
                 s.game.GoToLevel(2);
                 s.game.Step();
                 EXPECT_TRUE(s.Load("L1"));
                 EXPECT_TRUE(s.Record("R"));
                 s.Steps(4);
                 EXPECT_TRUE(s.game.ReplayRecordingStop());
             },
             1, FilesWith({}), {}, {{"R", 1}}, {}},
            {"a recording's start and a switch: it plays in the level switched to",
             [](Scene& s) {
                 s.game.GoToLevel(2);
                 s.game.Step();
                 EXPECT_TRUE(s.Record("R"));
                 // Asked for in the same frame as the recording, before any frame of it has run,
                 // so R has to begin in level 1 and not in the level 2 where it was asked for.
                 s.game.GoToLevel(1);
                 s.Steps(4);
                 EXPECT_TRUE(s.game.ReplayRecordingStop());
             },
             1, FilesWith({}), {}, {{"R", 1}}, {}},
            {"a recording's stop, then another's start: both written",
             [](Scene& s) {
                 s.game.GoToLevel(2);
                 s.game.Step();
                 EXPECT_TRUE(s.Record("R"));
                 s.Steps(4);
                 EXPECT_TRUE(s.game.ReplayRecordingStop());
                 // R must be complete with level 2 before T begins, though the stop, the start and
                 // the switch below fall in one frame. T then belongs to level 1, so mixing up the
                 // two would show in the levels they play in.
                 EXPECT_TRUE(s.Record("T"));
                 s.game.GoToLevel(1);
                 s.Steps(4);
                 EXPECT_TRUE(s.game.ReplayRecordingStop());
             },
             1, FilesWith({"T_gameSaved", "T_replayData"}), {}, {{"R", 2}, {"T", 1}}, {}},
            {"a recording's start, then its stop: nothing written, the earlier recording kept",
             [](Scene& s) {
                 s.game.GoToLevel(2);
                 s.game.Step();
                 EXPECT_TRUE(s.Record("R"));
                 // False because there is no recorded frame to write. R still playing in level 0
                 // shows that asking for a recording does not touch the files of the earlier one.
                 EXPECT_FALSE(s.game.ReplayRecordingStop());
             },
             2, FilesWith({}), {}, {{"R", 0}}, {"Recording "}},
            {"a recording stopped in its first frame: nothing written, the earlier recording kept",
             [](Scene& s) {
                 s.game.GoToLevel(2);
                 s.game.Step();
                 EXPECT_TRUE(s.Record("R"));
                 s.game.Step();
                 EXPECT_FALSE(s.game.ReplayRecordingStop());
             },
             2, FilesWith({}), {}, {{"R", 0}}, {"Recording "}},
            {"a recording's start, then a playback's start: the recording dropped aloud",
             [](Scene& s) {
                 s.game.GoToLevel(2);
                 s.game.Step();
                 EXPECT_TRUE(s.Record("T"));
                 // The reverse order has the recording refused when asked for; here both are
                 // accepted and the playback wins. T leaves no files, and P returns to level 2,
                 // where the game stood.
                 EXPECT_TRUE(s.Play("P"));
                 s.game.Step();
                 EXPECT_EQ(s.Level(), 1u);
             },
             2, FilesWith({}, false), {}, {{"R", 0}}, {"Recording "}},
        });
    }
}
