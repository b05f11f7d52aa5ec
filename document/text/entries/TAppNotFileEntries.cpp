// The entries of an apparatus or notes part: placing, finding, moving,
// shifting and deleting them, the page-break needs they cause and the hand
// hyphenation recorded in their tags.
#include "document/text/entries/TAppNotFile.h"

#include "core/sections/TFootnote.h"
#include "core/text/PlainText.h"
#include "document/text/markup/AreaScan.h"
#include "document/text/part/TDChildBas.h"
#include "document/text/markup/TMarkupWalker.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/store/TUndoSteps.h"

#include <QString>
#include <algorithm>

namespace {

constexpr int32_t FramingTrail = 3;       // bytes after the last paragraph
constexpr int32_t SyncNumberBytes = 15;   // read for an entry's first word number

// Need bits of the page-break state as the page layout defines them.
constexpr uint32_t NeedLineRefs = 0x04;
constexpr uint32_t NeedLineRangeRefs = 0x10;
constexpr uint32_t NeedPageRangeRefs = 0x20;
constexpr uint32_t NeedPageRefs = 0x88;
constexpr uint8_t PageRestart = 3;         // RestartFootnotes: "Page"
constexpr uint8_t PrintedAtEnds = 8 | 16;  // PrintAs: section end, document end

const char Tag[] = "{W";

int32_t ContentEnd(TDCFile& part)
{
    return part.PosLast() - FramingTrail;
}

// The first position of A's paragraph. (SearchBack finds matches that end
// at or before its position.)
int32_t ParagraphStart(TDCFile& part, int32_t A)
{
    const int32_t cr = A >= 2 ? part.SearchBack(A - 1, "\r\n") : -1;
    return cr >= 0 ? cr + 2 : 1;
}

// The CR of the CR LF that ends A's paragraph; the content's end when none.
int32_t ParagraphEnd(TDCFile& part, int32_t A)
{
    const int32_t cr = part.SearchUntil(std::max(A, 1), ContentEnd(part) - 1, "\r\n");
    return cr >= 0 ? cr : ContentEnd(part);
}

bool IsWhite(uint8_t b)
{
    return b == ' ' || b == '\t' || b == '\r' || b == '\n';
}

bool AllWhite(TDCFile& part, int32_t from, int32_t to)  // [from, to)
{
    for (int32_t p = from; p < to; ++p)
        if (!IsWhite(part.GetChar(p)))
            return false;
    return true;
}

bool IsChapterLineMode(uint8_t mode)
{
    return mode == 2 || mode == 3 || mode == 5 || mode == 6 || mode == 7;
}

}  // namespace

// ---- placing ----

// Order: W1 ascending; for equal W1, W2 ascending, or descending when
// larger references come first.
bool TAppNotFile::SortsBefore(int32_t aW1, int32_t aW2, int32_t bW1, int32_t bW2) const
{
    if (aW1 != bW1)
        return aW1 < bW1;
    return GetRefLargerFirst() == 1 ? aW2 > bW2 : aW2 < bW2;
}

int32_t TAppNotFile::NewReference(int32_t PosCaret, int32_t W1, int32_t W2, bool CRLF, uint16_t Flags)
{
    int32_t stop = -1;
    TAppEintrag e;
    for (int32_t p = Search(std::max(PosCaret - 1, 0), Tag); p >= 0; p = Search(p + 2, Tag)) {
        if (!ReadEintrag(p, e, nullptr))
            continue;
        if (e.W1 > W1 || (e.W1 == W1 && (e.W2 == W2 || W2 == -1 || SortsBefore(W1, W2, e.W1, e.W2)))) {
            stop = p;
            break;
        }
    }
    if (stop >= 0 && e.W1 == W1 && (e.W2 == W2 || W2 == -1))
        return -stop;
    const int32_t w2 = std::max(W2, W1);
    int32_t at = 0;
    if (stop >= 0) {
        at = ParagraphStart(*this, stop);
        InsNewReference(at, W1, w2, true, Flags);
    } else {
        const int32_t end = ContentEnd(*this);
        const int32_t lastStart = ParagraphStart(*this, std::max(end - 2, 1));
        const bool lastHoldsEntry = SearchUntil(lastStart, std::max(end - 1, lastStart), Tag) >= 0;
        at = lastHoldsEntry ? end : lastStart;
        InsNewReference(at, W1, w2, lastHoldsEntry || end <= 1, Flags);
        WndUpdate();
    }
    if (!CRLF)
        return AreaScan::ClosingOf(*this, at) + 3;
    UpdateReference(at);
    return ParagraphEnd(*this, at);
}

int32_t TAppNotFile::InsNewReference(int32_t A, int32_t W1, int32_t W2, bool CRLF, uint16_t Flags)
{
    uint16_t flag = Flags > 0 ? Flags : (FootnoteStyle == 2 || FootnoteStyle == 3 ? 39 : 5);
    flag = uint16_t((flag & ~DefaultFlagRaster) | DefaultFlag);
    QByteArray text = "{W" + FlagToStr(flag) + QByteArray::number(W1);
    if (W2 > W1)
        text += '-' + QByteArray::number(W2);
    text += "\\#\\W}";
    if (CRLF)
        text += "\r\n";
    Ins(A - 1, A, text.constData());
    return A + int32_t(text.size());
}

// ---- finding ----

int32_t TAppNotFile::GetRelevantReference(int32_t A)
{
    const int32_t inParagraph = SearchUntil(std::max(A, 0), ParagraphEnd(*this, A), Tag);
    if (inParagraph >= 0)
        return inParagraph;
    return A >= 1 ? SearchBack(A - 1, Tag) : -1;
}

int32_t TAppNotFile::GetReferenceEnd(int32_t A)
{
    const int32_t tag = GetRelevantReference(A);
    if (tag < 0)
        return -1;
    const int32_t next = Search(tag + 2, Tag);
    const int32_t ownEnd = ParagraphEnd(*this, tag);
    int32_t end = ownEnd;  // one past the entry
    if (next >= 0 && next < ownEnd)
        end = next;
    else if (next >= 0)
        end = ParagraphStart(*this, next) - 2;
    return TMarkupWalker(*this).Pos2LeftPos(end) - 1;
}

bool TAppNotFile::EntryIsEmpty(int32_t A)
{
    const int32_t tag = GetRelevantReference(A);
    if (tag < 0)
        return true;
    const int32_t closing = AreaScan::ClosingOf(*this, tag);
    const int32_t afterTag = closing >= 0 ? closing + 3 : tag + 2;
    return AllWhite(*this, ParagraphStart(*this, tag), tag) &&
           AllWhite(*this, afterTag, GetReferenceEnd(tag) + 1);
}

void TAppNotFile::DeleteEntry(int32_t A)
{
    const int32_t tag = GetRelevantReference(A);
    if (tag < 0)
        return;
    const int32_t start = ParagraphStart(*this, tag);
    const int32_t cr = ParagraphEnd(*this, GetReferenceEnd(tag) + 1);
    const int32_t after = cr < ContentEnd(*this) ? cr + 2 : cr;
    Ins(start - 1, after, "");
}

int32_t TAppNotFile::EntryW1(int32_t A)
{
    TAppEintrag e;
    return A >= 0 && ReadEintrag(A, e, nullptr) ? e.W1 : -1;
}

int32_t TAppNotFile::GetRelevantWord(int32_t A)
{
    const int32_t w = EntryW1(GetRelevantReference(A));
    return w >= 0 ? w : 1;
}

int32_t TAppNotFile::GetPageRefWort(int32_t N)
{
    const int32_t start = ParagraphStart(*this, N);
    int32_t tag = SearchBack(std::max(N, 0) + 1, Tag);  // starting at or before N
    if (tag < start)
        tag = Search(start, Tag);
    const int32_t w = EntryW1(tag);
    return w >= 0 ? w : 0;
}

void TAppNotFile::GetSynchronize(int32_t N, int32_t M, int32_t& W1, int32_t& W2)
{
    int32_t tag = -1;
    if (M >= 0) {
        const int32_t from = std::min(N, M);
        const int32_t to = std::max(N, M);
        tag = SearchUntil(from, to, Tag);
        if (tag < 0)
            tag = SearchUntil(from, to, "{R");
    }
    if (tag < 0)
        tag = SearchBack(std::max(N, 0) + 1, Tag);
    TAppEintrag e;
    if (tag < 0 || !ReadEintrag(tag, e, nullptr)) {
        W1 = W2 = -1;
        return;
    }
    W1 = e.W1;
    W2 = e.W2;
}

// Read straight off the bytes, as the scroll bar asks often: the flag
// characters (bytes of 128 and above) are skipped, the number taken.
int32_t TAppNotFile::SyncWordOfTag(int32_t A)
{
    const QByteArray bytes = GetAnsiString(A + 3, std::min(A + 2 + SyncNumberBytes, PosLast() - 1));
    qsizetype i = 0;
    while (i < bytes.size() && uint8_t(bytes[i]) >= 128)
        ++i;
    int64_t w = 0;
    for (; i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9'; ++i)
        w = std::min<int64_t>(w * 10 + (bytes[i] - '0'), INT32_MAX);
    return Events().CorrectWort(int32_t(w));
}

int32_t TAppNotFile::GetSynchronizePos(int32_t Wort)
{
    for (int32_t p = Search(0, Tag); p >= 0; p = Search(p + 2, Tag))
        if (SyncWordOfTag(p) >= Wort)
            return p;
    return LeftChar(ContentEnd(*this));
}

// The number the footnote mark on the entry's word carries now; 0 when the
// word is no footnote mark.
int32_t TAppNotFile::Pos2FootnoteNumber(int32_t A)
{
    auto* text = dynamic_cast<TTxtFile*>(TxtFile());
    const int32_t W = EntryW1(GetRelevantReference(A));
    if (text == nullptr || W < 0 || !text->IsFootnote(W))
        return 0;
    int32_t WP1 = 0, WP2 = 0;
    text->Wort2Pos(W, WP1, WP2);
    const int32_t mark = text->SearchBack(WP1 + 2, "{ ");  // starting at or before WP1 + 1
    const int32_t backslash = mark >= 0 ? AreaScan::OpeningEnd(*text, mark) : -1;
    if (backslash < 0)
        return 0;
    TFootnote footnote;
    footnote.FromString(text->GetAnsiString(mark + 2, backslash - 1));
    return footnote.ActNr;
}

bool TAppNotFile::HasDirtyReferences()
{
    const QList<QByteArray> tags{"{W", "{R"};
    for (int32_t p = Search(0, tags); p >= 0; p = Search(p + 2, tags))
        if ((ReadEintragFlag(p) & TAppEintrag::DirtyFlag) != 0)
            return true;
    return false;
}

// ---- moving ----

void TAppNotFile::FixEntryPosition(int32_t A)
{
    const int32_t tag = GetRelevantReference(A);
    TAppEintrag E;
    if (tag < 0 || !ReadEintrag(tag, E, nullptr))
        return;
    const int32_t start = ParagraphStart(*this, tag);
    const int32_t end = ParagraphEnd(*this, tag);
    const int32_t last = end < ContentEnd(*this) ? end + 1 : end - 1;  // through the CR LF
    TAppEintrag e;
    int32_t passed = -1;
    for (int32_t p = tag >= 1 ? SearchBack(tag - 1, Tag) : -1; p >= 0; p = p >= 1 ? SearchBack(p - 1, Tag) : -1) {
        if (ReadEintrag(p, e, nullptr) && !SortsBefore(E.W1, E.W2, e.W1, e.W2))
            break;
        passed = p;
    }
    if (passed >= 0) {
        MoveText(start, last, ParagraphStart(*this, passed));
        return;
    }
    for (int32_t p = Search(tag + 2, Tag); p >= 0; p = Search(p + 2, Tag)) {
        if (ReadEintrag(p, e, nullptr) && !SortsBefore(e.W1, e.W2, E.W1, E.W2))
            break;
        passed = p;
    }
    if (passed < 0)
        return;
    const int32_t cr = ParagraphEnd(*this, passed);
    MoveText(start, last, cr < ContentEnd(*this) ? cr + 2 : cr);
}

// The numbers are rewritten from the first digit to the "\", so every
// parameter goes with them; the next reference computation writes "|O" and
// "|P" again.
void TAppNotFile::ShiftEintrag(int32_t A, int32_t Diff)
{
    TAppEintrag e;
    if (!ReadEintrag(A, e, nullptr))
        return;
    const int32_t backslash = AreaScan::OpeningEnd(*this, A);
    int32_t digit = A + 2;
    while (digit < backslash && !(GetChar(digit) >= '0' && GetChar(digit) <= '9'))
        ++digit;
    if (digit >= backslash)
        return;
    const int32_t w1 = std::max(e.W1 + Diff, 0);
    const int32_t w2 = std::max(e.W2 + Diff, w1);
    QByteArray words = QByteArray::number(w1);
    if (w2 != w1)
        words += '-' + QByteArray::number(w2);
    Insert(digit - 1, backslash, words.constData());
}

// ---- hooks ----

void TAppNotFile::NotifyBeforeInsert(int32_t N, int32_t M, int32_t lPC, const char* PC)
{
    TDocumentDCFile::NotifyBeforeInsert(N, M, lPC, PC);
    if (PrintInvalid != 0 && (N < 1 || SearchBack(N, Tag) < 0))
        PrintInvalid = 0;
}

// A mark inside a lemma is recorded in the entry's tag, so that the next
// computation of the reference text puts it back.
void TAppNotFile::InsertHyphenation(int32_t A, const QByteArray& HyS)
{
    const bool inEntry = Pos2Flag(A).HasFlag(TTextFlags::KindEntry);
    const int32_t tag = inEntry && A >= 1 ? SearchBack(A - 1, Tag) : -1;
    TAppEintrag e;
    if (tag < 0 || !ReadEintrag(tag, e, nullptr)) {
        TDocumentDCFile::InsertHyphenation(A, HyS);
        return;
    }
    if (Wnd != nullptr)
        Wnd->SetPosAtCaret(A);
    Ins(A - 1, A, HyS.constData());
    const int32_t lemmaStart = AreaScan::OpeningEnd(*this, tag) + 1 + e.Offset1;
    const QByteArray lemma = lemmaStart < A ? GetAnsiString(lemmaStart, A - 1) : QByteArray();
    const int32_t n = int32_t(QString::fromUtf8(MarkupToPlain(lemma, 0)).toUcs4().size());
    const QByteArray mark = HyS == "^-" ? QByteArray() : HyS;
    if (e.Offset2 >= 0 && e.Offset2 < n + e.Offset1) {
        AddEintragParam(tag, 'I' + QByteArray::number(n + e.Offset1 - e.Offset2) + mark);
    } else {
        AddEintragParam(tag, 'H' + QByteArray::number(n) + mark);
        if (e.Offset2 >= 0) {
            RemoveEintragParams(tag, 'P');
            AddEintragParam(tag, 'P' + QByteArray::number(e.Offset2 + int32_t(HyS.size())));
        }
    }
    SetUndo(TUndoSteps::Hyphenation, false);
}

bool TAppNotFile::HasRangeEntries()
{
    TAppEintrag e;
    for (int32_t p = Search(0, Tag); p >= 0; p = Search(p + 2, Tag))
        if (ReadEintrag(p, e, nullptr) && e.W2 != e.W1)
            return true;
    return false;
}

// Returns the bits this part adds to Need, the bits so far; a step whose
// bit is already there adds nothing.
uint32_t TAppNotFile::GetNeedUmbruch(bool WithExternal, uint32_t Need)
{
    const bool ranges = ((PrintAs & PrintedAtEnds) != 0 && GetProcessParagraphs() == 0) ||
                        (IsChapterLineMode(ChapterAndLine) && HasRangeEntries());
    uint32_t NU = 0;
    if ((Need & NeedPageRangeRefs) == 0) {
        uint32_t step = RestartFootnotes == PageRestart ? NeedPageRefs : 0;
        if (GetUsePageLines())
            step |= NeedPageRefs | (ranges ? NeedPageRangeRefs : 0);
        NU |= step;
    }
    if ((Need & NeedLineRangeRefs) == 0 && !GetUsePageLines())
        NU |= NeedLineRefs | (ranges ? NeedLineRangeRefs : 0);
    return NU | TDocumentDCFile::GetNeedUmbruch(WithExternal, Need | NU);
}
