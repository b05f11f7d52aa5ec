#pragma once

#include <QByteArray>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The byte-level steps of preparing a fragment of marked-up text for
// insertion: spans covering, stray tags removed, areas balanced, paragraph
// formats at paragraph ends. Fragments are growable byte strings, so a
// step may add as many tags as it needs.
namespace FragmentMarkup {

// One element of a fragment: an opening ("{" letter params "\"), a closing
// ("\" letter "}") or text (an escape, a CR, an LF, a stray brace or
// backslash, or a run of other bytes).
struct TToken {
    enum TKind : uint8_t { Text, Opening, Closing };
    TKind Kind = Text;
    char Letter = 0;    // of an opening or closing
    int32_t Start = 0;  // byte offset in the fragment
    int32_t Length = 0;
};

// An opening without "\" before the next brace is read as text, so a tag
// cut by a range never swallows the fragment's rest.
std::vector<TToken> Tokenize(const QByteArray& s);

// "{F" + params + "\" for the opening at t.
QByteArray TokenBytes(const QByteArray& s, const TToken& t);

// Wraps every stretch outside format spans in a span without parameters;
// a closing before the first opening closes the span put in front.
void CoverWithSpans(QByteArray& s);

// Drops every opening and closing of the letter; their content stays.
void RemoveAreaTags(QByteArray& s, char letter);

// Drops each "\F}" that closes no span of the fragment and closes a span
// left open at the end.
void BalanceFormatSpans(QByteArray& s);

// Openings minus closings per area letter, F not counted.
std::map<char, int32_t> NetAreaCounts(const QByteArray& s);

// Drops closings of areas (F excepted) that close nothing in the fragment
// and find no area of their letter among openAtStart (innermost last).
void DropStrayClosings(QByteArray& s, const std::string& openAtStart);

// Gives the fragment the net area counts of the bytes it replaces: missing
// openings are appended without parameters, missing closings put in front.
void BalanceAreasAgainst(QByteArray& s, const QByteArray& replaced);

// A paragraph-format area followed by text before the next CR LF moves to
// just before that CR LF (or to the end).
void MoveParagraphFormats(QByteArray& s);

// Whether the fragment ends with a paragraph-format area.
bool EndsWithParagraphFormat(const QByteArray& s, int32_t* start = nullptr);

}  // namespace FragmentMarkup
