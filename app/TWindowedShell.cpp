#include "app/TWindowedShell.h"

#include "app/TDocumentStandIn.h"
#include "app/TMainForm.h"

#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>

TDocumentStandIn* TWindowedShell::WindowOf(TDatei& D)
{
    if (MainForm() == nullptr)
        return nullptr;
    for (QMdiSubWindow* sub : MainForm()->MdiArea()->subWindowList()) {
        auto* window = dynamic_cast<TDocumentStandIn*>(sub->widget());
        if (window != nullptr && window->Document() == &D)
            return window;
    }
    return nullptr;
}

void TWindowedShell::SetStatusLine(const QString& text)
{
    if (MainForm() != nullptr)
        MainForm()->SetStatusLine(text);
}

void TWindowedShell::SetStatusGauge(int32_t percent)
{
    if (MainForm() != nullptr)
        MainForm()->SetStatusGauge(percent);
}

void TWindowedShell::BringToFront(TDatei& D)
{
    if (TDocumentStandIn* window = WindowOf(D))
        MainForm()->ActivateMDIChild(window);
}

TDatei* TWindowedShell::ActiveDocument()
{
    if (MainForm() == nullptr)
        return nullptr;
    TCommandTarget* child = CommandTargetOf(MainForm()->ActiveMDIChild());
    return child != nullptr ? child->Document() : nullptr;
}

void TWindowedShell::BringApplicationToFront()
{
    if (MainForm() == nullptr)
        return;
    MainForm()->raise();
    MainForm()->activateWindow();
}

QString TWindowedShell::SaveDialog(const QString& proposed, const QString& folder)
{
    QFileDialog dialog(MainForm(), QStringLiteral("Save As"), folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("Lectiora documents (*.qrx)"));
    dialog.setDefaultSuffix(QStringLiteral("qrx"));
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

void TWindowedShell::OpenWindows(TDatei& D)
{
    if (MainForm() == nullptr)
        return;
    if (TDocumentStandIn* window = WindowOf(D)) {
        MainForm()->ActivateMDIChild(window);
        return;
    }
    auto* window = new TDocumentStandIn(D);
    QMdiSubWindow* sub = MainForm()->AddMDIChild(window);
    sub->resize(MainForm()->ClientRest().size() * 3 / 4);
    sub->show();
    MainForm()->ActivateMDIChild(window);
}

void TWindowedShell::CloseWindows(TDatei& D)
{
    if (TDocumentStandIn* window = WindowOf(D)) {
        window->Forget();
        window->parentWidget()->close();
    }
}

void TWindowedShell::SetTitles(TDatei& D)
{
    if (TDocumentStandIn* window = WindowOf(D))
        window->UpdateTitle();
}

void TWindowedShell::DateiAbmelden(TDatei& D)
{
    if (MainForm() != nullptr)
        MainForm()->DateiAbmelden(D);
}
