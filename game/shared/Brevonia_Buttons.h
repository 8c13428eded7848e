#pragma once

// What every button of the game shares. Buttons and the mouse pointer are
// sprites, not GUI controls. The hover look follows the last collision step:
// a button shows it when that step recorded a bounding-rectangle hit between
// the button and the object named "cursor" (on the menu also "keyboardIn",
// the keyboard highlight). That step runs after the objects' updates, so the
// look follows the pointer one frame late.
//
// A press is judged now: a click acts on the button the pointer lies over
// where the mouse puts it this frame, and Enter on the button the highlight
// lies over where it stands at the button's update, by the same rectangle
// test without the sweep from where they stood. A pointer that moves onto a
// button in the frame of the press works that button, not the one it left.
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

    // The last collision step found the pointer sprite "cursor" over the
    // button (the hover look).
    bool IsUnderCursor(const Marrowgate::GameObject& button);
    // The last collision step found the keyboard highlight "keyboardIn" over
    // the button (the hover look).
    bool IsUnderHighlight(const Marrowgate::GameObject& button);
    // The pointer, where the mouse puts it this frame, lies over the button.
    bool IsUnderPointerNow(const Marrowgate::GameObject& button);
    // The keyboard highlight, where it stands now, lies over the button.
    bool IsUnderHighlightNow(const Marrowgate::GameObject& button);
    // The left mouse button went down this frame (holding it clicks once).
    bool IsClicked();
    // Enter went down this frame.
    bool IsEnterPressed();
    // A click this frame with the pointer over the button now.
    bool IsClickedOn(const Marrowgate::GameObject& button);
    // Enter this frame with the highlight over the button now.
    bool IsEnterPressedOn(const Marrowgate::GameObject& button);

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
