#pragma once

// The keyboard interface: engine key codes, Input::Keyboard (polled once a
// frame or fed from records) and the functions that make and find keyboards.

#include "Core_Object.h"
#include "Core_SmartPtr.h"
#include "Input_KeyRecord.h"

#include <cstdint>

namespace Input {

// Engine key codes run from 0 to 195; each names one virtual key (0 to 255).
constexpr int KeyCodeCount = 196;
constexpr int VirtualKeyCount = 256;

// A few codes the engine itself uses.
constexpr int KeyEscape = 22;
constexpr int KeySpace = 27;
constexpr int KeyLeftShift = 131;
constexpr int KeyRightShift = 132;

// The virtual key of an engine key code, or -1 for a code out of range.
int GetVirtualKey(int code);

// A keyboard, polled once per frame (Update) or fed from records (remote
// players, replays). Codes are engine key codes; others answer false.
class Keyboard : public Core::Object {
public:
    ~Keyboard() override = 0;

    virtual void Update() = 0;
    virtual bool IsPressed(int code) const = 0;
    virtual bool IsTriggered(int code) const = 0;
    virtual bool IsDown(int code) const = 0;
    virtual bool IsUp(int code) const = 0;
    virtual bool AnyKey() const = 0;
    // The lowest code from 6 up whose key is pressed (triggered); false when none.
    virtual bool GetPressed(int& code) const = 0;
    virtual bool GetTriggered(int& code) const = 0;
    // The character the key gives on a United States layout, or 0.
    virtual char GetKeyAsChar(int code) const = 0;
    virtual void Reset() = 0;
    virtual void ClearResetWait() = 0;
    // Fed keyboards only: Reset, then one 12-byte KeyTransferRecord per key.
    virtual void SetKeyRecords(const void* records, uint32_t byteSize) = 0;
    // Polled keyboards only: a transfer record for every key with any state,
    // in a table shared by all keyboards; null and 0 when there is none.
    virtual void GetKeyRecords(const void*& records, uint32_t& byteSize) const = 0;
    virtual bool GetChangedKeys(KeyList& keys, KeyRecordList& records) const = 0;
    virtual void SetChangedKeys(const KeyList& keys, const KeyRecordList& records) = 0;
    virtual void SetReplayStopKey(int code) = 0;
    virtual int GetReplayStopKey() const = 0;
};

// The polled system keyboard; it also becomes the global keyboard.
Core::SmartPtr<Keyboard> CreateKeyboard();
// A keyboard fed from records; not global.
Core::SmartPtr<Keyboard> CreateRemoteKeyboard();
// The global keyboard, or null when none is alive.
Keyboard* GetKeyboard();

} // namespace Input
