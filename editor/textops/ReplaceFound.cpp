/*
 * Puts the replace text in the place of the selected find, formats the new range and, for a
 * repeated replace, searches on. The text goes from plain string to markup, through the groups of
 * a regular expression, then takes over paragraph tags from the old breaks and last has its siglum
 * digits turned into tags, before a single insertion swaps it in. Search data and the Found flag
 * come from FindReplData, so a search must have set Found before a replacement can run.
 */
#include "editor/textops/ReplaceFound.h"

#include "core/markup/MarkupAreas.h"
#include "core/markup/MarkupConversion.h"
#include "core/markup/MarkupEscapes.h"
#include "core/markup/TTextFlags.h"
#include "core/search/FindReplData.h"
#include "core/search/RegEx.h"
#include "core/search/TFindData.h"
#include "core/search/TFindReplData.h"
#include "core/search/RegExRanges.h"
#include "document/text/part/TDCFile.h"
#include "editor/formatting/TFormatCommands.h"
#include "editor/textops/WindowSearch.h"
#include "editor/window/TDChild.h"

#include <algorithm>
#include <vector>

namespace {

bool HasFormatToApply(TDCFile& F, const TSearchData& repl)
{
    return repl.Schrift.IsDefined() || !repl.Absatz.IsUndefined(nullptr, true) || !repl.Template.isEmpty() ||
           !repl.FontTemplate.isEmpty();
}

// The find's start moves onto its first visible character unless that
// stands in a computed area, so closing tags before it stay in place.
int32_t ReplacedStart(TDCFile& F, int32_t N, int32_t M)
{
    const int32_t visible = F.Pos2RightChar(N);
    // No visible character up to the find's end, so there is nothing to move onto and the start
    // stays.
    if (visible > M)
        return N;
    const uint16_t computed = TTextFlags::KindSet(TTextFlags::KindReference, TTextFlags::KindSiglum,
                                                  TTextFlags::KindFootnote, TTextFlags::KindEntry);
    return F.Pos2Flag(visible).HasFlag(computed) ? N : visible;
}

// The paragraph and section tags that end the paragraph broken at crlf:
// from the first "{S" or "{P" after the text before the break through the
// later of their closings.
QByteArray BreakTags(TDCFile& F, int32_t crlf)
{
    const int32_t from = F.Pos2LeftPos(crlf);
    const int32_t open = F.SearchUntil(from, crlf - 1, QList<QByteArray>{"{S", "{P"});
    if (open < 0)
        return QByteArray();
    const int32_t closeS = F.SearchUntil(open, crlf - 1, "\\S}");
    const int32_t closeP = F.SearchUntil(open, crlf - 1, "\\P}");
    // A missing closing is -1, so the maximum picks the one that exists. The end position is
    // included in the copy: with the later closing at 40, the bytes 40 to 42 hold its three
    // characters.
    const int32_t close = std::max(closeS, closeP);
    return close < 0 ? QByteArray() : F.GetAnsiString(open, close + 2);
}

// The siglum digits: an escaped caret before a digit names a siglum.
QByteArray SiglumDigits(const QByteArray& R)
{
    const QByteArray caret = QByteArray("^") + EscapedCaretLetter;
    QByteArray out;
    out.reserve(R.size());
    for (qsizetype i = 0; i < R.size();) {
        // The two caret bytes and a 3 become "{V\3\V}", and three bytes are passed over. A caret
        // at the end of R or before something other than a digit is copied unchanged.
        if (R.mid(i, 2) == caret && i + 2 < R.size() && R[i + 2] >= '0' && R[i + 2] <= '9') {
            out += "{V\\";
            out += R[i + 2];
            out += "\\V}";
            i += 3;
        } else {
            out += R[i++];
        }
    }
    return out;
}

void ApplyFormats(TDChild& W, const TSearchData& repl, int32_t N, int32_t M)
{
    TDCFile& F = W.Part();
    // An empty template name gives ID 0 without a lookup.
    const int32_t fontTemplate = repl.FontTemplate.isEmpty() ? 0 : F.GetFontTemplateID(repl.FontTemplate);
    F.ChangeSchrift(N, M, repl.Schrift, fontTemplate, true);
    const int32_t paraTemplate = repl.Template.isEmpty() ? 0 : F.GetTemplateID(repl.Template);
    TFormatCommands(W).ChangeAbsatz(N, M, repl.Absatz, paraTemplate, true);
}

}  // namespace

namespace ReplaceFound {

QByteArray WithParagraphTags(TDCFile& F, int32_t N, int32_t M, QByteArray R)
{
    // The breaks of the find from its end backwards, each paired with one
    // of R's from its end; without a break in the find the one after it
    // serves once.
    std::vector<int32_t> breaks;
    for (int32_t from = M - 1; from >= N;) {
        const int32_t crlf = F.SearchBackUntil(from, N, "\r\n");
        if (crlf < 0)
            break;
        breaks.push_back(crlf);
        from = crlf - 1;
    }
    if (breaks.empty())
        if (const int32_t after = F.Search(M, "\r\n"); after >= 0)
            breaks.push_back(after);
    size_t next = 0;
    // Working from R's end keeps the earlier positions valid while tags go in. In "a\r\nb\r\nc"
    // the breaks stand at 4 and 1; inserting at 4 leaves 1 where it was, and a find with a single
    // break serves only the one at 4. At r == 0 the loop must end by itself, because lastIndexOf
    // takes -1 as the last character and would start over.
    for (qsizetype r = R.lastIndexOf("\r\n"); r >= 0 && next < breaks.size();
         r = r > 0 ? R.lastIndexOf("\r\n", r - 1) : -1) {
        const int32_t crlf = breaks[next++];
        QByteArray tags = BreakTags(F, crlf);
        // This break lies behind the find and stays in the document with its own section tags, so
        // the copy must not bring them a second time.
        if (crlf >= M)
            DeleteAreas(tags, "S", 1);
        R.insert(r, tags);
    }
    return SiglumDigits(R);
}

bool Replace(TDChild& W)
{
    TFindReplData& data = FindReplData();
    const int32_t caret = W.GetPosCaret(), mark = W.GetPosMark();
    if (!data.Found || W.IsMinimized() || W.File() == nullptr || caret > W.PosLast() - 2 || mark > W.PosLast() - 2)
        return false;
    TDCFile& F = W.Part();
    const TSearchData& repl = *data.Repl;
    int32_t N = caret, M = mark;
    if (M >= 0 && M < N)
        std::swap(N, M);
    // An empty text with a format leaves the found text standing and only formats it; an empty
    // text without one goes through the insertion and so deletes the find.
    if (!(repl.Str.isEmpty() && HasFormatToApply(F, repl))) {
        QByteArray R = StrToMarkup(repl.Str, false);
        if (data.Find->Flags & TFindData::RegularExpression)
            R = RegExRanges().GroupReplacement(R);
        if (M < 0)
            M = N;
        N = ReplacedStart(F, N, M);
        R = WithParagraphTags(F, N, M, R);
        const bool backwards = mark >= 0 && caret < mark;
        // M is registered as a mark during the insertion so that it follows the text and
        // afterwards stands at the end of the replacement. The bounds N - 1 and M are the
        // neighbours of the replaced bytes, which are N through M - 1.
        F.SetMark(M);
        F.ExpAndInsString(N - 1, M, R, 0, true);
        F.ReleaseMark(M);
        // When the window has lost its selection, it is rebuilt around the new text with caret and
        // mark on the same sides as before; an empty replacement leaves just the caret.
        if (W.GetPosMark() < 0) {
            W.SetCaretMark(N, -1);
            if (M > N)
                W.SetCaretMark(backwards ? N : M, backwards ? M : N);
        }
        W.CaretMarkToNM(N, M);
    }
    if (M >= 0 && M != N)
        ApplyFormats(W, repl, std::min(N, M), std::max(N, M));
    // The find is used up: another call returns false until a search sets the flag again.
    data.Found = false;
    return true;
}

int32_t ReplaceAgain(TDChild& W)
{
    // Read before Replace, which moves caret and mark and would hide that the find was empty.
    const bool emptyFind = W.GetPosMark() < 0 || W.GetPosMark() == W.GetPosCaret();
    if (!Replace(W))
        return -1;
    // Only the search is guarded, since the replacement is already done by then; that is why a
    // search that gives up yields 2 and not -1.
    try {
        return WindowSearch::FindFormat(W, !emptyFind) > 0 ? 1 : 0;
    } catch (const ERegExTooComplex&) {
        WindowSearch::ShowTooComplex();
        return 2;
    }
}

}  // namespace ReplaceFound
