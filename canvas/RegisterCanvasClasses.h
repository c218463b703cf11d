// RegisterCanvasClasses: enters the canvas library's persistent classes (TRec and every record kind of
// canvas/CanvasRecords.def) into the default class registry. Reading a record through TRec::Class()
// enters them by itself, so readers need not call this; start-up and tests may, before anything is
// read. Calling it again changes nothing.
#pragma once

void RegisterCanvasClasses();
