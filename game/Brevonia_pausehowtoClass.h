#pragma once

// The pause panel's how-to button "howtoplay" in "level0" and "LastLevel":
// opens the how-to text.

#include "Brevonia_CameraClass.h"
#include "Brevonia_PauseSet.h"

class pausehowtoClass : public Brevonia::PauseButton<pausehowtoClass, CameraClass, Brevonia::HowtoJob>
{
public:
    BREVONIA_KIND_CLASS(pausehowtoClass, PauseButton)
};
