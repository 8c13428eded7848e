/*
 * Registers the button; its behaviour comes from the base template.
 */
#include "Brevonia_ReturnClass.h"

BREVONIA_REGISTER_CLASS(ReturnClass)
