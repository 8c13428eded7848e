#pragma once

// The twin of Fullscreen in "firstlevel", which looks up "camera0" as
// CameraClassfirstlevel.

#include "Brevonia_CameraClassfirstlevel.h"
#include "Brevonia_PauseSet.h"

class lvl1Fullscreen : public Brevonia::OptionsButton<lvl1Fullscreen, CameraClassfirstlevel, Brevonia::FullScreenJob>
{
public:
    BREVONIA_KIND_CLASS(lvl1Fullscreen, OptionsButton)
};
