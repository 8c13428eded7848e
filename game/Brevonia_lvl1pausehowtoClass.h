#pragma once

// The twin of pausehowtoClass in "firstlevel", which looks up "camera0" as
// CameraClassfirstlevel.

#include "Brevonia_CameraClassfirstlevel.h"
#include "Brevonia_PauseSet.h"

class lvl1pausehowtoClass : public Brevonia::PauseButton<lvl1pausehowtoClass, CameraClassfirstlevel, Brevonia::HowtoJob>
{
public:
    BREVONIA_KIND_CLASS(lvl1pausehowtoClass, PauseButton)
};
