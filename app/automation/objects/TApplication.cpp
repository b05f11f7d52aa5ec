#include "app/automation/objects/TApplication.h"

#include "app/automation/objects/AutomationCoClasses.h"
#include "app/mainwindow/TMainForm.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "editor/macros/TRepeatMsg.h"
#include "platform/Errors.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

TMainForm& ApplicationForm()
{
    TMainForm* form = MainForm();
    if (form == nullptr)
        throw EQrxError("The main window does not exist.");
    return *form;
}

// Reading a mode never fails: without a main window it is off.
bool FormState(bool (TMainForm::*read)() const)
{
    TMainForm* form = MainForm();
    return form != nullptr && (form->*read)();
}

// Writing these modes never fails: the main window's own trouble stays
// with it.
void SetModeQuietly(void (TMainForm::*set)(bool), const TAutoValue& v)
{
    try {
        if (TMainForm* form = MainForm())
            (form->*set)(std::get<bool>(v));
    } catch (...) {
    }
}

TAutoValue DocumentValue(TDatei* D)
{
    return D != nullptr ? DocumentObjectOf(*D) : static_cast<TAutoObject*>(nullptr);
}

TAutoValue Done()
{
    return TAutoValue();
}

}  // namespace

std::function<void()>& TApplication::QuitAction()
{
    static std::function<void()> action = [] {
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    };
    return action;
}

TApplication::TApplication() : TAutoObject("Application", nullptr)
{
    ServeDocuments();
    ServeMacros();
    ServeModes();
}

void TApplication::ServeDocuments()
{
    Serve("OpenFile", [](const TAutoArgs& a) { return OpenFile(a.Str(0)); });
    Serve("Quit", [](const TAutoArgs&) { Quit(); return Done(); });
    Serve("CloseFiles", [](const TAutoArgs&) { ApplicationForm().CloseFiles(true); return Done(); });
    Serve("ActiveDocument", [](const TAutoArgs&) { return DocumentValue(Dateien().Active()); });
    Serve("ImportFile", [](const TAutoArgs& a) { return DocumentValue(Dateien().Import(a.Str(0), true)); });
    Serve("NewFile", [](const TAutoArgs&) { return NewFile(); });
    Serve("Visible", [](const TAutoArgs&) { return TAutoValue(FormState(&QWidget::isVisible)); });
    ServeWrite("Visible", [](const TAutoValue& v) { ApplicationForm().setVisible(std::get<bool>(v)); });
}

void TApplication::ServeMacros()
{
    Serve("RecordMacroStart", [](const TAutoArgs&) { RepeatMsg().StartRecording(nullptr); return Done(); });
    Serve("RecordMacroStop", [](const TAutoArgs&) { RepeatMsg().StopRecording(); return Done(); });
    Serve("SaveMacro", [](const TAutoArgs& a) { RepeatMsg().SaveMacro(a.Str(0)); return Done(); });
    Serve("LoadMacro", [](const TAutoArgs& a) { RepeatMsg().LoadMacro(a.Str(0)); return Done(); });
    Serve("PlayMacro", [](const TAutoArgs&) { RepeatMsg().Play(1); return Done(); });
    Serve("PlayMacroFromFile", [](const TAutoArgs& a) { PlayMacroFile(a.Str(0)); return Done(); });
}

void TApplication::ServeModes()
{
    Serve("SynchronizeAlways", [](const TAutoArgs&) { return TAutoValue(FormState(&TMainForm::SyncWindowsAlways)); });
    ServeWrite("SynchronizeAlways", [](const TAutoValue& v) { ApplicationForm().SetSyncWindowsAlways(std::get<bool>(v)); });
    Serve("Overwrite", [](const TAutoArgs&) { return TAutoValue(FormState(&TMainForm::Overwrite)); });
    ServeWrite("Overwrite", [](const TAutoValue& v) { SetModeQuietly(&TMainForm::SetOverwrite, v); });
    Serve("Expand", [](const TAutoArgs&) { return TAutoValue(FormState(&TMainForm::MarkierungErweitern)); });
    ServeWrite("Expand", [](const TAutoValue& v) { SetModeQuietly(&TMainForm::SetMarkierungErweitern, v); });
    Serve("SyncDocumentsAlways", [](const TAutoArgs&) { return TAutoValue(FormState(&TMainForm::SyncDocsAlways)); });
    ServeWrite("SyncDocumentsAlways", [](const TAutoValue& v) { SetModeQuietly(&TMainForm::SetSyncDocsAlways, v); });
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
    return DocumentValue(D);
}

TAutoValue TApplication::NewFile()
{
    TDatei* D = nullptr;
    try {
        D = TDatei::M_New(true);
    } catch (...) {
        D = nullptr;
    }
    return DocumentValue(D);
}

// A failed close keeps the program running and reaches the client.
void TApplication::Quit()
{
    ApplicationForm().CloseFiles(true);
    if (QuitAction())
        QuitAction()();
}
