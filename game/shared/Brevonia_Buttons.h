#pragma once

// What every button of the game shares. Buttons and the mouse pointer are
// sprites, not GUI controls: a button is under the pointer when the last
// collision step recorded a bounding-rectangle hit between the button and the
// object named "cursor" (on the menu also "keyboardIn", the keyboard
// highlight). The collision step runs after the objects' updates, so a button
// judges where the pointer stood at the end of the previous frame.
//
// A button sheet has two frames: 0 the plain look, 1 the hover look.

#include <cstdint>

namespace Marrowgate
{
    class GameObject;
    class Sprite;
}

namespace Brevonia
{
    // A point of the world, or an offset from the camera.
    struct Spot
    {
        float x;
        float y;
    };

    // The pointer sprite "cursor" lies over the button.
    bool IsUnderCursor(const Marrowgate::GameObject& button);
    // The keyboard highlight "keyboardIn" lies over the button.
    bool IsUnderHighlight(const Marrowgate::GameObject& button);
    // The left mouse button went down this frame (holding it clicks once).
    bool IsClicked();
    // Enter went down this frame.
    bool IsEnterPressed();

    // Frame 1 when hover, else frame 0 (not forced); a sheet without that
    // frame keeps the frame it shows.
    void ShowHover(Marrowgate::Sprite& button, bool hover);

    // Moves the object to the spot with no sweep from where it was.
    void MoveTo(Marrowgate::GameObject& object, Spot spot);

    // The actions several buttons share.
    // Full screen when windowed, else windowed.
    void ToggleFullScreen();
    // Music and sound effects silent, or back on.
    void ToggleMute();
}
