/*
 * Registers the button; PauseButton and ResumeJob supply what it does.
 */
#include "Brevonia_lvl1Resumebutton.h"

BREVONIA_REGISTER_CLASS(lvl1Resumebutton)
