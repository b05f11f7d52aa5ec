/*
 * Adds a checkable button to the print preview's panel and answers whether it is down. The
 * button's check mark is the only state: a click merely refreshes the open preview, and
 * ParagraphAreasDown looks the button up by name each time.
 */
#include "app/viewhandlers/ParagraphAreasButton.h"

#include "app/mainwindow/TMainForm.h"
#include "app/mainwindow/MenuItemHandler.h"
#include "editor/preview/TPrevWnd.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QToolBar>

namespace {

const QString ParagraphAreasButtonButtonName = QStringLiteral("BParagraphAreas");

}  // namespace

void AddParagraphAreasButton(QToolBar& printPanel)
{
    QAction* button = printPanel.addAction(QStringLiteral("\u00B6 Areas"));
    // ParagraphAreasDown searches for this name, so both must use the same constant.
    button->setObjectName(ParagraphAreasButtonButtonName);
    button->setToolTip(QStringLiteral("Show paragraph areas"));
    button->setStatusTip(button->toolTip());
    button->setCheckable(true);
    QObject::connect(button, &QAction::triggered, &printPanel, [] {
        RunReporting([] {
            if (TPrevWnd* preview = PrevWnd())
                preview->Refresh();
        });
    });
}

bool ParagraphAreasDown()
{
    const TMainForm* form = MainForm();
    // Before the main window or the button exists the answer is false.
    const QAction* button = form != nullptr ? form->findChild<QAction*>(ParagraphAreasButtonButtonName) : nullptr;
    return button != nullptr && button->isChecked();
}
