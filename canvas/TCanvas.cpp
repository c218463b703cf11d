/*
 * Holds the process-wide embed set and its case-insensitive face keys, and pairs the attachment
 * list's Set with its Release.
 */
#include "canvas/TCanvas.h"

#include "core/TCrc32.h"

TUIntSet FontsToEmbed;

uint32_t FontEmbedKey(const char* face) {
    return TCrc32::OfLower(face);
}

TCanvas::TCanvas(TKeyTable* keys, TAttachmentList* attachments) : keys_(keys) {
    attachments_.Set(attachments);
}

TCanvas::~TCanvas() {
    attachments_.Release();
}

bool TCanvas::AcceptsTextHints() {
    return true;
}

void TCanvas::Reset() {}
