#pragma once

#include <QByteArray>
#include <cstdint>
#include <utility>

class TAppNotFile;
class TCatFile;
class TDateiPrint;
class TTeil;

// Notes printed at the end of each section or of the document go into the
// running text itself: each part's notes reached so far are linked into the
// concatenated text after the paragraph that ends the section (or the
// document), headed by a section tag of their own, and are then laid out
// like main text. Footnotes that keep their remainder for the section end
// bring the part of their page text not yet printed (at a "pn" behind the
// line's paragraph, with a space before instead of a section). Everything
// a main-text line inserts is counted in the line's running state
// (Inserted from InsertedAt), so that taking the line back removes it and
// moves the parts back to where their notes began.
//
// Only for a layout over a concatenated text. Parts that merge their
// paragraphs bring their page text (references as text, entries linked
// to their source); the others link their source.
class TEndNotes {
public:
    explicit TEndNotes(TDateiPrint& P);

    // After a main-text line: the document-end notes once the line reached
    // the text's end, the section-end notes once it reached the tag that
    // ends a section of the main text.
    // NotesAfterParagraph: the line holds "pn", which moves the pending
    // footnotes of parts that keep their remainder for the section end to
    // the end of the line's paragraph, without a new section.
    void InsertAfterLine(bool NotesAfterParagraph = false);
    // Taking the line back: what it inserted leaves the running text.
    void TakeBackLine();

    // Whether T still has notes to carry into the running text.
    static bool TeilHasPendingEndNotes(const TTeil& T);
    // T's notes up to the line's last word go in at the line's end, closed
    // by their section tag.
    void InsertSectionEndNotes(TTeil& T, bool IsFirst, TAppNotFile* LinePart);
    // The footnotes of the page not yet printed go in at the line's end.
    void InsertFootnotesAtSectionEnd(TTeil& T, bool IsFirst, TAppNotFile* LinePart, bool AtParagraph);
    // All of T's notes go in before the text's end.
    void AppendDocumentEndNotes(TTeil& T);
    // The tag of a notes section: the part's section format with the space
    // before (the part's first or second distance), continued page
    // numbering, its start and the separator line (of LinePart when that
    // one is better).
    QByteArray BuildNotesSectionTag(const TTeil& T, bool IsFirst, TAppNotFile* LinePart) const;

private:
    bool ReachedSectionEnd();
    void InsertSectionEnds(bool AtParagraph);
    void AppendDocumentEnd();
    void InsertSectionTag(int32_t A, const QByteArray& Tag);
    void StartNotesHdlSection(TTeil& T, int32_t A);
    void InsertNotesHeaderFooter(TTeil& T, int32_t Section);
    bool CopyMergedNotes(TTeil& T, int32_t& At, int32_t From);
    void InsertNotesParagraphFormat(TTeil& T, int32_t A);
    bool IsCarried(const TTeil& T) const;
    bool IsMerging(const TTeil& T) const;
    bool IsFootnotePart(const TTeil& T) const;
    std::pair<int32_t, int32_t> NotesUpToLine(const TTeil& T) const;
    bool HasNotesUpToLine(const TTeil& T) const;

    TDateiPrint& FP;
    TCatFile* FCat;  // not owned; null when the layout runs over the main text
};
