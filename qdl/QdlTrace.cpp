/*
 * Defines the process-wide count of traced instructions, starting at zero.
 */
#include "qdl/QdlTrace.h"

int32_t QdlInstructionCounter = 0;
