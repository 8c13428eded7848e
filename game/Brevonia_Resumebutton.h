#pragma once

// The pause panel's resume button "resumesprite" in "level0" and "LastLevel":
// ends the pause.

#include "Brevonia_CameraClass.h"
#include "Brevonia_PauseSet.h"

class Resumebutton : public Brevonia::PauseButton<Resumebutton, CameraClass, Brevonia::ResumeJob>
{
public:
    BREVONIA_KIND_CLASS(Resumebutton, PauseButton)
};
