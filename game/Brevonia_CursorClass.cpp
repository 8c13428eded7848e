/*
 * Places the pointer under the mouse and then picks its frame, in that order on each update. A
 * frame held by another object takes precedence over the button's animation for one update.
 */
#include "Brevonia_CursorClass.h"

#include "Brevonia_Gameplay.h"
#include "Brevonia_Input.h"
#include "Brevonia_MyGame.h"
#include "Brevonia_ViewRay.h"
#include "Gui_HUD.h"

BREVONIA_REGISTER_CLASS(CursorClass)

void CursorClass::OnStart()
{
    if (GUI::HUD* hud = GUI::HUD::GetInstance())
        hud->ShowCursor(false);
}

void CursorClass::Update(float dt)
{
    (void)dt;
    FollowMouse();
    Animate();
}

// The pointer's pixel seen through "camera0" onto the plane the sprite
// stands in, whatever the depth of the camera's layer. A level without
// "camera0" leaves the pointer where it is.
void CursorClass::FollowMouse()
{
    // Without a mouse the last stored pixel stays in use.
    if (const Input::Mouse* mouse = Input::GetMouse())
        mouse->GetClientPosition(mouseX, mouseY);
    const Marrowgate::Camera* camera = Brevonia::Find<Marrowgate::Camera>("camera0");
    if (camera == nullptr)
        return;
    const MyGame& game = *MyGame::GetInstance();
    halfScreenWidth = static_cast<int32_t>(game.GetResolutionWidth() / 2);
    halfScreenHeight = static_cast<int32_t>(game.GetResolutionHeight() / 2);
    Math::Point2D underPointer;
    if (Brevonia::PointAtPixel(*camera, *this, static_cast<float>(mouseX), static_cast<float>(mouseY), underPointer))
        SetPosition(underPointer);
}

bool CursorClass::SpotUnderMouse(Math::Point2D& spot) const
{
    // Works on local copies, so the fields keep the values of the last update.
    int32_t x = mouseX;
    int32_t y = mouseY;
    if (const Input::Mouse* mouse = Input::GetMouse())
        mouse->GetClientPosition(x, y);
    const Marrowgate::Camera* camera = Brevonia::Find<Marrowgate::Camera>("camera0");
    return camera != nullptr &&
           Brevonia::PointAtPixel(*camera, *this, static_cast<float>(x), static_cast<float>(y), spot);
}

void CursorClass::HoldFrame(uint32_t frame)
{
    SetCurrentFrameIndex(frame, false);
    heldFrame = frame;
}

void CursorClass::Animate()
{
    // The hold is used up here: unless HoldFrame is called again, the next update goes back to
    // following the button.
    if (heldFrame)
    {
        Play(false);
        SetCurrentFrameIndex(*heldFrame, false);
        heldFrame.reset();
        return;
    }
    if (Brevonia::IsButtonPressed(Brevonia::Buttons::Left))
    {
        Play(true);
        // Once the end is reached, this pins the last frame for as long as the button stays down.
        if (IsEndOfAnimation())
            GoToLastFrame(false);
    }
    else
    {
        // Rewinding while the button is up makes the next press play from the first frame.
        Play(false);
        GoToFirstFrame(false);
    }
}
