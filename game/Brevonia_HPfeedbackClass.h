#pragma once

// The pop-ups "HPfeedback" (a herb gave a hit point) and "Lifefeed" (a red
// herb gave a life); both park at (-200, 300).

#include "Brevonia_FeedbackPopup.h"
#include "Marrowgate_Text.h"

class HPfeedbackClass : public Brevonia::GameClass<HPfeedbackClass, Marrowgate::Text>
{
public:
    BREVONIA_POPUP_CLASS(HPfeedbackClass, -200.0f, 300.0f)
};
