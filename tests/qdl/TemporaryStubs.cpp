// Until the instruction classes exist.
void RegisterInstructionClasses() {}
