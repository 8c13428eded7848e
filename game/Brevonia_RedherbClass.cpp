#include "Brevonia_RedherbClass.h"

#include "Brevonia_Gameplay.h"
#include "Brevonia_HPfeedbackClass.h"
#include "Brevonia_HerbClass.h"
#include "Brevonia_MyGame.h"

BREVONIA_REGISTER_CLASS(RedherbClass)

void RedherbClass::Update(float dt)
{
    (void)dt;
    // An archer's touch and an arrow's hit in one frame count twice.
    for (const char* taker : {"archer", "arrow"})
    {
        if (!Brevonia::IsTouching(*this, taker))
            continue;
        Brevonia::ShowPopUp(Brevonia::Find<HPfeedbackClass>("Lifefeed"));
        Destroy();
        MyGame::GetInstance()->lives += 1;
    }
}
