#include "canvas/RegisterCanvasClasses.h"

#include "canvas/TCanvasRecords.h"

void RegisterCanvasClasses() {
    TRec::Class();
#define CANVAS_RECORD(Kind, Fields, PlayBody, PrintBody) TRec##Kind::Class();
#include "canvas/CanvasRecords.def"
}
