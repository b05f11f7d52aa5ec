/*
 * Puts a reference to a footnote mark on the clipboard. The mark found in the range lends its id
 * and its content to a new mark text, which travels with the document's path and id. Only a mark
 * without an id is changed in the text, and that alone decides the result.
 */
#include "core/GeneralProcs.h"
#include "core/files/ClipboardBlocks.h"
#include "core/sections/TFootnote.h"
#include "core/tables/UniqueIds.h"
#include "document/TDatei.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/GuiProcs.h"
#include "editor/maintext/TTxtWnd.h"
#include "platform/TUserInteraction.h"

#include <cstring>

namespace {

// The id a mark's parameters carry ("|D" + letters); empty when none.
QByteArray MarkId(const QByteArray& params)
{
    // Item 0 holds what precedes the first bar, so the search starts at 1: "A1|Dxyz" gives "xyz".
    const QList<QByteArray> items = params.split('|');
    for (qsizetype i = 1; i < items.size(); ++i)
        if (items[i].startsWith('D'))
            return items[i].mid(1);
    return QByteArray();
}

}  // namespace

// A reference to the footnote, for pasting elsewhere: it names the mark by
// its id, which the mark receives now when it has none.
bool TTxtWnd::CopyFootnoteReference(int32_t N, int32_t M)
{
    TTxtFile& T = Text();
    TFootnote found;
    const int32_t space = T.Pos2Footnote(N, M, found, false);
    if (space < 0) {
        ResMessageBox(301, 235, MsgBox::IconInformation);
        return false;
    }
    // Pos2Footnote answers the place of the space after the brace.
    const int32_t open = space - 1;
    int32_t paramsEnd = T.Search(open, "\\");
    const int32_t closing = paramsEnd >= 0 ? T.Search(paramsEnd, "\\ }") : -1;
    if (closing < 0)
        return false;
    QByteArray id = MarkId(T.GetAnsiString(open + 2, paramsEnd - 1));
    bool changed = false;
    if (id.isEmpty()) {
        id = IdToLetters(NewUniqueId());
        const QByteArray item = "|D" + id;
        // Only parameters are inserted, so word monitoring is off meanwhile and then regains its
        // former state.
        const bool monitor = T.MonitorWords();
        T.SetMonitorWords(false);
        // Neighbouring positions replace nothing: the item slips in before the backslash. With
        // that at 24 and an item of 5 bytes, paramsEnd becomes 29.
        T.Ins(paramsEnd - 1, paramsEnd, item.constData());
        T.SetMonitorWords(monitor);
        changed = true;
        paramsEnd += int32_t(item.size());
    }
    // Searched again, since an inserted id has moved the end found above.
    const int32_t contentEnd = T.Search(paramsEnd, "\\ }");
    const QByteArray content = T.GetAnsiString(paramsEnd + 1, contentEnd - 1);
    const QByteArray text = "{ R2|D" + id + "\\" + content + "\\ }";
    TDatei* D = Document();
    const QByteArray format = "FilePath=" + EncodeSettingValue(D != nullptr ? D->PathName() : QString());
    const double docId = D != nullptr ? D->DateiID() : 0.0;
    uint32_t halves[2] = {0, 0};
    static_assert(sizeof(halves) == sizeof(docId));
    // The id's bits are copied unconverted, as the clipboard block takes them in two 32-bit
    // halves.
    std::memcpy(halves, &docId, sizeof(docId));
    if (PutClipboardBlock(MakeClipboardBlock(text, format), false, true, false, halves[0], halves[1]))
        PlayClickOff();
    // A new id is a change to the text even if the clipboard took nothing.
    return changed;
}
