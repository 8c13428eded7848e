/*
 * Keeps one record per virtual key and answers the key queries from those records. A polled
 * keyboard fills them in Update from the system's key state, a fed one through SetKeyRecords, and
 * SetChangedKeys replaces them in either mode. Polling also builds the change lists that
 * GetChangedKeys copies out for replays. Reset empties the records and makes polling wait until
 * the keys are released, so it affects the updates that follow as well as the current state.
 */
#include "Internal_Keyboard.h"

#include "PAL_Input.h"

#include <algorithm>
#include <cstring>

namespace Input {
namespace {

constexpr int PolledKeyCount = 255;     // virtual key 255 is never polled
constexpr int WaitLimit = 120;          // updates a held key can hold off the keyboard
constexpr int FirstKeyCode = 6;         // codes below are mouse buttons and cancel
constexpr int FirstKeyVirtualKey = 6;
constexpr int CapsLockKey = 0x14;
constexpr int NumLockKey = 0x90;

// Shared by every keyboard: GetKeyRecords hands out a pointer into it.
KeyTransferRecord transferTable[VirtualKeyCount];

bool IsHeld(uint8_t state)
{
    return (state & PAL::KeyHeldBit) != 0;
}

struct CharPair {
    char plain;
    char shifted;
};

// Codes 43 to 52: the number row.
constexpr CharPair NumberRow[] = {
    {'0', ')'}, {'1', '!'}, {'2', '@'}, {'3', '#'}, {'4', '$'},
    {'5', '%'}, {'6', '^'}, {'7', '&'}, {'8', '*'}, {'9', '('},
};

// Codes 155 to 165: the punctuation keys.
constexpr CharPair Punctuation[] = {
    {';', ':'}, {'=', '+'}, {',', '<'}, {'-', '_'}, {'.', '>'}, {'/', '?'},
    {'`', '~'}, {'[', '{'}, {'\\', '|'}, {']', '}'}, {'\'', '"'},
};

} // namespace

KeyboardImp::KeyboardImp(int mode) : mode(mode)
{
}

KeyboardImp::~KeyboardImp() = default;

void KeyboardImp::PushToScript(lua_State* state)
{
    PushObjectToScript(state, this, ScriptName);
}

void KeyboardImp::Update()
{
    if (mode != ModePolled)
        return;
    uint8_t state[VirtualKeyCount];
    PAL::ReadKeyboardState(state);
    UpdateFromState(state);
}

// Polls the records and rebuilds the change lists. A key is listed while it is held and once more
// at its release; an idle key is left out, which works because SetChangedKeys empties the records
// before it applies a list.
void KeyboardImp::UpdateFromState(const uint8_t state[VirtualKeyCount])
{
    if (waitForRelease && ShouldKeepWaiting(state))
        return;
    changedKeys.clear();
    changedRecords.clear();
    for (int key = 0; key < PolledKeyCount; ++key) {
        KeyRecord& record = records[key];
        const bool held = IsHeld(state[key]);
        PollKeyRecord(record, held);
        if (held || record.up) {
            changedKeys.push_back(static_cast<uint8_t>(key));
            changedRecords.push_back(record);
        }
    }
}

// Counts this update, then looks for a key still held. With WaitLimit at 120, a stuck key blocks
// 120 updates and the 121st polls again. When the wait ends, the same update goes on to poll.
bool KeyboardImp::ShouldKeepWaiting(const uint8_t state[VirtualKeyCount])
{
    ++waitCounter;
    if (waitCounter > WaitLimit) {
        StopWaiting();
        return false;
    }
    for (int key = 0; key < PolledKeyCount; ++key) {
        if (IsHeld(state[key]))
            return true;
    }
    StopWaiting();
    return false;
}

void KeyboardImp::StopWaiting()
{
    waitForRelease = false;
    waitCounter = 0;
}

KeyRecord KeyboardImp::GetRecord(int virtualKey) const
{
    if (virtualKey < 0 || virtualKey >= VirtualKeyCount)
        return {};
    return records[virtualKey];
}

// Codes that share a virtual key get the same record: 15, 16 and 17 all lead to 0x15. The result
// is null only for a code out of range.
const KeyRecord* KeyboardImp::FindRecord(int code) const
{
    const int virtualKey = GetVirtualKey(code);
    return virtualKey < 0 ? nullptr : &records[virtualKey];
}

bool KeyboardImp::IsPressed(int code) const
{
    const KeyRecord* record = FindRecord(code);
    return record != nullptr && record->pressed != 0;
}

bool KeyboardImp::IsTriggered(int code) const
{
    const KeyRecord* record = FindRecord(code);
    return record != nullptr && record->triggered != 0;
}

bool KeyboardImp::IsDown(int code) const
{
    const KeyRecord* record = FindRecord(code);
    return record != nullptr && record->down != 0;
}

bool KeyboardImp::IsUp(int code) const
{
    const KeyRecord* record = FindRecord(code);
    return record != nullptr && record->up != 0;
}

// Searches by virtual key, not by engine code, so a key without a code, such as 0x88, counts here
// although GetPressed cannot find it.
bool KeyboardImp::AnyKey() const
{
    for (int key = FirstKeyVirtualKey; key < VirtualKeyCount; ++key) {
        if (records[key].pressed)
            return true;
    }
    return false;
}

// The candidates are all valid codes, so GetVirtualKey cannot return -1 as an index here. For a
// shared virtual key the lowest code wins, and code keeps its old value when nothing matches.
bool KeyboardImp::FindLowestCode(int& code, bool (*test)(const KeyRecord&)) const
{
    for (int candidate = FirstKeyCode; candidate < KeyCodeCount; ++candidate) {
        if (test(records[GetVirtualKey(candidate)])) {
            code = candidate;
            return true;
        }
    }
    return false;
}

bool KeyboardImp::GetPressed(int& code) const
{
    return FindLowestCode(code, [](const KeyRecord& record) { return record.pressed != 0; });
}

bool KeyboardImp::GetTriggered(int& code) const
{
    return FindLowestCode(code, [](const KeyRecord& record) { return record.triggered != 0; });
}

// Shift and caps lock cancel each other, so both together give lower case. The lock state comes
// from the platform layer, not from the records, for a fed keyboard too.
bool KeyboardImp::IsUpperCase() const
{
    const bool shift = IsPressed(KeyLeftShift) || IsPressed(KeyRightShift);
    const bool caps = PAL::IsKeyToggled(CapsLockKey);
    return shift != caps;
}

// Tells what the key would give under the current shift and lock states, without testing whether
// the key itself is pressed.
char KeyboardImp::GetKeyAsChar(int code) const
{
    const bool shift = IsPressed(KeyLeftShift) || IsPressed(KeyRightShift);
    const bool numLock = PAL::IsKeyToggled(NumLockKey);
    if (code == 7)
        return '\t';
    if (code == 9)
        return '\n';
    if (code == KeySpace)
        return ' ';
    // Digits and punctuation follow shift alone; caps lock affects only the letters. Code 45 gives
    // 2, or @ with shift.
    if (code >= 43 && code <= 52)
        return shift ? NumberRow[code - 43].shifted : NumberRow[code - 43].plain;
    if (code >= 53 && code <= 78)
        return static_cast<char>((IsUpperCase() ? 'A' : 'a') + (code - 53));
    // Number pad digits: code 85 gives 2 with num lock on and no character with it off.
    if (code >= 83 && code <= 92)
        return numLock ? static_cast<char>('0' + (code - 83)) : 0;
    switch (code) {
    case 93: return '*';
    case 94: return '+';
    case 96: return '-';
    case 97: return numLock ? '.' : 0;
    case 98: return '/';
    default: break;
    }
    // The codes run on although the virtual keys jump from 0xC0 to 0xDB after code 161, so one
    // table serves both groups: code 162 is entry 7, the opening bracket.
    if (code >= 155 && code <= 165)
        return shift ? Punctuation[code - 155].shifted : Punctuation[code - 155].plain;
    return 0;
}

// With previous emptied, a key still held would look newly pressed at the next poll, hence the
// wait for release. The counter is left alone, so a Reset during a wait does not extend it.
void KeyboardImp::Reset()
{
    std::fill(std::begin(records), std::end(records), KeyRecord{});
    waitForRelease = true;
}

// Lets the next Update poll at once; after a Reset, a key still held then counts as triggered.
void KeyboardImp::ClearResetWait()
{
    waitForRelease = false;
    waitCounter = 0;
}

void KeyboardImp::SetKeyRecords(const void* data, uint32_t byteSize)
{
    if (mode != ModeFed)
        return;
    // Emptying first means that keys not in the data read as up, and that null data clears the
    // keyboard. The wait that Reset starts has no effect here, since Update returns early in fed
    // mode.
    Reset();
    if (data == nullptr)
        return;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // An incomplete record at the end is ignored: 30 bytes give 2 records and leave 6 unread.
    const uint32_t count = byteSize / sizeof(KeyTransferRecord);
    for (uint32_t i = 0; i < count; ++i) {
        KeyTransferRecord transfer;
        // Copied out because the incoming bytes need not be aligned for the record's 32-bit field.
        std::memcpy(&transfer, bytes + i * sizeof(KeyTransferRecord), sizeof(transfer));
        // The records come from the network: a key out of range is dropped.
        if (transfer.virtualKey >= static_cast<uint32_t>(VirtualKeyCount))
            continue;
        records[transfer.virtualKey] = {transfer.pressed, transfer.triggered, transfer.previous, transfer.down,
                                        transfer.up};
    }
}

// The result stays valid only until the next call on any polled keyboard, which refills the same
// table. Two keys with state give 24 bytes.
void KeyboardImp::GetKeyRecords(const void*& data, uint32_t& byteSize) const
{
    data = nullptr;
    byteSize = 0;
    if (mode != ModePolled)
        return;
    uint32_t count = 0;
    for (int key = 0; key < VirtualKeyCount; ++key) {
        const KeyRecord& record = records[key];
        if (record.IsEmpty())
            continue;
        KeyTransferRecord& transfer = transferTable[count++];
        // Clears the entry left by an earlier call, including the unused bytes that are sent
        // along.
        transfer = {};
        transfer.pressed = record.pressed;
        transfer.triggered = record.triggered;
        transfer.previous = record.previous;
        transfer.down = record.down;
        transfer.up = record.up;
        transfer.virtualKey = static_cast<uint32_t>(key);
    }
    if (count == 0)
        return;
    data = transferTable;
    byteSize = count * static_cast<uint32_t>(sizeof(KeyTransferRecord));
}

// On false the caller's lists keep their old contents.
bool KeyboardImp::GetChangedKeys(KeyList& keys, KeyRecordList& recordList) const
{
    if (changedKeys.empty())
        return false;
    keys = changedKeys;
    recordList = changedRecords;
    return true;
}

// There is no mode test, so this also replaces the records of a polled keyboard; its next poll
// then takes its transitions from the previous values set here.
void KeyboardImp::SetChangedKeys(const KeyList& keys, const KeyRecordList& recordList)
{
    std::fill(std::begin(records), std::end(records), KeyRecord{});
    // Keys are bytes, so every one has a record; a shorter record list ends
    // the copy rather than reading past it.
    const std::size_t count = std::min(keys.size(), recordList.size());
    for (std::size_t i = 0; i < count; ++i)
        records[keys[i]] = recordList[i];
}

} // namespace Input
