/*
 * Answers the conditions of inputSM: the arrow keys move the highlight within a ring, and the
 * shared optionsOpen flag, which the options and return buttons change, moves it between the
 * rings.
 */
#include "Brevonia_mainkeyboardinputclass.h"

#include "Brevonia_Input.h"
#include "Brevonia_MyGame.h"

BREVONIA_REGISTER_CLASS(mainkeyboardinputclass)

bool mainkeyboardinputclass::RightPressed(float dt)
{
    (void)dt;
    return Brevonia::IsKeyTriggered(Brevonia::Keys::Right);
}

bool mainkeyboardinputclass::LeftPressed(float dt)
{
    (void)dt;
    return Brevonia::IsKeyTriggered(Brevonia::Keys::Left);
}

bool mainkeyboardinputclass::PanelOpen(float dt)
{
    (void)dt;
    return MyGame::GetInstance()->optionsOpen;
}

bool mainkeyboardinputclass::PanelClosed(float dt)
{
    (void)dt;
    return !MyGame::GetInstance()->optionsOpen;
}
