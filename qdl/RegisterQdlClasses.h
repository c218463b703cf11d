// RegisterQdlClasses: registers every persistent class of the QDL library with the class registry.
//
// Contract: every reader of tagged class-model records calls it before it reads the first class id
// (TOwnedList::LoadTaggedItems), so a process that opens a report never has to; start-up and tests may
// call it too. Only the first call registers, and it registers every class at once, so ids are settled
// before any is read. The entries are function-local statics reached from here, so the linker cannot
// drop them.
#pragma once

void RegisterQdlClasses();
