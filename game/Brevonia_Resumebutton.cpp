/*
 * Registers the button; its job is a template argument in the header.
 */
#include "Brevonia_Resumebutton.h"

BREVONIA_REGISTER_CLASS(Resumebutton)
