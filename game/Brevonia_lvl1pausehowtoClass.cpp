/*
 * Registers the button; PauseButton and HowtoJob supply what it does.
 */
#include "Brevonia_lvl1pausehowtoClass.h"

BREVONIA_REGISTER_CLASS(lvl1pausehowtoClass)
