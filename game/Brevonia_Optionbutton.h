#pragma once

// The pause panel's options button "optionsprite" in "level0" and "LastLevel":
// opens the options panel.

#include "Brevonia_CameraClass.h"
#include "Brevonia_PauseSet.h"

class Optionbutton : public Brevonia::PauseButton<Optionbutton, CameraClass, Brevonia::OptionsJob>
{
public:
    BREVONIA_KIND_CLASS(Optionbutton, PauseButton)
};
