#pragma once

// A window on a display of the test's own with the polled mouse and keyboard
// on it, driven by the display's real pointer.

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

class PointerWindowTest : public ::testing::Test {
protected:
    static constexpr int LeftButton = 1;  // the server's numbering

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

    // The screen pixel of a client point (y from the bottom row), inside
    // the client area or not.
    int ScreenX(int clientX) const { return left + clientX; }
    int ScreenY(int clientY) const { return top + height - 1 - clientY; }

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
