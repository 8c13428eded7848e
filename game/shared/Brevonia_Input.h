#pragma once

// The engine key codes the game's classes test, and null-safe reads of the
// global keyboard and mouse (no input device means no key is down).

#include "Input_Keyboard.h"
#include "Input_Mouse.h"

namespace Brevonia
{
    namespace Keys
    {
        constexpr int Tab = 7;
        constexpr int Enter = 9;
        constexpr int Escape = 22;
        constexpr int Space = 27;
        constexpr int Left = 32;
        constexpr int Right = 34;
        constexpr int Number1 = 44;
        constexpr int Number2 = 45;
        constexpr int A = 53;
        constexpr int D = 56;
        constexpr int W = 75;
    }

    namespace Buttons
    {
        constexpr int Left = 0;
        constexpr int Middle = 1;
        constexpr int Right = 2;
    }

    // The key went down at the last keyboard update.
    inline bool IsKeyTriggered(int code)
    {
        const Input::Keyboard* keyboard = Input::GetKeyboard();
        return keyboard != nullptr && keyboard->IsTriggered(code);
    }

    // The key was held at the last keyboard update.
    inline bool IsKeyPressed(int code)
    {
        const Input::Keyboard* keyboard = Input::GetKeyboard();
        return keyboard != nullptr && keyboard->IsPressed(code);
    }

    // The button went down at the last mouse update.
    inline bool IsButtonTriggered(int button)
    {
        const Input::Mouse* mouse = Input::GetMouse();
        return mouse != nullptr && mouse->IsTriggered(button);
    }

    // The button was held at the last mouse update.
    inline bool IsButtonPressed(int button)
    {
        const Input::Mouse* mouse = Input::GetMouse();
        return mouse != nullptr && mouse->IsPressed(button);
    }
}
