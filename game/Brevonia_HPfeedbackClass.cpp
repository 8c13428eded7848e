/*
 * Registers the pop-up text that HerbClass moves above the archer.
 */
#include "Brevonia_HPfeedbackClass.h"

BREVONIA_REGISTER_CLASS(HPfeedbackClass)
