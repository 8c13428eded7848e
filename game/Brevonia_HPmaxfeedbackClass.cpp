/*
 * Registers the pop-up HerbClass picks for an arrow hit at 5 hit points.
 */
#include "Brevonia_HPmaxfeedbackClass.h"

BREVONIA_REGISTER_CLASS(HPmaxfeedbackClass)
