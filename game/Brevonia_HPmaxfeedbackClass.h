#pragma once

// The pop-up "HPmax": a herb was shot while the hit points were full; it
// parks at (-150, 200).

#include "Brevonia_FeedbackPopup.h"
#include "Marrowgate_Text.h"

class HPmaxfeedbackClass : public Brevonia::GameClass<HPmaxfeedbackClass, Marrowgate::Text>
{
public:
    BREVONIA_POPUP_CLASS(HPmaxfeedbackClass, -150.0f, 200.0f)
};
