/*
 * Rebuilds the visible text of one apparatus entry, the "{W" tag at a given position in a part,
 * from the main-text words it refers to. Update reads the tag, sets up positions and fonts, and
 * then either writes a footnote number or builds a line-number part followed by the lemma. The two
 * pieces grow in separate strings, FLineText and FR, and are joined in Write, which touches the
 * document just where text, flags or offsets differ from what is stored. The steps share their
 * results through members, so their order matters: word positions first, then the line span, the
 * line numbers, the lemma, and last the hyphenation.
 */
#include "document/text/entries/TEntryReference.h"

#include "core/sections/TChapter.h"
#include "core/markup/MarkupConversion.h"
#include "core/numbers/NumberFormatting.h"
#include "core/text/PlainText.h"
#include "document/text/markup/AreaScan.h"
#include "document/text/maintext/LineLabelText.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/entries/TLemmaOccurrences.h"
#include "document/text/references/TIsReferenceable.h"
#include "document/text/markup/TMarkupWalker.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/find/TransliteratedText.h"
#include "resources/StringTable.h"

#include <cmath>

#include <algorithm>

namespace {

// Bits of the entry's stored flag. LinePrinted is a result rather than a setting: SetUp clears it,
// LineNumberPart sets it again, and later entries read it to learn whether a line number already
// stands before them.
constexpr uint16_t Shown = 0x01, ShowAll = 0x02, Bracket = 0x04, NeedsUpdate = 0x08, LinePrinted = 0x10,
                   StayHidden = 0x20, ManualFormat = 0x40, SmartCompounds = 0x100, FormatReferencing = 0x200,
                   PrintEntryOff = 0x400;
constexpr uint32_t NeedPageLines = 0x100, NeedChapterLines = 0x200;
constexpr int32_t DisplayFlags = 2626 | mpWordApostrophes;  // "woman’s" keeps its apostrophe
constexpr int32_t ComparisonFlags = mpMarginText | mpWordCharsOnly;
constexpr int32_t LabelBytes = 512;
// Limit in bytes for FR alone, without the line-number part. Beyond it, Update puts a message from
// the string table in place of the lemma.
constexpr int32_t LongestReference = 511;
// Tested before an insertion, so the text can pass this size by the length of one break.
constexpr int32_t HyphenationRoom = 1020;
constexpr int32_t TooLongText = 62;
constexpr int32_t LongLineBytes = 4096;  // from here a line's words are reduced once for all its entries
// Serves two purposes: in reduced text it stands between the members of a compound, and in labels
// it ends a chapter part.
constexpr char Joiner = 29;
constexpr int32_t AlwaysLastPart = 3, ChapterRule = 4;  // after a page break, print the chapter
const QByteArray Placeholder = "{Fv+\\#\\F}";
const QByteArray PrintEntryOffSpan = "{Fv+\\\xC3\x97\xE2\x80\x86\\F}";  // U+00D7 U+2006

bool IsDelimiter(uint8_t b)
{
    return b == ' ' || b == '\r' || b == '\t' || b == '\n' || b == uint8_t(Joiner);
}

// In modes 4 to 6 both ends of a range stand in the line-number part, so Lemma writes no line
// label before the last word.
bool RangesPreceding(uint8_t m)
{
    return m >= 4 && m <= 6;
}

QByteArray Marked(const QString& s)
{
    return StrToMarkup(s, false);
}

// Tokens of a reduced line: each word (a view into the line) with whether
// a joiner stands before and after it. Views, as every entry of a refresh
// splits its line twice.
struct TToken {
    QByteArrayView Word;
    bool JoinedBefore;
    bool JoinedAfter;
};

std::vector<TToken> Tokens(const QByteArray& plain)
{
    std::vector<TToken> tokens;
    qsizetype i = 0;
    while (i < plain.size()) {
        // A token is joined when the byte directly next to it is the joiner. For "a", joiner, "b
        // c" the result is a (joined after), b (joined before) and c (neither).
        const bool joinedBefore = i > 0 && plain[i - 1] == Joiner;
        qsizetype j = i;
        while (j < plain.size() && plain[j] != ' ' && plain[j] != Joiner)
            ++j;
        if (j > i)
            tokens.push_back({QByteArrayView(plain).sliced(i, j - i), joinedBefore,
                              j < plain.size() && plain[j] == Joiner});
        // Skips the one separator the inner loop stopped at; several in a row yield empty
        // stretches, which the test above drops.
        i = j + 1;
    }
    return tokens;
}

QByteArray WithoutSoftHyphens(QByteArray s)
{
    s.replace("^-", "");
    return s;
}

// Whether the token without its soft hyphens is the word; copied only when
// it has a caret code.
bool SameWithoutSoftHyphens(QByteArrayView token, const QByteArray& word)
{
    if (!token.contains('^'))
        return token == QByteArrayView(word);
    return WithoutSoftHyphens(token.toByteArray()) == word;
}

// The longest common beginning of a and b (at most LabelBytes) that ends
// right after a joiner.
int32_t CommonAfterJoiner(const QByteArray& a, const QByteArray& b)
{
    // Stays -1 when no joiner lies in the common beginning. For "2", joiner, "14" against "2",
    // joiner, "17" the result is 2: the shared digit 1 behind the joiner does not count.
    int32_t common = -1;
    const int32_t n = int32_t(std::min({a.size(), b.size(), qsizetype(LabelBytes)}));
    for (int32_t i = 0; i < n && a[i] == b[i]; ++i)
        if (a[i] == Joiner)
            common = i + 1;
    return common;
}

// Positions of R counted outside markup: where the visible byte number
// pos lies in R; -1 at the end or inside a multi-byte character.
int32_t VisibleByteOffset(const QByteArray& R, int32_t pos)
{
    int32_t visible = 0;
    for (int32_t i = 0; i < R.size();) {
        if (R[i] == '{') {
            // An opening runs from the brace to its backslash and is skipped whole. In "{F1\ab\F}"
            // visible byte 1 is the b, at offset 5.
            const qsizetype end = R.indexOf('\\', i);
            i = end < 0 ? int32_t(R.size()) : int32_t(end) + 1;
            continue;
        }
        // A closing is three bytes: backslash, one letter, brace.
        if (R[i] == '\\' && i + 2 < R.size() && R[i + 2] == '}') {
            i += 3;
            continue;
        }
        if (visible == pos)
            return (uint8_t(R[i]) & 0xC0) == 0x80 ? -1 : i;
        ++visible;
        ++i;
    }
    return -1;
}

}  // namespace

TEntryReference::TEntryReference(TAppNotFile& part, TTxtFile& text) : FPart(part), FText(text)
{
    FPlus = part.Events().InterpunktPlus();
    FMinus = part.Events().InterpunktMinus();
    // The presence of rows in this table later decides how text is searched and whether the
    // reduced words of long lines can be reused.
    if (!part.TransLitFile.isEmpty())
        FTable = TransliteratedText::Load(part.TransLitFile);
}

// Refreshes the entry whose tag starts at A; a position without a readable entry is left alone.
// FromWord limits the work to entries whose first word is not before it.
void TEntryReference::Update(int32_t A, ::TLocation* HasChanged, int32_t FromWord)
{
    if (!ReadTag(A, FromWord))
        return;
    SetUp();
    // A footnote entry has neither line numbers nor lemma, so it goes straight on to hyphenation
    // and writing.
    if (!FootnoteEntry()) {
        if (FPart.FootnoteStyle != 0)
            FFlag |= NeedsUpdate;
        TakeLineSpan();
        // Must run before Lemma, which adds the length of the line-number part, FNewO, to the
        // offset of the last word.
        if (WritesLineNumbers())
            LineNumberPart();
        Lemma();
        EndLemma();
    }
    // Comes before the length check so that the inserted breaks count towards the limit.
    InsertHyphenation();
    if (FR.size() > LongestReference)
        FR = LoadStr(TooLongText).toUtf8();
    Write(HasChanged);
}

bool TEntryReference::ReadTag(int32_t A, int32_t FromWord)
{
    if (A <= 0 || FPart.GetChar(A) != '{' || FPart.GetChar(A + 1) != 'W')
        return false;
    // While the events object is updating, calls without a starting word are turned away; those
    // naming one go on.
    if (FPart.Events().Updating() && FromWord < 0)
        return false;
    if (!FPart.ReadEintrag(A, FEntry, &FHyph) || FEntry.W1 < FromWord)
        return false;
    // The body of the entry lies strictly between these two positions, and Write replaces it by
    // them.
    FC1 = AreaScan::OpeningEnd(FPart, A);
    FC2 = AreaScan::ClosingOf(FPart, A);
    if (FC1 < 0 || FC2 < FC1)
        return false;
    FA = A;
    return true;
}

void TEntryReference::SetUp()
{
    // The flag as read is kept apart so that Write can tell whether it has to be rewritten.
    FStoredFlag = FEntry.Flag;
    FFlag = uint16_t(FEntry.Flag & ~LinePrinted);
    FW1 = FPart.Events().CorrectWort(FEntry.W1);
    // The end word is never taken before the start word, so a reversed or damaged pair shrinks to
    // the first word.
    FW2 = std::max(FPart.Events().CorrectWort(FEntry.W2), FW1);
    if (FFlag & PrintEntryOff)
        FR = PrintEntryOffSpan;
    // FP1 is the first position of the word and FP2 the one behind it: text is read up to FP2 - 1.
    FText.Wort2Pos(FW1, FP1, FP2);
    FPart.Pos2Schrift(FC1 + 1, FStartFormat);
    // The lemma font is the format at the start of the body with the part's lemma settings laid
    // over it.
    FLemmaFont = FStartFormat;
    FLemmaFont.Modify(FPart.FLemma);
    if (FPart.GetUseTextFont() != 0) {
        FLemmaFont.Size = FText.Ab.A[0].Schrift.Size;
        // A right-to-left main text passes its direction on to the lemma; otherwise the lemma font
        // keeps the direction it has.
        if (FText.Ab.A[0].Schrift.Flags & TSchrift::fsRTL)
            FLemmaFont.Flags = (FLemmaFont.Flags & ~TSchrift::fsRTL) | (FText.Ab.A[0].Schrift.Flags & TSchrift::fsRTL);
    }
}

bool TEntryReference::FootnoteEntry()
{
    // The word needs at least two positions, because its kind is read from the flags at the second
    // one.
    if (FP2 - FP1 < 2 || !FText.Pos2Flag(FP1 + 1).HasFlag(TTextFlags::KindFootnote))
        return false;
    if ((FFlag & Shown) == 0) {
        // Replaces whatever SetUp put into FR, and true keeps Update from building a lemma.
        FR = Placeholder;
        return true;
    }
    QByteArray copied;
    // With manual format, the opening of the first font span in the present body is carried over,
    // so the user's formatting of the number survives the refresh.
    if (FFlag & ManualFormat) {
        const int32_t span = FPart.SearchUntil(FC1, FC2, "{F");
        const int32_t end = span >= 0 ? AreaScan::OpeningEnd(FPart, span) : -1;
        if (end > span && end < FC2)
            copied = FPart.GetAnsiString(span, end);
    }
    FR += copied;
    const QByteArray bracket = (FFlag & Bracket) ? Marked(FPart.NachFussnote) : QByteArray();
    FPart.GetFootnoteNumber(FA, FP1, FP2, FEntry, FR, (FFlag & ManualFormat) == 0, bracket);
    // Closes the span whose opening was copied above; without a copied opening there is nothing to
    // close here.
    if (!copied.isEmpty())
        FR += "\\F}";
    return true;
}

// Finds the last word and the stretch of main text in which repeated words are counted: FZl1 is
// its start, FZl2 the end of the first line and FZl3 the farther end. Abridged and Lemma rely on
// these values.
void TEntryReference::TakeLineSpan()
{
    if (FW2 == FW1) {
        FQ1 = FP1;
        FQ2 = FP2;
    } else {
        FText.Wort2Pos(FW2, FQ1, FQ2);
    }
    FMode = FPart.ChapterAndLine;
    // Mode 7 defers to the chapter at the first word. A chapter value of 5 is taken as it is,
    // while a negative one or another 7 falls back to 2.
    if (FMode == 7) {
        const int32_t own = FText.Pos2ChapterData(FP1).ChapterAndLine;
        FMode = own < 0 || own >= 7 ? 2 : uint8_t(own);
    }
    // Modes 1 and 4 count over the chapter's bounds instead of a line's.
    if (FMode == 1 || FMode == 4) {
        FText.Pos2ChapterGrenzen(FP2 - 1, FZl1, FZl2, FZl3);
        FZl1 = std::min(FZl1, FP1);
    } else {
        FText.Pos2Zeile(FP1 + 1, FZl1, FZl2, FZl3, FPart.GetUsePageLines());
        // The line begins inside a word broken over from the line before. The start moves behind
        // that word, so that its second half is not counted as a word of this line.
        if (FZl1 > 1 && !IsDelimiter(FText.GetChar(FZl1 - 1))) {
            int32_t wordStart = FZl1;
            while (wordStart > 1 && !IsDelimiter(FText.GetChar(wordStart - 1)))
                --wordStart;
            if (wordStart < FZl1) {
                int32_t wordEnd = FZl1;
                while (wordEnd < FText.PosLast() - 4 && !IsDelimiter(FText.GetChar(wordEnd)))
                    ++wordEnd;
                FZl1 = wordEnd + 1;
            }
        }
    }
    // A last word that straddles the line end belongs to this line as a whole.
    if (FQ1 < FZl2 && FZl2 < FQ2)
        FZl2 = FQ2;
    // The farther end gets the same treatment; with ShowAll it reaches the end of the last word
    // however far away that is.
    if ((FZl3 >= FQ1 || (FFlag & ShowAll)) && FZl3 < FQ2)
        FZl3 = FQ2;
    // Pushes the line end to just behind a delimiter, so that no word is cut, but not past FZl3.
    while (FZl2 < FZl3 && !IsDelimiter(FText.GetChar(FZl2 - 1)))
        ++FZl2;
}

// Decides whether the lemma shows just its first and last word with a connector between them. That
// happens when something referenceable stands between them, or when two neighbouring words fall on
// different lines and the next line is to be numbered.
bool TEntryReference::Abridged() const
{
    const bool inner = FW2 - FW1 > 1 && TIsReferenceable::Check(FText, FP2 + 1, FQ1 - 1, FPlus, FMinus);
    const bool nextLine =
        FW2 - FW1 == 1 && FQ1 >= FZl2 && (FMode == 2 || FMode == 3) && FPart.NumberNextLine != 0;
    // Under ShowAll, TakeLineSpan has already moved FZl3 to the end of the last word or beyond, so
    // the passage is written out in full.
    return (inner || nextLine) && ((FFlag & ShowAll) == 0 || FQ1 > FZl3);
}

bool TEntryReference::WritesLineNumbers() const
{
    // The page-break need carries one bit for page lines and one for chapter lines; the bit that
    // fits the part's way of counting decides, unless the mode or the print settings call for
    // numbers anyway.
    const uint32_t need = FPart.Events().PageBreakNeed();
    const bool atEnds = (FPart.PrintAs & (8 | 16)) != 0 && FPart.GetProcessParagraphs() == 0;
    const bool pageLines = FPart.GetUsePageLines();
    return atEnds || RangesPreceding(FMode) || (pageLines && FMode != 0 && (need & NeedPageLines)) ||
           (!pageLines && FMode != 0 && (need & NeedChapterLines));
}

// Gives the page or chapter label of a main-text position. If lineAt is given, it receives the
// offset at which the line number starts, so left(lineAt) is the chapter part and mid(lineAt) the
// number.
QByteArray TEntryReference::Label(int32_t pos, bool withLine, int32_t* lineAt) const
{
    QByteArray label;
    int32_t at = 0;
    if (FPart.GetUsePageLines()) {
        FText.Pos2PageZeilenNr(pos, label, LabelBytes, withLine, &at);
        at = LineLabelText::PageLabelLineAt(label, at, FPart.Events().KapitelBeistrich());
    } else {
        FText.Pos2ChapterZeilenNr(pos, label, LabelBytes, withLine, &at);
    }
    if (lineAt != nullptr)
        *lineAt = std::clamp(at, 0, int32_t(label.size()));
    return label;
}

QByteArray TEntryReference::FontText(const TSchrift& font) const
{
    // Written relative to the format at the start of the body. An empty result means that no span
    // is needed, and callers test for that.
    QByteArray text;
    font.ToString(FPart.GetDateiFormat(), &FStartFormat, 0, text);
    return text;
}

// Line-number part: the labels of the range's ends shortened against the
// previous entry's and against each other.
void TEntryReference::LineNumberPart()
{
    const uint32_t need = FPart.Events().PageBreakNeed();
    const bool pageLines = FPart.GetUsePageLines();
    const bool withLines = CitesLineNumbers(FMode);
    const bool atEnds = (FPart.PrintAs & (8 | 16)) != 0 && FPart.GetProcessParagraphs() == 0;
    const QString beistrich = FPart.Events().KapitelBeistrich();
    int32_t startLine = 0, endLine = 0;
    const QByteArray startLabel = Label(FP1, withLines, &startLine);
    // The setting chooses between start and end of the last word, which matters when that word is
    // itself broken over two lines.
    const QByteArray endLabel = Label(FPart.GetRefStartLineWord2() == 1 ? FQ1 : FQ2, withLines, &endLine);
    QByteArray text;
    bool wrote = false;
    bool chapterWritten = false;
    QByteArray openFont;
    // Switches the font of the line-number part: closes the open span, if there is one, and starts
    // the next. A null openFont means that no span is open, hence the reset when the font needs
    // none.
    auto open = [&](const TSchrift& font) {
        const QByteArray f = FontText(font);
        if (!openFont.isNull())
            text += "\\F}";
        openFont = f;
        if (!f.isEmpty())
            text += "{F" + f + "\\";
        else
            openFont = QByteArray();
    };
    // The chapter is written first, without a line number. Modes 2 and 5 always get it, followed
    // by the separator; modes 1 and 4 get it if start and end carry the same label.
    if (atEnds && (FMode == 1 || FMode == 2 || FMode == 4 || FMode == 5)) {
        const QByteArray chapterLabel = Label(FP1, false);
        if (FMode == 2 || FMode == 5 || chapterLabel == endLabel) {
            open(FPart.FLineNrs);
            text += chapterLabel;
            if (FMode == 2 || FMode == 5) {
                text += Marked(beistrich);
                chapterWritten = true;
            }
            wrote = true;
        }
    }
    // With line numbers just the chapter parts are compared, so two lines of one chapter do not
    // count as different.
    const bool differs = withLines ? startLabel.left(startLine) != endLabel.left(startLine) : startLabel != endLabel;
    int32_t commonPrev = -1;
    bool same = false;
    TAppEintrag prev;
    if (differs) {
        // Looks back for the nearest entry that is not switched off for printing; what its label
        // shares with this one need not be repeated.
        for (int32_t p = FA >= 1 ? FPart.SearchBack(FA - 1, "{W") : -1; p >= 0;
             p = p >= 1 ? FPart.SearchBack(p - 1, "{W") : -1)
            if (FPart.ReadEintrag(p, prev, nullptr) && (prev.Flag & PrintEntryOff) == 0) {
                const QByteArray prevLabel = Label(FText.Wort2Pos(prev.W1), FMode == 5 || FMode == 6);
                commonPrev = CommonAfterJoiner(prevLabel, startLabel);
                same = prevLabel == startLabel;
                break;
            }
    } else if (!chapterWritten &&
               (RangesPreceding(FMode) || (pageLines && (need & NeedPageLines)) || (need & NeedChapterLines))) {
        // Here the nearest entry that printed a line number counts. Its flag is read from the
        // document, so the result depends on the earlier entries having been refreshed.
        for (int32_t p = FA >= 1 ? FPart.SearchBack(FA - 1, "{W") : -1; p >= 0;
             p = p >= 1 ? FPart.SearchBack(p - 1, "{W") : -1)
            if (FPart.ReadEintrag(p, prev, nullptr) && (prev.Flag & LinePrinted) != 0) {
                same = Label(FText.Wort2Pos(prev.W1), withLines) == startLabel;
                break;
            }
    }
    // Length of the beginning that both ends share, measured up to a separator, so that a number
    // is not cut between its digits.
    int32_t commonEnd = 0;
    for (int32_t i = 1; i <= std::min({startLabel.size(), endLabel.size(), qsizetype(LabelBytes)}); ++i) {
        if (startLabel[i - 1] != endLabel[i - 1])
            break;
        if (LineLabelText::HasZeilenNrTrennerBefore(endLabel, i, beistrich))
            commonEnd = i;
    }
    if (commonPrev < 1) {
        // This rule keeps just the last part of the chapter: with parts 1, 2 and 5 set apart by
        // joiners, the cut falls at offset 4 and leaves "5".
        if (InitialChapterRule() == AlwaysLastPart && startLabel.contains(Joiner))
            commonPrev = int32_t(startLabel.lastIndexOf(Joiner)) + 1;
        if (commonPrev < 0)
            commonPrev = commonEnd;
    }
    const QByteArray startText = withLines ? startLabel.mid(startLine) : startLabel.mid(commonPrev);
    bool parsed = false;
    int32_t n1 = 0, n2 = 0;
    QByteArray endText;
    if (RangesPreceding(FMode) || atEnds) {
        bool ok1 = false, ok2 = false;
        n1 = (!withLines && commonPrev < commonEnd ? startLabel.mid(commonEnd) : startText).toInt(&ok1);
        const bool sameChapter =
            withLines && startLine == endLine && startLabel.left(startLine) == endLabel.left(startLine);
        endText = sameChapter ? endLabel.mid(endLine) : endLabel.mid(commonEnd);
        if (ok1)
            n2 = endText.toInt(&ok2);
        parsed = ok1 && ok2;
    } else {
        endText = endLabel.mid(endLine);
    }
    // Nothing is written in three cases: the range merely runs into the next line and that is not
    // to be numbered, the previous entry already shows this label, or a repeated single line is
    // cited in a mode that would otherwise write ranges.
    const bool nothing = (parsed && n1 + 1 == n2 && FPart.NumberNextLine == 0 && withLines) ||
                         (same && !RangesPreceding(FMode) && !atEnds) ||
                         (same && parsed && n1 == n2 && (pageLines || (need & NeedChapterLines)));
    if (nothing) {
        if (((pageLines && (need & NeedPageLines)) || (need & NeedChapterLines)) && !same)
            FFlag = uint16_t(FStoredFlag | LinePrinted);
    } else {
        FFlag |= LinePrinted;
        same = same && !atEnds;
        // A repeated label takes the end-line font, a new one the line-number font.
        open(same ? FPart.FEndLine : FPart.FLineNrs);
        text += startText;
        const bool switches = !same && !FPart.FLineNrs.IsEqual(FPart.FEndLine);
        if (RangesPreceding(FMode)) {
            if (parsed && n1 + 1 == n2 && !FPart.Sequens.isEmpty()) {
                if (switches)
                    open(FPart.FEndLine);
                text += Marked(FPart.Sequens);
            } else if (!parsed || n1 != n2 || n1 == 0) {
                if (switches)
                    open(FPart.FEndLine);
                text += Marked(FPart.BisZeichen);
                // Shortening the end number makes sense just for numbers of equal length: 114 and
                // 117 qualify, 98 and 102 do not.
                if (parsed && startText.size() == endText.size())
                    LineLabelText::ApplyMinDigits(startText, endText, FPart.Events().LineRangeMinDigits());
                text += endText;
            }
        }
        wrote = true;
    }
    if (!wrote)
        return;
    if (!openFont.isNull())
        text += "\\F}";
    text += Marked(FPart.EintragNachZeilenNr);
    FLineText = text;
    // Byte length of the line-number part, later stored in the tag as its O parameter.
    FNewO = int32_t(text.size());
    if (!FR.startsWith(PrintEntryOffSpan))
        FR.clear();
}

// The part's rule for the chapter after a page break, or the rule of the
// chapter in force at the first word when the part defers to it.
int32_t TEntryReference::InitialChapterRule() const
{
    if (FPart.PageInitialChapter != ChapterRule)
        return FPart.PageInitialChapter;
    const int32_t own = FText.Pos2ChapterData(FP1).PageInitial;
    // A negative chapter value means no rule of its own; the caller then gets ChapterRule back,
    // which does not trigger the last-part cut.
    return own >= 0 ? own : FPart.PageInitialChapter;
}

// ---- the lemma ----

void TEntryReference::OpenLemmaFont()
{
    // Calling it again while the span is open does nothing. If the font needs no span, FSpanOpen
    // stays false and CloseSpan writes no stray closing.
    if (FSpanOpen)
        return;
    const QByteArray f = FontText(FLemmaFont);
    if (f.isEmpty())
        return;
    FR += "{F" + f + "\\";
    FSpanOpen = true;
}

void TEntryReference::CloseSpan()
{
    if (!FSpanOpen)
        return;
    FR += "\\F}";
    FSpanOpen = false;
}

// Words made only of characters that are no word characters (a numeral of
// another script, a dash) keep them: the lemma shows what it stands for,
// never nothing.
int32_t TEntryReference::DisplayFlagsFor(const QByteArray& raw) const
{
    const bool shows = !MarkupToPlain(raw, DisplayFlags, FMinus, FPlus).trimmed().isEmpty();
    return shows ? DisplayFlags : DisplayFlags & ~mpWordCharsOnly;
}

TEntryReference::TWordText TEntryReference::WordText(int32_t a, int32_t b) const
{
    TWordText w;
    // b is the position behind the last word, here and in the other methods that take a word
    // range.
    const QByteArray raw = FText.GetAnsiString(a, b - 1);
    w.Display = MarkupToPlain(raw, DisplayFlagsFor(raw), FMinus, FPlus);
    while (w.Display.endsWith(' '))
        w.Display.chop(1);
    w.Display = TransliteratedText::Markup(FTable, w.Display);
    // Made from the transliterated display text, as SearchText does with the main text, so that
    // both sides of the comparison have gone through the same steps.
    w.Comparison = WithoutSoftHyphens(MarkupToPlain(w.Display, ComparisonFlags, FMinus, FPlus)).trimmed();
    // The joiners lie outside the word's own range, so they are looked up in the main text on
    // either side of it.
    if (FFlag & SmartCompounds) {
        w.JoinedBefore = a > 1 && FText.GetChar(a - 1) == uint8_t(Joiner);
        w.JoinedAfter = FText.GetChar(b) == uint8_t(Joiner);
    }
    return w;
}

void TEntryReference::AppendWords(int32_t a, int32_t b)
{
    const TWordText w = WordText(a, b);
    if ((FFlag & FormatReferencing) == 0) {
        OpenLemmaFont();
        FR += (w.JoinedBefore ? "-" : "") + w.Display + (w.JoinedAfter ? "-" : "");
        return;
    }
    if (w.JoinedBefore) {
        OpenLemmaFont();
        FR += '-';
    }
    // The fragment brings its own spans, so the lemma span is closed first; the hyphens around it
    // still use the lemma font.
    CloseSpan();
    FR += FormattedFragment(a, b);
    if (w.JoinedAfter) {
        OpenLemmaFont();
        FR += '-';
    }
}

// The main text's words a..b with their own formats, written for the part:
// only up to the last visible character, every span rewritten (PartSpans),
// wrapped in the lemma span, the text transliterated.
QByteArray TEntryReference::FormattedFragment(int32_t a, int32_t b) const
{
    int32_t end = b - 1;
    while (end > a && IsDelimiter(FText.GetChar(end)))
        --end;
    QByteArray fragment = FText.GetFormatString(a, end);
    MarkupToPlainBuf(fragment, DisplayFlagsFor(FText.GetAnsiString(a, end)) | mpKeepFormats, FMinus, FPlus);
    fragment = PartSpans(fragment, a);
    const QByteArray lemmaFont = FontText(FLemmaFont);
    // The lemma span is left out if the fragment already begins and ends with a span.
    if (!lemmaFont.isEmpty() && !(fragment.startsWith("{F") && fragment.endsWith("\\F}")))
        fragment = "{F" + lemmaFont + "\\" + fragment + "\\F}";
    return TransliteratedText::Markup(FTable, fragment);
}

// Every span of a main-text fragment as the part shows it: its format on
// the lemma font, the lemma's own fields over it; a size that then differs
// from the lemma's is taken from the main text's paragraph size to the
// part's default size, and the offsets and width that differ with it.
QByteArray TEntryReference::PartSpans(const QByteArray& fragment, int32_t a) const
{
    TAbsatz paragraph;
    FText.Pos2AbsatzFormat(a, paragraph);
    const TSchrift& partDefault = FPart.Ab.A[0].Schrift;
    const int32_t textSize = paragraph.A[0].Schrift.Size;
    // Sizes can be converted when both are defined and the text size is above zero. With a
    // paragraph size of 20 and a part default of 15 the factor is 0.75, and a word set in 40
    // becomes 30.
    const bool scalable = textSize > 0 && textSize != FormatAlgebra::NotSetInt &&
                          partDefault.Size != FormatAlgebra::NotSetInt;
    const double factor = scalable ? double(partDefault.Size) / textSize : 1.0;
    auto scaled = [&](int32_t value) { return int32_t(std::lround(value * factor)); };
    QByteArray out;
    qsizetype i = 0;
    while (i < fragment.size()) {
        const qsizetype opening = fragment.indexOf("{F", i);
        const qsizetype end = opening < 0 ? -1 : fragment.indexOf('\\', opening);
        // Without a further opening the rest is copied as it is; closings pass through unchanged
        // with the text between openings.
        if (end < 0) {
            out += fragment.mid(i);
            break;
        }
        out += fragment.mid(i, opening - i);
        TSchrift own = TSchrift::UndefinedInstance();
        own.FromString(QByteArrayView(fragment).sliced(opening + 2, end - opening - 2), FText.GetDateiFormat(),
                       nullptr, false);
        // A span without a size of its own has that of its paragraph. It must be set here, or the
        // lemma's size would show through and the scaling would be skipped.
        if (own.Size == FormatAlgebra::NotSetInt)
            own.Size = textSize;
        // The order decides who wins: the lemma font is the base, the span's own format overrides
        // it, and fields the lemma settings define override both.
        TSchrift font = FLemmaFont;
        font.Modify(own);
        font.Modify(FPart.FLemma);
        // A size equal to the lemma's is already in the part's measure and must not be scaled
        // again.
        if (scalable && font.Size != FLemmaFont.Size && font.Size != FormatAlgebra::NotSetInt) {
            font.Size = scaled(font.Size);
            for (int32_t TSchrift::*field : {&TSchrift::Pos, &TSchrift::Wide, &TSchrift::UnderlineOffset})
                if (font.*field != FormatAlgebra::NotSetInt && font.*field != FLemmaFont.*field)
                    font.*field = scaled(font.*field);
        }
        QByteArray text;
        font.ToString(FPart.GetDateiFormat(), &partDefault, 0, text);
        out += "{F" + text + "\\";
        i = end + 1;
    }
    return out;
}

// Occurrences of the word in the main text from..to (as reduced text), at
// word bounds only; from the line's reduced words where it has them.
int32_t TEntryReference::CountOccurrences(const TWordText& word, int32_t from, int32_t to,
                                          const TLemmaOccurrences* line) const
{
    if (word.Comparison.isEmpty() || to < from)
        return 0;
    const QList<QByteArray> lemma = word.Comparison.split(' ');
    // The prepared line may be unable to answer for this range; then the text is reduced and
    // searched here.
    if (line != nullptr)
        if (const std::optional<int32_t> n = line->Count({lemma, word.JoinedBefore, word.JoinedAfter}, from, to))
            return *n;
    const QByteArray plain = SearchText(from, to);
    const std::vector<TToken> tokens = Tokens(plain);
    int32_t count = 0;
    // Matches may overlap: "a a" is found twice in "a a a".
    for (size_t i = 0; i + lemma.size() <= tokens.size(); ++i) {
        bool match = true;
        for (qsizetype k = 0; k < lemma.size() && match; ++k)
            match = SameWithoutSoftHyphens(tokens[i + k].Word, lemma[k]);
        if (!match)
            continue;
        // Joiners are demanded just where the word itself has them; a word without them is also
        // found inside a compound.
        if (word.JoinedBefore && !tokens[i].JoinedBefore)
            continue;
        if (word.JoinedAfter && !tokens[i + lemma.size() - 1].JoinedAfter)
            continue;
        ++count;
    }
    return count;
}

// The reduced words of a long line, kept for the next entry on it, so that
// the entries of a long line do not each reduce it again; none for a short
// one or with a transliteration.
const TLemmaOccurrences* TEntryReference::LongLine(int32_t lineStart, int32_t lineEnd) const
{
    const int32_t end = std::min(lineEnd, FText.PosLast() - 5);
    if (!FTable.Rows.empty() || end - lineStart < LongLineBytes)
        return nullptr;
    return &TLemmaOccurrences::Of(FText, lineStart, end, ComparisonFlags | mpKeepSeparator, FMinus, FPlus);
}

// The main text from..to reduced like a word's comparison text, the
// separators kept.
QByteArray TEntryReference::SearchText(int32_t from, int32_t to) const
{
    const QByteArray raw = FText.GetAnsiString(from, to);
    if (FTable.Rows.empty())
        return MarkupToPlain(raw, ComparisonFlags | mpKeepSeparator, FMinus, FPlus);
    // With a transliteration the text is first brought to its display form, transliterated and
    // then reduced, the same path WordText takes.
    const QByteArray shown = TransliteratedText::Markup(FTable, MarkupToPlain(raw, DisplayFlags, FMinus, FPlus));
    return MarkupToPlain(shown, ComparisonFlags | mpKeepSeparator, FMinus, FPlus);
}

bool TEntryReference::OccursAfter(const TWordText& word, int32_t from, int32_t lineEnd,
                                  const TLemmaOccurrences* line) const
{
    int32_t end = std::min(lineEnd, FText.PosLast() - 5);
    // Line breaks at the very end are dropped first, so that they are not taken for the break that
    // ends the search.
    while (end > from && (FText.GetChar(end) == '\n' || FText.GetChar(end) == '\r'))
        --end;
    // No value means that the prepared line cannot tell, and the loop below looks for the break
    // itself; a negative value means that there is no break up to end.
    if (const std::optional<int32_t> lineBreak = line != nullptr ? line->NextBreak(from, end) : std::nullopt)
        return CountOccurrences(word, from, *lineBreak >= 0 ? *lineBreak - 1 : end, line) > 0;
    for (int32_t p = from; p <= end; ++p)
        if (FText.GetChar(p) == '\r' || FText.GetChar(p) == '\n') {
            end = p - 1;
            break;
        }
    return CountOccurrences(word, from, end, nullptr) > 0;
}

void TEntryReference::AppendIndex(const TWordText& word, int32_t lineStart, int32_t before, int32_t after,
                                  int32_t lineEnd)
{
    const TLemmaOccurrences* line = LongLine(lineStart, lineEnd);
    const int32_t c = CountOccurrences(word, lineStart, before - 1, line);
    // The index is the ordinal of the word in its line. After two earlier occurrences it is 3; a
    // first occurrence gets 1 if another follows, and a word that stands alone gets none.
    int32_t index = c > 0 ? c + 1 : 0;
    if (index == 0 && OccursAfter(word, after, lineEnd, line))
        index = 1;
    if (index == 0)
        return;
    // EndLemma shows an entry without the Shown flag if this sum is above zero, since a repeated
    // word needs to be told apart.
    FIndexSum += index;
    const QByteArray number = FormatNumberMarked(index, FPart.IndicesNrTyp);
    QByteArray font;
    FPart.FIndices.ToString(FPart.GetDateiFormat(), &FPart.Ab.A[0].Schrift, 0, font);
    if (font.isEmpty())
        FR += number;
    else
        FR += "{F" + font + "\\" + Joiner + number + "\\F}";
}

void TEntryReference::Lemma()
{
    if (!Abridged()) {
        const qsizetype start = FR.size();
        AppendWords(FP1, FQ2);
        QByteArray appended = FR.mid(start);
        // Double spaces are collapsed in the newly added words, leaving what already stood in FR
        // as it was.
        while (appended.contains("  "))
            appended.replace("  ", " ");
        FR.truncate(start);
        FR += appended;
        const TWordText whole = WordText(FP1, FQ2);
        const int32_t lineEnd = FW1 == FW2 ? FZl2 : FZl3;
        // The search before the passage stops ahead of its last word and the one after it starts
        // behind its first, so the passage cannot count itself while overlapping repeats are still
        // found.
        AppendIndex(whole, FZl1, FQ1, FP2, lineEnd);
        return;
    }
    AppendWords(FP1, FP2);
    AppendIndex(WordText(FP1, FP2), FZl1, FP1, FP2, FZl2);
    const bool nextLineOn = FPart.NumberNextLine != 0;
    // Without numbering of the next line, a last word on that line is treated like one on the same
    // line.
    const bool sameLine = FQ1 < FZl2 || (FQ1 <= FZl3 && !nextLineOn);
    const bool keepFont = sameLine || RangesPreceding(FMode) ||
                          FLemmaFont.SchriftIsRTL() == FPart.FEndLine.SchriftIsRTL();
    // The connector leaves the lemma span when the main text's font is used, or when it leads to
    // an end label of the other writing direction.
    if (FPart.GetUseTextFont() != 0 || !keepFont)
        CloseSpan();
    FR += Marked(FPart.AppVerbindungsZeichen);
    const TWordText last = WordText(FQ1, FQ2);
    if (sameLine) {
        // Start of the last word within the finished text, hence the added length of the
        // line-number part, which is not in FR.
        FNewP = int32_t(FR.size()) + FNewO;
        AppendWords(FQ1, FQ2);
        if (nextLineOn)
            AppendIndex(last, FZl1, FQ1, FQ2, FZl2);
        else
            AppendIndex(last, FP2, FQ1, FQ2, FZl2);
        return;
    }
    // The last word lies on another line, and in these modes the line-number part gave no end, so
    // its label is written here, reduced to what differs from the start.
    if (!RangesPreceding(FMode)) {
        const bool withLines = CitesLineNumbers(FMode);
        const QByteArray startLabel = Label(FP1, withLines);
        const QByteArray endLabel = Label(FPart.GetRefStartLineWord2() == 1 ? FQ1 : FQ2, withLines);
        const int32_t common =
            LineLabelText::BisWoGleich(startLabel, endLabel, false, FPart.Events().KapitelBeistrich());
        if (startLabel != endLabel && common < endLabel.size()) {
            if (FPart.GetUseTextFont() != 0)
                CloseSpan();
            else
                OpenLemmaFont();
            const QByteArray endFont = FPart.FEndLine.IsDefined() ? FontText(EndLineFont()) : QByteArray();
            if (!endFont.isEmpty())
                FR += "{F" + endFont + "\\";
            FR += endLabel.mid(common);
            if (!endFont.isEmpty())
                FR += "\\F}";
        }
    }
    if (FLemmaFont.SchriftIsRTL() != FPart.Ab.A[0].Schrift.SchriftIsRTL())
        OpenLemmaFont();
    else
        CloseSpan();
    FR += Marked(FPart.NachQuerverweis);
    // The last word is numbered among the words of its own line, so the bounds are determined anew
    // around it.
    int32_t zl1 = 0, zl2 = 0, zl3 = 0;
    if (FMode == 1 || FMode == 4) {
        FText.Pos2ChapterGrenzen(FQ2 - 1, zl1, zl2, zl3);
        zl1 = std::min(zl1, FQ1);
    } else {
        FText.Pos2Zeile(FQ1 + 1, zl1, zl2, zl3, FPart.GetUsePageLines());
    }
    FNewP = int32_t(FR.size()) + FNewO;
    AppendWords(FQ1, FQ2);
    AppendIndex(last, zl1, FQ1, FQ2, zl2);
}

TSchrift TEntryReference::EndLineFont() const
{
    TSchrift font = FStartFormat;
    font.Modify(FPart.FEndLine);
    return font;
}

void TEntryReference::EndLemma()
{
    CloseSpan();
    // An invisible direction mark, U+200F for right-to-left and U+200E for left-to-right, which
    // keeps following neutral characters in the part's base direction.
    if (FPart.GetDontEmbedLemma() == 1)
        FR += FPart.Ab.A[0].Schrift.SchriftIsRTL() ? "\xE2\x80\x8F" : "\xE2\x80\x8E";
    if (FFlag & Bracket)
        FR += Marked(FPart.CharKlammer);
    if (FFlag & NeedsUpdate)
        FR += FPart.MyDirtyReference();
    if ((FFlag & Shown) || (FIndexSum > 0 && (FFlag & StayHidden) == 0)) {
        FR += ' ';
        return;
    }
    // A hidden entry keeps a placeholder or the update mark in its body, and the line-number part
    // goes with the lemma.
    FR = (FFlag & PrintEntryOff) ? PrintEntryOffSpan : QByteArray();
    FR += (FFlag & NeedsUpdate) ? FPart.MyDirtyReference() : Placeholder;
    FLineText.clear();
    FNewO = 0;
}

// ---- hyphenation, writing ----

void TEntryReference::InsertHyphenation()
{
    auto insert = [&](const std::vector<TEintragHyphenationItem>& items, int32_t base) {
        // Working from the back keeps the positions of the remaining items valid; this relies on
        // the items being stored in ascending order.
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if (FR.size() > HyphenationRoom)
                return;
            const int32_t at = VisibleByteOffset(FR, base + it->Pos);
            if (at >= 0)
                FR.insert(at, it->Brk);
        }
    };
    // The breaks of the last word go in before those of the first, which stand further left and
    // would shift them. FNewO is taken off because FR does not contain the line-number part.
    if (FNewP >= 0)
        insert(FHyph.H2, FNewP - FNewO);
    insert(FHyph.H1, 0);
}

void TEntryReference::Write(::TLocation* HasChanged)
{
    const QByteArray text = FLineText + FR;
    // Called before the replacement, while FC1 and FC2 still enclose the old body.
    FPart.GetHasChanged(HasChanged, FC1, -1, -1, text, FC2);
    // An unchanged body is not replaced. The body comes before the parameters below, because a
    // change in the opening tag would shift FC1 and FC2.
    if (FPart.GetAnsiString(FC1 + 1, FC2 - 1) != text)
        FPart.Ins(FC1, FC2, text.constData());
    if (FFlag != FStoredFlag)
        FPart.RewriteEntryFlag(FA, FFlag);
    // A missing stored offset can be negative and counts as 0, so an entry without a line-number
    // part is not rewritten each time.
    if (FNewO != std::max(FEntry.Offset1, 0)) {
        FPart.RemoveEintragParams(FA, 'O');
        if (FNewO > 0)
            FPart.AddEintragParam(FA, "O" + QByteArray::number(FNewO));
    }
    // Zero would be a valid offset here, so a negative value stands for no separate last word, and
    // the parameter is then removed.
    if (FNewP != FEntry.Offset2) {
        FPart.RemoveEintragParams(FA, 'P');
        if (FNewP >= 0)
            FPart.AddEintragParam(FA, "P" + QByteArray::number(FNewP));
    }
}
