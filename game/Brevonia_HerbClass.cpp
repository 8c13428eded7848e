/*
 * Checks every frame for the archer and for an arrow, each with its own rule for the pop-up, and
 * uses the herb up on either touch. Both paths raise the shared hit points in MyGame by one and
 * share ShowPopUp, which moves an existing text instead of creating one.
 */
#include "Brevonia_HerbClass.h"

#include "Brevonia_ArcherClass.h"
#include "Brevonia_Gameplay.h"
#include "Brevonia_HPfeedbackClass.h"
#include "Brevonia_HPmaxfeedbackClass.h"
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
        Brevonia::ShowPopUp(Brevonia::Find<HPfeedbackClass>("HPfeedback"));
        Destroy();
        // The limit is tested before adding, so 4 becomes 5 and 5 stays 5.
        if (game.hp < Brevonia::FullHitPoints)
            game.hp += 1;
    }
    if (Brevonia::IsTouching(*this, "arrow"))
    {
        if (game.hp < Brevonia::FullHitPoints)
        {
            Brevonia::ShowPopUp(Brevonia::Find<HPfeedbackClass>("HPfeedback"));
            game.hp += 1;
        }
        else
        {
            Brevonia::ShowPopUp(Brevonia::Find<HPmaxfeedbackClass>("HPmax"));
        }
        // The herb is used up even when the hit points were full and nothing was gained.
        Destroy();
    }
}

namespace Brevonia
{
    void ShowPopUp(Marrowgate::Text* popUp)
    {
        const ArcherClass* archer = Find<ArcherClass>("archer");
        // The callers pass their lookup results straight in, so a missing text is caught here.
        if (popUp != nullptr && archer != nullptr)
            MoveWithoutSweep(*popUp, archer->GetPositionX(), archer->GetPositionY() + 30.0f);
    }
}
