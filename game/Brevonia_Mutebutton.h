#pragma once

// The options panel's mute button "mutesprite" in "level0" and "LastLevel".

#include "Brevonia_CameraClass.h"
#include "Brevonia_PauseSet.h"

class Mutebutton : public Brevonia::OptionsButton<Mutebutton, CameraClass, Brevonia::MuteJob>
{
public:
    BREVONIA_KIND_CLASS(Mutebutton, OptionsButton)
};
