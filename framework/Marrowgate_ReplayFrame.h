#pragma once

// One recorded frame of a replay: what the keyboard and mouse changed, the
// cursor position and the frame's time step.

#include "Input_KeyRecord.h"
#include "Input_Mouse.h"

#include <cstdint>
#include <memory>

namespace Marrowgate
{
    // Parallel lists: key codes (or button indexes) and their records.
    struct ReplayChangeList
    {
        Input::KeyList keys;
        Input::KeyRecordList records;
    };

    struct ReplayFrame
    {
        uint8_t keyboardChanged = 0;
        uint8_t mouseChanged = 0;
        Input::MouseChangeRecord mouseState;
        std::unique_ptr<ReplayChangeList> keyboardChanges;   // only when keyboardChanged
        std::unique_ptr<ReplayChangeList> mouseChanges;      // only when mouseChanged
        float dt = 0.0f;
    };
}
