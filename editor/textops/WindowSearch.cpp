#include "editor/textops/WindowSearch.h"

#include "core/search/FindReplData.h"
#include "core/search/RegEx.h"
#include "core/search/TFindReplData.h"
#include "editor/commands/TWindowFind.h"
#include "editor/popups/MessageBoxes.h"
#include "editor/textops/SearchUntil.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/window/TCommandTarget.h"
#include "editor/window/TDChild.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QPointer>

namespace {

constexpr int32_t Searching = 40;
constexpr int32_t ContinueInRange = 52, FindCaption = 23, TooComplex = 1186;

int32_t FindStep(TDChild& W, bool FromCursor)
{
    TFindReplData& data = FindReplData();
    TWindowHost& host = W.Host();
    host.SetStatusLine(LoadStr(Searching));
    const int32_t r = FromCursor ? WindowSearch::FindFormat(W) : FindInWindow(W, data, false);
    if (r > 0 && !FromCursor)
        host.FindWindowUpdate();
    host.SetStatusLine(QString());
    data.MacroFound = r > 0;
    return r;
}

bool InDocumentWindow(QWidget* w)
{
    for (; w != nullptr; w = w->parentWidget())
        if (TCommandTarget* target = CommandTargetOf(w); target != nullptr && target->IsDocumentWindow())
            return true;
    return false;
}

// Brings up the window of a hit; the find window that searched keeps the
// focus, and the Found flag survives the activation, which clears it.
void ShowHit(TDChild& W)
{
    if (W.Host().ActiveDChild() == &W)
        return;
    TFindReplData& data = FindReplData();
    const bool found = data.Found;
    QPointer<QWidget> focused = QApplication::focusWidget();
    if (W.IsMinimized())
        W.Restore();
    W.Show();
    data.Found = found;
    if (focused && !InDocumentWindow(focused)) {
        focused->activateWindow();
        focused->setFocus();
    }
}

// A step from the caret that a search limit stopped asks once whether
// to go on to the end.
int32_t SearchOrAsk(TDChild& W, bool FromCursor)
{
    int32_t r = FindStep(W, FromCursor);
    if (FromCursor && !W.Host().MacroPlaying() && r <= 0 && SearchUntil() >= 0) {
        SearchUntil() = -1;
        using namespace MsgBox;
        if (ResMessageBoxWnd(nullptr, ContinueInRange, FindCaption, YesNo | IconQuestion) == IdYes)
            r = FindStep(W, FromCursor);
    }
    // Used up: the next search in the range stops at once and asks again.
    if (SearchUntil() >= 0 && W.GetPosCaret() == SearchUntil())
        SearchUntil() = 1;
    if (r > 0)
        ShowHit(W);
    return r;
}

}  // namespace

namespace WindowSearch {

int32_t FindFormat(TDChild& W, bool EmptyAtCaret)
{
    const int32_t r = FindInWindow(W, FindReplData(), true, SearchUntil(), EmptyAtCaret);
    if (r > 0)
        W.Host().FindWindowUpdate();
    return r;
}

void ShowTooComplex()
{
    ResMessageBoxWnd(nullptr, TooComplex, FindCaption, MsgBox::Ok | MsgBox::IconWarning);
}

int32_t Search(TDChild& W, int32_t SrchType, bool FromCursor)
{
    if (SrchType != FindAgain || W.File() == nullptr)
        return 0;
    try {
        return SearchOrAsk(W, FromCursor);
    } catch (const ERegExTooComplex&) {
        W.Host().SetStatusLine(QString());
        FindReplData().MacroFound = false;
        ShowTooComplex();
        return -1;
    }
}

}  // namespace WindowSearch
