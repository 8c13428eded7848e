/*
 * Registers the text; HowtoText supplies its behaviour, here with CameraClass.
 */
#include "Brevonia_texthowtoClass.h"

BREVONIA_REGISTER_CLASS(texthowtoClass)
