// The polled mouse reads the pointer where the display server has it, however
// it got there: a device's absolute or relative motion, a warp made by another
// client (remote desktops, `xdotool mousemove`) or by the engine itself, in
// the window and outside it, with a drag's capture held or not, and with the
// window moving under a still pointer.

#include "PointerWindowTest.h"

#include <vector>

namespace {

// A client pixel, y from the bottom row; inside the client area or not.
struct ClientPoint {
    int x;
    int y;
};

struct PointerCase {
    ClientPoint to;
    ClientPoint read;  // clamped to the client area
    bool inWindow;
};

class PointerMotion : public PointerWindowTest {
protected:
    using Move = void (PointerMotion::*)(ClientPoint);
    struct MotionKind {
        const char* name;
        Move moveTo;
    };

    // Absolute motion of a device, as a tablet or a touch screen makes it.
    void MoveByDevice(ClientPoint to) { display->MovePointer(window->GetHandle(), ScreenX(to.x), ScreenY(to.y)); }
    void WarpByAnotherClient(ClientPoint to)
    {
        display->WarpPointer(window->GetHandle(), ScreenX(to.x), ScreenY(to.y));
    }
    void NudgeByDevice(ClientPoint to)
    {
        int x = 0;
        int y = 0;
        display->GetPointer(x, y);
        display->NudgePointer(window->GetHandle(), ScreenX(to.x) - x, ScreenY(to.y) - y);
    }
    void WarpByEngine(ClientPoint to) { mouse->SetPosition(to.x, to.y); }

    static std::vector<MotionKind> Motions()
    {
        return {{"a device's absolute motion", &PointerMotion::MoveByDevice},
                {"another client's warp", &PointerMotion::WarpByAnotherClient},
                {"a device's relative motion", &PointerMotion::NudgeByDevice},
                {"the engine's warp", &PointerMotion::WarpByEngine}};
    }

    void MoveTo(const MotionKind& motion, ClientPoint to) { (this->*motion.moveTo)(to); }

    void ExpectClientPosition(ClientPoint expected)
    {
        int x = -1;
        int y = -1;
        mouse->GetClientPosition(x, y);
        EXPECT_EQ(x, expected.x);
        EXPECT_EQ(y, expected.y);
    }

    // The mouse's own reading, in screen pixels, is the server's pointer.
    void ExpectTheServersPointer()
    {
        int serverX = 0;
        int serverY = 0;
        display->GetPointer(serverX, serverY);
        Input::MouseChangeRecord change;
        Input::KeyList buttons;
        Input::KeyRecordList records;
        mouse->GetChanges(change, buttons, records);
        EXPECT_EQ(change.cursorX, serverX);
        EXPECT_EQ(change.cursorY, serverY);
    }

    // Moves the pointer in one frame; the mouse reads where it went.
    void MoveAndExpect(const MotionKind& motion, const PointerCase& c)
    {
        MoveTo(motion, c.to);
        Frame();
        ExpectClientPosition(c.read);
        ExpectTheServersPointer();
        EXPECT_EQ(mouse->IsInWindow(), c.inWindow);
    }

    void StartInside()
    {
        MoveInside();
        Frame();
        Frame();  // past the wait for release the devices start with
        ASSERT_FALSE(mouse->IsWaitingForRelease());
    }
};

} // namespace

TEST_F(PointerMotion, EveryKindOfMotionIsReadInsideAndOutsideTheWindow)
{
    StartInside();
    const PointerCase cases[] = {
        {{0, 0}, {0, 0}, true},
        {{width - 1, height - 1}, {width - 1, height - 1}, true},
        {{37, height - 5}, {37, height - 5}, true},
        {{width + 25, height / 2}, {width - 1, height / 2}, false},
        {{width / 2, -30}, {width / 2, 0}, false},
        {{-40, height + 60}, {0, height - 1}, false},
        {{width / 2, 11}, {width / 2, 11}, true},
    };
    for (const MotionKind& motion : Motions()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << motion.name << " to " << c.to.x << "," << c.to.y);
            MoveAndExpect(motion, c);
            EXPECT_TRUE(mouse->IsMoved());
        }
        Frame();
        EXPECT_FALSE(mouse->IsMoved()) << motion.name << ", then a frame without motion";
    }
}

TEST_F(PointerMotion, ADragKeepsThePointerReadOutsideTheWindowAndBack)
{
    StartInside();
    display->SetButton(window->GetHandle(), LeftButton, true);
    Frame();
    ASSERT_TRUE(mouse->IsTriggered(0));
    const PointerCase cases[] = {
        {{width + 120, -50}, {width - 1, 0}, false},
        {{-70, height + 20}, {0, height - 1}, false},
        {{width / 3, height / 4}, {width / 3, height / 4}, true},
    };
    for (const MotionKind& motion : Motions()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << motion.name << " to " << c.to.x << "," << c.to.y);
            MoveAndExpect(motion, c);
            EXPECT_TRUE(mouse->IsPressed(0));
        }
    }
    display->SetButton(window->GetHandle(), LeftButton, false);
    Frame();
    EXPECT_TRUE(mouse->IsUp(0));
}

// The switch between full screen and a window moves the window, not the
// pointer.
TEST_F(PointerMotion, AWindowMovingUnderAStillPointerIsReadAtItsNewPlace)
{
    StartInside();
    MoveByDevice({120, 90});
    Frame();
    ExpectClientPosition({120, 90});

    window->SetPosition(left - 50, top + 30);
    PAL::PumpMessages();
    const TestSupport::ScreenRect moved = display->GetWindowRect(window->GetHandle());
    ASSERT_EQ(moved.x, left - 50);
    Frame();
    int pointerX = 0;
    int pointerY = 0;
    display->GetPointer(pointerX, pointerY);
    ExpectClientPosition({pointerX - moved.x, moved.y + moved.height - 1 - pointerY});
    ExpectTheServersPointer();
}
