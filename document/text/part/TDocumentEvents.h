#pragma once

#include "core/sections/TChapter.h"
#include "core/witnesses/TChangeWord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <vector>

class TDCFile;
class TPageBreakState;
class TSiglaServices;
struct TSiglum;

// What a document does when one of its parts changes: it queues word
// shifts, tracks the first changed place, keeps its page-break state in
// step and sees every change of its parts. The document derives from it
// beside TDateiBasic; a part whose document does not (or that has none)
// talks to a stand-in that does nothing.
class TDocumentEvents {
public:
    virtual ~TDocumentEvents() = default;

    // A main-text edit shifted word numbers.
    virtual void ChangeWords(const TChangeWord& change) {}
    // A stored entry word number in current main-text numbering.
    virtual int32_t CorrectWort(int32_t W) const { return W; }
    // The main text changed from N on; the document keeps the lowest N.
    virtual void TextChangedFrom(int32_t N) {}
    // The undo store is replaying a step.
    virtual bool UndoOperating() const { return false; }
    // Words of the main text are about to change.
    virtual void BeforeTextChange() {}
    // The page-break state moves by DP bytes after N.
    virtual void PageBreakTextChange(int32_t N, int32_t DP) {}
    virtual void OnBeforeDCFileChange(TDCFile& part, int32_t N, int32_t M, int32_t lPC, const char* PC) {}
    virtual void OnAfterDCFileChange(TDCFile& part, int32_t N, int32_t M, int32_t lPC, const char* PC) {}
    // The document is being updated as a whole; page counts stay.
    virtual bool Updating() const { return false; }
    virtual void ResetConsolidatedPages() {}
    // The format's punctuation lists.
    virtual QString InterpunktMinus() const { return QString(); }
    virtual QString InterpunktPlus() const { return QString(); }
    // The format's space between text and notes, and between notes parts.
    virtual int32_t FormatInt1() const { return 0; }
    virtual int32_t FormatInt2() const { return 0; }
    // The preference "CleanUpOnSaving"; bit 0: always clean up.
    virtual int32_t CleanUpOnSaving() const { return 0; }
    // Marks the document as being updated as a whole (see Updating).
    virtual void SetUpdating(bool on) {}
    // Looks at UTF-8 text for complex-script characters and may ask the
    // user to turn complex rendering on; ComplexPending tells whether that
    // question may still come.
    virtual void CheckComplex(QByteArrayView PC) {}
    virtual bool ComplexPending() const { return false; }
    // What the main text's chapters, lines and labels read of the format:
    // the default chapter (with the format's line-number style), the text
    // after a chapter number, the most lines a drop capital spans.
    virtual TChapter DefaultChapter() const { return StandardChapter; }
    virtual QString KapitelBeistrich() const { return QStringLiteral(","); }
    virtual int32_t MaxDropCapLines() const { return 0; }
    // The document's page-break state; none without a document.
    virtual TPageBreakState* PageBreakState() { return nullptr; }
    // Bytes A..B-1 of part as a document fragment in a memory text
    // container (Options as WriteRangeToMainFile); empty without a document.
    virtual QByteArray RangeToQRXText(TDCFile& part, int32_t A, int32_t B, int32_t Options) { return {}; }
    // Reads the document fragment Block (a text container) as a document
    // and inserts it at N of part with what it carries; DateiID: the id of
    // the document it was taken from. Nothing without a document.
    virtual void PasteFragment(TDCFile& part, const QByteArray& Block, double DateiID, bool Cut, int32_t N,
                               bool WithNotes)
    {
    }

    // What the reference refresh reads of the document: whether a queued
    // word change reaches the stored words W1..W2, the need bits of the
    // page-break state (0x100 lines counted per page, 0x200 per chapter),
    // three format options and the sigla.
    virtual bool DirtyWords(int32_t W1, int32_t W2) const { return false; }
    virtual uint32_t PageBreakNeed() const { return 0; }
    virtual bool CleanFootnotes() const { return false; }
    virtual bool UpdateTextRef() const { return false; }
    virtual int32_t LineRangeMinDigits() const { return 0; }
    virtual const std::vector<TSiglum>* SiglaList() const { return nullptr; }
    // What apparatus parts need to write sigla; none without a document.
    virtual TSiglaServices* SiglaServices() { return nullptr; }

    // Raised while the header/footer is changed to follow the main text,
    // so that the change is not mirrored again.
    int32_t ManagingHeader = 0;
};
