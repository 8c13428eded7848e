#include "Brevonia_ArcherClass.h"

BREVONIA_REGISTER_CLASS(ArcherClass)
