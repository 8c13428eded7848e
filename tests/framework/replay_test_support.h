#pragma once

// Replays for the framework's tests: a replay data file written field by
// field, the key records of a held key, and a lock that tests starting
// playbacks hold while they run.

#include "game_test_fixture.h"

#include "Input_KeyRecord.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

namespace GameTest
{
    constexpr int KeyA = 53;   // engine code of the A key
    constexpr uint8_t VirtualA = 0x41;

    // The replay data file, field by field.
    class ReplayBytes
    {
    public:
        ReplayBytes& Count(uint32_t n) { return Put(&n, 4); }
        ReplayBytes& Flag(uint8_t flag) { return Put(&flag, 1); }
        // n codes, then the same number of 5-byte records.
        ReplayBytes& Changes(const std::vector<uint8_t>& codes, const std::vector<Input::KeyRecord>& records)
        {
            Count(static_cast<uint32_t>(codes.size()));
            Put(codes.data(), codes.size());
            Count(static_cast<uint32_t>(records.size()));
            for (const Input::KeyRecord& record : records)
                Put(&record, 5);
            return *this;
        }
        ReplayBytes& Cursor(int32_t x, int32_t y)
        {
            Put(&x, 4);
            return Put(&y, 4);
        }
        ReplayBytes& Step(float dt) { return Put(&dt, 4); }
        const std::vector<char>& Get() const { return bytes; }

    private:
        ReplayBytes& Put(const void* data, std::size_t size)
        {
            const char* p = static_cast<const char*>(data);
            bytes.insert(bytes.end(), p, p + size);
            return *this;
        }
        std::vector<char> bytes;
    };

    inline Input::KeyRecord Held(bool first)
    {
        Input::KeyRecord record;
        record.pressed = 1;
        record.previous = 1;
        record.triggered = first ? 1 : 0;
        record.down = first ? 1 : 0;
        return record;
    }

    // Every playback writes the game it returns to under one name in
    // "\Saves", which test programs running side by side share: a test that
    // starts playbacks holds this lock (a file beside the folder) while it
    // runs, so that none meets another's return snapshot. A game that ends
    // while it plays back leaves that file, as a saved game; the lock
    // removes it as it is given up.
    class PlaybackLock
    {
    public:
        PlaybackLock()
        {
            const std::filesystem::path path = SavesFolder().parent_path() / "playback-tests.lock";
            descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
            if (descriptor >= 0)
                flock(descriptor, LOCK_EX);
        }
        ~PlaybackLock()
        {
            std::error_code ignored;
            std::filesystem::remove(SavesFolder() / Marrowgate::Game::PlaybackReturnSnapshot, ignored);
            if (descriptor >= 0)
                close(descriptor);
        }
        PlaybackLock(const PlaybackLock&) = delete;
        PlaybackLock& operator=(const PlaybackLock&) = delete;

    private:
        int descriptor = -1;
    };
}
