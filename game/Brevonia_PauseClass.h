#pragma once

// The pause picture "pausescreen" of "level0" and "LastLevel".

#include "Brevonia_CameraClass.h"
#include "Brevonia_PauseSet.h"

class PauseClass : public Brevonia::PausePicture<PauseClass, CameraClass>
{
public:
    BREVONIA_KIND_CLASS(PauseClass, PausePicture)
};
