#include "print/entries/EntryTexts.h"

#include "core/sections/TChapter.h"
#include "core/GeneralProcs.h"
#include "core/markup/MarkupConversion.h"
#include "core/numbers/NumberFormatting.h"
#include "core/witnesses/TAppEintrag.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TDocumentEvents.h"
#include "print/pages/TDateiPrint.h"
#include "print/parts/TeilPageText.h"
#include "print/pagestate/TKapitel.h"
#include "print/pagestate/TTeil.h"

#include <algorithm>

namespace {

using namespace TeilPageText;

constexpr uint16_t RangeFlag = 0x10;
constexpr uint16_t NotPrinted = 0x400;
constexpr uint32_t NeedPageLines = 0x100;
constexpr uint32_t NeedChapterLines = 0x200;
constexpr char LevelSeparator = 29;
constexpr int32_t ChapterTextLimit = 255;  // bytes of a chapter text compared or hidden
constexpr uint8_t StyleOfChapter = 7;
constexpr uint8_t RuleAlways = 2;
constexpr uint8_t RuleAlwaysLastPart = 3;
constexpr uint8_t RuleOfChapter = 4;
constexpr uint8_t EntryTextsSectionEndOnly = 8;

bool ShowsChapter(uint8_t Style)
{
    return Style == 1 || Style == 2 || Style == 4 || Style == 5;
}

bool ChapterOnly(uint8_t Style)
{
    return Style == 1 || Style == 4;
}

bool WithSeparatorAfterChapter(uint8_t Style)
{
    return Style == 2 || Style == 5;
}

// Up to and including the last level separator; empty when there is none.
QByteArray UpToLastLevel(const QByteArray& Text)
{
    const qsizetype i = Text.lastIndexOf(LevelSeparator);
    return i < 0 ? QByteArray() : Text.left(i + 1);
}

QByteArray LastLevel(const QByteArray& Text)
{
    return Text.mid(Text.lastIndexOf(LevelSeparator) + 1);
}

// Text without the leading levels it shares with Before; its last level
// always stays.
QByteArray WithoutSharedLevels(const QByteArray& Text, const QByteArray& Before)
{
    const QList<QByteArray> levels = Text.split(LevelSeparator);
    const QList<QByteArray> previous = Before.split(LevelSeparator);
    qsizetype shared = 0;
    while (shared + 1 < levels.size() && shared < previous.size() && levels[shared] == previous[shared])
        ++shared;
    if (shared == 0)
        return Text;
    return levels.mid(shared).join(LevelSeparator);
}

// The text after its first "@".
QByteArray AfterAt(const QByteArray& Text)
{
    const qsizetype i = Text.indexOf('@');
    return i < 0 ? Text : Text.mid(i + 1);
}

// How many leading bytes of Before name its upper levels: up to and
// including its last level separator, all of it without one.
qsizetype UpperLevelsLength(const QByteArray& Before, const QByteArray& Text)
{
    if (Before.isEmpty())
        return Text.size();
    const qsizetype i = Before.lastIndexOf(LevelSeparator);
    return i < 0 ? Before.size() : i + 1;
}

QByteArray Marked(const QString& s)
{
    return StrToMarkup(s, false);
}

// The bytes of a paragraph's tag: from its "{" to the paragraph end; empty
// when the paragraph has none.
QByteArray ParagraphTag(TDCFile& F, int32_t A)
{
    const int32_t opening = F.Pos2PosAbsatzFormat(A);
    if (opening < 0)
        return QByteArray();
    return F.GetAnsiString(opening, F.ThisAbsatz(A) - 1);
}

// The reference goes in as any fragment does: fitted to the spans around
// its place, with empty spans and equal neighbouring spans joined away
// (a span reopened after the after-chapter text may get no number).
void MergeIntoPageText(TTeilFile& F, QByteArray Text)
{
    if (Text.isEmpty())
        return;
    const int32_t after = AppendAfter(F);
    F.ExpInsString(after, -1, Text, 0, false);
    F.Insert(after, after + 1, Text.constData());
}

// The paragraph tag at the very end of Text: the last paragraph of a part
// may run to the part's end without a paragraph end of its own.
QByteArray TrailingParagraphTag(const QByteArray& Text)
{
    if (!Text.endsWith("\\P}"))
        return QByteArray();
    const qsizetype opening = Text.lastIndexOf("{P\\");
    return opening < 0 ? QByteArray() : Text.mid(opening);
}

}  // namespace

// The reference being assembled: grown as needed, merged at the end.
struct TEntryTexts::TReference {
    QByteArray Text;
    int32_t EntryPos = 0;
    bool Range = false;
    bool PreviousRange = false;
    bool First = false;
    bool Full = false;
    bool ChapterWritten = false;
    bool LineWritten = false;
    bool AnchorWritten = false;
    bool SpanOpen = false;
    bool FontOpen = false;
};

TEntryTexts::TEntryTexts(TDateiPrint& P, TTeil& T, const std::vector<TKapitel>& K)
    : FP(P), FT(T), FAN(*T.AN()), FK(K)
{
}

uint8_t TEntryTexts::StyleOf(const TKapitel& C) const
{
    if (FAN.ChapterAndLine != StyleOfChapter)
        return FAN.ChapterAndLine;
    const int32_t own = C.Chapter.EffChapterAndLine();
    return own < 0 || own >= StyleOfChapter ? uint8_t(2) : uint8_t(own);
}

uint8_t TEntryTexts::RuleOf(const TKapitel& C) const
{
    if (FAN.PageInitialChapter != RuleOfChapter)
        return FAN.PageInitialChapter;
    return uint8_t(std::max(C.Chapter.EffPageInitial(), 0));
}

QByteArray TEntryTexts::ChapterText(const TKapitel& C) const
{
    return C.Pos >= 0 ? FP.TxtFile()->GetChapterText(C.Pos) : QByteArray();
}

// The reference font laid over the font at the entry, as span parameters.
QByteArray TEntryTexts::FontOver(int32_t Pos, bool SecondaryFont) const
{
    TSchrift at;
    FAN.Pos2Schrift(Pos, at);
    TSchrift font = at;
    font.Modify(SecondaryFont ? FAN.FEndLine : FAN.FLineNrs);
    QByteArray text;
    font.ToString(FAN.GetDateiFormat(), &at, 0, text);
    return text;
}

QByteArray TEntryTexts::PartText(int32_t From, int32_t To) const
{
    QByteArray text;
    TDateiPrint::CopyWithFontSpan(FAN, From, To, text);
    return text;
}

// End-note parts hide the chapter and line in the text for the running
// references; section-end notes only where their section starts a page.
bool TEntryTexts::WritesAnchor() const
{
    if (!IsEndNotePart(FAN))
        return false;
    if ((FAN.PrintAs & EntryTextsSectionEndOnly) == 0)
        return true;
    const char weiter = FP.L0.Abschnitt.Weiter;
    return weiter == 'P' || weiter == 'O' || weiter == 'E';
}

QByteArray TEntryTexts::LineNumberText(size_t Index) const
{
    if (FAN.GetUsePageLines()) {
        const TDateiFormat* format = FP.Datei()->Format.get();
        return FormatNumberMarked(FP.L0.StB.nPZeile, uint8_t(format != nullptr ? format->LineNumbers.NrTyp : 0));
    }
    const TKapitel& C = FK[Index];
    const int32_t line = C.nKZeile > 0 ? C.nKZeile : FP.L0.StB.nKZeile;
    return FormatNumberMarked(line, uint8_t(C.Chapter.EffNrTyp()));
}

void TEntryTexts::AddEntriesOfLine(int32_t W)
{
    // Snapshots are pushed below: the working state is taken afresh each
    // time. The working line holds the entry's paragraph start.
    TSpZeile& working = FT.L0[0].SpBlock.Zeile(0);
    working.Flags = FT.L0[0].StB.Absatz ? uint16_t(working.Flags | 0x20) : uint16_t(working.Flags & ~0x20);
    DropParagraphEndOfSplitEntry();
    if (FT.nZeilen > 0)
        FP.PushTeilLine(FT);
    SetFirstChapterOfPage();

    bool first = true;
    for (;;) {
        const int32_t tag = FAN.Search(std::max(FT.ZPos - 1, 0), "{W");
        TAppEintrag E;
        if (tag < 0 || !FAN.ReadEintrag(tag, E, nullptr) || E.W1 > W)
            break;
        const int32_t end = EntryEnd(tag, FAN.Search(tag + 2, "{W"));
        const int32_t closing = FAN.Search(tag, "\\W}");
        const int32_t textStart = closing >= 0 ? closing + 3 : end;
        // The copy takes the entry tag with it: its reference text is the
        // lemma the page prints before the readings.
        const int32_t copyStart = std::clamp(FAN.AbsatzBeginn(tag), std::max(FT.ZPos - 1, 0), tag);
        const bool printed = (E.Flag & NotPrinted) == 0;
        if (printed && end > textStart) {
            if (FT.nZeilen == 0)
                FP.InsertBeforeNotes(FT);
            const bool range = (E.Flag & RangeFlag) != 0;
            if (IsEndNotePart(FAN) && FAN.GetUsePageLines() && FT.ErsterEintragAufSeite >= 0 && !range)
                WritePageReference(textStart);
            if (first && FT.nZeilen == 0)
                FP.PushTeilLine(FT);
            BuildEntryReference(E.W1, true, first, range, textStart);
            FT.EntryHasRange = range;
            FT.ErsterEintragAufSeite = -1;
            first = false;
            CopyEntry(copyStart, end);
        }
        TDateiPrint::ScanTeilCommands(FAN, FT.L0[0], tag, end);
        FT.ZPos = end + 1;
        if (printed) {
            if (FT.L0[0].PrintAllChapters)
                BuildEntryReference(AllChapters, false, false, false, textStart);
            if (IsEndNotePart(FAN))
                FT.L0[0].Unvollst = true;
        }
    }
    if (FT.ErsterEintragAufSeite <= int32_t(FK.size()) - 1)
        FT.ErsterEintragAufSeite = -1;
    StepBackOneLine();
}

// An entry runs up to the paragraph of the next entry. Where the next one
// stands in the same paragraph (a part another program filled), it ends at
// that entry: the walk goes on behind the end, and an end before Tag would
// find Tag again for ever.
int32_t TEntryTexts::EntryEnd(int32_t Tag, int32_t Next) const
{
    const int32_t end = Next >= 0 ? FAN.AbsatzBeginn(Next) : FAN.PosLast() - 3;
    if (end > Tag)
        return end;
    return Next > Tag ? Next : Tag + 2;
}

// A split entry goes on in its paragraph: the paragraph end that closed
// the last page goes.
void TEntryTexts::DropParagraphEndOfSplitEntry()
{
    if (!FT.LastUnvollst || FAN.GetBreakOnNextPage() != 0 || !EndsWithParagraph(*FT.Fl))
        return;
    const int32_t end = AppendAfter(*FT.Fl);
    DeleteAfter(*FT.Fl, end - 2);
    if (FT.L0[0].FlPos > end - 2)
        FT.L0[0].FlPos -= 2;
}

// Which chapters of the line count as new for the page's first entry.
void TEntryTexts::SetFirstChapterOfPage()
{
    if (FT.ErsterEintragAufSeite < 0)
        return;
    FT.ErsterEintragAufSeite = AllChapters;
    for (size_t i = 1; i < FK.size() && FT.ErsterEintragAufSeite >= int32_t(i); ++i) {
        const uint8_t rule = RuleOf(FK[i]);
        if (rule == RuleAlways)
            continue;
        if (rule == RuleAlwaysLastPart) {
            const QByteArray before = ChapterText(FK[i - 1]).left(ChapterTextLimit);
            const QByteArray text = ChapterText(FK[i]).left(ChapterTextLimit);
            const qsizetype n = UpperLevelsLength(before, text);
            if (before.left(n) == text.left(n))
                FT.ErsterEintragAufSeite = int32_t(i);
            continue;
        }
        FT.ErsterEintragAufSeite = int32_t(i);
    }
}

// End notes counting lines per page cite the page before its first entry.
void TEntryTexts::WritePageReference(int32_t EntryPos)
{
    if (FK.empty())
        return;
    const uint8_t style = StyleOf(FK.back());
    if (!ShowsChapter(style))
        return;
    QByteArray text;
    if (FT.BrauchtTrenner) {
        text += Marked(FAN.EintragZeilenTrennung);
        FT.BrauchtTrenner = false;
    }
    const QByteArray font = FontOver(EntryPos, false);
    const QByteArray number = FormatNumberMarked(FP.L0.nPageNr1, uint8_t(FP.L0.Abschnitt1.TruePageNrTyp()));
    text += font.isEmpty() ? number : "{F" + font + "\\" + number + "\\F}";
    if (WithSeparatorAfterChapter(style))
        text += Marked(FAN.Events().KapitelBeistrich());
    Append(*FT.Fl, text);
}

// The entry's text behind the font span in force at its start; the part's
// after-each-note string goes before a final paragraph end.
void TEntryTexts::CopyEntry(int32_t TextStart, int32_t End)
{
    TTeilFile& F = *FT.Fl;
    TAppNotL& S = FT.L0[0];
    const int32_t before = AppendAfter(F);
    const QByteArray pageTag = ParagraphTag(F, before);

    QByteArray body = FAN.GetAnsiString(TextStart, End - 1);
    QByteArray tail;
    int32_t tagLength = 0;
    const bool endsParagraph = body.endsWith("\r\n");
    if (endsParagraph) {
        const int32_t opening = FAN.Pos2PosAbsatzFormat(End - 2);
        tagLength = opening >= TextStart ? End - 2 - opening : 0;
        tail = body.right(tagLength + 2);
        body.chop(tagLength + 2);
    }
    const bool tagDiffers = (endsParagraph ? ParagraphTag(FAN, End - 1) : TrailingParagraphTag(body)) != pageTag;
    QByteArray opening;
    if (!FAN.Pos2SchriftString(TextStart, opening))
        opening.clear();
    const bool spanOpen = FAN.Pos2LastSchrift(TextStart + int32_t(body.size()) - 1) >= 0;

    const int32_t A1 = before + 1 + int32_t(opening.size());
    QByteArray text = opening + body;
    if (spanOpen)
        text += "\\F}";
    const QByteArray afterNote = Marked(FAN.EintraegeEnde);
    text += afterNote;
    text += tail;
    Append(F, text);

    // Without an after-each-note string the paragraph tag stays with the
    // copy; the map ends before the final CR.
    const int32_t copied = int32_t(body.size()) + (afterNote.isEmpty() && !spanOpen ? tagLength : 0);
    const int32_t A2 = A1 + std::max(copied, 1) - 1;
    F.ApparatusMap.push_back({A1, A2, TextStart});
    S.nApparatusMap = int32_t(F.ApparatusMap.size()) - 1;

    FT.AbsatzChanged = (tagDiffers && !endsParagraph) ? before : -1;
    FT.BrauchtTrenner = !IsEmpty(F) && !EndsWithParagraph(F);
    S.FlPos = AppendAfter(F);
}

void TEntryTexts::StepBackOneLine()
{
    TAppNotL& S = FT.L0[0];
    FT.L0[1].StB = S.StB;
    S.StB = FT.lStB;
    S.StB.YZeile = 0;
    S.SpBlock = FT.LstSPBlock;
}

void TEntryTexts::BuildEntryReference(int32_t A, bool Full, bool First, bool Range, int32_t EntryPos)
{
    TAppNotL& S = FT.L0[0];
    TReference R;
    R.EntryPos = EntryPos;
    R.Range = Range;
    R.PreviousRange = FT.EntryHasRange;
    R.First = First;
    R.Full = Full;
    if (FK.empty())
        return;

    // Chapters cited already are passed over; after a range entry a
    // chapter-only style cites its chapter again.
    size_t i = 0;
    while (i < FK.size() && FK[i].Wort <= S.lKapitel.Wort)
        ++i;
    if (i > 0 && R.PreviousRange && !Range && ChapterOnly(StyleOf(FK[i - 1])))
        --i;
    size_t inForce = 0;
    for (size_t j = 0; j < FK.size(); ++j)
        if (FK[j].Wort <= A)
            inForce = j;
    for (size_t j = i; j < FK.size() && FK[j].Wort <= A; ++j)
        if (j == inForce || (S.PrintAllChapters && j != 0))
            HandleChapter(R, j, A);

    const uint8_t style = StyleOf(FK[inForce]);
    const bool byPage = FAN.GetUsePageLines();
    const uint32_t need = FAN.Events().PageBreakNeed();
    const bool needClear = byPage ? (need & NeedPageLines) == 0 : (need & NeedChapterLines) == 0;
    if (CitesLineNumbers(style) && (S.KapitelDrucken || byPage) && !Range && Full
        && (First || R.ChapterWritten || R.PreviousRange) && needClear) {
        WriteLineNumber(R, inForce);
    } else if (FT.BrauchtTrenner && !R.ChapterWritten && A < AllChapters) {
        const bool betweenLines = (FT.LastUnvollst && CitesLineNumbers(style)) || Range;
        R.Text += Marked(betweenLines ? FAN.EintragZeilenTrennung : FAN.EintraegeTrennung);
        FT.LastUnvollst = false;
    }

    if (R.FontOpen)
        R.Text += "\\F}";
    if (R.SpanOpen)
        R.Text += "\\C}";
    if ((R.ChapterWritten || R.LineWritten) && !Range)
        R.Text += Marked(FAN.EintragNachZeilenNr);
    MergeIntoPageText(*FT.Fl, R.Text);
    FT.BrauchtTrenner = !R.Text.isEmpty();
}

void TEntryTexts::OpenSpan(TReference& R, bool SecondaryFont)
{
    if (R.SpanOpen || R.FontOpen)
        return;
    if (IsPrintedOnPage(FAN)) {
        R.Text += "{C\\";
        R.SpanOpen = true;
    }
    const QByteArray font = FontOver(R.EntryPos, SecondaryFont);
    if (!font.isEmpty()) {
        R.Text += "{F" + font + "\\";
        R.FontOpen = true;
    }
}

void TEntryTexts::HandleChapter(TReference& R, size_t Index, int32_t A)
{
    TAppNotL& S = FT.L0[0];
    const TKapitel& C = FK[Index];
    const uint8_t style = StyleOf(C);
    const uint8_t rule = RuleOf(C);
    QByteArray text = ChapterText(C);
    const bool printable = !text.isEmpty() && !text.startsWith('@');
    S.KapitelDrucken = printable || CitesLineNumbers(style);
    const bool newForPage = S.BeforeChapterAtPageStart || int32_t(Index) > FT.ErsterEintragAufSeite;
    const bool beforeChapter = S.BeforeChapter1 > 0 && newForPage;
    // A part that cites neither chapters nor lines writes nothing here.
    const bool cites = ShowsChapter(style) || CitesLineNumbers(style);

    if (FAN.GetUsePageLines()) {
        if (S.KapitelDrucken && cites) {
            if (beforeChapter)
                R.Text += PartText(S.BeforeChapter1, S.BeforeChapter2);
            FT.BrauchtTrenner = false;
        }
    } else if (S.KapitelDrucken && cites) {
        if (rule == RuleAlwaysLastPart && int32_t(Index) < FT.ErsterEintragAufSeite)
            text = LastLevel(text);
        QByteArray shown;
        if (ShowsChapter(style) && printable && !(R.Range && ChapterOnly(style) && rule != RuleAlwaysLastPart)) {
            shown = AfterAt(text);
            const bool repeatsWhole = rule == RuleAlways && S.lKapitel.Wort < 0;
            if (!repeatsWhole && S.lKapitel.Pos >= 0)
                shown = WithoutSharedLevels(shown, AfterAt(ChapterText(S.lKapitel)));
            if (R.Range && ChapterOnly(style))
                shown = UpToLastLevel(shown);
        }
        const bool writes = !shown.isEmpty() || beforeChapter;
        if (writes) {
            const bool separatorDue = FT.BrauchtTrenner;
            if (separatorDue)
                R.Text += Marked(FAN.EintragZeilenTrennung);
            if (beforeChapter)
                R.Text += PartText(S.BeforeChapter1, S.BeforeChapter2);
            if (FAN.GetLineBreakAtChapter() != 0 && separatorDue)
                R.Text += "\r\n";
        }
        if (!shown.isEmpty()) {
            if (WritesAnchor())
                WriteAnchor(R, Index, printable ? text : QByteArray());
            OpenSpan(R, false);
            R.Text += shown;
            R.ChapterWritten = true;
            if (S.AfterChapter1 > 0) {
                const bool reopen = R.FontOpen;
                if (reopen)
                    R.Text += "\\F}";
                R.Text += PartText(S.AfterChapter1, S.AfterChapter2);
                if (reopen)
                    R.Text += "{F" + FontOver(R.EntryPos, false) + "\\";
            } else if (WithSeparatorAfterChapter(style)) {
                R.Text += Marked(FAN.Events().KapitelBeistrich());
            }
        }
        if (writes)
            FT.BrauchtTrenner = true;
    }
    if ((Index != 0 && Index != FK.size() - 1) || A == AllChapters)
        S.KapitelDrucken = false;
    S.lKapitel = C;
}

void TEntryTexts::WriteLineNumber(TReference& R, size_t Index)
{
    TAppNotL& S = FT.L0[0];
    if (FT.BrauchtTrenner && !R.ChapterWritten)
        R.Text += Marked(FAN.EintragZeilenTrennung);
    if (S.BeforeLineNr1 > 0)
        R.Text += PartText(S.BeforeLineNr1, S.BeforeLineNr2);
    if (WritesAnchor()) {
        const QByteArray chapter = ChapterText(FK[Index]);
        WriteAnchor(R, Index, chapter.startsWith('@') ? QByteArray() : chapter);
    }
    const bool primary = R.First || R.ChapterWritten || !R.PreviousRange;
    OpenSpan(R, !primary);
    R.Text += LineNumberText(Index);
    R.LineWritten = true;
}

// The chapter and line hidden before the reference, once per reference.
void TEntryTexts::WriteAnchor(TReference& R, size_t Index, const QByteArray& Chapter)
{
    if (R.AnchorWritten)
        return;
    R.AnchorWritten = true;
    QByteArray text = "{C\\{Fv+\\" + CutOnCharacter(Chapter, ChapterTextLimit);
    const uint8_t style = StyleOf(FK[Index]);
    if (CitesLineNumbers(style)) {
        if (!Chapter.isEmpty())
            text += Marked(FAN.Events().KapitelBeistrich());
        text += LineNumberText(Index);
    }
    R.Text += text + "\\F}\\C}";
}

void AddEntriesOfLine(TDateiPrint& P, int32_t W, const std::vector<TKapitel>& K)
{
    for (TTeil* T : P.TeileOnPage())
        TEntryTexts(P, *T, K).AddEntriesOfLine(W);
    for (auto* parts : {&P.TlApp, &P.TlNot})
        for (auto& T : *parts) {
            TAppNotFile* AN = T->AN();
            if (AN != nullptr && IsEndNotePart(*AN) && !IsPrintedOnPage(*AN) && AN->GetProcessParagraphs() != 0)
                TEntryTexts(P, *T, K).AddEntriesOfLine(W);
        }
}
