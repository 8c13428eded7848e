#pragma once

// The pause panel's main-menu button "mainmenusprite" in "level0" and
// "LastLevel": leaves for the menu.

#include "Brevonia_CameraClass.h"
#include "Brevonia_PauseSet.h"

class Menubutton : public Brevonia::PauseButton<Menubutton, CameraClass, Brevonia::MainMenuJob>
{
public:
    BREVONIA_KIND_CLASS(Menubutton, PauseButton)
};
