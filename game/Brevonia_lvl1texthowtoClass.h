#pragma once

// The twin of texthowtoClass in "firstlevel", which looks up "camera0" as
// CameraClassfirstlevel.

#include "Brevonia_CameraClassfirstlevel.h"
#include "Brevonia_PauseSet.h"

class lvl1texthowtoClass : public Brevonia::HowtoText<lvl1texthowtoClass, CameraClassfirstlevel>
{
public:
    BREVONIA_KIND_CLASS(lvl1texthowtoClass, HowtoText)
};
