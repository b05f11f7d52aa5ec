#include "app/TWindowedShell.h"

#include "app/TMainForm.h"

#include <QFileDialog>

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

void TWindowedShell::DateiAbmelden(TDatei& D)
{
    if (MainForm() != nullptr)
        MainForm()->DateiAbmelden(D);
}
