#pragma once

// Input::MouseImp, the mouse behind Input::Mouse: three button records and
// the cursor, polled from the platform layer or fed from records, and its
// script table.

#include "Input_Mouse.h"
#include "Internal_Keyboard.h"

namespace Input {

// The mouse: three button records and the cursor, polled from the system or
// fed from records.
class MouseImp : public Mouse {
public:
    explicit MouseImp(int mode);
    ~MouseImp() override;

    void PushToScript(lua_State* state) override;

    void Update() override;
    // The polling step on one reading of the cursor (screen pixels) and the
    // buttons (0 left, 1 middle, 2 right), as Update takes it from the system.
    void UpdateFromState(int cursorX, int cursorY, const bool held[MouseButtonCount]);

    void SetPosition(int x, int y) override;
    Math::Point2D GetPosition() const override;
    void GetClientPosition(int& x, int& y) const override;
    int GetPositionX() const override;
    int GetPositionY() const override;
    bool IsInWindow() const override;
    bool IsMoved() const override { return moved; }
    bool IsPressed(int button) const override;
    bool IsTriggered(int button) const override;
    bool IsDown(int button) const override;
    bool IsUp(int button) const override;
    void ShowCursor(bool show) override;
    bool IsCursorVisible() const override;
    void SetWindow(void* window) override;
    void* GetWindow() const override;
    void Reset() override;
    void SetStateRecord(const void* record, uint32_t size) override;
    void GetStateRecord(const void*& record, uint32_t& size) override;
    bool GetChanges(MouseChangeRecord& change, KeyList& buttonList, KeyRecordList& recordList) const override;
    void SetChanges(const MouseChangeRecord& change, const KeyList& buttonList,
                    const KeyRecordList& recordList) override;

    // Script entries of the table "MouseImp" (the script words drop "Script").
    int ScriptGetPosition(lua_State* state);
    int ScriptGetPositionX(lua_State* state);
    int ScriptGetPositionY(lua_State* state);
    int ScriptIsInWindow(lua_State* state);
    int ScriptIsMoved(lua_State* state);
    int ScriptIsCursorVisible(lua_State* state);
    int ScriptIsPressed(lua_State* state);
    int ScriptIsTriggered(lua_State* state);
    int ScriptIsDown(lua_State* state);
    int ScriptIsUp(lua_State* state);
    static const char* const ScriptName;
    static const LuaBinding::MethodRow<MouseImp> ScriptMethods[];
    // Registers the table under ScriptName in the script's registry.
    static void RegisterScriptTable(lua_State* state);

    bool IsWaitingForRelease() const { return waitForRelease; }

private:
    const KeyRecord* FindButton(int button) const;
    bool ShouldKeepWaiting(const bool held[MouseButtonCount]);
    int PushButtonTest(lua_State* state, bool (MouseImp::*test)(int) const);
    int PushFlag(lua_State* state, bool (MouseImp::*flag)() const);

    MouseStateRecord state;
    KeyRecord buttons[MouseButtonCount];
    int mode;
    int recordedX = 0;
    int recordedY = 0;
    void* window = nullptr;
    bool waitForRelease = true;
    bool moved = false;
    int cursorX = 0;
    int cursorY = 0;
    KeyList changedButtons;
    KeyRecordList changedRecords;
};

} // namespace Input
