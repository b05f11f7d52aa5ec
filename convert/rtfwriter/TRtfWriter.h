#pragma once

#include "convert/rtfwriter/TRtfOutput.h"
#include "core/format/TAbsatz.h"
#include "core/format/TSchrift.h"

#include <QByteArray>
#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;
class TAppNotFile;
class TDateiFormat;
class TDCFile;
class TProgress;
class TTxtFile;

// One RTF export of a range of a part: header, font table, style sheet,
// page margins, the text with its formats, chapter headings and commands
// in the reserved colours, margin texts as annotations, fields through
// their own RTF and, when the main text is written, the apparatus and
// notes entries as footnotes and endnotes at their words. The colour table
// is known only at the end and goes in front of the style sheet then.
class TRtfWriter {
public:
    TRtfWriter(TDCFile& F, bool CanAbort);
    ~TRtfWriter();
    TRtfWriter(const TRtfWriter&) = delete;
    TRtfWriter& operator=(const TRtfWriter&) = delete;

    // Writes positions A..B; false, with nothing written, for A >= B; false
    // after an abort (what was written stays, closed). Exceptions pass on.
    bool Run(int32_t A, int32_t B, QIODevice& Out);

private:
    // An entry waiting for its last word, to be written as a footnote.
    struct TPendingNote {
        int32_t W2 = 0;
        int32_t Number = 0;  // the footnote counter
        int32_t Tag = 0;     // the "{" of the entry's tag
        bool Notes = false;  // a notes part (an endnote), else apparatus
        int32_t Part = 0;
        TAppNotFile* Source = nullptr;  // not owned
    };
    // The entries of one part in text order and how far the scan has got.
    struct TEntryScan {
        TAppNotFile* Part = nullptr;
        bool Notes = false;
        int32_t Nr = 0;
        std::vector<std::pair<int32_t, int32_t>> Entries;  // tag position, W1
        size_t Next = 0;
    };
    // The state of one written range.
    struct TBody {
        TDCFile* Part = nullptr;
        int32_t Pos = 0;
        int32_t End = 0;
        bool Top = false;
        TSchrift Font;
        int32_t FontTemplate = 0;
        int32_t Colour = -1;  // the override: 17, 18 or -1
        int32_t Area = 1;     // 1 text, 2 chapter, 3 inner, 4 outer margin, 5 command
        bool FontPending = false;
        bool SectionPending = false;
        int32_t OpenAnnotations = 0;
        std::vector<TAbsatz> Paragraphs;  // the current paragraph's format on top
        std::vector<QByteArray> FieldEnds;  // the closing RTF of the open fields
    };

    // The document (TRtfWriter.cpp).
    QByteArray FontTable();
    void StyleSheet();
    void Margins();
    void PrepareEntryScans();
    bool AbortConfirmed();

    // The body (TRtfWriterBody.cpp).
    bool Body(TDCFile& part, int32_t A, int32_t B, bool top);
    bool Step(TBody& b);
    void ReadFont(TBody& b, int32_t at);
    void WriteFontIfPending(TBody& b);
    void TextChar(TBody& b, char16_t c);
    void TextRaw(TBody& b, QByteArrayView rtf);
    void Character(TBody& b);
    void Caret(TBody& b);
    void AreaEnd(TBody& b);
    void AreaOpen(TBody& b, bool moving);
    void ParagraphStart(TBody& b);
    void ParagraphEnd(TBody& b);
    static int32_t AreaKindAt(TDCFile& part, int32_t A);
    void SkipParameters(TBody& b, int32_t brace);
    void SkipArea(TBody& b, int32_t brace);

    // Entries as footnotes (TRtfWriterNotes.cpp).
    void EntryScan(int32_t position);
    void DueNotes(int32_t word);
    void WriteNote(const TPendingNote& note, bool designated);
    char DesignationLetter(bool notes, int32_t nr) const;
    int32_t WordAt(int32_t position);

    TDCFile& FF;
    TDateiFormat& FFormat;
    TTxtFile* FText = nullptr;  // the main text when it is written, else none
    const bool FCanAbort;
    TRtfOutput FOut;
    std::unique_ptr<TProgress> FProgress;
    bool FAborted = false;
    int32_t FStartA = 0;
    int32_t FEndB = 0;

    int32_t FFootnoteCounter = 0;
    std::vector<TPendingNote> FPending;
    std::vector<int32_t> FMarkedWords;  // words that carry a footnote mark
    std::vector<TEntryScan> FScans;     // notes parts first, then apparatus parts
};

// Writes positions A..B of F as a complete RTF document into Out; false
// when A >= B (nothing written), after an abort or an error.
bool ExportRTF(TDCFile& F, int32_t A, int32_t B, bool CanAbort, QIODevice& Out);
