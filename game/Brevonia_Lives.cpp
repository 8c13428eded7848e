/*
 * Registers the lives line; HudLine supplies its behaviour from Label and Value.
 */
#include "Brevonia_Lives.h"

BREVONIA_REGISTER_CLASS(Lives)
