#pragma once

// The twin of ReturnClass in "firstlevel", which looks up "camera0" as
// CameraClassfirstlevel.

#include "Brevonia_CameraClassfirstlevel.h"
#include "Brevonia_PauseSet.h"

class lvl1ReturnClass : public Brevonia::ReturnButton<lvl1ReturnClass, CameraClassfirstlevel>
{
public:
    BREVONIA_KIND_CLASS(lvl1ReturnClass, ReturnButton)
};
