#include "Brevonia_Buttons.h"

#include "Brevonia_Gameplay.h"
#include "Brevonia_Input.h"
#include "Brevonia_MyGame.h"
#include "Marrowgate_Sprite.h"

namespace Brevonia
{
    bool IsUnderCursor(const Marrowgate::GameObject& button)
    {
        return IsTouching(button, "cursor", false);
    }

    bool IsUnderHighlight(const Marrowgate::GameObject& button)
    {
        return IsTouching(button, "keyboardIn", false);
    }

    bool IsClicked()
    {
        return IsButtonTriggered(Buttons::Left);
    }

    bool IsEnterPressed()
    {
        return IsKeyTriggered(Keys::Enter);
    }

    void ShowHover(Marrowgate::Sprite& button, bool hover)
    {
        button.SetCurrentFrameIndex(hover ? 1u : 0u, false);
    }

    void MoveTo(Marrowgate::GameObject& object, Spot spot)
    {
        MoveWithoutSweep(object, spot.x, spot.y);
    }

    void ToggleFullScreen()
    {
        MyGame& game = *MyGame::GetInstance();
        game.ToggleFullScreen(!game.IsFullScreen());
    }

    void ToggleMute()
    {
        MyGame& game = *MyGame::GetInstance();
        game.muted = !game.muted;
    }
}
