/*
 * Cuts the text on either side of a position for a keyword line, walking a part character by
 * character. Shown maps a position to a displayable character or to -1 for one to pass over; Left
 * and Right collect these until N are counted, and Finish drops a cut word and pads with blanks.
 * The word-edge searches test raw characters instead, so hidden text counts there.
 */
#include "reference/index/build/TIndexKwicContext.h"

#include "core/format/TSchrift.h"
#include "core/markup/MarkupEscapes.h"
#include "core/markup/TTextFlags.h"
#include "document/text/part/TDCFile.h"

#include <QRegularExpression>
#include <unicode/uchar.h>

namespace {

bool IsKwicDelimiter(uint8_t c)
{
    // Punctuation is not listed, so a comma stays with the word before it.
    return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == 29;
}

bool KwicCounts(int32_t c)
{
    // A combining mark takes no column of its own: "e" followed by a combining accent counts once.
    return u_charType(UChar32(c)) != U_NON_SPACING_MARK;
}


}  // namespace

int32_t TIndexKwicContext::Shown(TDCFile& F, int32_t Pos)
{
    const TTextFlags flags = F.Pos2Flag(Pos);
    if (flags.HasFlag(TTextFlags::KindInnerMargin) || flags.HasFlag(TTextFlags::KindOuterMargin)
        || flags.HasFlag(TTextFlags::KindCommand))
        return -1;
    TSchrift sch;
    F.Pos2Schrift(Pos, sch);
    if (sch.GetFontStyle(TSchrift::fsHidden) == 1)
        return -1;
    int32_t c = 0;
    // A "^" begins a two-character code, which is converted to plain text first; a code without
    // plain text is passed over.
    if (F.GetChar(Pos) == '^') {
        const QString plain = MarkupCodesToPlain(QString::fromLatin1(F.GetAnsiString(Pos, Pos + 1)), false);
        if (plain.isEmpty())
            return -1;
        c = int32_t(plain.at(0).unicode());
    } else {
        c = int32_t(F.GetWideChar(Pos));
    }
    if (c == 0 || c == 29)
        return -1;
    // Control characters such as TAB or a line break become blanks, so the context stays on one
    // line.
    if (c < 32)
        return ' ';
    return c;
}

QString TIndexKwicContext::Finish(QString Text, int32_t Count, int32_t N, bool Reached, bool EntireWords, bool Left)
{
    // The word cut at the far end goes, with the white space before it;
    // without any white space there is no word to drop.
    if (EntireWords && Reached) {
        // For N 10, Left may collect the 11 characters "n the dark ". The cut "n" and its blank
        // go, Count falls from 10 to 9, and one blank fills the gap.
        const qsizetype white = Left ? Text.indexOf(QRegularExpression(QStringLiteral("\\s")))
                                     : Text.lastIndexOf(QRegularExpression(QStringLiteral("\\s")));
        if (white >= 0) {
            const qsizetype removed = Left ? white : Text.size() - white - 1;
            Count -= int32_t(removed);
            Text = Left ? Text.mid(white + 1) : Text.left(white);
        }
    }
    // A walk that met the part's end before the extra character leaves the
    // count one short of the characters taken: blanks fill up to N shown
    // characters, so that the keyword column stays in line.
    if (EntireWords && !Reached)
        ++Count;
    const QString fill(std::max<int32_t>(N - Count, 0), u' ');
    return Left ? fill + Text : Text + fill;
}

QString TIndexKwicContext::Left(TDCFile& F, int32_t Pos, int32_t N, bool EntireWords)
{
    QString text;
    // Starting at -1 takes one extra character, which shows whether the outermost word is cut: if
    // it is white space, the word next to it is whole.
    int32_t count = EntireWords ? -1 : 0;
    int32_t at = Pos;
    while (count < N && F.CharLeftP(at)) {
        const int32_t c = Shown(F, at);
        if (c < 0)
            continue;
        text.prepend(QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1));
        if (KwicCounts(c))
            ++count;
    }
    return Finish(text, count, N, count >= N, EntireWords, true);
}

QString TIndexKwicContext::Right(TDCFile& F, int32_t Pos, int32_t N, bool EntireWords)
{
    QString text;
    int32_t count = EntireWords ? -1 : 0;
    int32_t at = F.Pos2RightChar(Pos);
    while (count < N && at < F.PosLast() - 6) {
        const int32_t c = Shown(F, at);
        const int32_t before = at;
        // A character is added only after the step past it succeeded, and a step that does not
        // advance ends the loop instead of repeating forever.
        if (!F.CharRightP(at) || at <= before)
            break;
        if (c < 0)
            continue;
        text.append(QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1));
        if (KwicCounts(c))
            ++count;
    }
    return Finish(text, count, N, count >= N, EntireWords, false);
}

int32_t TIndexKwicContext::SkipDelimiters(TDCFile& F, int32_t Pos)
{
    int32_t at = Pos;
    // Stops at the first character that is no delimiter, so a position already on a word is
    // returned unchanged.
    while (at < F.PosLast() - 6 && IsKwicDelimiter(F.GetChar(at))) {
        const int32_t before = at;
        if (!F.CharRightP(at) || at <= before)
            break;
    }
    return at;
}

int32_t TIndexKwicContext::WordEnd(TDCFile& F, int32_t Pos)
{
    int32_t at = Pos;
    // The result lies just after the word; a position on a delimiter is returned as it is.
    while (at < F.PosLast() - 6 && !IsKwicDelimiter(F.GetChar(at))) {
        const int32_t before = at;
        if (!F.CharRightP(at) || at <= before)
            break;
    }
    return at;
}
