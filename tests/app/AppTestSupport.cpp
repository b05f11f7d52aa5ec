#include "AppTestSupport.h"

#include "app/mainwindow/CommandTarget.h"

#include <QApplication>

void EnsureApplication()
{
    if (QApplication::instance() != nullptr)
        return;
    static int argc = 1;
    static char name[] = "test_app";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // lives for the whole run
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
