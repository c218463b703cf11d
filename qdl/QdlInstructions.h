// Every instruction class of the QDL machine (the list is qdl/Instructions.def).
//
// Contract: include this to use or enumerate instructions. RegisterInstructionClasses() (TInstruction.h,
// called by RegisterQdlClasses()) creates the registry entries of all 56 classes.
#pragma once

#include "qdl/TIDataTransfer.h"
#include "qdl/TIFarControlTransfer.h"
#include "qdl/TINearControlTransfer.h"
#include "qdl/TIOperator.h"
#include "qdl/TInstruction.h"
