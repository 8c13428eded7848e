// The polled mouse and keyboard driven by the real pointer of a display of the
// test's own: a button counts only while the window has the mouse or holds
// it captured, so a click on another window is never the game's.

#include "Internal_Keyboard.h"
#include "Internal_Mouse.h"
#include "PAL_Events.h"
#include "PAL_Input.h"
#include "PAL_Video.h"
#include "PAL_Window.h"
#include "PrivateDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int LeftButton = 1;      // the server's numbering
constexpr int LeftButtonKey = 0x01;  // the keyboard's virtual key

class MouseFocus : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs a display";
        display = std::make_unique<TestSupport::PrivateDisplay>();
        ASSERT_TRUE(display->IsRunning()) << display->Failure();
        ASSERT_TRUE(PAL::InitVideo());
        window = std::make_unique<PAL::Window>(400, 300);
        window->SetPosition(300, 200);
        window->SetVisible(true);
        PAL::PumpMessages();
        ASSERT_TRUE(PAL::GetClientRect(window->GetHandle(), left, top, width, height));
        mouse = std::make_unique<Input::MouseImp>(Input::ModePolled);
        mouse->SetWindow(window->GetHandle());
        keyboard = std::make_unique<Input::KeyboardImp>(Input::ModePolled);
    }

    void TearDown() override
    {
        keyboard.reset();
        mouse.reset();
        window.reset();
        display.reset();
    }

    // One frame's input: the message pump, then both devices' polls.
    void Frame()
    {
        PAL::PumpMessages();
        mouse->Update();
        keyboard->Update();
    }

    void MoveInside() { display->MovePointer(window->GetHandle(), left + width / 2, top + height / 2); }
    void MoveOutside() { display->MovePointer(window->GetHandle(), left + width + 200, top + height + 200); }

    std::unique_ptr<TestSupport::PrivateDisplay> display;
    std::unique_ptr<PAL::Window> window;
    std::unique_ptr<Input::MouseImp> mouse;
    std::unique_ptr<Input::KeyboardImp> keyboard;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

} // namespace

TEST_F(MouseFocus, APressOverAnotherWindowIsNotTakenEvenWhenThePointerComesIn)
{
    MoveOutside();
    Frame();
    Frame();  // past the wait for release the devices start with
    ASSERT_FALSE(mouse->IsWaitingForRelease());

    display->SetButton(window->GetHandle(), LeftButton, true);
    Frame();
    EXPECT_FALSE(mouse->IsPressed(0));
    EXPECT_FALSE(mouse->IsTriggered(0));
    EXPECT_FALSE(keyboard->IsPressed(0)) << "the left button as a key";

    MoveInside();  // still held: the press belongs to the other window
    Frame();
    EXPECT_TRUE(mouse->IsInWindow());
    EXPECT_FALSE(mouse->IsPressed(0));
    EXPECT_FALSE(mouse->IsTriggered(0));

    display->SetButton(window->GetHandle(), LeftButton, false);
    Frame();
    EXPECT_FALSE(mouse->IsUp(0));

    uint8_t state[256] = {};
    PAL::ReadKeyboardState(state);
    EXPECT_EQ(state[LeftButtonKey] & PAL::KeyHeldBit, 0);
}

TEST_F(MouseFocus, APressInsideIsTakenAndADragThatLeavesTheWindowStillEnds)
{
    MoveInside();
    Frame();
    Frame();
    ASSERT_FALSE(mouse->IsWaitingForRelease());

    display->SetButton(window->GetHandle(), LeftButton, true);
    Frame();
    EXPECT_TRUE(mouse->IsTriggered(0));
    EXPECT_TRUE(keyboard->IsTriggered(0)) << "the left button as a key";

    MoveOutside();  // the window holds the mouse captured while the drag lasts
    Frame();
    EXPECT_FALSE(mouse->IsInWindow());
    EXPECT_TRUE(mouse->IsPressed(0));
    EXPECT_FALSE(mouse->IsTriggered(0));

    display->SetButton(window->GetHandle(), LeftButton, false);
    Frame();
    EXPECT_FALSE(mouse->IsPressed(0));
    EXPECT_TRUE(mouse->IsUp(0)) << "the release outside ends the drag";

    display->SetButton(window->GetHandle(), LeftButton, true);  // outside again, now without capture
    Frame();
    EXPECT_FALSE(mouse->IsPressed(0));
    EXPECT_FALSE(keyboard->IsPressed(0));
}
