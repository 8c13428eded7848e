#pragma once

// The twin of Mutebutton in "firstlevel", which looks up "camera0" as
// CameraClassfirstlevel.

#include "Brevonia_CameraClassfirstlevel.h"
#include "Brevonia_PauseSet.h"

class lvl1Mutebutton : public Brevonia::OptionsButton<lvl1Mutebutton, CameraClassfirstlevel, Brevonia::MuteJob>
{
public:
    BREVONIA_KIND_CLASS(lvl1Mutebutton, OptionsButton)
};
