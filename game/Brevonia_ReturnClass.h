#pragma once

// The return button "Returnsprite" of the options panel and the how-to text in
// "level0" and "LastLevel": closes both.

#include "Brevonia_CameraClass.h"
#include "Brevonia_PauseSet.h"

class ReturnClass : public Brevonia::ReturnButton<ReturnClass, CameraClass>
{
public:
    BREVONIA_KIND_CLASS(ReturnClass, ReturnButton)
};
