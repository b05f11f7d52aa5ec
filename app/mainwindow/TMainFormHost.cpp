/*
 * Connects the document windows to the main window, the macro recorder, the preferences and the
 * search state, so that the windows reach them through one interface. Calls for the main window
 * look up MainForm() afresh, and nearly all of them do nothing or give null, false or an empty
 * rectangle while none exists. The recorder, preference and search calls go straight to their own
 * functions and need no main window. The host keeps no state of its own, so its answers are as
 * current as the objects behind it.
 */
#include "app/mainwindow/TMainFormHost.h"

#include "app/mainwindow/CommandTarget.h"
#include "app/startup/ShellGlobals.h"
#include "app/mainwindow/TMainForm.h"
#include "app/mainwindow/TStatusClickEvent.h"
#include "app/timers/TMainTimers.h"
#include "app/viewhandlers/ParagraphAreasButton.h"
#include "core/TPreferences.h"
#include "core/search/FindReplData.h"
#include "document/TDatei.h"
#include "editor/formattool/TFrmExtFormat.h"
#include "editor/macros/MacroRecording.h"
#include "editor/ruler/TLineal.h"
#include "editor/search/TReplaceDlg.h"
#include "editor/window/TDChild.h"
#include "editor/macros/TMacroState.h"
#include "editor/preview/TPrevWnd.h"

#include <QMdiArea>
#include <QMenu>

// The static local is built at the first call and then shared, so callers don't depend on the
// order in which globals are initialised.
TMainFormHost& MainFormHost()
{
    static TMainFormHost host;
    return host;
}

// The document windows' context menu, made with the main menus.
QMenu* TMainFormHost::ChildPopupMenu() const
{
    // Found by object name anywhere below the main window, so renaming the menu makes this return
    // null.
    return MainForm() != nullptr ? MainForm()->findChild<QMenu*>(QStringLiteral("ChildPopupMenu")) : nullptr;
}

bool TMainFormHost::PrintPreviewOpen() const
{
    // The preview counts as open from the moment its window object exists, visible or not.
    return PrevWnd() != nullptr;
}

bool TMainFormHost::ParagraphAreasShown() const
{
    return ParagraphAreasDown();
}

QMdiArea* TMainFormHost::MdiArea() const
{
    return MainForm() != nullptr ? MainForm()->MdiArea() : nullptr;
}

QMdiSubWindow* TMainFormHost::AddMDIChild(QWidget* child)
{
    // Call this only while a main window exists: the new subwindow has to come from its MDI area.
    return MainForm()->AddMDIChild(child);
}

void TMainFormHost::ActivateMDIChild(QWidget* child)
{
    if (MainForm() != nullptr)
        MainForm()->ActivateMDIChild(child);
}

void TMainFormHost::AccomodateChildPosition(QWidget* child, const QRect& r)
{
    if (MainForm() != nullptr)
        MainForm()->AccomodateChildPosition(child, r);
}

QRect TMainFormHost::ClientRest() const
{
    return MainForm() != nullptr ? MainForm()->ClientRest() : QRect();
}

TDChild* TMainFormHost::ActiveDChild() const
{
    // The main window hands back a plain QWidget; the cast gives null both when no document window
    // is active and when the widget is not a TDChild.
    return MainForm() != nullptr ? dynamic_cast<TDChild*>(MainForm()->ActiveDChild()) : nullptr;
}

QWidget* TMainFormHost::CommandTarget() const
{
    return CommandTargetForm();
}

void TMainFormHost::SetCommandTarget(QWidget* window)
{
    // CommandTargetForm() gives a reference, so this assignment replaces the very value that
    // CommandTarget() returns.
    CommandTargetForm() = window;
}

void TMainFormHost::SetInputFocus()
{
    if (MainForm() != nullptr)
        MainForm()->SetInputFocus();
}

void TMainFormHost::SetPageLabel(const QString& text)
{
    if (MainForm() != nullptr)
        MainForm()->SetPageLabel(text);
}

void TMainFormHost::SetStatusLine(const QString& text)
{
    if (MainForm() != nullptr)
        MainForm()->SetStatusLine(text);
}

void TMainFormHost::SetStatusGauge(int32_t percent)
{
    if (MainForm() != nullptr)
        MainForm()->SetStatusGauge(percent);
}

void TMainFormHost::ClearStatusClick()
{
    // The nullptr becomes an empty unique_ptr, meaning that no click action is handed over.
    if (MainForm() != nullptr)
        MainForm()->SetStatusClickEvent(nullptr);
}

bool TMainFormHost::Overwrite() const
{
    return MainForm() != nullptr && MainForm()->Overwrite();
}

void TMainFormHost::SetMarkierungErweitern(bool on)
{
    if (MainForm() != nullptr)
        MainForm()->SetMarkierungErweitern(on);
}

int32_t TMainFormHost::CaretWidth() const
{
    // Read from the preferences at each call, so a changed setting counts from the next call on.
    return Preferences().Caret;
}

bool TMainFormHost::ShowInactiveCarets() const
{
    return Preferences().ShowInactiveCarets;
}

bool TMainFormHost::ForegroundActiveDocument() const
{
    return Preferences().ForegroundActiveDocument;
}

bool TMainFormHost::MarkierungErweitern() const
{
    return MainForm() != nullptr && MainForm()->MarkierungErweitern();
}

bool TMainFormHost::SyncWindowsAlways() const
{
    return MainForm() != nullptr && MainForm()->SyncWindowsAlways();
}

bool TMainFormHost::SyncDocsAlways() const
{
    return MainForm() != nullptr && MainForm()->SyncDocsAlways();
}

void TMainFormHost::SynchronizeDocument(TDatei& D, int32_t wort)
{
    // The document does the work itself; the main window has no part in it.
    D.SynchronizeDocument(wort);
}

bool TMainFormHost::FindFound() const
{
    return FindReplData().Found;
}

void TMainFormHost::SetFindFound(bool on)
{
    FindReplData().Found = on;
}

void TMainFormHost::FindWindowUpdate()
{
    // The cast gives null when no find window exists or when it is of another class, and then
    // there is nothing to refresh.
    if (auto* replace = qobject_cast<TReplaceDlg*>(FindReplaceWnd().data()))
        replace->UpdateFound();
}

// The leading :: in the body picks the free function of the same name; without it the method would
// call itself without end.
void TMainFormHost::StoreShiftState(uint32_t shiftState)
{
    ::StoreShiftState(shiftState);
}

void TMainFormHost::RecordKey(int32_t key, uint32_t shiftState)
{
    MacroRecordKey(key, shiftState);
}

bool TMainFormHost::MacroRecording() const
{
    return MacroIsRecording();
}

void TMainFormHost::RecordCommand(int32_t command, int32_t param)
{
    MacroRecordCommand(command, param);
}

void TMainFormHost::RecordChar(int32_t message, uint32_t code, uint32_t shiftState)
{
    MacroRecordChar(message, code, shiftState);
}

void TMainFormHost::RecordText(int32_t message, const QString& text)
{
    MacroRecordText(message, text);
}

bool TMainFormHost::MacroPlaying() const
{
    return MacroIsPlaying();
}

void TMainFormHost::SetAndRecordCommand(int32_t command, int32_t param)
{
    MacroSetAndRecordCommand(command, param);
}

// The typed form: typ tells how data is to be read, so the two must match. The pointer is passed
// on as it came.
void TMainFormHost::SetAndRecordCommand(int32_t command, TRepeatMsgTypen typ, const void* data)
{
    MacroSetAndRecordCommand(command, typ, data);
}

void TMainFormHost::RecordTypedCommand(int32_t command, TRepeatMsgTypen typ, const void* data)
{
    MacroRecordTypedCommand(command, typ, data);
}

bool TMainFormHost::CanRepeat() const
{
    return MacroCanRepeat();
}

void TMainFormHost::DoRepeat()
{
    MacroDoRepeat();
}

// As in StoreShiftState, the :: keeps the call from coming back to this method.
void TMainFormHost::MacroSearchFailed()
{
    ::MacroSearchFailed();
}

TQRXMainBasic* TMainFormHost::MainBasic() const
{
    // A null main window stays null through the conversion to the base class, so callers have to
    // test the result.
    return MainForm();
}

void TMainFormHost::UpdateMenuItems()
{
    // The nullptr says that no menu is about to show, so the update has no pop-up whose disabled
    // items it would hide.
    if (MainForm() != nullptr)
        MainForm()->UpdateMenuItems(nullptr);
}

void TMainFormHost::UpdateToolbar(TDatei* D, bool forceSigla)
{
    if (MainForm() != nullptr)
        MainForm()->UpdateToolbar(D, forceSigla);
}

// The windows always name the templates at their caret (empty for none).
void TMainFormHost::UpdateToolbarFormat(const QString& paraVorlage, const QString& fontVorlage, const TAbsatz* A,
                                        const TSchrift* S, TDChild* child)
{
    // Both strings turn into optionals that hold a value, even when the string is empty. An empty
    // name therefore still counts as given and does not disable its template box.
    if (MainForm() != nullptr)
        MainForm()->UpdateToolbarFormat(paraVorlage, fontVorlage, A, S, child);
}

void TMainFormHost::RulerUpdateChild(TDChild& child)
{
    TLineal* ruler = MainForm() != nullptr ? MainForm()->Lineal() : nullptr;
    // The ruler serves one window at a time. Updates from any other window are ignored, or a
    // window in the background would change the ruler of the active one.
    if (ruler != nullptr && ruler->Child() == &child)
        ruler->UpdateChild();
}

void TMainFormHost::RulerDetach(TDChild& child)
{
    TLineal* ruler = MainForm() != nullptr ? MainForm()->Lineal() : nullptr;
    // Only the window the ruler is showing may detach it; a different window that goes away leaves
    // it alone.
    if (ruler != nullptr && ruler->Child() == &child) {
        // Both pointers are cleared together, so that the ruler keeps neither the window nor a
        // paragraph of its document.
        ruler->SetChild(nullptr);
        ruler->SetAbsatz(nullptr);
    }
}

void TMainFormHost::NotIdle()
{
    if (MainForm() != nullptr)
        MainForm()->Timers().NotIdle();
}

bool TMainFormHost::FormatToolOpen() const
{
    return TFrmExtFormat::Instance() != nullptr;
}
