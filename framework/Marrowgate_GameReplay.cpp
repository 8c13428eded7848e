#include "Marrowgate_Game.h"

#include "Core_File.h"
#include "Marrowgate_RecordIO.h"

#include <cmath>

// Replays: the keyboard and mouse changes and the time step of every frame,
// recorded from a saved snapshot and played back by loading the snapshot and
// feeding the recorded input to the same frame code. The data file is outside
// input: every count is checked against the bytes that remain, and a file that
// is short or damaged is refused whole.

namespace Marrowgate
{
    namespace
    {
        constexpr const char* ReplayStartSnapshot = "gameSaved_OnReplayStart";
        // keyboardChanged, mouseChanged, cursor x and y, dt.
        constexpr uint64_t SmallestFrameRecord = 1 + 1 + 4 + 4 + 4;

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

    void Game::ReplayRecordingStart(const Core::String& name)
    {
        if (playing || !RecordIO::IsPlainFileName(name))
            return;
        recording = true;
        ClearReplayFrames();
        replayPath = name;
        SaveGame(name + "_gameSaved");
    }

    void Game::ReplayRecordingStop()
    {
        if (!recording || playing)
            return;
        recording = false;
        if (IsNetworkGame())
            return;
        fileRequest = WriteReplayRequest;
        replayPath = GetSavePath(replayPath + "_replayData");
    }

    void Game::ReplayStart(const Core::String& name)
    {
        // One playback at a time; the running one must stop first.
        if (playing || !RecordIO::IsPlainFileName(name))
            return;
        recording = false;
        ClearReplayFrames();
        replayFrameIndex = 0;
        // In a network game no file can be read, so there is nothing to play.
        if (IsNetworkGame())
            return;
        playing = true;
        SaveGame(ReplayStartSnapshot);
        LoadGame(name + "_gameSaved");
        fileRequest = StartReplayRequest;
        replayPath = GetSavePath(name + "_replayData");
    }

    void Game::ReplayStop()
    {
        if (!playing)
            return;
        playing = false;
        LoadGame(ReplayStartSnapshot);
    }

    // ------------------------------------------------------------ frame steps

    void Game::FlushReplayRecording()
    {
        if (fileRequest != WriteReplayRequest)
            return;
        // Written beside its place and renamed, like a saved game.
        Core::WriteWholeDiskFile(replayPath, [this](Core::File& file) { WriteReplayData(file); });
    }

    void Game::LoadReplayRecording()
    {
        if (fileRequest != StartReplayRequest)
            return;
        Core::DiskFile file(replayPath, Core::DiskFile::ReadMode);
        // A replay that cannot be read, or that holds no frame, does not start.
        if (file.HasFailed() || !ReadReplayData(file) || replayFrames.empty())
        {
            fileRequest = NoRequest;
            playing = false;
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
        // The last recorded frame is the one of the stopping frame and is not
        // kept; an empty recording writes an empty replay.
        const uint32_t count = replayFrames.empty() ? 0 : static_cast<uint32_t>(replayFrames.size() - 1);
        file.WriteValue(count);
        for (uint32_t i = 0; i < count; ++i)
        {
            const ReplayFrame& frame = replayFrames[i];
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
        for (ReplayFrame& frame : frames)
            replayFrames.push_back(std::move(frame));
        return true;
    }
}
