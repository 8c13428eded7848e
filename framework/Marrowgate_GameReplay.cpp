#include "Marrowgate_Game.h"

#include "Core_Clock.h"
#include "Core_File.h"
#include "Marrowgate_RecordIO.h"
#include "PAL_FileSystem.h"
#include "Renderer_ContentHash.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

// Replays: the keyboard and mouse changes and the time step of every frame,
// recorded from a saved snapshot and played back by loading the snapshot and
// feeding the recorded input to the same frame code. The data file is outside
// input: every count is checked against the bytes that remain, and a file that
// is short or damaged is refused whole.
//
// A recording's start snapshot is taken into memory at the start of its first
// frame and written with its input when it stops, the two files together or
// neither. The input ends with the name of its snapshot (a hash of the
// snapshot file), which the playback checks: a pair that a crash left mixed
// does not play, and the game's next start or write into its saves puts the
// earlier pair back (Core::WriteWholeDiskFiles). An input without one (written before inputs named their
// snapshots) plays from whatever snapshot stands beside it. A playback keeps
// the game it leaves in memory (and in its return snapshot's file, removed
// once it has returned), so that its return brings back that game whatever
// happens to the file meanwhile.

namespace Marrowgate
{
    namespace
    {
        constexpr const char* StartSnapshotSuffix = "_gameSaved";
        constexpr const char* ReplayDataSuffix = "_replayData";
        // The file keeps every recorded frame but the stopping frame's: a
        // recording of fewer has nothing to play.
        constexpr std::size_t FewestFramesRecorded = 2;
        // keyboardChanged, mouseChanged, cursor x and y, dt.
        constexpr uint64_t SmallestFrameRecord = 1 + 1 + 4 + 4 + 4;
        // After the frames: the tag, then the snapshot file's hash (uint64).
        constexpr char SnapshotNameTag[4] = {'S', 'N', 'A', 'P'};
        constexpr uint64_t SnapshotNameSize = sizeof(SnapshotNameTag) + sizeof(uint64_t);

        uint64_t HashSnapshot(const uint8_t* bytes, std::size_t size)
        {
            return Renderer::HashBytes(bytes, size);
        }

        void WriteSnapshotName(Core::File& file, uint64_t snapshotHash)
        {
            file.Write(SnapshotNameTag, sizeof(SnapshotNameTag));
            file.WriteValue(snapshotHash);
        }

        // What follows the frames: nothing (an input that names no snapshot)
        // or the snapshot's name, exactly; anything else is damage.
        bool ReadSnapshotName(Core::File& file, std::optional<uint64_t>& snapshotHash)
        {
            snapshotHash.reset();
            const uint64_t remaining = file.GetRemaining();
            if (remaining == 0)
                return true;
            char tag[sizeof(SnapshotNameTag)] = {};
            uint64_t hash = 0;
            if (remaining != SnapshotNameSize || !file.Read(tag, sizeof(tag)) ||
                std::memcmp(tag, SnapshotNameTag, sizeof(tag)) != 0 || !file.ReadValue(hash))
                return false;
            snapshotHash = hash;
            return true;
        }

        // The whole file into memory; false when it cannot be read.
        bool ReadStartSnapshot(const Core::String& path, Core::MemoryFile& snapshot)
        {
            Core::DiskFile file(path, Core::DiskFile::ReadMode);
            if (file.HasFailed())
                return false;
            std::vector<uint8_t> chunk(std::size_t{1} << 16);
            while (const uint64_t remaining = file.GetRemaining())
            {
                const std::size_t size = static_cast<std::size_t>(std::min<uint64_t>(remaining, chunk.size()));
                if (!file.Read(chunk.data(), size) || !snapshot.Write(chunk.data(), size))
                    return false;
            }
            return true;
        }

        void WriteChangeList(Core::File& file, const ReplayChangeList& list)
        {
            file.WriteValue(static_cast<uint32_t>(list.keys.size()));
            if (!list.keys.empty())
                file.Write(list.keys.data(), list.keys.size());
            file.WriteValue(static_cast<uint32_t>(list.records.size()));
            for (const Input::KeyRecord& record : list.records)
                file.WriteValue(record);
        }

        // Key numbers and their records, parallel; entries of keys at or
        // above limit make the list unreadable.
        bool ReadChangeList(Core::File& file, ReplayChangeList& list, unsigned limit)
        {
            uint32_t count = 0;
            if (!file.ReadValue(count) || count > file.GetRemaining())
                return false;
            list.keys.resize(count);
            if (count > 0 && !file.Read(list.keys.data(), count))
                return false;
            for (uint8_t key : list.keys)
            {
                if (key >= limit)
                    return false;
            }
            uint32_t records = 0;
            if (!file.ReadValue(records) || records != count ||
                static_cast<uint64_t>(records) * sizeof(Input::KeyRecord) > file.GetRemaining())
                return false;
            list.records.resize(records);
            for (Input::KeyRecord& record : list.records)
            {
                if (!file.ReadValue(record))
                    return false;
            }
            return true;
        }

        bool ReadFrame(Core::File& file, ReplayFrame& frame)
        {
            if (!file.ReadValue(frame.keyboardChanged))
                return false;
            if (frame.keyboardChanged != 0)
            {
                frame.keyboardChanges = std::make_unique<ReplayChangeList>();
                if (!ReadChangeList(file, *frame.keyboardChanges, Input::VirtualKeyCount))
                    return false;
            }
            if (!file.ReadValue(frame.mouseChanged))
                return false;
            if (frame.mouseChanged != 0)
            {
                frame.mouseChanges = std::make_unique<ReplayChangeList>();
                if (!ReadChangeList(file, *frame.mouseChanges, Input::MouseButtonCount))
                    return false;
            }
            frame.mouseState = Input::MouseChangeRecord{};
            if (!file.ReadValue(frame.mouseState.cursorX) || !file.ReadValue(frame.mouseState.cursorY) ||
                !file.ReadValue(frame.dt))
                return false;
            // The step drives the whole frame: it must be a real, forward step.
            return std::isfinite(frame.dt) && frame.dt >= 0.0f;
        }
    }

    // --------------------------------------------------------------- requests

    bool Game::ReplayRecordingStart(const Core::String& name)
    {
        if (!RecordIO::IsPlainFileName(name) || RefusedForTheEnd("Recording", name, false))
            return false;
        if (playing)
        {
            std::fprintf(stderr, "Recording \"%s\" refused: the playback of \"%s\" is under way.\n", name.c_str(),
                         playbackName.c_str());
            return false;
        }
        // Asked again, the recording starts again under the last name.
        recording = true;
        ClearReplayFrames();
        recordingName = name;
        recordingSnapshot = std::vector<uint8_t>();
        recordingSnapshotAsked = true;
        return true;
    }

    bool Game::ReplayRecordingStop()
    {
        if (!recording || playing || RefusedForTheEnd("Stop of the recording", recordingName, true))
            return false;
        recording = false;
        StoppedRecording stopped{recordingName, std::move(replayFrames), std::move(recordingSnapshot)};
        replayFrames.clear();
        recordingSnapshot = std::vector<uint8_t>();
        const bool started = !std::exchange(recordingSnapshotAsked, false);
        // An empty recording leaves an earlier one of its name as it was.
        const char* why = nullptr;
        if (!started || stopped.frames.size() < FewestFramesRecorded)
            why = "it holds no frame to play";
        else if (IsNetworkGame())
            why = "a network game is not recorded";
        else if (stopped.snapshot.empty())
            why = "it has no start snapshot (it came with a loaded game, or began in a network game)";
        if (why != nullptr)
        {
            std::fprintf(stderr, "Recording \"%s\" not written: %s; the files at its name are kept as they were.\n",
                         stopped.name.c_str(), why);
            return false;
        }
        stoppedRecordings.push_back(std::move(stopped));
        return true;
    }

    bool Game::ReplayStart(const Core::String& name)
    {
        // In a network game no file can be read, so there is nothing to play.
        if (!RecordIO::IsPlainFileName(name) || IsNetworkGame() || RefusedForTheEnd("Playback of", name, false))
            return false;
        // One playback at a time, and a return or a load asked for in this
        // frame keeps its place.
        const char* why = nullptr;
        if (playing)
            why = "a playback is under way";
        else if (replacement == Replacement::PlaybackReturn)
            why = "a playback returns to the game it left in this frame";
        else if (replacement == Replacement::Load)
            why = "a load is asked for in this frame";
        if (why != nullptr)
        {
            std::fprintf(stderr, "Playback of \"%s\" refused: %s.\n", name.c_str(), why);
            return false;
        }
        if (recording)
            std::fprintf(stderr, "Recording \"%s\" dropped unwritten: the playback of \"%s\" starts.\n",
                         recordingName.c_str(), name.c_str());
        recording = false;
        recordingSnapshotAsked = false;
        recordingSnapshot = std::vector<uint8_t>();
        ClearReplayFrames();
        replayFrameIndex = 0;
        playing = true;
        playbackName = name;
        replacement = Replacement::PlaybackStart;
        return true;
    }

    bool Game::ReplayStop()
    {
        if (!playing || RefusedForTheEnd("Stop of the playback", playbackName, false))
            return false;
        // Not started yet: the game stays as it is, which is where the
        // return would bring it.
        if (replacement == Replacement::PlaybackStart)
        {
            CancelAskedPlayback();
            return true;
        }
        playing = false;
        if (replacement == Replacement::Load)
            std::fprintf(stderr,
                         "Load of \"%s\" refused: the playback of \"%s\" returns to the game it left in this "
                         "frame.\n",
                         PAL::ToHostPath(loadPath.c_str()).c_str(), playbackName.c_str());
        loadPath.clear();
        replacement = Replacement::PlaybackReturn;
        return true;
    }

    void Game::CancelAskedPlayback()
    {
        if (replacement == Replacement::PlaybackStart)
            replacement = Replacement::None;
        playing = false;
        ClearReplayFrames();
        playbackSnapshotHash.reset();
    }

    // ------------------------------------------------------------ frame steps

    void Game::FlushReplayRecording()
    {
        std::vector<StoppedRecording> stopped = std::move(stoppedRecordings);
        stoppedRecordings.clear();
        for (StoppedRecording& recorded : stopped)
            WriteStoppedRecording(recorded);
    }

    void Game::WriteStoppedRecording(StoppedRecording& stopped)
    {
        // Written beside their places and renamed, like a saved game. The
        // input, which names its snapshot, takes its place first: a pair left
        // between the two holds the new input, which no other snapshot plays,
        // until the folder is settled and the earlier pair put back.
        const std::vector<uint8_t>& snapshot = stopped.snapshot;
        const std::vector<ReplayFrame>& frames = stopped.frames;
        const uint64_t snapshotHash = HashSnapshot(snapshot.data(), snapshot.size());
        const Core::String inputPath = GetSavePath(stopped.name + ReplayDataSuffix);
        const Core::SetWriteResult written = Core::WriteWholeDiskFiles(
            {
                {inputPath,
                 [&frames, snapshotHash](Core::File& file) {
                     WriteReplayFrames(file, frames);
                     WriteSnapshotName(file, snapshotHash);
                 }},
                {GetSavePath(stopped.name + StartSnapshotSuffix),
                 [&snapshot](Core::File& file) { file.Write(snapshot.data(), snapshot.size()); }},
            },
            "Recording \"" + stopped.name + "\"");
        if (written.written)
            return;
        if (written.keptAside.empty())
        {
            std::fprintf(stderr,
                         "Recording \"%s\" not written: its input and its start snapshot could not both be "
                         "written.\n",
                         stopped.name.c_str());
            return;
        }
        // The earlier recording of the name is kept whole, part of it aside.
        std::string kept;
        for (const Core::KeptOldFile& file : written.keptAside)
            kept += std::string(kept.empty() ? "" : " and ") + (file.path == inputPath ? "its input" : "its start snapshot") +
                    " at \"" + file.keptAt.c_str() + "\"";
        std::fprintf(stderr,
                     "Recording \"%s\" not written: its input and its start snapshot could not both be written, "
                     "nor the earlier recording of its name put back whole: that one is kept, %s, until the next "
                     "start or write into \"%s\" puts it back.\n",
                     stopped.name.c_str(), kept.c_str(), PAL::ToHostPath((GetDirectory() + "\\Saves").c_str()).c_str());
    }

    void Game::LoadReplayRecording()
    {
        if (replacement != Replacement::PlaybackStart || IsNetworkGame())
            return;
        const Core::String path = GetSavePath(playbackName + ReplayDataSuffix);
        Core::DiskFile file(path, Core::DiskFile::ReadMode);
        // A replay that cannot be read, or that holds no frame, does not start.
        if (file.HasFailed() || !ReadReplayData(file) || replayFrames.empty())
        {
            std::fprintf(stderr,
                         "Playback of \"%s\" not started: its input \"%s\" could not be read, or holds no "
                         "frame.\n",
                         playbackName.c_str(), PAL::ToHostPath(path.c_str()).c_str());
            CancelAskedPlayback();
        }
    }

    void Game::StartAskedPlayback()
    {
        const Core::String path = GetSavePath(playbackName + StartSnapshotSuffix);
        const std::optional<uint64_t> named = std::exchange(playbackSnapshotHash, std::nullopt);
        Core::MemoryFile start;
        const bool read = ReadStartSnapshot(path, start);
        if (read && named && HashSnapshot(start.GetData(), start.GetSize()) != *named)
        {
            std::fprintf(stderr,
                         "Playback of \"%s\" not started: its start snapshot \"%s\" is not the one its input was "
                         "recorded from (the two were not written together).\n",
                         playbackName.c_str(), PAL::ToHostPath(path.c_str()).c_str());
            CancelAskedPlayback();
            return;
        }
        if (!BeginPlayback([this, read, &start] { return read && ReadSaveRecord(start); }, true))
            CancelAskedPlayback();
    }

    bool Game::BeginPlayback(const std::function<bool()>& loadStart, bool keepOnDisk)
    {
        std::vector<uint8_t> kept;
        if (const char* refusal = TakeSnapshot(kept))
        {
            std::fprintf(stderr, "Playback of \"%s\" not started: the game it would return to cannot be kept: %s.\n",
                         playbackName.c_str(), refusal);
            return false;
        }
        const Core::String keptPath = GetSavePath(PlaybackReturnSnapshot);
        if (keepOnDisk &&
            !Core::WriteWholeDiskFile(keptPath, [&kept](Core::File& file) { file.Write(kept.data(), kept.size()); }))
        {
            std::fprintf(stderr,
                         "Playback of \"%s\" not started: the game it would return to could not be written to "
                         "\"%s\".\n",
                         playbackName.c_str(), PAL::ToHostPath(keptPath.c_str()).c_str());
            return false;
        }
        if (!loadStart())
        {
            std::fprintf(stderr,
                         "Playback of \"%s\" not started: its start snapshot could not be opened, or its load "
                         "refused it.\n",
                         playbackName.c_str());
            if (keepOnDisk && !PAL::RemoveFile(keptPath.c_str()))
                std::fprintf(stderr,
                             "The game the playback of \"%s\" would have left could not be removed from \"%s\": "
                             "it stays there, as a saved game.\n",
                             playbackName.c_str(), PAL::ToHostPath(keptPath.c_str()).c_str());
            return false;
        }
        returnSnapshot = std::move(kept);
        returnSnapshotOnDisk = keepOnDisk;
        playing = true;
        // Whatever the snapshot held: the playback does not record.
        recording = false;
        replayFrameIndex = 0;
        lastTime = Core::GetTime();
        return true;
    }

    void Game::ReturnFromPlayback()
    {
        Core::MemoryFile file(returnSnapshot.data(), returnSnapshot.size());
        if (!ReadSaveRecord(file))
        {
            std::fprintf(stderr,
                         "The game the playback of \"%s\" left could not be loaded back%s; the game stays where "
                         "the playback ended.\n",
                         playbackName.c_str(), returnSnapshotOnDisk ? " (it stays in its saved game)" : "");
            returnSnapshot = std::vector<uint8_t>();
            returnSnapshotOnDisk = false;
            return;
        }
        lastTime = Core::GetTime();
        DropReturnSnapshot();
    }

    void Game::DropReturnSnapshot()
    {
        returnSnapshot = std::vector<uint8_t>();
        if (!std::exchange(returnSnapshotOnDisk, false))
            return;
        const Core::String path = GetSavePath(PlaybackReturnSnapshot);
        if (!PAL::RemoveFile(path.c_str()))
            std::fprintf(stderr,
                         "The game the playback of \"%s\" left could not be removed from \"%s\": it stays there, "
                         "as a saved game.\n",
                         playbackName.c_str(), PAL::ToHostPath(path.c_str()).c_str());
    }

    void Game::TakeRecordingSnapshot()
    {
        recordingSnapshotAsked = false;
        // A load or a return of this frame may have set the flag from its
        // file: the recording asked for runs from the game they left.
        recording = true;
        // In a network game the recording runs, unwritten.
        if (IsNetworkGame())
            return;
        if (const char* refusal = TakeSnapshot(recordingSnapshot))
        {
            std::fprintf(stderr, "Recording \"%s\" not started: its start snapshot cannot be taken: %s.\n",
                         recordingName.c_str(), refusal);
            recording = false;
            recordingSnapshot = std::vector<uint8_t>();
            ClearReplayFrames();
        }
    }

    void Game::PlayReplayFrame(float& dt)
    {
        Input::Keyboard* keyboard = GetKeyboard().Get();
        if (keyboard != nullptr && keyboard->IsTriggered(keyboard->GetReplayStopKey()))
        {
            ReplayStop();
            keyboard->Reset();
            keyboard->ClearResetWait();
            return;
        }
        if (replayFrameIndex >= replayFrames.size())
        {
            ReplayStop();
            return;
        }
        const ReplayFrame& frame = replayFrames[replayFrameIndex];
        if (keyboard != nullptr)
        {
            if (frame.keyboardChanged != 0 && frame.keyboardChanges)
            {
                keyboard->SetChangedKeys(frame.keyboardChanges->keys, frame.keyboardChanges->records);
            }
            else
            {
                keyboard->Reset();
                keyboard->ClearResetWait();
            }
        }
        if (Input::Mouse* mouse = GetMouse().Get())
        {
            if (frame.mouseChanged != 0 && frame.mouseChanges)
                mouse->SetChanges(frame.mouseState, frame.mouseChanges->keys, frame.mouseChanges->records);
            else
                mouse->SetChanges(frame.mouseState, Input::KeyList(), Input::KeyRecordList());
        }
        dt = frame.dt;
        ++replayFrameIndex;
        if (replayFrameIndex == replayFrames.size())
            ReplayStop();
    }

    void Game::RecordReplayFrame(float& dt)
    {
        if (!recording || playing)
            return;
        ReplayFrame frame;
        Input::KeyList keys;
        Input::KeyRecordList records;
        if (GetKeyboard() && GetKeyboard()->GetChangedKeys(keys, records))
        {
            frame.keyboardChanged = 1;
            frame.keyboardChanges = std::make_unique<ReplayChangeList>(ReplayChangeList{keys, records});
        }
        Input::KeyList buttons;
        Input::KeyRecordList buttonRecords;
        if (GetMouse() && GetMouse()->GetChanges(frame.mouseState, buttons, buttonRecords))
        {
            frame.mouseChanged = 1;
            frame.mouseChanges = std::make_unique<ReplayChangeList>(ReplayChangeList{buttons, buttonRecords});
        }
        frame.dt = dt;
        replayFrames.push_back(std::move(frame));
    }

    // -------------------------------------------------------------- the file

    void Game::WriteReplayData(Core::File& file) const
    {
        WriteReplayFrames(file, replayFrames);
    }

    void Game::WriteReplayFrames(Core::File& file, const std::vector<ReplayFrame>& frames)
    {
        // The last recorded frame is the one of the stopping frame and is not
        // kept; an empty recording writes an empty replay.
        const uint32_t count = frames.empty() ? 0 : static_cast<uint32_t>(frames.size() - 1);
        file.WriteValue(count);
        for (uint32_t i = 0; i < count; ++i)
        {
            const ReplayFrame& frame = frames[i];
            const bool keyboardChanged = frame.keyboardChanged != 0 && frame.keyboardChanges;
            file.WriteValue(static_cast<uint8_t>(keyboardChanged ? 1 : 0));
            if (keyboardChanged)
                WriteChangeList(file, *frame.keyboardChanges);
            const bool mouseChanged = frame.mouseChanged != 0 && frame.mouseChanges;
            file.WriteValue(static_cast<uint8_t>(mouseChanged ? 1 : 0));
            if (mouseChanged)
                WriteChangeList(file, *frame.mouseChanges);
            file.WriteValue(frame.mouseState.cursorX);
            file.WriteValue(frame.mouseState.cursorY);
            file.WriteValue(frame.dt);
        }
    }

    bool Game::ReadReplayData(Core::File& file)
    {
        uint32_t count = 0;
        if (!file.ReadValue(count) || static_cast<uint64_t>(count) * SmallestFrameRecord > file.GetRemaining())
            return false;
        std::vector<ReplayFrame> frames;
        frames.reserve(count);
        for (uint32_t i = 0; i < count; ++i)
        {
            ReplayFrame frame;
            if (!ReadFrame(file, frame))
                return false;
            frames.push_back(std::move(frame));
        }
        std::optional<uint64_t> snapshotHash;
        if (!ReadSnapshotName(file, snapshotHash))
            return false;
        for (ReplayFrame& frame : frames)
            replayFrames.push_back(std::move(frame));
        playbackSnapshotHash = snapshotHash;
        return true;
    }
}
