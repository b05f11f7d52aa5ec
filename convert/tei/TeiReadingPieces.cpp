/*
 * Cuts the text around an entry's witness blocks into notes, readings without a witness, source
 * names and nested readings, by scanning the part's bytes for separators, areas and parentheses.
 * The results are positions in the part, so they hold only as long as the text before them stays
 * unchanged; just the source names are copied out. Ranges here exclude their end, while
 * GetAnsiString and GetPlainString are given the last position itself, hence the many "- 1".
 * SplitReadingText and SourcesAfterBlock share one separator scan, and SourcesAfterBlock and
 * LemmaSources both rest on TrailingSources, accepting its names only when these fill the whole
 * range.
 */
#include "convert/tei/TeiReadingPieces.h"

#include "core/markup/MarkupConversion.h"
#include "core/text/PlainText.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/markup/AreaScan.h"

#include <algorithm>
#include <utility>

namespace {

int32_t PastBlanks(TAppFile& Part, int32_t p, int32_t end)
{
    while (p < end && Part.GetChar(p) == ' ')
        ++p;
    return p;
}

// Counterpart of PastBlanks for an exclusive end: the result lies just after the last non-blank. A
// p at or before start comes back unchanged, so a caller may get an end that precedes its start.
int32_t BeforeBlanks(TAppFile& Part, int32_t start, int32_t p)
{
    while (p > start && Part.GetChar(p - 1) == ' ')
        --p;
    return p;
}

// The separators in From..End-1 that stand in the text itself: not in an
// area's parameters, not inside parentheses (a witness's detail, a note),
// not inside an emphasis (a note's own words).
std::vector<int32_t> Separators(TAppFile& Part, int32_t From, int32_t End, const QByteArray& Separator)
{
    std::vector<int32_t> found;
    const int32_t length = int32_t(Separator.size());
    int32_t depth = 0;
    int32_t emphasis = 0;
    for (int32_t p = From; p < End;) {
        const uint8_t c = Part.GetChar(p);
        if (c == '{') {
            // Emphasis is counted apart from parentheses because its closing is a markup command,
            // not a character of the text.
            if (Part.GetChar(p + 1) == 'C')
                ++emphasis;
            // Jumping past the opening hides a separator or parenthesis in the parameters; the
            // area's content is then scanned like other text. Where no opening end is found, the
            // brace counts as one plain byte.
            const int32_t params = AreaScan::OpeningEnd(Part, p);
            p = params < 0 ? p + 1 : params + 1;
        } else if (c == '\\') {
            if (Part.GetChar(p + 1) == 'C' && emphasis > 0)
                --emphasis;
            p += 3;  // a closing
        } else if (c == '^') {
            // The byte after "^" belongs to the command, so a "(" or ";" there neither opens a
            // parenthesis nor separates.
            p += 2;
        } else {
            // An unmatched ")" is ignored, so depth never falls below zero, but an unclosed "("
            // hides the separators after it up to End.
            if (c == '(')
                ++depth;
            else if (c == ')' && depth > 0)
                --depth;
            else if (depth == 0 && emphasis == 0 && IsEntrySeparatorAt(Part, p, End, Separator)) {
                found.push_back(p);
                p += length;
                continue;
            }
            ++p;
        }
    }
    return found;
}

}  // namespace

bool IsEntrySeparatorAt(TAppFile& Part, int32_t p, int32_t End, const QByteArray& Separator)
{
    const int32_t after = p + int32_t(Separator.size());
    if (Separator.isEmpty() || after > End || Part.GetAnsiString(p, after - 1) != Separator)
        return false;
    // The break is looked for past End too, bounded by the part's length alone: a separator that
    // ends exactly at End may still be text.
    return !(after + 1 < Part.PosLast() && Part.GetChar(after) == '^' && Part.GetChar(after + 1) == '!');
}

// An emphasis ("{C\") is text of the reading or note it stands in.
bool IsBlankEntryText(TAppFile& Part, int32_t A, int32_t End)
{
    // The first test also keeps an empty or reversed range from being read.
    return End <= A || Part.GetPlainString(A, End - 1, mpChapterText).trimmed().isEmpty();
}

TTeiReadingPieces SplitReadingText(TAppFile& Part, int32_t From, const TVariant& v, bool AfterBlock,
                                   const QByteArray& Separator)
{
    TTeiReadingPieces pieces;
    const int32_t end = std::max(From, v.T2);
    std::vector<int32_t> separators;
    // A separator with only blanks or markup up to the end divides nothing and is dropped here, so
    // it stays in the reading.
    if (!Separator.isEmpty())
        for (int32_t s : Separators(Part, From, end, Separator))
            if (!IsBlankEntryText(Part, s + int32_t(Separator.size()), end))
                separators.push_back(s);
    int32_t start = From;
    for (size_t i = 0; i < separators.size(); ++i) {
        // For "xx; yy; zz" from 0, the separators at 2 and 6 give the pieces 0..2 and 4..6, and
        // the reading starts at 8. After a block the first piece is a note and the second an
        // unwitnessed reading; otherwise both are unwitnessed.
        const TTeiReadingPieces::TRange piece{PastBlanks(Part, start, separators[i]),
                                              BeforeBlanks(Part, start, separators[i])};
        if (!IsBlankEntryText(Part, piece.Start, piece.End))
            (i == 0 && AfterBlock ? pieces.Notes : pieces.Unwitnessed).push_back(piece);
        start = separators[i] + int32_t(Separator.size());
    }
    // Without a separator after a block the reading starts where the
    // apparatus reads it (past the "," of "2, diuise 3").
    pieces.ReadingStart = separators.empty() && AfterBlock ? std::max(v.T1, From) : PastBlanks(Part, start, end);
    return pieces;
}

// Works backwards from End, taking one area per round until something else stands there. In
// "fictos {V\Smith\V}, {V\Jones\V}" it meets Jones, then Smith, and leaves Start at 6, right after
// "fictos".
TTeiReadingSources TrailingSources(TAppFile& Part, int32_t A, int32_t End)
{
    TTeiReadingSources sources;
    sources.Start = End;
    for (int32_t p = End;;) {
        int32_t close = p;  // after "\V}"
        while (close > A && (Part.GetChar(close - 1) == ' ' || Part.GetChar(close - 1) == ','))
            --close;
        // Seven bytes are the shortest area with a name: three to open, one of content, three to
        // close.
        if (close - A < 7 || Part.GetAnsiString(close - 3, close - 1) != "\\V}")
            break;
        int32_t c = close - 4;  // the content's last byte
        while (c >= A && Part.GetChar(c) != '\\' && Part.GetChar(c) != '{' && Part.GetChar(c) != '}')
            --c;
        // The "V" must stand directly before the backslash, so an area that carries a siglum
        // number, such as "{V12\", ends the search.
        if (c - 2 < A || Part.GetChar(c) != '\\' || Part.GetChar(c - 1) != 'V' || Part.GetChar(c - 2) != '{')
            break;
        const QString name = c + 1 <= close - 4
                                 ? QString::fromUtf8(Part.GetPlainString(c + 1, close - 4, mpChapterText)).trimmed()
                                 : QString();
        if (name.isEmpty() || (name.size() == 1 && name[0].isDigit()))
            break;
        // Inserted in front, since the areas are met last to first and the names must keep their
        // order in the text.
        sources.Names.insert(sources.Names.begin(), name);
        p = c - 2;
        sources.Start = BeforeBlanks(Part, A, p);
    }
    return sources;
}

TTeiSourcesAfterBlock SourcesAfterBlock(TAppFile& Part, int32_t From, int32_t End, const QByteArray& Separator)
{
    const std::vector<int32_t> separators = Separators(Part, From, End, Separator);
    const int32_t stop = separators.empty() ? End : separators.front();
    const TTeiReadingPieces::TRange range{PastBlanks(Part, From, stop), BeforeBlanks(Part, From, stop)};
    if (range.End <= range.Start)
        return {};
    TTeiReadingSources sources = TrailingSources(Part, range.Start, range.End);
    // Start reaches the range's start only if names, commas and blanks fill all of it; any other
    // text in front makes this a note.
    if (sources.Names.empty() || sources.Start != range.Start)
        return {};
    return {std::move(sources.Names), range};
}

TTeiLemmaSources LemmaSources(TAppFile& Part, int32_t From, int32_t End)
{
    const QByteArray bracket = StrToMarkup(Part.CharKlammer, false);
    if (bracket.isEmpty())
        return {};
    int32_t at = -1;
    for (int32_t p = From; p < End && at < 0; ++p) {
        const uint8_t c = Part.GetChar(p);
        // The bracket must stand in the entry's first paragraph.
        if (c == '\r')
            return {};
        if (c == '{') {
            // Only source areas ("{V\" without a siglum) may stand before
            // the bracket: a witness block or any other markup starts the
            // readings.
            if (Part.GetAnsiString(p, std::min(p + 2, End - 1)) != "{V\\")
                return {};
            const int32_t close = Part.Search(p + 3, "\\V}");
            if (close < 0 || close >= End)
                return {};
            // Continues on the closing's last byte, which the loop then steps over, so a bracket
            // inside a name is not taken for the lemma's.
            p = close + 2;
        } else if (Part.GetAnsiString(p, std::min(p + int32_t(bracket.size()) - 1, End - 1)) == bracket) {
            at = p;
        }
    }
    const int32_t start = PastBlanks(Part, From, End);
    if (at <= start)
        return {};
    // Names alone: text before a bracket ("om. [lac.] A") is a reading's.
    const TTeiReadingSources sources = TrailingSources(Part, start, BeforeBlanks(Part, start, at));
    if (sources.Names.empty() || sources.Start != start)
        return {};
    TTeiLemmaSources lemma;
    // With a one-byte bracket, "{V\Smith\V}] elata" from 0 has it at 11, so End is 13, the "e" of
    // "elata".
    lemma.End = PastBlanks(Part, at + int32_t(bracket.size()), End);
    lemma.Names = sources.Names;
    return lemma;
}

// In "xx yy (zz C) ww" from 0 the parenthesis opens at 6: the prefix ends at 5, its last word
// starts at 3, the inner reading at 7 and the suffix at 13.
TTeiNestedReading FindNestedReading(TAppFile& Part, int32_t From, const TVariant& Inner, const TVariant& Outer)
{
    TTeiNestedReading n;
    int32_t open = -1;
    int32_t depth = 0;
    for (int32_t p = From; p < Inner.M1; ++p) {
        const uint8_t c = Part.GetChar(p);
        if (c == '{') {
            const int32_t params = AreaScan::OpeningEnd(Part, p);
            // Unlike in Separators, p stays on the last byte skipped, because the loop itself adds
            // one.
            p = params < 0 ? p : params;
        } else if (c == '(' && depth++ == 0) {
            // Set only when depth was zero, so open is the outermost parenthesis; one closed
            // earlier is replaced by the next.
            open = p;
        } else if (c == ')' && depth > 0) {
            --depth;
        }
    }
    // Exactly one parenthesis may be open at the inner block; with deeper nesting no nested
    // reading is reported.
    if (depth != 1 || open < 0)
        return n;
    const int32_t afterInner = std::max(Inner.M1, Inner.M2) + 1;
    int32_t close = -1;
    for (int32_t p = afterInner; p < Outer.M1 && close < 0; ++p)
        if (Part.GetChar(p) == ')')
            close = p;
    if (close < 0)
        return n;
    n.Found = true;
    n.Start = PastBlanks(Part, From, open);
    n.PrefixEnd = BeforeBlanks(Part, n.Start, open);
    n.LastWordStart = n.PrefixEnd;
    while (n.LastWordStart > n.Start && Part.GetChar(n.LastWordStart - 1) != ' ')
        --n.LastWordStart;
    n.InnerStart = PastBlanks(Part, open + 1, Inner.M1);
    n.InnerEnd = BeforeBlanks(Part, n.InnerStart, std::min(Inner.T2, Inner.M1));
    // If that end leaves the inner reading empty, the text up to the inner block is taken instead.
    if (n.InnerEnd <= n.InnerStart)
        n.InnerEnd = BeforeBlanks(Part, n.InnerStart, Inner.M1);
    n.SuffixStart = PastBlanks(Part, close + 1, Outer.M1);
    // Without text after ")" the end could fall before the start; the maximum makes that an empty
    // range.
    n.SuffixEnd = std::max(n.SuffixStart, BeforeBlanks(Part, n.SuffixStart, Outer.T2));
    return n;
}
