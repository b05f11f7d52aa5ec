#include "print/endnotes/EndNotes.h"

#include "core/format/TAbsatz.h"
#include "core/numbers/Units.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "print/TCatFile.h"
#include "print/TCatHdlFile.h"
#include "print/TEFLine.h"
#include "print/pages/TDateiPrint.h"
#include "print/pagestate/TTeil.h"
#include "print/pagestate/TTeilFile.h"
#include "print/parts/TeilPageText.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int32_t SectionEndOnly = 8;
constexpr int32_t DocumentEnd = 16;
constexpr int32_t AtSectionEnds = 4 | 8;
constexpr int32_t HeaderParagraphs = 4;
constexpr int32_t ContinueNumbering = -1;
// The framing after a part's last paragraph end: 01 01 01.
constexpr int32_t TrailBytes = 3;

// The position after the first N paragraphs of AN; its content's end when
// it has fewer.
int32_t AfterParagraphs(TAppNotFile& AN, int32_t N)
{
    int32_t A = 1;
    for (int32_t i = 0; i < N; ++i) {
        const int32_t end = AN.SearchUntil(A, AN.PosLast() - TrailBytes, "\r\n");
        if (end < 0)
            return AN.PosLast() - TrailBytes;
        A = end + 2;
    }
    return A;
}

bool HasOwnHeader(const TAppNotFile& AN)
{
    return AN.GetHeader() == 1;
}

// Where the notes not yet carried begin: a part that carried nothing yet
// skips its own header and footer.
int32_t NotesStart(TAppNotFile& AN, int32_t SectA)
{
    if (SectA <= 1 && HasOwnHeader(AN))
        return std::max(AfterParagraphs(AN, HeaderParagraphs), 1);
    return std::max(SectA, 1);
}

}  // namespace

TEndNotes::TEndNotes(TDateiPrint& P) : FP(P), FCat(dynamic_cast<TCatFile*>(P.TxtFile()))
{
}

// Footnotes whose remainder goes to the section end.
bool TEndNotes::IsFootnotePart(const TTeil& T) const
{
    const TAppNotFile* AN = T.AN();
    return AN != nullptr && (AN->PrintAs & 4) != 0;
}

// Parts that merge their paragraphs go through their page text; the
// others are linked into the running text from their source.
bool TEndNotes::IsCarried(const TTeil& T) const
{
    const TAppNotFile* AN = T.AN();
    return AN != nullptr && (AN->PrintAs & (SectionEndOnly | DocumentEnd)) != 0 && AN->GetProcessParagraphs() == 0;
}

bool TEndNotes::IsMerging(const TTeil& T) const
{
    const TAppNotFile* AN = T.AN();
    return AN != nullptr && (AN->PrintAs & (SectionEndOnly | DocumentEnd)) != 0 && AN->GetProcessParagraphs() != 0;
}

bool TEndNotes::TeilHasPendingEndNotes(const TTeil& T)
{
    const TAppNotFile* AN = T.AN();
    if (AN == nullptr)
        return false;
    const TAppNotL& S = T.L0[0];
    if ((AN->PrintAs & 4) != 0)
        return S.StA.ActPos < T.Fl->PosLast() - 5;
    if ((AN->PrintAs & SectionEndOnly) == 0)
        return false;
    // Parts that do not merge never copy entries, so their next-entry
    // position stays put: what they carried so far ends at SectA.
    if (AN->GetProcessParagraphs() != 0)
        return S.SectA < T.Fl->PosLast() - 5;
    return S.SectA < AN->PosLast() - 5;
}

// The part's notes not yet carried whose entries lie on words before the
// end of the line: from SectA (behind the part's own header) to the start
// of the paragraph of the first later entry, or to the part's end.
std::pair<int32_t, int32_t> TEndNotes::NotesUpToLine(const TTeil& T) const
{
    TAppNotFile& AN = *T.AN();
    const int32_t W = FCat->Pos2Wort(FP.L0.StB.ActPos - 1);
    const int32_t start = NotesStart(AN, T.L0[0].SectA);
    const int32_t sync = AN.GetSynchronizePos(W);
    const bool entryThere = sync >= 0 && AN.GetChar(sync) == '{';
    const int32_t stop = entryThere ? AN.AbsatzBeginn(sync) : AN.PosLast() - TrailBytes;
    return {start, stop};
}

bool TEndNotes::HasNotesUpToLine(const TTeil& T) const
{
    const auto [start, stop] = NotesUpToLine(T);
    return stop > start;
}

void TEndNotes::InsertAfterLine(bool NotesAfterParagraph)
{
    if (FCat == nullptr)
        return;
    const int32_t before = FCat->PosLast();
    int32_t at = -1;
    // At a section end a "pn" of the line is served by the section end.
    const bool sectionEnd = ReachedSectionEnd();
    if (sectionEnd || (NotesAfterParagraph && FP.L0.StB.Absatz)) {
        at = FP.L0.StB.ActPos;
        InsertSectionEnds(!sectionEnd);
    }
    // A line that brought section notes is not the text's end any more:
    // the document-end notes follow once those are laid out, so that one
    // line's insertions stay one range.
    if (FCat->PosLast() == before && !FP.DocumentAnmDone && FP.L0.StB.ActPos >= before - 6) {
        FP.DocumentAnmDone = true;
        FP.L0.AppendedDocumentEnd = true;
        at = before - TrailBytes;
        AppendDocumentEnd();
    }
    if (FCat->PosLast() == before)
        return;
    FP.L0.InsertedAt = at;
    FP.L0.Inserted = FCat->PosLast() - before;
}

// The line reached the tag that ends a section of the main text; tags of
// notes sections are generated and end nothing of the main text.
bool TEndNotes::ReachedSectionEnd()
{
    const int32_t tag = FP.L0.PosAbschnitt;
    return FP.L0.StB.ActPos >= tag && FCat->IsInTxtFile(tag);
}

// Every part inserts at the line's end, the last in print order first, so
// that they stand in print order. The first part with notes gets the
// first distance, the others the second. With hierarchical separator
// lines, a part takes the better line of the earlier parts that have no
// notes here.
void TEndNotes::InsertSectionEnds(bool AtParagraph)
{
    TDateiFormat* format = FP.Datei()->Format.get();
    if (format == nullptr)
        return;
    std::vector<TTeil*> parts;
    TAppNotFile* AN = nullptr;
    for (uint16_t i = 1; format->Anmerkung(i, AN, AtSectionEnds); ++i)
        if (TTeil* T = FP.AppNotToTeil(AN); T != nullptr && (IsCarried(*T) || IsMerging(*T) || IsFootnotePart(*T)))
            if (!AtParagraph || IsFootnotePart(*T))
                parts.push_back(T);
    std::vector<bool> pending(parts.size());
    int32_t first = -1;
    for (size_t i = 0; i < parts.size(); ++i) {
        pending[i] = IsCarried(*parts[i]) ? HasNotesUpToLine(*parts[i]) : TeilHasPendingEndNotes(*parts[i]);
        if (!pending[i])
            continue;
        if (first < 0)
            first = int32_t(i);
        parts[i]->L0[0].Unvollst = false;
        parts[i]->BrauchtTrenner = false;
    }
    for (size_t k = parts.size(); k-- > 0;) {
        TAppNotFile* linePart = nullptr;
        if (format->LineHierarchy)
            for (size_t j = 0; j < k; ++j) {
                if (pending[j])
                    linePart = nullptr;
                else if (parts[j]->AN()->Linie.IsBetterThan(parts[k]->AN()->Linie))
                    linePart = parts[j]->AN();
            }
        if (IsFootnotePart(*parts[k]))
            InsertFootnotesAtSectionEnd(*parts[k], int32_t(k) == first, linePart, AtParagraph);
        else
            InsertSectionEndNotes(*parts[k], int32_t(k) == first, linePart);
    }
}

// The footnotes of the page not yet printed go to the section end: the page
// text from the block's top to its last paragraph end is linked in at the
// line's end, headed by the section tag (at a "pn" only the paragraph's
// space before changes), and the part goes on behind it with an empty
// block.
void TEndNotes::InsertFootnotesAtSectionEnd(TTeil& T, bool IsFirst, TAppNotFile* LinePart, bool AtParagraph)
{
    if (FCat == nullptr || !IsFootnotePart(T) || !TeilHasPendingEndNotes(T))
        return;
    // Taking the line back pops the part's state: a line that brought it
    // no entries pushed none yet.
    if (T.nZeilen == 0)
        FP.PushTeilLine(T);
    TTeilFile& F = *T.Fl;
    TAppNotL& S = T.L0[0];
    TAppNotFile& AN = *T.AN();
    if (!TeilPageText::EndsWithParagraph(F))
        TeilPageText::Append(F, "\r\n");
    const int32_t paragraphEnd = TeilPageText::AppendAfter(F) - 1;
    int32_t Q = paragraphEnd;
    if (F.GetAnsiString(paragraphEnd - 3, paragraphEnd - 1) == "\\P}") {
        const int32_t opening = F.SearchBackUntil(paragraphEnd - 1, S.StA.ActPos, "{P");
        if (opening >= 0)
            Q = opening;
    }
    const int32_t at = FP.L0.StB.ActPos;
    FCat->InsertLink(at - 1, at, &F, S.StA.ActPos, paragraphEnd + 1, true);
    const int32_t P = FCat->FilePos2Pos(&F, Q);
    const int32_t space = TmmToDeciPt(IsFirst ? AN.Int1() : AN.Int2());
    if (AtParagraph) {
        TAbsatz format;
        FCat->Pos2AbsatzFormat(P, format);
        format.A[0].AbstVor = space;
        QByteArray text;
        format.ToString(FP.Datei()->Format.get(), &FCat->Ab, 0, text, false, false);
        // The paragraph's own tag makes way for the changed one.
        if (Q != paragraphEnd)
            FCat->DeleteRange(P - 1, FCat->FilePos2Pos(&F, paragraphEnd));
        FCat->InsertText(P - 1, P, "{P\\" + text + "\\P}", false);
    } else {
        InsertSectionTag(P, BuildNotesSectionTag(T, IsFirst, LinePart));
        StartNotesHdlSection(T, P);
        FCat->Pos2Abschnitt(at, FP.L0.NaechsterAbschnitt);
    }
    T.BrauchtTrenner = false;
    const int32_t end = F.PosLast() - 5;
    for (TTextStatus* status : {&S.StA, &S.StB, &T.lStB}) {
        status->ActPos = end;
        status->Absatz = true;
    }
    S.FlPos = S.StA.ActPos - 1;
    S.SpBlock.ResizeSpB(0);
    S.SpBlock.Hoehe = 0;
    T.LstSPBlock = S.SpBlock;
}

// Parts that merge their paragraphs bring their page text from where the
// last section end left it; the others link their source up to the
// paragraph of their first entry beyond the line.
void TEndNotes::InsertSectionEndNotes(TTeil& T, bool IsFirst, TAppNotFile* LinePart)
{
    const bool merging = IsMerging(T);
    if (FCat == nullptr || !(IsCarried(T) || merging) || !TeilHasPendingEndNotes(T))
        return;
    TAppNotFile& AN = *T.AN();
    TAppNotL& S = T.L0[0];
    const int32_t at = FP.L0.StB.ActPos;
    const int32_t before = FCat->PosLast();
    if (merging) {
        int32_t to = at;
        if (!CopyMergedNotes(T, to, S.SectA))
            return;
        FP.L0.CopiedPageText.push_back({&AN, S.SectA});
        S.SectA = T.Fl->PosLast() - 5;
        T.BrauchtTrenner = false;
    } else {
        const auto [start, stop] = NotesUpToLine(T);
        if (stop <= start)
            return;
        FCat->InsertLink(at - 1, at, &AN, start, stop - 1, true);
        S.SectA = stop;
    }
    const int32_t end = at + (FCat->PosLast() - before);
    const int32_t paragraphEnd = FCat->SearchBackUntil(end - 1, at, "\r\n");
    if (paragraphEnd < 0)
        return;
    InsertSectionTag(paragraphEnd, BuildNotesSectionTag(T, IsFirst, LinePart));
    StartNotesHdlSection(T, paragraphEnd);
    if (merging)
        InsertNotesParagraphFormat(T, paragraphEnd);
    FCat->Pos2Abschnitt(at, FP.L0.NaechsterAbschnitt);
}

void TEndNotes::AppendDocumentEnd()
{
    TDateiFormat* format = FP.Datei()->Format.get();
    if (format == nullptr)
        return;
    TAppNotFile* AN = nullptr;
    for (uint16_t i = 1; format->Anmerkung(i, AN, DocumentEnd); ++i)
        if (TTeil* T = FP.AppNotToTeil(AN))
            AppendDocumentEndNotes(*T);
}

void TEndNotes::AppendDocumentEndNotes(TTeil& T)
{
    TAppNotFile* part = T.AN();
    if (FCat == nullptr || part == nullptr || (part->PrintAs & DocumentEnd) == 0)
        return;
    TAppNotFile& AN = *part;
    const int32_t A = NotesStart(AN, 1);
    const int32_t end = AN.PosLast();
    if (A >= end - 6)
        return;
    const int32_t at = FCat->PosLast() - TrailBytes;
    const bool merging = AN.GetProcessParagraphs() != 0;
    if (merging) {
        int32_t to = at;
        if (!CopyMergedNotes(T, to, 1))
            return;
    } else {
        FCat->InsertLink(at - 1, at, &AN, A, end - 4, true);
    }
    const int32_t paragraphEnd = FCat->SearchBackUntil(FCat->PosLast() - TrailBytes - 1, at, "\r\n");
    if (paragraphEnd < 0)
        return;
    QByteArray own;
    const TTxtFile* main = static_cast<TTxtFile*>(FP.Datei()->TxtFile());
    AN.Abschnitt.ToString(main != nullptr ? &main->Abschnitt : nullptr, own);
    InsertSectionTag(paragraphEnd, "{S\\" + own + "\\S}");
    if (merging)
        InsertNotesParagraphFormat(T, paragraphEnd);
    const int32_t section = FCat->Pos2nAbschnitt(paragraphEnd);
    FCat->NeuerHdlAbschnitt(section - 1);
    if (HasOwnHeader(AN))
        InsertNotesHeaderFooter(T, section);
    FCat->Pos2Abschnitt(at, FP.L0.NaechsterAbschnitt);
}

QByteArray TEndNotes::BuildNotesSectionTag(const TTeil& T, bool IsFirst, TAppNotFile* LinePart) const
{
    TAppNotFile* AN = T.AN();
    TAbschnitt s = AN->Abschnitt;
    s.AbstVor = TmmToDeciPt(IsFirst ? AN->Int1() : AN->Int2());
    s.PageNr = ContinueNumbering;
    s.PageNrTyp = FP.L0.Abschnitt.PageNrTyp;
    s.PageNrStep = FP.L0.Abschnitt.PageNrStep;
    if ((AN->PrintAs & SectionEndOnly) == 0 || s.Weiter == '\0')
        s.Weiter = 'C';
    auto line = std::make_unique<TEFLine>(AN, LinePart);
    line->Next = std::move(s.Extra);
    s.Extra = std::move(line);
    const TTxtFile* main = static_cast<TTxtFile*>(FP.Datei()->TxtFile());
    QByteArray text;
    s.ToString(main != nullptr ? &main->Abschnitt : nullptr, text);
    return "{S\\" + text + "\\S}";
}

// References and separators of the page text go in as literal text, each
// entry as a link to its source, so that an edit inside it lands in the
// part. At moves behind what went in.
bool TEndNotes::CopyMergedNotes(TTeil& T, int32_t& At, int32_t From)
{
    TTeilFile& F = *T.Fl;
    TAppNotFile& AN = *T.AN();
    auto inserted = [this, &At](int32_t before) { At += FCat->PosLast() - before; };
    int32_t copyPoint = From;
    bool copied = false;
    for (const TApparatusMap& m : std::vector<TApparatusMap>(F.ApparatusMap)) {
        if (m.A1 < From)
            continue;
        if (m.A1 > copyPoint) {
            const int32_t before = FCat->PosLast();
            FCat->InsertText(At - 1, At, F.GetAnsiString(copyPoint, m.A1 - 1), true);
            inserted(before);
        }
        const int32_t before = FCat->PosLast();
        FCat->InsertLink(At - 1, At, &AN, m.E1, m.E1 + (m.A2 - m.A1), true);
        inserted(before);
        copyPoint = m.A2 + 1;
        copied = true;
    }
    const int32_t end = F.PosLast() - 4;
    if (copied && end >= copyPoint) {
        const int32_t before = FCat->PosLast();
        FCat->InsertText(At - 1, At, F.GetAnsiString(copyPoint, end), true);
        inserted(before);
    }
    return copied;
}

// The part's paragraph format goes before the first paragraph end from A.
void TEndNotes::InsertNotesParagraphFormat(TTeil& T, int32_t A)
{
    const int32_t paragraphEnd = FCat->Search(A, "\r\n");
    if (paragraphEnd < 0)
        return;
    QByteArray format;
    T.AN()->Ab.ToString(FP.Datei()->Format.get(), &FCat->Ab, 0, format, false, false);
    if (!format.isEmpty())
        FCat->InsertText(paragraphEnd - 1, paragraphEnd, "{P\\" + format + "\\P}", false);
}

// The tag goes in before the paragraph end at A.
void TEndNotes::InsertSectionTag(int32_t A, const QByteArray& Tag)
{
    FCat->InsertText(A - 1, A, Tag, false);
}

// The notes section shows the headers and footers of the section before
// it, or the part's own.
void TEndNotes::StartNotesHdlSection(TTeil& T, int32_t A)
{
    const int32_t n = FCat->Pos2nAbschnitt(A);
    FCat->NeuerHdlAbschnitt(n - 1);
    FCat->CatHdlFile()->CopyPrevious(n);
    if (HasOwnHeader(*T.AN()))
        InsertNotesHeaderFooter(T, n);
}

// The part's first four paragraphs, each with the fonts in force in it,
// take the place of the four paragraphs of header/footer section Section.
void TEndNotes::InsertNotesHeaderFooter(TTeil& T, int32_t Section)
{
    TAppNotFile& AN = *T.AN();
    TCatHdlFile& hdl = *FCat->CatHdlFile();
    const int32_t from = hdl.nAbschnitt2Pos(Section);
    if (from < 0)
        return;
    int32_t to = from;
    for (int32_t i = 0; i < HeaderParagraphs; ++i) {
        const int32_t end = hdl.SearchUntil(to, hdl.PosLast() - TrailBytes, "\r\n");
        if (end < 0)
            return;
        to = end + 2;
    }
    QByteArray text;
    int32_t p = 1;
    for (int32_t i = 0; i < HeaderParagraphs; ++i) {
        const int32_t end = AN.SearchUntil(p, AN.PosLast() - TrailBytes, "\r\n");
        if (end < 0)
            return;
        if (end > p)
            text += AN.GetFormatString(p, end - 1);
        if (i == HeaderParagraphs - 1)
            text += "{S\\\\S}";
        text += "\r\n";
        p = end + 2;
    }
    hdl.Insert(from - 1, to, text.constData());
}

// The parts whose notes the line carried go back to where those notes
// began; then the inserted range leaves the running text, with the
// header/footer sections of the tags in it.
void TEndNotes::TakeBackLine()
{
    if (FCat == nullptr || FP.L0.Inserted <= 0)
        return;
    const int32_t from = FP.L0.InsertedAt;
    const int32_t to = from + FP.L0.Inserted;  // exclusive
    for (auto* parts : {&FP.TlApp, &FP.TlNot})
        for (auto& T : *parts) {
            if (!IsCarried(*T))
                continue;
            TAppNotFile& AN = *T->AN();
            int32_t begin = -1;
            int32_t linkStart = 0;
            for (const TCatFile::TLink& link : FCat->Links()) {
                const int32_t linkEnd = link.L;
                if (link.F == &AN && linkEnd >= from && linkStart < to) {
                    const int32_t B1 = link.B1 + std::max(from - linkStart, 0);
                    begin = begin < 0 ? B1 : std::min(begin, B1);
                }
                linkStart = linkEnd + 1;
            }
            TAppNotL& S = T->L0[0];
            if (begin < 0 || S.SectA <= begin)
                continue;
            // Notes that began right behind the part's own header began
            // where nothing was carried yet.
            S.SectA = begin <= NotesStart(AN, 1) ? 1 : begin;
        }
    // Merging parts go back to where their copied page text began.
    for (const TCopiedPageText& copy : FP.L0.CopiedPageText)
        if (TTeil* T = FP.AppNotToTeil(copy.AN))
            T->L0[0].SectA = copy.From;
    FCat->DeleteRange(from - 1, to);
    if (FP.L0.AppendedDocumentEnd)
        FP.DocumentAnmDone = false;
}
