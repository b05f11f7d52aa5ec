/*
 * Turns typed, recorded or computed text into markup and inserts it through the window or its
 * part. The command and tag dialogs record their result under a replay id together with the
 * finished text, so that a replay takes the same path without asking. Index markers are built here
 * from what the dialog returns, while tags are handed to TWindowTextOps. The bounds given to
 * ExpAndInsString lie outside the replaced bytes, whereas text is read up to an inclusive end.
 */
#include "editor/markup/InsertedMarkup.h"

#include "core/GeneralProcs.h"
#include "core/markup/MarkupConversion.h"
#include "core/markup/MarkupEscapes.h"
#include "core/search/RegExRanges.h"
#include "document/text/markup/TMarkupWalker.h"
#include "document/text/part/TDCFile.h"
#include "editor/markup/TMarkupDialogs.h"
#include "editor/markup/TWindowTextOps.h"
#include "editor/popups/MessageBoxes.h"
#include "editor/window/TDChild.h"
#include "editor/window/TDChildCommand.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

namespace InsertedMarkup {

namespace {

constexpr int32_t CommandCaption = 57, CommandPrompt = 58;
constexpr int32_t TagLength = 263;
constexpr int32_t IndexEntrySource = 2000;  // bytes of a selection read for the entry text

bool IsWordDelimiter(uint8_t c)
{
    return c == ' ' || c == '\r' || c == '\t' || c == 29;
}

// The word at A: left while the byte before is no delimiter, right until
// the byte at the end is one. A command is no part of a word: an entry made
// right after one stands after it.
void WordBounds(TDCFile& F, int32_t A, int32_t& B, int32_t& E)
{
    B = A;
    const TMarkupWalker walker(F);
    // Each step tests the byte before B, so B ends on the word's first byte: from 7, with a
    // delimiter at 3, it stops at 4.
    while (B > 1 && !IsWordDelimiter(F.GetChar(B - 1)) && !walker.IsCommandClosingBefore(B))
        --B;
    E = A;
    while (E < F.PosLast() && !IsWordDelimiter(F.GetChar(E)))
        ++E;
}

// The caret leaves every area it stands in; false when the part ends first.
bool LeaveAreas(TDChild& W)
{
    if (W.TextFlagAtCaret().IsText())
        return true;
    // A result below 0 or past PosLast means that no plain text follows; the caret then stays
    // where it was.
    const int32_t out = W.Part().Pos2EndOfBlock(W.GetPosCaret(), TTextFlags::KindSet(TTextFlags::KindText));
    if (out < 0 || out > W.PosLast())
        return false;
    W.SetCaretActPos(out);
    W.SetCaretToActPos(true, false);
    return true;
}

QByteArray IndexMarker(int32_t Number, bool End, const QByteArray& Text)
{
    // Number 0 is written without digits: the text word gives {Q\i:word\Q}, while number 3 as an
    // end marker gives {Q\i3e:word\Q}.
    const QByteArray number = Number == 0 ? QByteArray() : QByteArray::number(Number);
    return "{Q\\i" + number + (End ? "e:" : ":") + Text + "\\Q}";
}

}  // namespace

bool InsertCommand(TDChild& W, int32_t id, const TCommandArg& arg)
{
    if (W.GetPosMark() >= 0) {
        TAppContext::Current().UI().Beep();
        return false;
    }
    if (!LeaveAreas(W))
        return false;
    QByteArray text;
    if (id == CommandDialog) {
        QString typed;
        if (!ResInputQuery(CommandCaption, CommandPrompt, typed))
            return false;
        text = StrToMarkup(typed, false);
    } else {
        text = ArgBytes(arg);
    }
    if (text.isEmpty())
        return false;
    TDChildCommand::RecordItem(W.Host(), CommandReplay, TCommandArg(text), false);
    W.ExIns("{Q\\" + text + "\\Q}");
    return false;
}

// With a range the end marker goes in first, after the range's end, so
// that the start marker does not move it.
bool CreateIndexEntry(TDChild& W)
{
    TDCFile& F = W.Part();
    int32_t start = 0;
    int32_t rangeEnd = -1;
    QString text;
    if (W.GetPosMark() < 0) {
        int32_t end = 0;
        WordBounds(F, W.GetPosCaret(), start, end);
        text = end > start ? F.GetPlainWideString(start, end - 1, 0) : QString();
        start = F.CorrectCaretPosition(start);
    } else {
        start = std::min(W.GetPosCaret(), W.GetPosMark());
        // rangeEnd is the last selected byte: caret 10 and mark 15 give start 10 and rangeEnd 14,
        // and the end marker goes in at 15.
        rangeEnd = std::max(W.GetPosCaret(), W.GetPosMark()) - 1;
        text = F.GetPlainWideString(start, std::min(rangeEnd, start + IndexEntrySource - 1), 0);
    }
    text = MarkupCodesToPlain(text.left(IndexEntryLength), false);
    int32_t number = 0;
    bool range = rangeEnd >= 0;
    if (!TMarkupDialogs::Current().IndexEntryDialog(text, number, range) || text.isEmpty())
        return false;
    const QByteArray markup = StrToMarkup(text, false);
    TSchrift none;
    none.Undefine();
    // A selection of one byte has start equal to rangeEnd and gets the start marker alone, as does
    // one for which the dialog turns the range off.
    if (range && rangeEnd >= 0 && start < rangeEnd)
        W.ExInsAt(rangeEnd + 1, rangeEnd + 1, IndexMarker(number, true, markup), none, false);
    W.ExInsAt(start, start, IndexMarker(number, false, markup), none, false);
    return true;
}

bool InsertTagDialog(TDChild& W, int32_t id, const TCommandArg& arg)
{
    const int32_t kind = (id == HtmlTagDialog || id == HtmlTagReplay) ? 0 : 1;
    QByteArray tag;
    if (id == HtmlTagDialog || id == TeiTagDialog) {
        QString typed;
        if (!TMarkupDialogs::Current().TagDialog(typed, kind) || typed.isEmpty())
            return false;
        tag = typed.left(TagLength).toUtf8();
        // The tag is recorded only once InsertTag succeeds; adding kind picks the replay id, 41262
        // for 0 and 41263 for 1.
        if (TWindowTextOps::Current().InsertTag(W, -1, -1, tag, kind))
            TDChildCommand::RecordItem(W.Host(), HtmlTagReplay + kind, TCommandArg(tag), false);
        return false;
    }
    tag = ArgBytes(arg);
    if (!tag.isEmpty())
        TWindowTextOps::Current().InsertTag(W, -1, -1, tag, kind);
    return false;
}

bool InsertMarkup(TDChild& W, const QByteArray& Text)
{
    if (W.GetPosMark() >= 0)
        W.OverwriteMarked();
    if (Text.isEmpty())
        return false;
    // The caret is read after the selection is overwritten, as that can move it.
    const int32_t caret = W.GetPosCaret();
    W.Part().ExpAndInsString(caret - 1, caret, Text, 0, true);
    return true;
}

bool InsertRegExGroup(TDChild& W, int32_t N, int32_t M, const QString& Group)
{
    if (M >= 0)
        OrderRange(N, M);
    // Escaping comes before the references are filled in, so it covers the given Group but not the
    // matched text put into it.
    const QByteArray text = RegExRanges().GroupReplacement(EscapeMarkupA(Group.toUtf8(), false));
    // Without a selection the bounds N - 1 and N enclose no byte, which makes this a pure
    // insertion.
    W.Part().ExpAndInsString(N - 1, M < 0 ? N : M, text, 2, true);
    W.SetCaretToActPos(true, false);
    return true;
}

}  // namespace InsertedMarkup
