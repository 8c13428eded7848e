#pragma once

// The game's mouse pointer: a sprite that follows the mouse in world
// coordinates around "camera0" (one world unit per screen pixel), plays its
// animation once while the left button is held and keeps the last frame until
// the button is let go. The buttons find it by its name, "cursor".

#include "Brevonia_GameClass.h"
#include "Marrowgate_Sprite.h"

#include <cstdint>

class CursorClass : public Brevonia::GameClass<CursorClass, Marrowgate::Sprite>
{
public:
    BREVONIA_GAME_CLASS(CursorClass)

    // Switches off the GUI root's own cursor image.
    void OnStart() override;
    void Update(float dt) override;

    // The mouse in client pixels at the last update, y from the bottom.
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    // Half the game's resolution at the last update.
    int32_t halfScreenHeight = 0;
    int32_t halfScreenWidth = 0;

private:
    void FollowMouse();
    void Animate();
};
