/*
 * Fills the member table of the Application object with small handlers that pass each call on to
 * the main window, the document list or the macro recorder. The handlers capture nothing, so no
 * state ties them to one TApplication. Members differ in how they meet trouble: some let an
 * exception through to the caller, some turn it into a null object, and some mode writes swallow
 * it. Whoever adds a member has to choose among these.
 */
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

// For members that cannot do their work without the main window: the exception stands in for a
// null check in each handler.
TMainForm& ApplicationForm()
{
    TMainForm* form = MainForm();
    if (form == nullptr)
        throw EQrxError("The main window does not exist.");
    return *form;
}

// Reading a mode never fails: without a main window it is off.
bool ApplicationMode(bool (TMainForm::*read)() const)
{
    TMainForm* form = MainForm();
    return form != nullptr && (form->*read)();
}

// Writing these modes never fails: the main window's own trouble stays
// with it.
void SetApplicationModeQuietly(void (TMainForm::*set)(bool), const TAutoValue& v)
{
    // The try covers std::get as well, so a value that holds no bool is dropped just like an error
    // from the setter.
    try {
        if (TMainForm* form = MainForm())
            (form->*set)(std::get<bool>(v));
    } catch (...) {
    }
}

TAutoValue ApplicationDocument(TDatei* D)
{
    // Both branches are a TAutoObject pointer, so a missing document gives a null object value,
    // not the default TAutoValue that ApplicationDone returns.
    return D != nullptr ? DocumentObjectOf(*D) : static_cast<TAutoObject*>(nullptr);
}

TAutoValue ApplicationDone()
{
    return TAutoValue();
}

}  // namespace

std::function<void()>& TApplication::QuitAction()
{
    // Made on the first call and shared from then on; the caller gets a reference, so assigning to
    // it replaces the action for every later Quit. The zero timer lets the running call return to
    // the event loop before exit is asked for.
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
    Serve("Quit", [](const TAutoArgs&) { Quit(); return ApplicationDone(); });
    Serve("CloseFiles", [](const TAutoArgs&) { ApplicationForm().CloseFiles(true); return ApplicationDone(); });
    Serve("ActiveDocument", [](const TAutoArgs&) { return ApplicationDocument(Dateien().Active()); });
    // An exception from Import goes on to the caller, whereas OpenFile turns one into a null
    // object.
    Serve("ImportFile", [](const TAutoArgs& a) { return ApplicationDocument(Dateien().Import(a.Str(0), true)); });
    Serve("NewFile", [](const TAutoArgs&) { return NewFile(); });
    // isVisible belongs to QWidget; a pointer to a base class member converts to one of TMainForm,
    // so the same helper serves it.
    Serve("Visible", [](const TAutoArgs&) { return TAutoValue(ApplicationMode(&QWidget::isVisible)); });
    ServeWrite("Visible", [](const TAutoValue& v) { ApplicationForm().setVisible(std::get<bool>(v)); });
}

void TApplication::ServeMacros()
{
    Serve("RecordMacroStart", [](const TAutoArgs&) { RepeatMsg().StartRecording(nullptr); return ApplicationDone(); });
    Serve("RecordMacroStop", [](const TAutoArgs&) { RepeatMsg().StopRecording(); return ApplicationDone(); });
    Serve("SaveMacro", [](const TAutoArgs& a) { RepeatMsg().WriteMacro(a.Str(0)); return ApplicationDone(); });
    // A load that fails answers with its reason; the window's boxes are not
    // for a client.
    Serve("LoadMacro", [](const TAutoArgs& a) { RepeatMsg().ReadMacro(a.Str(0)); return ApplicationDone(); });
    Serve("PlayMacro", [](const TAutoArgs&) { RepeatMsg().Play(1); return ApplicationDone(); });
    Serve("PlayMacroFromFile", [](const TAutoArgs& a) {
        // The file is read into a recorder of its own, not into RepeatMsg(), which LoadMacro fills
        // and PlayMacro plays. It ends with this call.
        TRepeatMsg macro;
        macro.ReadMacro(a.Str(0));
        macro.Play(1);
        return ApplicationDone();
    });
}

void TApplication::ServeModes()
{
    Serve("SynchronizeAlways", [](const TAutoArgs&) { return TAutoValue(ApplicationMode(&TMainForm::SyncWindowsAlways)); });
    // Unlike the three mode writes below, this one goes through ApplicationForm, so it fails
    // without a main window and passes on the setter's exceptions.
    ServeWrite("SynchronizeAlways", [](const TAutoValue& v) { ApplicationForm().SetSyncWindowsAlways(std::get<bool>(v)); });
    Serve("Overwrite", [](const TAutoArgs&) { return TAutoValue(ApplicationMode(&TMainForm::Overwrite)); });
    ServeWrite("Overwrite", [](const TAutoValue& v) { SetApplicationModeQuietly(&TMainForm::SetOverwrite, v); });
    Serve("Expand", [](const TAutoArgs&) { return TAutoValue(ApplicationMode(&TMainForm::MarkierungErweitern)); });
    ServeWrite("Expand", [](const TAutoValue& v) { SetApplicationModeQuietly(&TMainForm::SetMarkierungErweitern, v); });
    Serve("SyncDocumentsAlways", [](const TAutoArgs&) { return TAutoValue(ApplicationMode(&TMainForm::SyncDocsAlways)); });
    ServeWrite("SyncDocumentsAlways", [](const TAutoValue& v) { SetApplicationModeQuietly(&TMainForm::SetSyncDocsAlways, v); });
}

// The document's own messages have told the user why it did not open;
// the client learns it from the empty result.
TAutoValue TApplication::OpenFile(const QString& fileName)
{
    TDatei* D = nullptr;
    try {
        D = Dateien().OpenOrImport(fileName, true);
    } catch (...) {
        D = nullptr;
    }
    return ApplicationDocument(D);
}

TAutoValue TApplication::NewFile()
{
    TDatei* D = nullptr;
    try {
        D = TDatei::M_New(true);
    } catch (...) {
        // As in OpenFile, the client gets a null object and no error when making the document
        // throws.
        D = nullptr;
    }
    return ApplicationDocument(D);
}

// A failed close keeps the program running and reaches the client.
void TApplication::Quit()
{
    ApplicationForm().CloseFiles(true);
    // Reached only if CloseFiles did not throw. The action can be replaced by an empty function,
    // and calling that would throw std::bad_function_call.
    if (QuitAction())
        QuitAction()();
}
