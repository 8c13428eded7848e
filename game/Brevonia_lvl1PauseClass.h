#pragma once

// The twin of PauseClass in "firstlevel", which looks up "camera0" as
// CameraClassfirstlevel.

#include "Brevonia_CameraClassfirstlevel.h"
#include "Brevonia_PauseSet.h"

class lvl1PauseClass : public Brevonia::PausePicture<lvl1PauseClass, CameraClassfirstlevel>
{
public:
    BREVONIA_KIND_CLASS(lvl1PauseClass, PausePicture)
};
