/*
 * Generates a repeatable random edition whose entries can be checked against its main text after
 * edits. The constructor writes filler words and unique markers while counting words, and gives
 * each marker an entry with that word number and the marker's name. Open turns the parts into a
 * document, RandomMainTextEdit changes its main text, and ReadEntries and MarkerWord then supply
 * the two sides to compare: the word an entry claims and the word where its marker really stands.
 * The same seed, marker count and shape give the same text.
 */
#include "EditionFixture.h"

#include "DocumentTestSupport.h"
#include "document/TDatei.h"
#include "document/text/part/TDCFile.h"
#include "text/MainTextSupport.h"
#include "text/PartTestSupport.h"

namespace {

QByteArray Filler(std::mt19937& rng)
{
    // Letters run from a to l, so a search for a marker name never hits a filler.
    QByteArray word("f");
    const int n = 1 + int(rng() % 4);
    for (int i = 0; i < n; ++i)
        word += char('a' + rng() % 12);  // never "m"
    return word;
}

QByteArray EntryLine(int32_t word, const QByteArray& marker)
{
    return "{W\xC2\x80" + QByteArray::number(word) + "\\" + marker + "\\W} on " + marker + "\r\n";
}

struct TToken {
    int32_t Start;
    int32_t End;        // one past
    int32_t DelimLen;   // bytes of the delimiter after it; 0 at the end
    bool Protected;     // a marker or markup
};

std::vector<TToken> Tokens(const QByteArray& text)
{
    // Positions are those of the framed part, whose content starts at 1. A chapter tag has no
    // delimiter behind it, so it forms one token with the word that follows, and that word is
    // protected too.
    std::vector<TToken> tokens;
    const int32_t end = int32_t(text.size()) - 3;  // the framing's trail
    int32_t p = 1;
    while (p < end) {
        const int32_t start = p;
        while (p < end && text[p] != ' ' && text[p] != '\r')
            ++p;
        int32_t delim = 0;
        if (p < end)
            delim = text[p] == '\r' ? 2 : 1;
        if (p > start)
            tokens.push_back({start, p, delim, text[start] == 'm' || text[start] == '{'});
        p += delim;
    }
    return tokens;
}

QByteArray FillerRun(std::mt19937& rng, bool trailingDelimiter)
{
    QByteArray run;
    const int n = 1 + int(rng() % 4);
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            run += rng() % 5 == 0 ? "\r\n" : " ";
        run += Filler(rng);
    }
    if (trailingDelimiter)
        run += rng() % 5 == 0 ? "\r\n" : " ";
    return run;
}

}  // namespace

QByteArray MarkerName(int32_t k)
{
    // 7 gives "m0007". Names are five bytes long up to 9999, a length that ReadEntries and the
    // touch edit rely on.
    return "m" + QByteArray::number(k).rightJustified(4, '0');
}

TEditionFixture::TEditionFixture(int32_t markers, uint32_t seed, TEditionShape shape) : Markers(markers), Shape(shape)
{
    std::mt19937 rng(seed);
    const int32_t sections = std::max(shape.Sections, 1);
    const int32_t chapters = std::max(shape.ChaptersPerSection, 0);
    const int32_t pieces = sections * std::max(chapters, 1);  // a chapter, or a section without chapters
    int32_t words = 0;
    int32_t chapter = 0;
    for (int32_t piece = 0; piece < pieces; ++piece) {
        if (chapters > 0)
            Text += "{C\\" + QByteArray::number(++chapter) + "\\C}";
        // Integer division spreads the remainder without gaps or overlaps: 10 markers over 3
        // pieces give 0..2, 3..5 and 6..9.
        const int32_t first = markers * piece / pieces;
        const int32_t last = markers * (piece + 1) / pieces;
        for (int32_t k = first; k < last; ++k) {
            const int fillers = 1 + int(rng() % 3);
            for (int i = 0; i < fillers; ++i) {
                Text += Filler(rng) + ' ';
                ++words;
            }
            // At this point words is the marker's own number, since numbering starts at 0: after
            // two fillers the first marker is word 2. Tags are not counted because they are
            // attached to a word.
            Text += MarkerName(k);
            (k % 2 == 0 ? Notes : Apparatus) += EntryLine(words, MarkerName(k));
            ++words;
            Text += (k % 6 == 5) ? "\r\n" : " ";
        }
        // With 3 chapters per section, pieces 2, 5, 8 close a section; without chapters each piece
        // does.
        const bool sectionEnds = (piece + 1) % std::max(chapters, 1) == 0;
        if (sectionEnds) {
            Text += "fend{S\\\\S}\r\n";
            ++words;
        } else {
            Text += "fend\r\n";
            ++words;
        }
    }
    for (int32_t s = 0; s < sections; ++s)
        HeaderFooter += "Edition\r\n\r\n\r\n{S\\\\S}\r\n";
}

QList<std::pair<QByteArray, QByteArray>> TEditionFixture::Parts() const
{
    return {
        {"Fonts", "|1|Gentium|"},
        {"Format", "\\Version=100400\\nNotes=1\\nApparatus=1"},
        {"Sigla", "N|I1|TA|l0|S0|H0|P100|M|N|I2|TB|l0|S0|H0|P100|M"},
        {"Text", Text},
        {"HeaderFooter", HeaderFooter},
        {"Notes1", Notes},
        {"Apparatus1", Apparatus},
    };
}

TDatei* TEditionFixture::Open() const
{
    const QByteArray bytes = TextContainer(Parts());
    return TDatei::CreateVirtual(bytes.constData(), int32_t(bytes.size()));
}

std::vector<TEntryWords> ReadEntries(TDCFile& part)
{
    std::vector<TEntryWords> entries;
    // The step in the loop header also runs for entries that cannot be read, so those are left out
    // and the search goes on.
    for (int32_t p = part.Search(0, "{W"); p >= 0; p = part.Search(p + 2, "{W")) {
        TAppEintrag e;
        if (!part.ReadEintrag(p, e, nullptr))
            continue;
        const int32_t ref = part.Search(p, "\\") + 1;
        const QByteArray marker = part.GetAnsiString(ref, ref + 4);
        entries.push_back({p, e.W1, e.W2, e.Flag, marker});
    }
    return entries;
}

int32_t MarkerWord(TDCFile& text, const QByteArray& marker)
{
    const QByteArray bytes = PartText(text);
    // A touched marker such as "m0007x" is still found, because its name remains the prefix.
    const qsizetype at = bytes.indexOf(marker);
    return at < 0 ? -1 : NaiveWord(bytes, int32_t(at));
}

QByteArray RandomMainTextEdit(TDCFile& text, std::mt19937& rng)
{
    const QByteArray bytes = PartText(text);
    const std::vector<TToken> tokens = Tokens(bytes);
    // Draws again until token and kind fit together; a rejected draw changes nothing. The text
    // must hold at least one word.
    for (;;) {
        const TToken& t = tokens[rng() % tokens.size()];
        const uint32_t kind = rng() % 10;
        if (kind < 3) {  // insert after any word but markup
            if (bytes[t.Start] == '{')
                continue;
            // The run begins with a delimiter and ends without one, since the token's old
            // delimiter now follows the run. Insert replaces only what lies between its two
            // positions, here nothing.
            const QByteArray run = (rng() % 4 == 0 ? QByteArray("\r\n") : QByteArray(" ")) + FillerRun(rng, false);
            text.Insert(t.End - 1, t.End, run.constData());
            return QByteArray();
        }
        if (kind == 9) {  // touch a marker
            if (bytes[t.Start] != 'm')
                continue;
            text.Insert(t.End - 1, t.End, "x");
            return bytes.mid(t.Start, 5);
        }
        // delete or replace a run of fillers with the delimiter after it
        if (t.Protected || t.DelimLen == 0)
            continue;
        size_t i = size_t(&t - tokens.data());
        size_t j = i;
        // Takes up to three further tokens, stopping before a protected one or one without a
        // delimiter.
        const size_t want = i + rng() % 4;
        while (j < want && j + 1 < tokens.size() && !tokens[j + 1].Protected && tokens[j + 1].DelimLen > 0)
            ++j;
        const int32_t from = tokens[i].Start;
        const int32_t to = tokens[j].End + tokens[j].DelimLen;  // first kept byte
        // Kinds 3 to 5 delete, 6 to 8 replace. The last delimiter is removed with the run, so the
        // replacement brings its own and the next word stays separate.
        const QByteArray replacement = kind < 6 ? QByteArray() : FillerRun(rng, true);
        text.Insert(from - 1, to, replacement.constData());
        return QByteArray();
    }
}
