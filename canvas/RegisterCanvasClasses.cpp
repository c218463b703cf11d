#include "canvas/RegisterCanvasClasses.h"

#include "canvas/TCanvasRecords.h"

void RegisterCanvasClasses() {
    TRec::Class(); // enters the root and every kind
}
