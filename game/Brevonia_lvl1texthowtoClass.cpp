/*
 * Registers the text; its behaviour comes from the HowtoText template.
 */
#include "Brevonia_lvl1texthowtoClass.h"

BREVONIA_REGISTER_CLASS(lvl1texthowtoClass)
