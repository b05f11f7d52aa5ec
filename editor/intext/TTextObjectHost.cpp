/*
 * Default answers to what in-text objects ask of the program, given through windows, message
 * boxes, menus and the macro recorder. Objects reach the one installed host through Current. Hints
 * and passed commands use the window a part already has, while showing words goes through
 * OpenWindow. A part whose window is not a TDChild gets no words shown and no command passed.
 */
#include "editor/intext/TTextObjectHost.h"

#include "dialogs/launchers/DialogLaunchers.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TDCFile.h"
#include "document/text/part/TDateiBasic.h"
#include "editor/macros/MacroRecording.h"
#include "editor/window/TDChild.h"

#include <QApplication>
#include <QCursor>
#include <algorithm>
#include <QMenu>
#include <QMessageBox>
#include <QToolTip>

namespace {

std::unique_ptr<TTextObjectHost>& Installed()
{
    // Made on first use, so Current has a host even when Install was never called.
    static std::unique_ptr<TTextObjectHost> host = std::make_unique<TTextObjectHost>();
    return host;
}

TDChild* WindowOf(TDCFile& F)
{
    return dynamic_cast<TDChild*>(F.OpenWindow());
}

}  // namespace

TTextObjectHost& TTextObjectHost::Current()
{
    return *Installed();
}

void TTextObjectHost::Install(std::unique_ptr<TTextObjectHost> host)
{
    // The previous host is destroyed here, so a reference kept from Current must not be used after
    // an Install.
    Installed() = host ? std::move(host) : std::make_unique<TTextObjectHost>();
}

void TTextObjectHost::ShowHint(TDCFile& F, const QString& Hint)
{
    QWidget* window = nullptr;
    if (TDChild* child = dynamic_cast<TDChild*>(F.Wnd))
        window = child->Client();
    QToolTip::showText(QCursor::pos(), Hint, window);
}

bool TTextObjectHost::Confirm(const QString& Caption, const QString& Text)
{
    // Any answer but Yes counts as a refusal, including closing the box.
    return QMessageBox::question(nullptr, Caption, Text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void TTextObjectHost::SetAndRecord(int32_t Command, int32_t Param)
{
    MacroSetAndRecordCommand(Command, Param);
}

void TTextObjectHost::RecordCommand(int32_t Command, int32_t Param)
{
    MacroRecordCommand(Command, Param);
}

void TTextObjectHost::ShowMainTextWords(TDCFile& F, int32_t W1, int32_t W2)
{
    TDateiBasic* d = F.Datei();
    TTxtFile* txt = d ? dynamic_cast<TTxtFile*>(d->TxtFile()) : nullptr;
    if (txt == nullptr)
        return;
    int32_t from = 0, to = 0;
    // A W2 below W1 stands for the single word W1: 12 and -1 look up 12 to 12. Synchronize still
    // gets W2 as it came.
    txt->Wort2Pos(W1, std::max(W1, W2), from, to);
    if (TDChild* w = WindowOf(*txt)) {
        w->Synchronize(W1, W2, false);
        // Words without a valid range in the text leave caret and mark alone; the window has been
        // synchronized all the same.
        if (from >= 0 && to >= from)
            w->SetCaretMark(to, from);
    }
}

void TTextObjectHost::ShowPartWord(TDCFile& Part, int32_t W)
{
    if (TDChild* w = WindowOf(Part))
        w->Synchronize(W, W, false);
}

bool TTextObjectHost::WindowCommand(TDCFile& F, int32_t Command, int32_t A, int32_t B)
{
    // The windows' own reference, chapter and header commands come with
    // their dialogs; until then no window takes them.
    return false;
}

void TTextObjectHost::PopupMenu(QMenu& Menu, QPoint P)
{
    // popup returns at once, before a choice is made, so the caller must keep Menu alive beyond
    // this call.
    Menu.popup(P);
}

void TTextObjectHost::PassCommand(TDCFile& F, int32_t Command)
{
    if (TDChild* child = dynamic_cast<TDChild*>(F.Wnd))
        child->PerformCommand(Command, 0);
}

bool TTextObjectHost::AskWordShift(int32_t& Count)
{
    return ExecuteReferenceShiftDlg(QApplication::activeWindow(), Count);
}
