#pragma once

// The twin of Optionbutton in "firstlevel", which looks up "camera0" as
// CameraClassfirstlevel.

#include "Brevonia_CameraClassfirstlevel.h"
#include "Brevonia_PauseSet.h"

class lvl1Optionbutton : public Brevonia::PauseButton<lvl1Optionbutton, CameraClassfirstlevel, Brevonia::OptionsJob>
{
public:
    BREVONIA_KIND_CLASS(lvl1Optionbutton, PauseButton)
};
