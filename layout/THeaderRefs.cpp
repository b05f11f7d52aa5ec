/*
 * Resolves the reference fields of page headers into markup text: page numbers, chapter and line
 * ranges, file and current dates, and the content of margin areas or "r-" commands near the page.
 * GetHeaderChapter parses a field and picks its resolver by type. The resolvers read page state
 * held in the object (page number, page positions, chapter and line texts), so that state must be
 * set for the page before its fields are resolved. Page references scan the text in FCatText and
 * keep one search record per reference, which lets later pages continue where the last stored
 * search stopped; Invalidate clears records by the position of their result.
 */
#include "layout/THeaderRefs.h"

#include "core/files/TypedStream.h"
#include "core/markup/MarkupConversion.h"
#include "core/markup/MarkupTrimming.h"
#include "core/format/TMargVorl.h"
#include "core/markup/TCommandStr.h"
#include "core/numbers/NumberFormatting.h"
#include "core/text/PlainText.h"
#include "document/format/TDateiFormatOwner.h"
#include "document/text/markup/PartMarkup.h"
#include "document/text/part/TDocumentEvents.h"
#include "document/text/markup/TMarkupWalker.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/TAppContext.h"

#include <QFileInfo>
#include <QLocale>
#include <algorithm>

namespace {

constexpr char LevelSeparator = 29;

// The end text without the leading levels it shares with the start: the
// common beginning up to its last level separator goes.
QByteArray DropCommonLevels(const QByteArray& start, const QByteArray& end)
{
    // With | for the separator, "1|12" and "1|13" share "1|1", but the cut falls after the last
    // separator in that stretch and leaves "13", so a level that differs is kept whole. Without a
    // shared separator the end text stays complete.
    qsizetype common = 0;
    while (common < start.size() && common < end.size() && start[common] == end[common])
        ++common;
    const qsizetype separator = end.left(common).lastIndexOf(LevelSeparator);
    return separator < 0 ? end : end.mid(separator + 1);
}

// The order and form of the date follow the default QLocale, so the same date can give different
// text under another locale.
QByteArray ShortDate(const QDate& date)
{
    return StrToMarkup(QLocale().toString(date, QLocale::ShortFormat), false);
}

// The reference's own separator wins, then the document's; a D that is null or offers no document
// events falls back to a comma.
QByteArray ChapterLineSeparator(const THeaderRefsData& d, TDateiBasic* D)
{
    if (!d.LineSep.isEmpty())
        return d.LineSep;
    const auto* events = dynamic_cast<TDocumentEvents*>(D);
    return StrToMarkup(events != nullptr ? events->KapitelBeistrich() : QStringLiteral(","), false);
}

// Takes the date from the file system, so edits not yet written to disk don't change it. A
// document without a path, or whose file does not exist, gives empty text.
QByteArray FileDate(TDateiBasic* D)
{
    const auto* owner = dynamic_cast<TDateiFormatOwner*>(D);
    if (owner == nullptr || owner->DocumentPath().isEmpty())
        return QByteArray();
    const QFileInfo info(owner->DocumentPath());
    if (!info.exists())
        return QByteArray();
    return ShortDate(info.lastModified().date());
}

// The opening pattern of a reference's areas: its first letter names a
// margin side, any other letter a command.
const char* OpeningOf(const QByteArray& ref)
{
    if (ref.startsWith('I'))
        return "{I";
    if (ref.startsWith('O'))
        return "{O";
    return "{Q";
}

// Moves past markup standing at A (closings, openings' parameters, whole
// command areas), so that a command at a page's start counts as before it.
int32_t PastMarkupAndCommands(TDCFile& F, int32_t A)
{
    const int32_t end = F.PosLast();
    while (A >= 0 && A < end) {
        const uint8_t b = F.GetChar(A);
        // A closing is three bytes, backslash, letter and brace; the bound on A + 2 keeps the
        // look-ahead inside the part.
        if (b == '\\' && A + 2 < end && F.GetChar(A + 2) == '}') {
            A += 3;
            continue;
        }
        if (b != '{' || A + 1 >= end)
            break;
        const uint8_t letter = F.GetChar(A + 1);
        // These areas are skipped with their content, by jumping past the three-byte closing. If
        // the closing is missing, the walk stops at the opening rather than running on.
        if (letter == 'Q' || letter == 'P' || letter == 'S') {
            const char closing[] = {'\\', char(letter), '}', 0};
            const int32_t found = F.Search(A, closing);
            if (found < 0)
                break;
            A = found + 3;
            continue;
        }
        if (IsAtomicArea(letter))
            break;
        // For other areas only the opening and its parameters are passed, so the walk goes on
        // inside the area and stops at its first ordinary byte.
        const int32_t params = ParamsEnd(F, A + 2);
        if (params < 0)
            break;
        A = params + 1;
    }
    return A;
}

}  // namespace

THeaderRefs& HeaderRefs()
{
    return TAppContext::Current().Global<THeaderRefs>();
}

THeaderRefs::THeaderRefs() = default;

// An index outside 0 to 3 reads the nearest entry, so 7 gives entry 3; the setter ignores such an
// index instead.
const QByteArray& THeaderRefs::GetKapitelSeite1(int32_t i) const
{
    return FKapitelSeite1.at(size_t(std::clamp(i, 0, 3)));
}

void THeaderRefs::SetKapitelSeite1(int32_t i, const QByteArray& value)
{
    if (i >= 0 && i <= 3)
        FKapitelSeite1[size_t(i)] = value;
}

// Drops each record whose result lies at or after A. With APos at -1, the next lookup of that
// reference searches back as far as position 0 instead of stopping at the previous search.
void THeaderRefs::Invalidate(int32_t A)
{
    for (TStoreRef& r : StoreRef)
        if (r.ARes >= A) {
            r.APos = -1;
            r.ARes = 0;
            r.Res.clear();
        }
}

// The order and number of values is the stored format and must stay the same as in ReadFromStream.
// The page number and the search records are not part of it.
void THeaderRefs::WriteToStream(QIODevice& S) const
{
    StreamWriteInteger(S, FALeftPage);
    StreamWriteInteger(S, FAPage);
    StreamWriteInteger(S, FAPageEnd);
    for (const QByteArray& text : FKapitelSeite1)
        StreamWriteAnsiString(S, text);
    for (const QByteArray* text : {&FKapitelSeite2, &FKapitelZeile1, &FKapitelZeile1E, &FKapitelZeile2})
        StreamWriteAnsiString(S, *text);
}

// Reads in exactly the order WriteToStream writes. Search records already held are left as they
// are.
void THeaderRefs::ReadFromStream(QIODevice& S)
{
    FALeftPage = StreamReadInteger(S);
    FAPage = StreamReadInteger(S);
    FAPageEnd = StreamReadInteger(S);
    for (QByteArray& text : FKapitelSeite1)
        StreamReadAnsiString(S, text);
    for (QByteArray* text : {&FKapitelSeite2, &FKapitelZeile1, &FKapitelZeile1E, &FKapitelZeile2})
        StreamReadAnsiString(S, *text);
}

void THeaderRefs::GetHeaderChapter(const QByteArray& S, TDateiBasic* D, QByteArray& Text)
{
    // Counts every call, including one whose type is unknown and yields empty text.
    ++FFieldsResolved;
    THeaderRefsData d;
    d.FromString(S);
    switch (d.Typ) {
    case 5: Text = PageNumber(d); break;
    case 6: Text = ChapterAndLine(d, D); break;
    case 7: Text = FileDate(D); break;
    case 8: Text = ShortDate(TAppContext::Current().Clock().Now().date()); break;
    case 9: Text = PageReference(d); break;
    default: Text.clear();
    }
}

QByteArray THeaderRefs::PageNumber(const THeaderRefsData& d) const
{
    // Without a numbering style of its own, the field takes the page's ready-made number text.
    if (d.NrTyp <= 0)
        return FSeitenZiffer;
    // Held at 255 because the cast to eight bits would wrap a larger value, 256 becoming 0.
    const auto style = uint8_t(std::min(d.NrTyp, 255));
    // At -1 there is no page number to show, so a bracketed sample with the number 1 in the chosen
    // style stands in.
    if (FnSeite == -1)
        return "[P" + FormatNumberMarked(1, style) + "]";
    return FormatNumberMarked(FnSeite, style);
}

// Choices 1 and 2 are the chapter in force at the page start or end; 3 and
// 4 ("N") the one beginning on the page, which takes no line numbers.
QByteArray THeaderRefs::ChapterAndLine(const THeaderRefsData& d, TDateiBasic* D) const
{
    const int32_t c = d.NrTyp;
    if (c < 1 || c > 4)
        return QByteArray();
    // Choice minus one is read as two bits: 1 gives 0 (start, with lines), 2 gives 1 (end, with
    // lines), 3 gives 2 (start, no lines), 4 gives 3 (end, no lines).
    const bool withoutN = ((c - 1) & 2) == 0;
    const bool endChoice = ((c - 1) & 1) != 0;
    const QByteArray chapter = FKapitelSeite1[size_t(c - 1)];
    const QByteArray sep = ChapterLineSeparator(d, D);
    QByteArray text = chapter;
    // The end choice prefers its own line text but falls back to the start's when that is empty.
    const QByteArray& line = endChoice && !FKapitelZeile1E.isEmpty() ? FKapitelZeile1E : FKapitelZeile1;
    if (withoutN && d.WithLineNumbers && !line.isEmpty()) {
        if (!chapter.isEmpty())
            text += sep;
        text += line;
    }
    if (d.ToLast) {
        bool endWritten = false;
        // The closing chapter is written only if it differs from the opening one, and then without
        // the levels both share.
        if (FKapitelSeite2 != chapter) {
            const QByteArray rest = DropCommonLevels(chapter, FKapitelSeite2);
            if (!rest.isEmpty()) {
                text += d.PrimaryTo + rest;
                endWritten = true;
            }
        }
        if (withoutN && d.WithLineNumbers && !FKapitelZeile2.isEmpty())
            text += (endWritten ? sep : d.SecondaryTo) + FKapitelZeile2;
    }
    text.replace("@", "");
    return text;
}

QByteArray THeaderRefs::PageReference(const THeaderRefsData& d)
{
    // With no text to search, the reference itself is shown as a label: bit 0 of the choice adds
    // E, bit 1 adds N, and a range repeats the reference with a 2.
    if (FCatText == nullptr) {
        QByteArray text = d.Ref;
        if ((d.NrTyp & 1) != 0)
            text += 'E';
        if ((d.NrTyp & 2) != 0)
            text += 'N';
        if (d.ToLast)
            text += d.PrimaryTo + d.Ref + '2';
        return text;
    }
    const auto trim = [&d](const QByteArray& t) { return d.WithFormat ? TrimMarkup(t) : t.trimmed(); };
    QByteArray start;
    // Choices 2 and 3 prefer the first match within the page or spread and fall back to the text
    // current at its start. Only the last branch asks CurrentText to move the search record on.
    if (d.NrTyp == 0 && FALeftPage > 0)
        start = CurrentText(d, FAPage, -1, false);
    else if (d.NrTyp == 2)
        start = CurrentText(d, FAPage, FAPageEnd, false);
    else if (d.NrTyp == 3)
        start = CurrentText(d, FALeftPage, FAPageEnd, false);
    else
        start = CurrentText(d, FALeftPage > 0 ? FALeftPage : FAPage, -1, true);
    start = trim(start);
    if (!d.ToLast)
        return start;
    QByteArray end = trim(CurrentText(d, FAPageEnd, -1, false));
    if (d.Hierarchy)
        end = DropCommonLevels(start, end);
    // A range collapses to one text when its end adds nothing, and the joining text is left out
    // when there is no start.
    if (end.isEmpty() || end == start)
        return start;
    return start.isEmpty() ? end : start + d.PrimaryTo + end;
}

THeaderRefs::TStoreRef& THeaderRefs::Record(const QByteArray& ref)
{
    // Compares the whole reference including its first letter, so one name used for two kinds of
    // area has two records. CurrentText holds the returned reference while it searches, and those
    // searches add no records.
    const auto found = std::find_if(StoreRef.begin(), StoreRef.end(), [&ref](const TStoreRef& r) { return r.Ref == ref; });
    if (found != StoreRef.end())
        return *found;
    StoreRef.push_back(TStoreRef{INT_MAX, -1, ref, QByteArray()});
    return StoreRef.back();
}

// The text current at A: the nearest matching area before A (searched no
// further back than the last search went), else the first on the page when
// nothing was found before, else what the last search found; B > A: the
// first match in A..B wins.
QByteArray THeaderRefs::CurrentText(const THeaderRefsData& d, int32_t A, int32_t B, bool store)
{
    TStoreRef& r = Record(d.Ref);
    // The stored result lies after A and can't be the text current there, so the record is cleared
    // and the search begins anew.
    if (A < r.ARes) {
        r.APos = -1;
        r.ARes = 0;
        r.Res.clear();
    }
    QByteArray text;
    // With the last search at 500 and its result at 420, a query at 900 searches back only to 500;
    // if nothing is found there, the text from 420 still holds. A repeated query at 500 takes the
    // stored text without searching.
    if (r.APos < A || A < r.ARes) {
        int32_t found = FindBack(d, A, std::max(r.APos, 0), text);
        if (found < 0 && r.ARes < 1)
            found = FindForward(d, A, FAPageEnd, text);
        if (found < 0 && r.APos > 0)
            text = r.Res;
        // A lookup that doesn't store, such as the one for the page end, leaves a used record at
        // its earlier position; only a blank record is filled regardless.
        if (store || r.APos < 1) {
            r.APos = A;
            r.ARes = found >= 0 ? found : INT_MAX;
            r.Res = text;
        }
    } else {
        text = r.Res;
    }
    if (B > A) {
        QByteArray inRange;
        if (FindForward(d, A, B, inRange) >= 0)
            text = inRange;
    }
    return text;
}

int32_t THeaderRefs::FindBack(const THeaderRefsData& d, int32_t A, int32_t limit, QByteArray& text)
{
    TDCFile& F = *FCatText;
    // Starting past the markup at A lets a command or opening that stands right at the page start
    // be found by the backward search.
    int32_t n = PastMarkupAndCommands(F, std::max(A, 0));
    while (n > limit) {
        const int32_t open = F.SearchBackUntil(n, limit, OpeningOf(d.Ref));
        if (open < 0)
            return -1;
        // An opening of the right kind may still carry another name, so the search goes on to its
        // left. The text is set only on a match.
        if (Matches(d, open, text))
            return open;
        n = open;
    }
    return -1;
}

int32_t THeaderRefs::FindForward(const THeaderRefsData& d, int32_t A, int32_t limit, QByteArray& text)
{
    TDCFile& F = *FCatText;
    for (int32_t n = std::max(A, 0); n <= limit;) {
        const int32_t open = F.SearchUntil(n, limit, OpeningOf(d.Ref));
        if (open < 0)
            return -1;
        if (Matches(d, open, text))
            return open;
        // One byte further, or the same opening would be found again. The limit itself is still
        // searched.
        n = open + 1;
    }
    return -1;
}

// A command matches by its name "r-" + the reference's name; a margin when
// the reference names no template or the margin's template has that name.
bool THeaderRefs::Matches(const THeaderRefsData& d, int32_t open, QByteArray& text)
{
    TDCFile& F = *FCatText;
    const QByteArray name = d.Ref.mid(1);
    QByteArray content;
    if (F.GetChar(open + 1) == 'Q') {
        TMarkupWalker walker(F);
        TCommandStr command;
        if (!walker.GetCommand(open + 1, command))
            return false;
        // The sought name is lowercased and cut to MaxCommand, prefix included, so references
        // whose names agree up to that length match the same command.
        if (command.Command != ("r-" + name).toLower().left(TCommandStr::MaxCommand))
            return false;
        // A2 is the last byte of the content, so A2 below A1 means an empty area, which still
        // counts as a match.
        content = command.A2 >= command.A1 ? F.GetAnsiString(command.A1, command.A2) : QByteArray();
    } else {
        const int32_t params = ParamsEnd(F, open + 2);
        if (params < 0)
            return false;
        if (!name.isEmpty()) {
            TMargin margin;
            TMargVorl vorlage;
            F.ReadMarginData(open + 1, margin, &vorlage);
            if (vorlage.ID < 0 || vorlage.Name != QString::fromUtf8(name))
                return false;
        }
        const char closing[] = {'\\', char(F.GetChar(open + 1)), '}', 0};
        const int32_t end = F.Search(params + 1, closing);
        // The content runs from after the parameters to before the closing: parameters ending at
        // 10 and a closing at 15 give bytes 11 to 14. A closing that is missing or follows at once
        // gives empty content.
        content = end > params + 1 ? F.GetAnsiString(params + 1, end - 1) : QByteArray();
    }
    text = d.WithFormat ? content : MarkupToPlain(content, mpKeepCodes);
    return true;
}
