// The main window as command hub: every menu, tool-bar and keyboard command
// goes to the window that carries it out, synchronously.
#include "app/mainwindow/CommandTarget.h"
#include "app/mainwindow/FocusedEdit.h"
#include "app/startup/MissingFileReport.h"
#include "app/startup/ShellGlobals.h"
#include "editor/charmap/TCharmapDlg.h"
#include "editor/sigla/TSiglaDlg.h"
#include "editor/window/TCommandTarget.h"
#include "app/mainwindow/TMainForm.h"
#include "app/keyboard/TKeyboardMenus.h"
#include "core/keyboard/TKeyboard.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDocumentOutput.h"
#include "editor/macros/TRepeatMsg.h"
#include "editor/textops/SearchUntil.h"
#include "witnesses/facsimile/PictureFiles.h"
#include "platform/TAppContext.h"
#include "resources/StringTable.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>

namespace {

// MenuKeyboardDo sends or records these as the wParam of a Command message, so they must stay
// equal to the ids the receiving windows act on.
constexpr int32_t CmFontName = 101;
constexpr int32_t CmWritingDirection = 110;
constexpr int32_t CmKeyboardChanged = 123;
constexpr int32_t CmKeyboardSwitch = 41284;

// "%s" and "%d" in order, as the string table's texts are written.
QString FillArgs(const QString& format, const QStringList& args)
{
    QString text = format;
    for (const QString& arg : args) {
        // Each argument takes the first placeholder still in the text: "%s of %d" with {"A", "3"}
        // becomes "A of %d", then "A of 3". Every placeholder is two characters long, hence the 2
        // in the replacement.
        const qsizetype at = text.indexOf(QRegularExpression(QStringLiteral("%[sdu]")));
        // Surplus arguments are dropped; surplus placeholders stay in the text.
        if (at < 0)
            break;
        text.replace(at, 2, arg);
    }
    return text;
}

}  // namespace

// TryPassMenuClick uses this, so a hidden command target does not swallow menu commands meant for
// the active window.
QWidget* TMainForm::RoutingTarget() const
{
    QWidget* target = GetCommandTarget();
    if (target != nullptr && target->isVisible())
        return target;
    return ActiveMDIChild();
}

// Visibility is not asked for here: messages and strings reach the command target even while it is
// hidden.
QWidget* TMainForm::MessageTarget() const
{
    QWidget* target = GetCommandTarget();
    return target != nullptr ? target : ActiveMDIChild();
}

void TMainForm::PassMenuClick(QObject* sender)
{
    // An action is looked at through the control that fired it; both carry
    // the same id, so the action's own id serves.
    TryPassMenuClick(CommandIdOf(sender));
}

// True means that there was a window to send to, not that it carried the command out; false comes
// back only when there is none.
bool TMainForm::TryPassMenuClick(int32_t cmMsg)
{
    QWidget* target = RoutingTarget();
    if (target == nullptr)
        return false;
    // A focused edit field gets the first chance at clipboard commands, so that copying or pasting
    // inside it doesn't act on the whole window. Commands it does not take go on to the target.
    if (QLineEdit* edit = FocusedEdit(target); edit != nullptr && EditClipboardCommand(*edit, cmMsg))
        return true;
    if (TCommandTarget* commands = CommandTargetOf(target))
        commands->PerformCommand(cmMsg, 0);
    return true;
}

void TMainForm::PassFormatClick(QObject* sender)
{
    QWidget* target = nullptr;
    // The format search only describes what to look for, so it works even when the active document
    // restricts formatting.
    if (FindReplaceWnd && QApplication::activeWindow() == FindReplaceWnd)
        target = FindReplaceWnd;  // format search
    else if (ActiveMDIChild() != nullptr && MayFormat())
        target = ActiveMDIChild();
    // The double-click mark is dropped with the refused click, or it would attach itself to the
    // next one.
    if (target == nullptr) {
        TbDblClick = false;
        return;
    }
    // Bit 0 is the button's checked state, bit 1 the double click: a checked button gives 1, after
    // a double click 3, and an unchecked one after a double click 2. A sender that is not a button
    // gives 0.
    intptr_t lParam = 0;
    if (auto* button = qobject_cast<QAbstractButton*>(sender))
        lParam = (button->isChecked() ? 1 : 0) + (TbDblClick ? 2 : 0);
    TbDblClick = false;
    if (TCommandTarget* commands = CommandTargetOf(target))
        commands->PerformCommand(CommandIdOf(sender), lParam);
}

// Only leaves a mark. The PassFormatClick that follows reads and clears it, so this has to run
// before the click it belongs to.
void TMainForm::PassFormatDblClick(QObject*)
{
    TbDblClick = true;
}

bool TMainForm::MayFormat()
{
    TCommandTarget* child = CommandTargetOf(ActiveMDIChild());
    // Without a document there is no restriction to respect, so the answer is yes. Callers that
    // need a window test for one themselves, as PassFormatClick does.
    if (child == nullptr || !child->IsDocumentWindow() || child->Document() == nullptr)
        return true;
    return !child->Document()->Format->RestrictedFormatting;
}

// Goes to the active child even when a command target is set; PassAllMsg is the one that prefers
// the target. The result is 0 when nobody can receive the message.
intptr_t TMainForm::PassMsg(uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    TCommandTarget* child = CommandTargetOf(ActiveMDIChild());
    return child != nullptr ? child->PerformMessage(msg, wParam, lParam) : 0;
}

intptr_t TMainForm::PassAllMsg(uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    TCommandTarget* target = CommandTargetOf(MessageTarget());
    return target != nullptr ? target->PerformMessage(msg, wParam, lParam) : 0;
}

intptr_t TMainForm::PassAllCommand(int32_t command, intptr_t lParam)
{
    // The command id travels in wParam and its value in lParam, the form in which PerformMessage
    // gets every command sent from here.
    return PassAllMsg(WindowMessage::Command, uintptr_t(command), lParam);
}

void TMainForm::PassString(const QString& s)
{
    QWidget* target = MessageTarget();
    if (target == nullptr)
        return;
    TCommandTarget* commands = CommandTargetOf(target);
    // When the target is a document window, the text goes to the active child, which need not be
    // the same window. Other windows get it in their focused edit field, or through TypeText when
    // no field has the focus.
    if (commands != nullptr && commands->IsDocumentWindow()) {
        if (TCommandTarget* child = CommandTargetOf(ActiveMDIChild()))
            child->InputWideString(s);
        return;
    }
    if (QLineEdit* edit = FocusedEdit(target))
        TypeIntoEdit(*edit, s);
    else if (commands != nullptr)
        commands->TypeText(s);
}

// The shared value goes to -1 before the child is asked, so it is -1 whenever no document window
// is active.
void TMainForm::SetSearchUntil()
{
    ::SearchUntil() = -1;
    if (TCommandTarget* child = CommandTargetOf(ActiveMDIChild()); child != nullptr && child->IsDocumentWindow())
        child->SetSearchUntil();
}

QWidget* TMainForm::ActiveDChild() const
{
    QWidget* child = ActiveMDIChild();
    TCommandTarget* commands = CommandTargetOf(child);
    return commands != nullptr && commands->IsDocumentWindow() ? child : nullptr;
}

// Failures to set the focus are of no consequence.
void TMainForm::SetInputFocus()
{
    // The same preference as in MessageTarget: the command target first, the active child
    // otherwise.
    QWidget* target = GetCommandTarget();
    if (target == nullptr)
        target = ActiveMDIChild();
    if (target != nullptr)
        target->setFocus();
}

// ---- messages to the user ----

void TMainForm::ShowTopWindows(bool value)
{
    // FindReplaceWnd is a QPointer and turns null when its window is destroyed, so the test also
    // covers a window that has been closed and deleted.
    if (FindReplaceWnd)
        FindReplaceWnd->setVisible(value);
    if (TSiglaDlg* sigla = TSiglaDlg::Current())
        sigla->setVisible(value);
}

int32_t TMainForm::ResMessageBox(int32_t textId, int32_t captionId, uint32_t flags)
{
    // The windows are hidden before the box opens so that they can't cover it, and shown again
    // once the answer is in. The :: below picks the free function; without it the method would
    // call itself.
    ShowTopWindows(false);
    const int32_t answer = ::ResMessageBox(textId, captionId, flags);
    ShowTopWindows(true);
    return answer;
}

int32_t TMainForm::ResArgMessageBox(int32_t textId, int32_t captionId, uint32_t flags, const QStringList& args)
{
    ShowTopWindows(false);
    const int32_t answer = ResFmtMessageBox(textId, captionId, args, flags);
    ShowTopWindows(true);
    return answer;
}

int32_t TMainForm::ResArgTransMessageBox(int32_t textId, int32_t captionId, uint32_t flags,
                                         const QStringList& args, uint32_t timeOutMs)
{
    ShowTopWindows(false);
    // TimeOutBox takes finished text, so the string is loaded and its placeholders are filled in
    // here.
    const int32_t answer = TAppContext::Current().UI().TimeOutBox(FillArgs(LoadStr(textId), args),
                                                                  LoadStr(captionId), flags, timeOutMs);
    ShowTopWindows(true);
    return answer;
}

// ---- opening files ----

TDatei* TMainForm::OpenFile(const QString& fileName)
{
    try {
        // The kind is decided by the name, pictures first, then macros, and the rest is imported.
        // Pictures and macros return null even on success, because they yield no document; a
        // caller can't read null as failure.
        if (IsGraphicFile(fileName)) {
            if (OpenGraphicsFile)
                OpenGraphicsFile(fileName);
            return nullptr;
        }
        if (IsMacroFileName(fileName)) {
            // Files reach here from outside the program's menus: ask first.
            if (LoadMacroFile)
                LoadMacroFile(fileName);
            else
                PlayOutsideMacroFile(fileName);
            return nullptr;
        }
        return Dateien().Import(fileName, true);
    } catch (...) {
        return nullptr;  // the reason has been shown where it arose
    }
}

bool TMainForm::ReceiveHandOff(int32_t wParam, const QString& text)
{
    // The result says whether the request code was known, not whether the file opened. With code 5
    // nothing is opened or reported, yet the window still comes to the front.
    const bool served = wParam == 0 || wParam == 1;
    // A folder passes the exists test below but not isFile, so it is neither opened nor reported
    // as missing.
    TDatei* D = served && QFileInfo(text).isFile() ? OpenFile(text) : nullptr;
    if (served && !text.isEmpty() && !QFileInfo::exists(text))
        ReportMissingFileLater(this, text);
    // The dialog's current settings, no selection; a changed document asks
    // before it closes.
    if (D != nullptr && wParam == 1) {
        DocumentOutput().PrintDocumentWithoutDialog(*D, 0, 0);
        // D may have been closed and deleted during the print, so its address is looked up among
        // the open documents before it is used again.
        const std::vector<TDatei*> open = Dateien().GetAll();  // the print pumps events
        if (std::find(open.begin(), open.end(), D) != open.end())
            D->M_Close(false);
    }
    // A minimised window has to be restored first; raising and activating alone would not bring it
    // onto the screen.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    return served;
}

// ---- what the lower layers ask of the main window ----

QObject* TMainForm::KeyboardPopupMenu()
{
    // Null until the keyboard menus are made together with the status bar.
    return FKeyboardMenus != nullptr ? FKeyboardMenus->PopupMenu() : nullptr;
}

// The map shows the control's own font.
void TMainForm::CharMapDialog(QObject* sender, char32_t wc, bool extChar, bool wildCards)
{
    auto* control = qobject_cast<QWidget*>(sender);
    TSchrift schrift;
    // The font stays undefined when the sender is no widget; this window then serves as the map's
    // parent.
    schrift.Undefine();
    if (control != nullptr) {
        const QFont font = control->font();
        TFontDescription description;
        description.Name = font.family();
        // Qt gives -1 as the point size of a font that was set in pixels; such a font is shown at
        // 10 points.
        description.Size = font.pointSize() > 0 ? font.pointSize() : 10;
        // Just two weights come out: a semi-bold font of 600 counts as bold and becomes 700, a
        // medium one of 500 becomes 400.
        description.Weight = font.bold() ? 700 : 400;
        description.Italic = font.italic();
        schrift.FromTFont(description);
    }
    ExecuteCharmapDlg(control != nullptr ? control->window() : this, control, schrift, wc, extChar, wildCards);
}

void TMainForm::KeyboardGetResult(char32_t lastChar, char32_t thisChar, QString& result, bool& backSpace)
{
    // Both results are reset first, so that the caller gets an empty string and no backspace when
    // there is no keyboard.
    result.clear();
    backSpace = false;
    if (TKeyboard* keyboard = Keyboard())
        keyboard->GetResult(lastChar, thisChar, result, backSpace);
}

// The item's tag numbers the layout; a layout that names a font brings it.
void TMainForm::MenuKeyboardDo(QObject* sender)
{
    auto* item = qobject_cast<QAction*>(sender);
    if (item == nullptr || Keyboard() == nullptr)
        return;
    QString fontName;
    bool rightToLeft = false;
    // This comes before the window test, so the keyboard is given the chosen layout number even
    // when no window is open; only the recording and the messages need one.
    Keyboard()->FromNumber(item->data().toInt(), fontName, rightToLeft);
    if (ActiveMDIChild() == nullptr)
        return;
    // The item's text is recorded rather than its number.
    RepeatMsg().RecordItem(WindowMessage::Command, CmKeyboardSwitch, rm_WideText, TRepeatMsg::StrToData(item->text()));
    // A layout without a font leaves the current one alone.
    if (!fontName.isEmpty())
        RepeatMsg().SetAndRecord(WindowMessage::Command, CmFontName, rm_WideText, TRepeatMsg::StrToData(fontName), 2);
    // The active window first learns of the new keyboard, then of the writing direction, 1 for
    // right to left and 0 for left to right.
    PassMsg(WindowMessage::Command, CmKeyboardChanged, 0);
    PassMsg(WindowMessage::Command, CmWritingDirection, rightToLeft ? 1 : 0);
}

// Kept as the repeatable command, recorded, and performed on the command target.
void TMainForm::RepeatMsgDo(uint32_t aMsg, uintptr_t aWParam, TRepeatMsgTypen aTyp, const void* aData)
{
    // The id is narrowed to 32 bits, which is enough for the int32_t command ids used here.
    RepeatMsg().SetAndRecord(aMsg, uint32_t(aWParam), aTyp, aData, 2);
}
