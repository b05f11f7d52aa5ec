/*
 * Adds the Find Next action to the common find window and opens that window on request. The search
 * itself runs in the document window, after the history and the macro have taken the pattern.
 */
#include "editor/search/TFindDlg.h"

#include "core/search/FindReplData.h"
#include "editor/TQRXUnicodeEdit.h"
#include "editor/window/TDChild.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int32_t FindNextCommand = 41052;

}  // namespace

TFindDlg::TFindDlg(QWidget* AOwner) : TFindReplaceWnd(AOwner)
{
    setWindowTitle(tr("Find"));
    connect(BFindNext, &QPushButton::clicked, this, [this] { BFindNextClick(); });
}

void TFindDlg::BFindNextClick()
{
    // Tested here too, because this public method can be called without the button, whose enabled
    // state would otherwise guard it.
    if (!CanFind())
        return;
    AddToHistory(History(), *FindReplData().Find);
    FillHistoryList();
    RecordFindReplace(false);
    if (TDChild* child = ActiveDocumentWindow())
        child->PerformCommand(FindNextCommand, 0);
}

TFindReplaceWnd& ShowFindWindow(QWidget* owner)
{
    TFindReplaceWnd* window = TakeFindReplaceWnd<TFindDlg>();
    if (window == nullptr)
        window = new TFindDlg(owner);
    window->show();
    window->raise();
    window->activateWindow();
    window->EFindWhat->setFocus();
    return *window;
}
