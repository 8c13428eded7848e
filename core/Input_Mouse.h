#pragma once

// The mouse interface: Input::Mouse (polled once a frame or fed from
// records), its forms for remote players and replays, and the functions that
// make and find mice.

#include "Core_Object.h"
#include "Core_SmartPtr.h"
#include "Input_KeyRecord.h"
#include "Math_Vector2D.h"

#include <cstdint>

namespace Input {

constexpr int MouseButtonCount = 3;  // 0 left, 1 middle, 2 right

// The mouse as exchanged with remote players (28 bytes, little-endian).
struct MouseStateRecord {
    KeyRecord left;
    KeyRecord middle;
    KeyRecord right;
    uint8_t unused0 = 0;
    int32_t clientX = 0;  // pixels from the left
    int32_t clientY = 0;  // pixels from the bottom
    uint8_t inWindow = 0;
    uint8_t moved = 0;
    uint8_t cursorVisible = 0;
    uint8_t unused1 = 0;
};
static_assert(sizeof(MouseStateRecord) == 28);

// One replay frame of the mouse, in screen pixels.
struct MouseChangeRecord {
    int32_t recordedX = 0;
    int32_t recordedY = 0;
    uint8_t moved = 0;
    uint8_t unused[3] = {0, 0, 0};
    int32_t cursorX = 0;
    int32_t cursorY = 0;
};
static_assert(sizeof(MouseChangeRecord) == 20);

// A mouse, polled once per frame (Update) or fed from records. Client
// coordinates count y from the bottom row of the client area.
class Mouse : public Core::Object {
public:
    ~Mouse() override = 0;

    virtual void Update() = 0;
    virtual void SetPosition(int x, int y) = 0;
    virtual Math::Point2D GetPosition() const = 0;
    virtual void GetClientPosition(int& x, int& y) const = 0;
    virtual int GetPositionX() const = 0;
    virtual int GetPositionY() const = 0;
    virtual bool IsInWindow() const = 0;
    virtual bool IsMoved() const = 0;
    virtual bool IsPressed(int button) const = 0;
    virtual bool IsTriggered(int button) const = 0;
    virtual bool IsDown(int button) const = 0;
    virtual bool IsUp(int button) const = 0;
    virtual void ShowCursor(bool show) = 0;
    virtual bool IsCursorVisible() const = 0;
    // The native window handle (PAL::Window::GetHandle) the client area belongs to.
    virtual void SetWindow(void* window) = 0;
    virtual void* GetWindow() const = 0;
    virtual void Reset() = 0;
    // Fed mice only, with a size of exactly 28 (a MouseStateRecord).
    virtual void SetStateRecord(const void* record, uint32_t size) = 0;
    // Polled mice only: the live state as a MouseStateRecord; null and 0 otherwise.
    virtual void GetStateRecord(const void*& record, uint32_t& size) = 0;
    virtual bool GetChanges(MouseChangeRecord& change, KeyList& buttons, KeyRecordList& records) const = 0;
    virtual void SetChanges(const MouseChangeRecord& change, const KeyList& buttons,
                            const KeyRecordList& records) = 0;
};

// The polled system mouse; it also becomes the global mouse.
Core::SmartPtr<Mouse> CreateMouse();
// A mouse fed from records; not global.
Core::SmartPtr<Mouse> CreateRemoteMouse();
// The global mouse, or null when none is alive.
Mouse* GetMouse();

} // namespace Input
