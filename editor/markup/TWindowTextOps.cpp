/*
 * Carries out the find, replace, tag and object operations on a window's part, behind one
 * replaceable instance that is never null. Finding and replacing are passed on to the text
 * operations. The tag and object operations first turn caret and mark into an ordered range, where
 * a negative end means no selection, and then look at the markup around it.
 */
#include "editor/markup/TWindowTextOps.h"

#include "core/markup/MarkupEscapes.h"
#include "core/markup/TTextFlags.h"
#include "core/search/FindReplData.h"
#include "document/TDatei.h"
#include "document/text/part/TDCFile.h"
#include "editor/textops/ReplaceFound.h"
#include "editor/textops/WindowSearch.h"
#include "editor/intext/TTextObject.h"
#include "editor/intext/TTextObjectClass.h"
#include "editor/window/TDChild.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

#include <algorithm>

namespace {

std::unique_ptr<TWindowTextOps>& WindowTextOpsInstalled()
{
    static std::unique_ptr<TWindowTextOps> ops = std::make_unique<TWindowTextOps>();
    return ops;
}

constexpr int32_t InsertTagStep = 1131;

}  // namespace

TWindowTextOps& TWindowTextOps::Current()
{
    return *WindowTextOpsInstalled();
}

void TWindowTextOps::Install(std::unique_ptr<TWindowTextOps> ops)
{
    WindowTextOpsInstalled() = ops ? std::move(ops) : std::make_unique<TWindowTextOps>();
}

int32_t TWindowTextOps::FindFormat(TDChild& W, bool EmptyAtCaret)
{
    return WindowSearch::FindFormat(W, EmptyAtCaret);
}

bool TWindowTextOps::ReplaceFound(TDChild& W)
{
    // A name before the double colon is looked up without regard to functions, so this reaches the
    // Replace outside the class and does not call the method itself.
    return ReplaceFound::Replace(W);
}

// The tag may stand only in plain text or a chapter identifier: the start
// leaves enclosing areas forwards, the end backwards.
bool TWindowTextOps::InsertTag(TDChild& W, int32_t N, int32_t M, const QByteArray& Tag, int32_t Kind)
{
    TDCFile& F = W.Part();
    // Taken before N is overwritten below: the caret is moved at the end only if the caller gave
    // no range and there was no mark.
    const bool atCaret = N < 0 && W.GetPosMark() < 0;
    if (N < 0)
        W.CaretMarkToNM(N, M);
    if (M >= 0 && M < N)
        std::swap(N, M);
    const uint16_t plain = TTextFlags::KindSet(TTextFlags::KindText, TTextFlags::KindChapter);
    const int32_t start = F.Pos2EndOfBlock(N, plain);
    int32_t end = F.Pos2StartOfBlock(M < 0 ? N : M, plain);
    if (start < 3 || end < 0) {
        TAppContext::Current().UI().Beep();
        return false;
    }
    // Start moves forwards and end backwards, so they can cross; the range then shrinks to an
    // empty one at start.
    end = std::max(end, start);
    const QByteArray text = EscapeMarkupA(Tag, false);
    const QByteArray frame = Kind == 0 ? "{Q\\h:" : "{Q\\t:";
    // Two bars split the text into an opening and a closing tag. With kind 0, escaped text a||b
    // puts {Q\h:a\Q} at start and {Q\h:b\Q} at end; text br without bars gives the single tag
    // {Q\h:br /\Q} at start, and end is not used.
    const qsizetype bars = text.indexOf("||");
    QByteArray opening;
    if (bars >= 0) {
        // The closing tag goes in first, because inserting at start would shift end by the length
        // of the opening tag.
        W.Insert(end - 1, end, (frame + text.mid(bars + 2) + "\\Q}").constData());
        opening = frame + text.left(bars) + "\\Q}";
    } else {
        opening = frame + text + " /\\Q}";
    }
    W.Insert(start - 1, start, opening.constData());
    if (TDatei* D = W.Document())
        D->SetUndo(InsertTagStep, false);
    if (atCaret) {
        // Just behind the opening tag, so typing goes on between the two tags of a pair.
        W.SetCaretActPos(start + int32_t(opening.size()));
        W.CaretMoved(true);
        W.CaretShow();
    }
    return true;
}

int32_t TWindowTextOps::FindObjectRef(TDChild& W)
{
    TDCFile& F = W.Part();
    int32_t n = 0, m = 0;
    W.CaretMarkToNM(n, m);
    // The three characters left of the caret are compared: with n at 20, positions 17 to 19.
    const bool afterObject = m < 0 && n >= 3 && F.GetAnsiString(n - 3, n - 1) == "\\L}";
    if (afterObject) {
        const int32_t tag = F.SearchBack(n - 1, "{L");
        return tag < 0 ? -1 : tag + 1;
    }
    const int32_t tag = F.Search(n, "{L");
    // A selection limits the forward search: with n 40 and m 60, a tag at 60 is accepted and one
    // at 61 refused. Without a mark there is no such limit.
    if (tag < 0 || (m >= 0 && n < tag && m < tag))
        return -1;
    return tag + 1;
}

// The object must cover the range: from at most its first visible
// character to at least one character left of its end.
std::unique_ptr<TTextObject> TWindowTextOps::ObjectAtSelection(TDChild& W)
{
    TDCFile& F = W.Part();
    int32_t n = 0, m = 0;
    W.CaretMarkToNM(n, m);
    if (m < 0) {
        m = W.GetPosCaret();
        // Without a mark the range is the one step left of the caret, which finds an object the
        // caret stands right behind.
        n = F.Left(m);
    }
    std::unique_ptr<TTextObject> object;
    try {
        object = TextObjectRegistry::Get(F, n, m);
    } catch (const ESilentAbort&) {
        // A silent abort during the lookup counts as no object, so callers need not catch it.
        return nullptr;
    }
    if (!object || object->Position() > F.Pos2RightChar(n) || object->EndPosition() < F.Left(m))
        return nullptr;
    return object;
}
