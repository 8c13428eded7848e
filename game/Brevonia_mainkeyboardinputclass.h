#pragma once

// The menu's keyboard highlight "keyboardIn": the Left and Right arrows walk
// it around the ring of menu buttons (start, how-to, exit, options, credits)
// or, while the options panel is open, the ring of panel buttons (mute, full
// screen, return); opening the panel puts it on mute, closing it back on
// start. The buttons under it answer Enter themselves.

#include "Brevonia_Buttons.h"
#include "Brevonia_GameClass.h"
#include "Marrowgate_Sprite.h"

class mainkeyboardinputclass : public Brevonia::GameClass<mainkeyboardinputclass, Marrowgate::Sprite>
{
public:
    BREVONIA_GAME_CLASS(mainkeyboardinputclass)
    static Machine* Build_inputSM(mainkeyboardinputclass& owner);
    static constexpr Builder Machines[] = {&Build_inputSM};
    Machine& inputSM() { return GetMachine(0); }

    // The spot of each state of "inputSM", by state index: one on each
    // button.
    static constexpr Brevonia::Spot Spots[] = {
        {0.0f, 260.0f},    {302.0f, 260.0f}, {-346.0f, -230.0f}, {344.0f, -230.0f},
        {-302.0f, 260.0f}, {-200.0f, 100.0f}, {0.0f, -200.0f},    {200.0f, 100.0f},
    };

    // The entry action of state State: the highlight jumps to its spot.
    template <int State>
    void EnterSpot(float dt)
    {
        (void)dt;
        Brevonia::MoveTo(*this, Spots[State]);
    }

    // "inputSM"'s conditions.
    bool RightPressed(float dt);
    bool LeftPressed(float dt);
    bool PanelOpen(float dt);
    bool PanelClosed(float dt);
};
