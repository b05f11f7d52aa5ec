#include "app/automation/objects/TWindow.h"

#include "app/automation/TAutoObjects.h"
#include "app/automation/objects/TRange.h"
#include "document/text/part/TDCFile.h"
#include "document/text/store/TUndoSteps.h"
#include "editor/window/TDChild.h"
#include "editor/window/TDChildCommandTable.h"

#include <QMdiSubWindow>

namespace {

// Bookmarks 2 to 4 have their own commands; any other number means the first.
int32_t WindowBookmarkCommand(int32_t number)
{
    const bool own = number >= 2 && number <= 4;
    return TDChildCommands::GotoBookmark1 + (own ? number - 1 : 0);
}

}  // namespace

TWindow::TWindow(TDChild* window) : TWindow("Window", window) {}

// Without a window (a TextWindow made by its class object) the object is
// gone from the start.
TWindow::TWindow(const char* coClass, TDChild* window) : TAutoObject(coClass, nullptr), FFrm(window)
{
    ServeCommands();
    ServeProperties();
    if (FFrm == nullptr)
        ObjectGone();
}

TWindow::~TWindow()
{
    if (FFrm != nullptr)
        FFrm->CoClass.Clear();
}

void TWindow::ChildGone(TAutoObject* child)
{
    if (child == FSelection)
        FSelection = nullptr;
}

void TWindow::ServeCommands()
{
    Serve("Close", [this](const TAutoArgs&) {
        QWidget* frame = Wnd().SubWindow() != nullptr ? static_cast<QWidget*>(Wnd().SubWindow()) : FFrm;
        frame->close();
        return TAutoValue();
    });
    Serve("InsertText", [this](const TAutoArgs& a) { InsertText(a.Str(0)); return TAutoValue(); });
    Serve("Undo", [this](const TAutoArgs&) { Send(TDChildCommands::Undo); return TAutoValue(); });
    Serve("GotoBookmark", [this](const TAutoArgs& a) { Send(WindowBookmarkCommand(a.Int(0))); return TAutoValue(); });
    // Redo is in the library but has never done anything.
    Serve("Redo", [](const TAutoArgs&) { return TAutoValue(); });
}

void TWindow::ServeProperties()
{
    Serve("Selection", [this](const TAutoArgs&) { return TAutoValue(Selection()); }, TServe::AlsoDetached);
    Serve("DisplayMode", [this](const TAutoArgs&) { return TAutoValue(int32_t(Wnd().AnsichtModus() == 1 ? 1 : 0)); });
    ServeWrite("DisplayMode", [this](const TAutoValue& v) {
        const int32_t mode = std::get<int32_t>(v);
        if (mode == 0 || mode == 1)
            Send(mode == 0 ? TDChildCommands::ViewEdit : TDChildCommands::ViewMadeUp);
    });
    Serve("ShowNonprintingCharacters", [this](const TAutoArgs&) { return TAutoValue(Wnd().GetShowAbsatzMarken()); });
    ServeWrite("ShowNonprintingCharacters", [this](const TAutoValue& v) { Wnd().SetShowAbsatzMarken(std::get<bool>(v)); });
}

// The one Selection range while anything holds it; a gone window gives
// the one made before, if any.
TAutoObject* TWindow::Selection()
{
    if (FSelection != nullptr || FFrm == nullptr)
        return FSelection;
    TAutoObjects* objects = TAutoObjects::Current();
    if (objects == nullptr)
        return nullptr;
    auto range = std::make_unique<TRange>(*this, Wnd().GetPosCaret(), Wnd().GetPosMark(), true);
    FSelection = static_cast<TRange*>(objects->Adopt(std::move(range)));
    return FSelection;
}

// The window's own typing closes its step; the step is closed once more
// under the same name, also when the insertion failed, so that what the
// client typed is one step whatever the window did.
void TWindow::InsertText(const QString& text)
{
    TDCFile& part = Wnd().Part();
    try {
        Wnd().InputWideString(text);
    } catch (...) {
        if (FFrm != nullptr)
            part.SetUndo(TUndoSteps::InsertText, false);
        throw;
    }
    if (FFrm != nullptr)
        part.SetUndo(TUndoSteps::InsertText, false);
}

// As the menu sends it: the window's WM_COMMAND with no argument.
void TWindow::Send(int32_t id)
{
    Wnd().PerformCommand(id, 0);
}
