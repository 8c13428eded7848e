#pragma once

// The twin of Resumebutton in "firstlevel", which looks up "camera0" as
// CameraClassfirstlevel.

#include "Brevonia_CameraClassfirstlevel.h"
#include "Brevonia_PauseSet.h"

class lvl1Resumebutton : public Brevonia::PauseButton<lvl1Resumebutton, CameraClassfirstlevel, Brevonia::ResumeJob>
{
public:
    BREVONIA_KIND_CLASS(lvl1Resumebutton, PauseButton)
};
