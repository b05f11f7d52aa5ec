#pragma once

#include "core/markup/TTextStatus.h"
#include "core/sections/TAbschnitt.h"
#include "print/pagestate/TKapitel.h"

#include <QByteArray>
#include <cstdint>
#include <vector>

class QIODevice;
class TAppNotFile;
class TDCFile;

// Where a line began copying the page text of a part that merges its
// paragraphs into the running text: the copy leaves no trace of its page
// text position in the running text, so taking the line back reads it here.
struct TCopiedPageText {
    TAppNotFile* AN = nullptr;  // not owned
    int32_t From = 0;
};

// The running main-text state of a document's page layout: the text state
// after the last laid-out line, synchronisation, section and page counters,
// the chapter in force and the three section formats (held by value, so
// copies never share an extra-format chain).
//
// Stream form: StB (96 bytes), ten int32 from LastSync to nPageNr1,
// lKapitelS2 as a byte string, Kapitel (28 bytes), the three section
// formats, AbsFlags (Word), XFlags (uint32), SyncStrictness and
// FileCombination (a byte each), SyncWert (double).
class TTxtlSt {
public:
    void Assign(const TTxtlSt& T) { *this = T; }
    TTxtlSt Clone() const { return *this; }

    void WriteToStream(QIODevice& s) const;
    // Throws EStreamReadError on a short stream.
    void ReadFromStream(QIODevice& s);

    // XFlags: header mode in bits 0-1, footer mode in bits 2-3, the column
    // header (0 or 1) in bits 6-7.
    uint8_t Header() const { return uint8_t(XFlags & 3); }
    void SetHeader(uint8_t v) { XFlags = (XFlags & ~3u) | (v & 3u); }
    uint8_t Footer() const { return uint8_t((XFlags >> 2) & 3); }
    void SetFooter(uint8_t v) { XFlags = (XFlags & ~(3u << 2)) | ((v & 3u) << 2); }
    bool ColumnHeader() const { return ((XFlags >> 6) & 3) != 0; }
    void SetColumnHeader(bool v) { XFlags = (XFlags & ~(3u << 6)) | (v ? 1u << 6 : 0u); }

    TTextStatus StB;
    int32_t LastSync = 0;
    int32_t NextSync = 0;
    int32_t nSyncs = 0;
    int32_t Inserted = 0;
    int32_t PosAbschnitt = 0;
    int32_t NaechsteSeite = 0;
    int32_t nAbschnittSeite = 0;
    int32_t nAbschnittSeite1 = 0;
    int32_t nPageNr = 0;
    int32_t nPageNr1 = 0;
    QByteArray lKapitelS2;
    TKapitel Kapitel;
    TAbschnitt Abschnitt;
    TAbschnitt Abschnitt1;
    TAbschnitt NaechsterAbschnitt;
    uint16_t AbsFlags = 0;
    uint32_t XFlags = 0;
    uint8_t SyncStrictness = 0;
    uint8_t FileCombination = 0;
    double SyncWert = 0;
    // Not stored (a line is taken back only on its own page): where the
    // Inserted bytes of the line begin in the running text, whether the
    // line appended the document-end notes, and the page texts it copied
    // at a section end.
    int32_t InsertedAt = 0;
    bool AppendedDocumentEnd = false;
    std::vector<TCopiedPageText> CopiedPageText;
};

// Sets St up for walking F from A: the font spans and area flags in force
// at A, ActPos A, a paragraph start, line counters 0. Other fields stay.
void InitTextStatus(TDCFile& F, int32_t A, TTextStatus& St);
