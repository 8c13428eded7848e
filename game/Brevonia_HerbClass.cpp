#include "Brevonia_HerbClass.h"

#include "Brevonia_Archer.h"
#include "Brevonia_Gameplay.h"
#include "Brevonia_MyGame.h"
#include "Marrowgate_Text.h"

BREVONIA_REGISTER_CLASS(HerbClass)

void HerbClass::Update(float dt)
{
    (void)dt;
    MyGame& game = *MyGame::GetInstance();
    if (Brevonia::IsTouching(*this, "archer"))
    {
        // Shown even at full hit points.
        Brevonia::ShowPopUp("HPfeedback");
        Destroy();
        if (game.hp < Brevonia::FullHitPoints)
            game.hp += 1;
    }
    if (Brevonia::IsTouching(*this, "arrow"))
    {
        if (game.hp < Brevonia::FullHitPoints)
        {
            Brevonia::ShowPopUp("HPfeedback");
            game.hp += 1;
        }
        else
        {
            Brevonia::ShowPopUp("HPmax");
        }
        Destroy();
    }
}

namespace Brevonia
{
    void ShowPopUp(const char* name)
    {
        Marrowgate::Text* popUp = Find<Marrowgate::Text>(name);
        const Marrowgate::Sprite* archer = FindArcher();
        if (popUp != nullptr && archer != nullptr)
            MoveWithoutSweep(*popUp, archer->GetPositionX(), archer->GetPositionY() + 30.0f);
    }
}
