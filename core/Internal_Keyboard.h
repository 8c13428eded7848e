#pragma once

// Input::KeyboardImp, the keyboard behind Input::Keyboard: 256 key records
// polled from the platform layer or fed from records, and its script table.

#include "Core_ScriptBinding.h"
#include "Input_Keyboard.h"

namespace Input {

constexpr int ModePolled = 0;
constexpr int ModeFed = 1;

// The keyboard: 256 key records indexed by virtual key, polled from the
// system or fed from records.
class KeyboardImp : public Keyboard {
public:
    explicit KeyboardImp(int mode);
    ~KeyboardImp() override;

    void PushToScript(lua_State* state) override;

    void Update() override;
    // The polling step on one snapshot of the 256 virtual keys (bit 7 held),
    // as Update takes it from the system.
    void UpdateFromState(const uint8_t state[VirtualKeyCount]);

    bool IsPressed(int code) const override;
    bool IsTriggered(int code) const override;
    bool IsDown(int code) const override;
    bool IsUp(int code) const override;
    bool AnyKey() const override;
    bool GetPressed(int& code) const override;
    bool GetTriggered(int& code) const override;
    char GetKeyAsChar(int code) const override;
    void Reset() override;
    void ClearResetWait() override;
    void SetKeyRecords(const void* records, uint32_t byteSize) override;
    void GetKeyRecords(const void*& records, uint32_t& byteSize) const override;
    bool GetChangedKeys(KeyList& keys, KeyRecordList& records) const override;
    void SetChangedKeys(const KeyList& keys, const KeyRecordList& records) override;
    void SetReplayStopKey(int code) override { replayStopKey = code; }
    int GetReplayStopKey() const override { return replayStopKey; }

    // Script entries of the table "KeyboardImp" (the script words drop "Script").
    int ScriptIsPressed(lua_State* state);
    int ScriptIsTriggered(lua_State* state);
    int ScriptIsDown(lua_State* state);
    int ScriptIsUp(lua_State* state);
    int ScriptAnyKey(lua_State* state);
    int ScriptGetPressed(lua_State* state);
    int ScriptGetTriggered(lua_State* state);
    int ScriptGetKeyAsChar(lua_State* state);
    static const char* const ScriptName;
    static const LuaBinding::MethodRow<KeyboardImp> ScriptMethods[];
    // Registers the table under ScriptName in the script's registry.
    static void RegisterScriptTable(lua_State* state);

    int GetMode() const { return mode; }
    bool IsWaitingForRelease() const { return waitForRelease; }
    // The record of a virtual key; an empty record for one out of range.
    KeyRecord GetRecord(int virtualKey) const;

private:
    // The record behind an engine key code, or null for a code out of range.
    const KeyRecord* FindRecord(int code) const;
    bool FindLowestCode(int& code, bool (*test)(const KeyRecord&)) const;
    int PushKeyTest(lua_State* state, bool (KeyboardImp::*test)(int) const);
    int PushFoundCode(lua_State* state, bool (KeyboardImp::*find)(int&) const);
    bool ShouldKeepWaiting(const uint8_t state[VirtualKeyCount]);
    void StopWaiting();
    bool IsUpperCase() const;

    KeyRecord records[VirtualKeyCount];
    int mode;
    KeyList changedKeys;
    KeyRecordList changedRecords;
    int replayStopKey = KeyEscape;
    int waitCounter = 0;
    bool waitForRelease = true;
};

} // namespace Input
