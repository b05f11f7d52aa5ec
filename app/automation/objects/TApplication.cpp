#include "app/automation/objects/TApplication.h"

#include "app/automation/objects/AutomationCoClasses.h"
#include "app/mainwindow/TMainForm.h"
#include "document/TDateien.h"
#include "platform/Errors.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

TMainForm& Form()
{
    TMainForm* form = MainForm();
    if (form == nullptr)
        throw EQrxError("The main window does not exist.");
    return *form;
}

}  // namespace

TApplication::TApplication() : TAutoObject("Application", nullptr)
{
    Serve("OpenFile", [](const TAutoArgs& a) { return OpenFile(a.Str(0)); });
    Serve("Quit", [](const TAutoArgs&) { Quit(); return TAutoValue(); });
    Serve("CloseFiles", [](const TAutoArgs&) { Form().CloseFiles(true); return TAutoValue(); });
    Serve("Visible", [](const TAutoArgs&) { return TAutoValue(Form().isVisible()); });
    ServeWrite("Visible", [](const TAutoValue& v) { Form().setVisible(std::get<bool>(v)); });
}

// The document's own messages have told the user why it did not open;
// the client learns it from the empty result.
TAutoValue TApplication::OpenFile(const QString& fileName)
{
    TDatei* D = nullptr;
    try {
        D = Dateien().Get(fileName, true, nullptr);
    } catch (...) {
        D = nullptr;
    }
    return D != nullptr ? DocumentObjectOf(*D) : nullptr;
}

// A failed close keeps the program running and reaches the client. The
// loop ends after the reply is out.
void TApplication::Quit()
{
    Form().CloseFiles(true);
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}
