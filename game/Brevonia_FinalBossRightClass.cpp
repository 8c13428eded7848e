/*
 * Registers the right boss half, whose behaviour comes from FinalBossHalf and its two machines.
 */
#include "Brevonia_FinalBossRightClass.h"

BREVONIA_REGISTER_CLASS(FinalBossRightClass)
