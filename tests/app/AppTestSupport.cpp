/*
 * Shared helpers for the widget tests: they put up a tool window or drive the main form's menu,
 * read stored documents back, and clear program-wide state afterwards. EnsureApplication comes
 * first, since widgets need a QApplication; a test with a main form ends with TearDownMainForm.
 */
#include "AppTestSupport.h"

#include "app/mainwindow/CommandTarget.h"
#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/window/TDChildCommandOps.h"
#include "support/KeptApplication.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

void EnsureApplication()
{
    KeepApplication();
}

QString SamplePath()
{
    return QStringLiteral(TEST_DATA_DIR "/../../samples/Sample.qrx");
}

TToolWindow::TToolWindow() : edit(new QLineEdit(&window))
{
    window.FToolWindow = true;
    window.show();
    edit->setFocus();
    CommandTargetForm() = &window;
}

QByteArray StoredText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray bytes = file.readAll();
    // Zip archives begin with "PK"; other files are returned as they are.
    if (!bytes.startsWith("PK"))
        return bytes;
    QProcess unzip;
    // With -p the archive's members go to standard output without their names, so their contents
    // arrive joined.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path});
    unzip.waitForFinished(60000);
    return unzip.readAllStandardOutput();
}

void TearDownMainForm(std::unique_ptr<TMainForm>& Form)
{
    // Closing a master closes its associated documents too: take the first
    // left each time, never a pointer from before.
    while (Dateien().Count() > 0)
        Dateien().Datei(0)->CloseWithoutSaving();
    Form.reset();
    TDChildCommandOps::Install(nullptr);
    TWindowHost::Install(nullptr);
}

void TriggerMenuItem(TMainForm& form, const char* item)
{
    form.UpdateMenuItems();
    QAction* action = MenuAction(form, item);
    // A failed ASSERT leaves only this function; the calling test goes on unless it checks for the
    // failure.
    ASSERT_NE(action, nullptr) << item;
    ASSERT_TRUE(action->isEnabled()) << item;
    action->trigger();
    QApplication::processEvents();
}
