// RegisterQdlClasses: registers every persistent class of the QDL library with the class registry.
//
// Contract: call once at start-up (and in tests) before any report is read; calling it again does
// nothing. The entries are function-local statics reached from here, so the linker cannot drop them.
#pragma once

void RegisterQdlClasses();
