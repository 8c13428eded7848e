#pragma once

// The options panel's full-screen button "toggleFS" in "level0" and
// "LastLevel".

#include "Brevonia_CameraClass.h"
#include "Brevonia_PauseSet.h"

class Fullscreen : public Brevonia::OptionsButton<Fullscreen, CameraClass, Brevonia::FullScreenJob>
{
public:
    BREVONIA_KIND_CLASS(Fullscreen, OptionsButton)
};
