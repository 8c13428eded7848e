/*
 * Registers the button; its action comes from HowtoJob through PauseButton.
 */
#include "Brevonia_pausehowtoClass.h"

BREVONIA_REGISTER_CLASS(pausehowtoClass)
