// RegisterCanvasClasses: enters the canvas library's persistent classes (TRec and every record kind of
// canvas/CanvasRecords.def) into the default class registry. Call it once at start-up, before anything
// is read, and from tests that need the entries; calling it again changes nothing.
#pragma once

void RegisterCanvasClasses();
