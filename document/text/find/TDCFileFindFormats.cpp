/*
 * Looks through the document for a stretch in a given character format, a run of paragraphs in a
 * given format, an area of a given kind, or a command. The three format searches set B1 and B2 to
 * -1 first, so these hold a range only after a return of 1; 0 means nothing was found. A negative
 * SearchUntil stands for the end of the text. With FW given, the two searches that walk step by
 * step poll Escape and return -1 when it is pressed.
 */
#include "core/format/TFontVorl.h"
#include "core/format/TParaVorl.h"
#include "document/text/markup/AreaScan.h"
#include "document/text/part/TDCFile.h"
#include "platform/TEscapeCheck.h"

#include <algorithm>

namespace {

// Whether the character at p has the format asked for: every attribute S
// sets agrees, and the template is any (-1), the one given, or none (-2).
bool FormatMatches(TDCFile& f, int32_t p, const TSchrift& S, int32_t Template)
{
    TSchrift s;
    TFontVorl template_;
    f.Pos2Schrift(p, s, &template_);
    if (!S.IsCompatible(&s, false))
        return false;
    if (Template == -1)
        return true;
    return Template == -2 ? template_.ID < 0 : template_.ID == Template;
}

// Template ids at or below 0 count as none here, while for characters a template of id 0 is a real
// one.
bool ParagraphMatches(TDCFile& f, int32_t p, const TAbsatz& Abs, int32_t Template)
{
    TAbsatz format;
    TParaVorl template_;
    f.Pos2AbsatzFormat(p, format, &template_);
    if (!Abs.IsUndefined(&format, true))
        return false;
    if (Template == -1)
        return true;
    return Template == 0 ? template_.ID <= 0 : template_.ID == Template;
}

}  // namespace

int32_t TDCFile::FindSchrift(const void* FW, int32_t A, int32_t SearchUntil, const TSchrift& S, int32_t Template,
                             int32_t& B1, int32_t& B2)
{
    B1 = B2 = -1;
    const int32_t until = SearchUntil < 0 || SearchUntil > PosLast() - 5 ? PosLast() - 5 : SearchUntil;
    TEscapePoller escape;
    for (int32_t p = Pos2RightChar(std::max(A, 1)); p < until;) {
        if (FW != nullptr && escape.Pressed())
            return -1;
        const bool matches = FormatMatches(*this, p, S, Template);
        if (matches && B1 < 0)
            B1 = p;
        const int32_t next = Pos2RightChar(Right(p));
        // A stretch closes at the first character that differs, at the bound, or where the walk
        // cannot advance. Without the last two cases a match running up to the bound would leave
        // the loop unreported.
        if (B1 >= 0 && (!matches || next >= until || next <= p)) {
            B2 = matches ? std::min(Pos2LeftPos(next), until + 1) : Pos2LeftPos(p);
            return 1;
        }
        if (next <= p)
            break;
        p = next;
    }
    return 0;
}

int32_t TDCFile::FindAbsatz(const void* FW, int32_t A, int32_t SearchUntil, const TAbsatz& Abs, int32_t Template,
                            int32_t& B1, int32_t& B2)
{
    B1 = B2 = -1;
    const int32_t until = SearchUntil < 0 ? PosLast() - 5 : SearchUntil;
    TEscapePoller escape;
    // The walk starts at the beginning of the paragraph that holds A, so B1 may lie before A. B2
    // is not cut at the bound either: a paragraph that begins before it counts to its end.
    for (int32_t start = AbsatzBeginn(std::max(A, 1)); start < until && start < PosLast() - 4;) {
        if (FW != nullptr && escape.Pressed())
            return -1;
        const int32_t end = ThisAbsatz(start);
        if (end < start)
            break;
        if (ParagraphMatches(*this, start, Abs, Template)) {
            if (B1 < 0)
                B1 = start;
            B2 = end;
        } else if (B1 >= 0) {
            break;
        }
        start = end + 2;
    }
    return B1 >= 0 ? 1 : 0;
}

int32_t TDCFile::FindFlag(const void* FW, int32_t A, int32_t SearchUntil, uint8_t Flag, int32_t& B1, int32_t& B2)
{
    B1 = B2 = -1;
    const int32_t until = SearchUntil < 0 ? PosLast() - 6 : SearchUntil;
    if (Flag == TTextFlags::KindText) {
        const int32_t start = Pos2EndOfBlock(std::max(A, 1), TTextFlags::KindSet(TTextFlags::KindText));
        if (start < 0 || start > until)
            return 0;
        int32_t end = start;
        // An opening "{F" does not end a text stretch; any other "{" does.
        for (int32_t open = Search(start, "{"); open >= 0; open = Search(open + 1, "{")) {
            if (GetChar(open + 1) != 'F') {
                end = open;
                break;
            }
        }
        B1 = start;
        // The bound is inclusive and B2 exclusive: with until 50 and an end at 80, B2 becomes 51.
        B2 = std::min(end > start ? end : PosLast() - 6, until + 1);
        return 1;
    }
    const char letter = TTextFlags::FlagToAlpha(Flag);
    if (letter == 0)
        return 0;
    const char opening[] = {'{', letter, 0};
    const int32_t found = Search(std::max(A, 1), opening);
    if (found < 0 || found > until)
        return 0;
    const int32_t closing = AreaScan::ClosingOf(*this, found);
    B1 = Pos2LeftPos(found);
    B2 = std::min(closing < 0 ? PosLast() - 6 : closing + 3, until + 1);
    return 1;
}

// Searches backwards when B lies before A. C is the working buffer for each command tried, so use
// it only after true.
bool TDCFile::FindCommand(int32_t A, int32_t B, const QByteArray& Comm, bool Exact, TCommandStr& C)
{
    const bool forwards = B >= A;
    for (int32_t at = forwards ? SearchUntil(A, B, "{Q\\") : SearchBackUntil(A, B, "{Q\\"); at >= 0;
         at = forwards ? SearchUntil(at + 1, B, "{Q\\") : (at > B ? SearchBackUntil(at - 1, B, "{Q\\") : -1)) {
        if (!GetCommand(at + 1, C))
            continue;
        if (Exact ? C.IsCommand(Comm) : C.CommandStarts(Comm))
            return true;
    }
    return false;
}
