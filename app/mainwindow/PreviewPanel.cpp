/*
 * Switches the main window into and out of preview mode and passes the preview's page text and
 * redraw locks on to it. The tool bar and the two status labels are made at the first entry, then
 * hidden and shown again rather than rebuilt. They belong to the window, and the guarded pointers
 * to them turn null when it deletes them. Without a main window, entering and leaving do nothing.
 */
#include "app/mainwindow/PreviewPanel.h"

#include "app/mainwindow/TMainForm.h"
#include "app/viewhandlers/ParagraphAreasButton.h"
#include "editor/preview/TPrevWnd.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

struct TPanelButton {
    const char* name;
    const char* caption;
    const char* hint;
    int32_t command;
};

constexpr TPanelButton PanelButtons[] = {
    {"BPrevPage", "\u25C0", "Previous Page", TPrevWnd::CmPreviousPage},
    {"BNextPage", "\u25B6", "Next Page", TPrevWnd::CmNextPage},
    {"BGoto", "Go to...", "Go to specified page (Ctrl+L)", TPrevWnd::CmGoto},
    {"BZoomOut", "\u2212", "Zoom out", TPrevWnd::CmZoomOut},
    {"BZoomIn", "+", "Zoom in", TPrevWnd::CmZoomIn},
    {"BZoomFit", "Fit", "Fit page in window", TPrevWnd::CmZoomFit},
    {"BHyphenation", "Hyphenation", "Hyphenation", TPrevWnd::CmHyphenation},
    {"BClosePreview", "Close", "Close", TPrevWnd::CmClose},
};

}  // namespace

void TMainFormPreviewHost::MakePanel(TMainForm& form)
{
    FPrintPanel = new QToolBar(QStringLiteral("Print preview"), &form);
    FPrintPanel->setObjectName(QStringLiteral("PrintPanel"));
    FPrintPanel->setMovable(false);
    form.addToolBar(Qt::TopToolBarArea, FPrintPanel);
    for (const TPanelButton& b : PanelButtons) {
        QAction* action = FPrintPanel->addAction(QString::fromUtf8(b.caption));
        action->setObjectName(QString::fromLatin1(b.name));
        action->setToolTip(QString::fromUtf8(b.hint));
        action->setStatusTip(QString::fromUtf8(b.hint));
        const int32_t command = b.command;
        // The preview is looked up at each click, so the buttons outlive any one preview and do
        // nothing while none is open.
        QObject::connect(action, &QAction::triggered, FPrintPanel, [command] {
            if (TPrevWnd* preview = PrevWnd())
                preview->PerformCommand(command, 0);
        });
        // The tool bar makes the button widget for its action itself; it is kept because
        // GotoButtonRect needs its place on the screen.
        if (command == TPrevWnd::CmGoto)
            FGoto = qobject_cast<QToolButton*>(FPrintPanel->widgetForAction(action));
    }
    AddParagraphAreasButton(*FPrintPanel);
    FPageSize = new QLabel(form.statusBar());
    FPageSize->setObjectName(QStringLiteral("SLPrint"));
    FPage = new QLabel(form.statusBar());
    FPage->setObjectName(QStringLiteral("SLPrintPage"));
    // Permanent widgets line up in the order they are added: the page stands left of the paper
    // size.
    form.statusBar()->addPermanentWidget(FPage);
    form.statusBar()->addPermanentWidget(FPageSize);
}

void TMainFormPreviewHost::EnterPreviewMode(const QString& PageSize)
{
    TMainForm* form = MainForm();
    if (form == nullptr)
        return;
    form->HideDesigner();
    form->ShowTopWindows(false);
    // Null at the first entry, and again if the tool bar has been deleted since.
    if (FPrintPanel == nullptr)
        MakePanel(*form);
    FPrintPanel->show();
    FPageSize->setText(PageSize);
    FPageSize->show();
    // Empties the page left from the previous preview; SetPreviewPage fills it again.
    FPage->clear();
    FPage->show();
}

void TMainFormPreviewHost::LeavePreviewMode()
{
    TMainForm* form = MainForm();
    if (form == nullptr)
        return;
    // Leaving without an earlier entry finds no panel to hide, but the designer and the top
    // windows still come back.
    if (FPrintPanel != nullptr) {
        FPrintPanel->hide();
        FPageSize->hide();
        FPage->hide();
    }
    form->ShowDesigner();
    form->ShowTopWindows(true);
}

void TMainFormPreviewHost::SetPreviewPage(const QString& Text)
{
    if (FPage != nullptr)
        FPage->setText(Text);
}

// In screen coordinates; an empty rectangle before the panel is made or while the button is not
// visible, as after leaving the preview.
QRect TMainFormPreviewHost::GotoButtonRect() const
{
    if (FGoto == nullptr || !FGoto->isVisible())
        return {};
    return QRect(FGoto->mapToGlobal(QPoint(0, 0)), FGoto->size());
}

void TMainFormPreviewHost::LockRedraw()
{
    if (TMainForm* form = MainForm())
        form->LockRedraw();
}

void TMainFormPreviewHost::UnlockRedraw()
{
    if (TMainForm* form = MainForm())
        form->UnlockRedraw();
}
