#pragma once

// The game's mouse pointer: a sprite that stands where "camera0" shows the
// mouse, at any depth of the camera's layer, plays its animation once while
// the left button is held and keeps the last frame until the button is let
// go. The buttons find it by its name, "cursor", and ask where the mouse puts
// it this frame when they judge a click (SpotUnderMouse), since they may
// update before it.
//
// Another object can hold it at a frame of its choice (the archer's rapid
// fire does): the levels create the pointer after the archer, so it updates
// after her, and a frame merely set on it would be replaced before it is
// drawn.

#include "Brevonia_GameClass.h"
#include "Marrowgate_Sprite.h"
#include "Math_Vector2D.h"

#include <cstdint>
#include <optional>

class CursorClass : public Brevonia::GameClass<CursorClass, Marrowgate::Sprite>
{
public:
    BREVONIA_GAME_CLASS(CursorClass)

    // Switches off the GUI root's own cursor image.
    void OnStart() override;
    void Update(float dt) override;

    // Shows the frame now and keeps it through the pointer's next update,
    // in place of the one its own animation would choose. A caller that
    // updates before the pointer holds the frame again every frame for as
    // long as it is to be seen.
    void HoldFrame(uint32_t frame);

    // Where its update puts it for the mouse as it is now; false when the
    // update would leave it where it is (no "camera0", or the ray through
    // the pixel meets its plane nowhere in front of the camera).
    bool SpotUnderMouse(Math::Point2D& spot) const;

    // The mouse in client pixels at the last update, y from the bottom.
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    // Half the game's resolution at the last update.
    int32_t halfScreenHeight = 0;
    int32_t halfScreenWidth = 0;

private:
    void FollowMouse();
    void Animate();

    std::optional<uint32_t> heldFrame;
};
