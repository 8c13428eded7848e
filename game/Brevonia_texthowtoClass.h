#pragma once

// The how-to text "Instructions" of the pause panel in "level0" and
// "LastLevel".

#include "Brevonia_CameraClass.h"
#include "Brevonia_PauseSet.h"

class texthowtoClass : public Brevonia::HowtoText<texthowtoClass, CameraClass>
{
public:
    BREVONIA_KIND_CLASS(texthowtoClass, HowtoText)
};
