#pragma once

#include "convert/css/TSgmlPrefs.h"

#include <QString>
#include <cstdint>

class QIODevice;
class TDCFile;
class TTxtFile;

// The preferences the HTML text writer obeys, read once per export.
struct THtmlWriterPrefs {
    TSgmlPrefs Sgml;
    uint8_t SingleFiles = 0;      // "HTMLSingleFiles": footnote links only when 0
    bool ChaptersColored = true;  // "HTMLChaptersColored"
    bool SiglaColored = true;     // "HTMLSiglaColored"
    bool ReferencesColored = true;  // "HTMLReferencesColored"
    int32_t ChapterColor = 486142;  // Windows colour values (red in the low byte)
    int32_t SiglaColor = 2987316;
    int32_t ReferencesColor = 6990802;

    static THtmlWriterPrefs FromPreferences();
};

// Writes positions A..B (inclusive) of part F as HTML text into Out:
// character formats as elements, paragraphs and breaks, footnote marks and
// (with EntryLinks) entries as links, cross references (only with Txt) as
// links to chapter-and-line labels in LinkTarget, embedded objects as their
// HTML form, raw "H:" commands as tags, colour marking of chapters, sigla
// and lemmata. Hidden text writes nothing, its tags included. Raises
// EFileError when Out refuses a write.
void WriteHtmlPart(TDCFile& F, int32_t A, int32_t B, bool EntryLinks, const QString& LinkTarget, TTxtFile* Txt,
                   QIODevice& Out, const THtmlWriterPrefs& Prefs);
