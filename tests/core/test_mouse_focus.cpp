// The polled mouse and keyboard driven by the real pointer of a display of the
// test's own: a button counts only while the window has the mouse or holds
// it captured, so a click on another window is never the game's.

#include "PointerWindowTest.h"

namespace {

constexpr int LeftButtonKey = 0x01;  // the keyboard's virtual key

using MouseFocus = PointerWindowTest;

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

// SDL keeps one button state for all the program's windows: a press over a
// second window of the same program is in it, and only the check that the
// game's window has the mouse keeps it from the game.
TEST_F(MouseFocus, APressOverAnotherWindowOfTheProgramIsNotTheGames)
{
    PAL::Window other(200, 150);
    other.SetPosition(800, 600);
    other.SetVisible(true);
    PAL::PumpMessages();
    int otherLeft = 0;
    int otherTop = 0;
    int otherWidth = 0;
    int otherHeight = 0;
    ASSERT_TRUE(PAL::GetClientRect(other.GetHandle(), otherLeft, otherTop, otherWidth, otherHeight));
    ASSERT_GE(otherLeft, left + width) << "the windows must not overlap";

    display->MovePointer(other.GetHandle(), otherLeft + otherWidth / 2, otherTop + otherHeight / 2);
    Frame();
    Frame();
    ASSERT_FALSE(mouse->IsWaitingForRelease());

    display->SetButton(other.GetHandle(), LeftButton, true);
    Frame();
    bool held[3] = {};
    PAL::ReadMouseButtons(other.GetHandle(), held);
    ASSERT_TRUE(held[0]) << "the press reached the program, over its other window";
    EXPECT_FALSE(mouse->IsInWindow());
    EXPECT_FALSE(mouse->IsPressed(0));
    EXPECT_FALSE(mouse->IsTriggered(0));

    display->SetButton(other.GetHandle(), LeftButton, false);
    Frame();
    EXPECT_FALSE(mouse->IsUp(0));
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
