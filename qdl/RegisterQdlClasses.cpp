/*
 * Creates the registry entries of the QDL classes in one pass, guarded by a flag so that repeated
 * calls cost only a test.
 */
#include "qdl/RegisterQdlClasses.h"

#include "qdl/TCode.h"
#include "qdl/TInstruction.h"
#include "qdl/TNodeClass.h"
#include "qdl/TPort.h"
#include "qdl/TSystemCode.h"
#include "qdl/TVTable.h"
#include "qdl/TVarBase.h"

void RegisterQdlClasses() {
    static bool done = false;
    if (done)
        return;
    // Set before the entries are created, so a call arriving during registration returns at once
    // instead of starting over.
    done = true;
    // Each RttisEntry() creates its function-local entry (and its parents') on first call.
    TCodeBase::RttisEntry();
    TCode::RttisEntry();
    TSystemCode::RttisEntry();
    TSystemCodeVPointer::RttisEntry();
    TNodeClass::RttisEntry();
    TPort::RttisEntry();
    TVPointer::RttisEntry();
    TVarBase::RttisEntry();
    TVarValued::RttisEntry();
    TVarVariable::RttisEntry();
    TVarConstant::RttisEntry();
    TVarImported::RttisEntry();
    TVarParameter::RttisEntry();
    TVarReturn::RttisEntry();
    TVarNOfParm::RttisEntry();
    TInstruction::RttisEntry();
    RegisterInstructionClasses();
}
