#pragma once

// The state record of one key or mouse button, its polling step, and the
// forms in which keys travel to remote players and into replays.

#include <cstdint>
#include <vector>

namespace Input {

// The state of one key or mouse button after an update.
struct KeyRecord {
    uint8_t pressed = 0;    // held at the last update
    uint8_t triggered = 0;  // went down at the last update
    uint8_t previous = 0;   // held at the last update, kept for the next transition
    uint8_t down = 0;       // went down at the last update
    uint8_t up = 0;         // released at the last update

    bool IsEmpty() const { return (pressed | triggered | previous | down | up) == 0; }
};
static_assert(sizeof(KeyRecord) == 5);

// One polling step of a record: whether the key is held now.
inline void PollKeyRecord(KeyRecord& record, bool held)
{
    record.pressed = held ? 1 : 0;
    if (held) {
        const uint8_t wentDown = record.previous ? 0 : 1;
        record.triggered = wentDown;
        record.down = wentDown;
        record.previous = 1;
    } else {
        record.up = record.previous;
        record.triggered = 0;
        record.previous = 0;
        record.down = 0;
    }
}

// Key record as exchanged with remote players (12 bytes, little-endian).
struct KeyTransferRecord {
    uint8_t pressed = 0;
    uint8_t triggered = 0;
    uint8_t previous = 0;
    uint8_t down = 0;
    uint8_t up = 0;
    uint8_t unused[3] = {0, 0, 0};
    uint32_t virtualKey = 0;
};
static_assert(sizeof(KeyTransferRecord) == 12);

// Change lists of replays: key (or button) numbers and their records, parallel.
using KeyList = std::vector<uint8_t>;
using KeyRecordList = std::vector<KeyRecord>;

} // namespace Input
