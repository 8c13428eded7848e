/*
 * Answers two kinds of question about a button. The hover tests read the results of the last
 * collision step through IsTouching. The press tests instead place both collision rectangles
 * themselves and intersect them, so they hold for the current frame: IsClickedOn and
 * IsEnterPressedOn join such a test with the input trigger. The two toggles change state held by
 * the single MyGame instance.
 */
#include "Brevonia_Buttons.h"

#include "Brevonia_CursorClass.h"
#include "Brevonia_Gameplay.h"
#include "Brevonia_Input.h"
#include "Brevonia_MyGame.h"
#include "Collision_DynamicObject.h"
#include "Collision_MarrowRect.h"
#include "Marrowgate_Sprite.h"

namespace
{
    // The bounding rectangle of the object's current collision frame, the
    // object moved by shift, placed as the collision step places it; false
    // when the object takes no part in collisions.
    bool PlacedCollisionBounds(const Marrowgate::GameObject& object, Math::Vector2D shift,
                               Collision2D::MarrowRect& placed)
    {
        const Collision2D::DynamicObject* collision = object.GetCollisionObject();
        if (collision == nullptr || collision->GetCurrentCollisionFrame() == nullptr)
            return false;
        // The rectangle depends on the flips, so the variant has to be chosen from the same
        // collision object before the bounds are read; otherwise a mirrored sprite would be tested
        // with its unmirrored outline.
        const Collision2D::FlipVariant variant =
            Collision2D::SelectFlipVariant(collision->horizontalFlip, collision->verticalFlip);
        // The shift is added to the collision object's own position, so any distance between that
        // and the game object's position is kept.
        const Math::Point2D at = collision->GetPosition() + shift;
        Collision2D::TransformRectangle(collision->GetCurrentCollisionFrame()->GetBoundingRectangle(variant), placed,
                                        at.x, at.y, collision->GetOrientation());
        return true;
    }

    // The pointing object, standing at spot, lies over the button: their
    // rectangles meet at least a unit wide and high, the test the collision
    // step makes of a resting pair.
    bool LiesOverButton(const Marrowgate::GameObject& pointer, Math::Point2D spot,
                        const Marrowgate::GameObject& button)
    {
        if (pointer.GetLayer() != button.GetLayer())
            return false;
        Collision2D::MarrowRect pointerBounds;
        Collision2D::MarrowRect buttonBounds;
        Collision2D::MarrowRect meeting;
        // The pointer's shift is the way from where it stands to the spot: standing at (100, 50)
        // and tested at (130, 50), its rectangle is moved by (30, 0). The order matters, since the
        // intersection may only read the two rectangles once both calls have returned true and
        // filled them.
        return PlacedCollisionBounds(pointer, spot - pointer.GetPosition(), pointerBounds) &&
               PlacedCollisionBounds(button, Math::Vector2D(), buttonBounds) &&
               Collision2D::IntersectRectangles(pointerBounds, buttonBounds, meeting) == 1;
    }
}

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

    bool IsUnderPointerNow(const Marrowgate::GameObject& button)
    {
        const Marrowgate::GameObject* cursor = Find<Marrowgate::GameObject>("cursor");
        if (cursor == nullptr)
            return false;
        // A pointer of another class than the game's stays where it stands.
        Math::Point2D spot = cursor->GetPosition();
        if (const auto* follower = dynamic_cast<const CursorClass*>(cursor))
            follower->SpotUnderMouse(spot);
        return LiesOverButton(*cursor, spot, button);
    }

    bool IsUnderHighlightNow(const Marrowgate::GameObject& button)
    {
        const Marrowgate::GameObject* highlight = Find<Marrowgate::GameObject>("keyboardIn");
        // The spot passed is the highlight's own position, so its shift comes out as (0, 0) and it
        // is tested where it stands.
        return highlight != nullptr && LiesOverButton(*highlight, highlight->GetPosition(), button);
    }

    bool IsClicked()
    {
        return IsButtonTriggered(Buttons::Left);
    }

    bool IsEnterPressed()
    {
        return IsKeyTriggered(Keys::Enter);
    }

    bool IsClickedOn(const Marrowgate::GameObject& button)
    {
        // The trigger is tested first, so the cursor lookup and the rectangle work run only in a
        // frame with a click.
        return IsClicked() && IsUnderPointerNow(button);
    }

    bool IsEnterPressedOn(const Marrowgate::GameObject& button)
    {
        return IsEnterPressed() && IsUnderHighlightNow(button);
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
