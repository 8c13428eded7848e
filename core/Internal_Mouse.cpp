/*
 * Keeps the cursor and button state that the mouse queries answer from. A polled mouse reads the
 * system in Update and hands the reading to UpdateFromState, while a fed one ignores Update and is
 * filled by SetStateRecord. SetChanges replaces cursor and buttons in either mode. The polled
 * cursor is stored in screen pixels and turned into client positions on request, with y counted
 * upwards from the window's bottom. After construction or a polled Reset, updates are dropped
 * until ShouldKeepWaiting finds the buttons released.
 */
#include "Internal_Mouse.h"

#include "PAL_Input.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Input {
namespace {

// The cursor position remembered by the wait-for-release check, shared by
// every mouse and taken from the first check.
struct WaitMemory {
    bool taken = false;
    int x = 0;
    int y = 0;
};
WaitMemory waitMemory;

struct ClientRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

bool ReadClientRect(void* window, ClientRect& rect)
{
    return PAL::GetClientRect(window, rect.x, rect.y, rect.width, rect.height);
}

// Wide: a position played from a replay file can be any 32-bit value, and
// its distance from the window's corner need not fit in an int.
int Clamp(int64_t value, int size)
{
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    // With size 800, -5 gives 0 and 900 gives 799; with size 0 the result is 0.
    return static_cast<int>(std::clamp<int64_t>(value, 0, std::max(size - 1, 0)));
}

} // namespace

MouseImp::MouseImp(int mode) : mode(mode)
{
    PAL::ReadCursorPosition(window, cursorX, cursorY);
    // Starting from the real cursor keeps the first update from reporting the distance from (0, 0)
    // as a move.
    recordedX = cursorX;
    recordedY = cursorY;
}

MouseImp::~MouseImp() = default;

void MouseImp::PushToScript(lua_State* luaState)
{
    PushObjectToScript(luaState, this, ScriptName);
}

void MouseImp::Update()
{
    if (mode != ModePolled)
        return;
    int x = 0;
    int y = 0;
    bool held[MouseButtonCount] = {};
    PAL::ReadCursorPosition(window, x, y);
    PAL::ReadMouseButtons(window, held);
    UpdateFromState(x, y, held);
}

// Returns true while updates must be dropped. A mouse whose last read differs from the shared
// memory waits one extra update: with (10, 10) remembered and (40, 10) read by Reset, the first
// check stores (40, 10) and waits, and the second goes on to the buttons.
bool MouseImp::ShouldKeepWaiting(const bool held[MouseButtonCount])
{
    // The position compared is the one last read, not the live one.
    if (!waitMemory.taken) {
        waitMemory = {true, cursorX, cursorY};
    } else if (waitMemory.x != cursorX || waitMemory.y != cursorY) {
        waitMemory.x = cursorX;
        waitMemory.y = cursorY;
        return true;
    }
    if (held[0] || held[1] || held[2])
        return true;
    waitForRelease = false;
    return false;
}

void MouseImp::UpdateFromState(int x, int y, const bool held[MouseButtonCount])
{
    // A dropped update leaves cursor, records and change lists as they were; the update that ends
    // the wait is processed in full.
    if (waitForRelease && ShouldKeepWaiting(held))
        return;
    changedButtons.clear();
    changedRecords.clear();
    cursorX = x;
    cursorY = y;
    // Compared with the recorded position, not the old cursor, so a jump made by SetPosition since
    // the last update still counts as a move.
    moved = cursorX != recordedX || cursorY != recordedY;
    recordedX = cursorX;
    recordedY = cursorY;
    // Once a button is listed, the later buttons of the update are listed too:
    // replays read the list as one block.
    bool listing = false;
    for (int button = 0; button < MouseButtonCount; ++button) {
        KeyRecord& record = buttons[button];
        PollKeyRecord(record, held[button]);
        // Tested after polling, so the up flag is this update's own. If only the middle button is
        // active, middle and right are listed and left is not.
        listing = listing || held[button] || record.up;
        if (listing) {
            changedButtons.push_back(static_cast<uint8_t>(button));
            changedRecords.push_back(record);
        }
    }
}

// In a window 600 high, y = 0 lands on screen row rect.y + 599. The stored cursor changes at once,
// so positions asked for before the next update already match. Without a window nothing happens,
// which includes every fed mouse, as SetWindow ignores those.
void MouseImp::SetPosition(int x, int y)
{
    ClientRect rect;
    if (window == nullptr || !ReadClientRect(window, rect))
        return;
    const int screenX = rect.x + x;
    const int screenY = rect.y + (rect.height - 1 - y);
    PAL::SetCursorPosition(screenX, screenY);
    cursorX = screenX;
    cursorY = screenY;
}

void MouseImp::GetClientPosition(int& x, int& y) const
{
    x = 0;
    y = 0;
    if (mode == ModeFed) {
        x = state.clientX;
        y = state.clientY;
        return;
    }
    ClientRect rect;
    if (window == nullptr || !ReadClientRect(window, rect))
        return;
    x = Clamp(int64_t{cursorX} - rect.x, rect.width);
    y = Clamp(int64_t{rect.height} - 1 - (int64_t{cursorY} - rect.y), rect.height);
}

Math::Point2D MouseImp::GetPosition() const
{
    int x = 0;
    int y = 0;
    GetClientPosition(x, y);
    return Math::Point2D(static_cast<float>(x), static_cast<float>(y));
}

int MouseImp::GetPositionX() const
{
    int x = 0;
    int y = 0;
    GetClientPosition(x, y);
    return x;
}

int MouseImp::GetPositionY() const
{
    int x = 0;
    int y = 0;
    GetClientPosition(x, y);
    return y;
}

bool MouseImp::IsInWindow() const
{
    if (mode == ModeFed)
        return state.inWindow != 0;
    ClientRect rect;
    if (window == nullptr || !ReadClientRect(window, rect))
        return false;
    // The unclamped cursor is tested, and the right and bottom limits are excluded: a width of 800
    // covers offsets 0 to 799.
    return cursorX >= rect.x && cursorX < rect.x + rect.width && cursorY >= rect.y &&
           cursorY < rect.y + rect.height;
}

const KeyRecord* MouseImp::FindButton(int button) const
{
    if (button < 0 || button >= MouseButtonCount)
        return nullptr;
    return &buttons[button];
}

bool MouseImp::IsPressed(int button) const
{
    const KeyRecord* record = FindButton(button);
    return record != nullptr && record->pressed != 0;
}

bool MouseImp::IsTriggered(int button) const
{
    const KeyRecord* record = FindButton(button);
    return record != nullptr && record->triggered != 0;
}

bool MouseImp::IsDown(int button) const
{
    const KeyRecord* record = FindButton(button);
    return record != nullptr && record->down != 0;
}

bool MouseImp::IsUp(int button) const
{
    const KeyRecord* record = FindButton(button);
    return record != nullptr && record->up != 0;
}

void MouseImp::ShowCursor(bool show)
{
    if (mode == ModePolled)
        PAL::ShowSystemCursor(show);
}

bool MouseImp::IsCursorVisible() const
{
    if (mode == ModeFed)
        return state.cursorVisible != 0;
    return PAL::IsSystemCursorShowing();
}

void MouseImp::SetWindow(void* handle)
{
    if (mode == ModePolled)
        window = handle;
}

void* MouseImp::GetWindow() const
{
    return mode == ModeFed ? nullptr : window;
}

void MouseImp::Reset()
{
    if (mode != ModePolled)
        return;
    moved = false;
    PAL::ReadCursorPosition(window, cursorX, cursorY);
    recordedX = cursorX;
    recordedY = cursorY;
    std::fill(std::begin(buttons), std::end(buttons), KeyRecord{});
    waitForRelease = true;
}

void MouseImp::SetStateRecord(const void* record, uint32_t size)
{
    if (mode != ModeFed || record == nullptr || size != sizeof(MouseStateRecord))
        return;
    std::memcpy(&state, record, sizeof(state));
    moved = state.moved != 0;
    // The button queries read only this array, so the record's buttons must be copied into it; the
    // fed position, window and cursor queries read state directly.
    buttons[0] = state.left;
    buttons[1] = state.middle;
    buttons[2] = state.right;
}

// The caller gets a pointer to this mouse's own state, which the next call overwrites. A fed mouse
// hands out null and size 0.
void MouseImp::GetStateRecord(const void*& record, uint32_t& size)
{
    record = nullptr;
    size = 0;
    if (mode != ModePolled)
        return;
    state.left = buttons[0];
    state.middle = buttons[1];
    state.right = buttons[2];
    state.cursorVisible = IsCursorVisible() ? 1 : 0;
    state.inWindow = IsInWindow() ? 1 : 0;
    state.moved = moved ? 1 : 0;
    int x = 0;
    int y = 0;
    GetClientPosition(x, y);
    state.clientX = x;
    state.clientY = y;
    record = &state;
    size = sizeof(MouseStateRecord);
}

bool MouseImp::GetChanges(MouseChangeRecord& change, KeyList& buttonList, KeyRecordList& recordList) const
{
    change = {};
    change.recordedX = recordedX;
    change.recordedY = recordedY;
    change.moved = moved ? 1 : 0;
    change.cursorX = cursorX;
    change.cursorY = cursorY;
    // With no button listed, the caller's lists are left untouched and may still hold earlier
    // contents.
    if (changedButtons.empty())
        return moved;
    buttonList = changedButtons;
    recordList = changedRecords;
    return true;
}

void MouseImp::SetChanges(const MouseChangeRecord& change, const KeyList& buttonList,
                          const KeyRecordList& recordList)
{
    cursorX = change.cursorX;
    cursorY = change.cursorY;
    // Worked out afresh against this mouse's recorded position; the moved flag and recorded
    // position in change are not used.
    moved = cursorX != recordedX || cursorY != recordedY;
    recordedX = cursorX;
    recordedY = cursorY;
    // Buttons missing from the list must end up with empty records, not keep their earlier state.
    std::fill(std::begin(buttons), std::end(buttons), KeyRecord{});
    // Replay files are outside input: buttons out of range are dropped.
    const std::size_t count = std::min(buttonList.size(), recordList.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (buttonList[i] < MouseButtonCount)
            buttons[buttonList[i]] = recordList[i];
    }
}

} // namespace Input
