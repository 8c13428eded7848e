/*
 * Registers the button; its behaviour comes from the ReturnButton template.
 */
#include "Brevonia_lvl1ReturnClass.h"

BREVONIA_REGISTER_CLASS(lvl1ReturnClass)
