#pragma once

// The twin of Menubutton in "firstlevel", which looks up "camera0" as
// CameraClassfirstlevel.

#include "Brevonia_CameraClassfirstlevel.h"
#include "Brevonia_PauseSet.h"

class lvl1Menubutton : public Brevonia::PauseButton<lvl1Menubutton, CameraClassfirstlevel, Brevonia::MainMenuJob>
{
public:
    BREVONIA_KIND_CLASS(lvl1Menubutton, PauseButton)
};
