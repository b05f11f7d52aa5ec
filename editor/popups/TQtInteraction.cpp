/*
 * Answers the program's requests for boxes, progress, beep and cursor with Qt widgets. Each box is
 * built on the stack or inside a call and takes its parent from TBoxOwner::Current() at that
 * moment, so a caller must name its window beforehand. Progress differs: the returned object owns
 * its dialog and keeps it until released. InstallQtInteraction hands the object to the current
 * context.
 */
#include "editor/popups/TQtInteraction.h"

#include "editor/popups/MessageBoxes.h"
#include "editor/popups/TBoxOwner.h"
#include "editor/popups/TProcDlg.h"
#include "editor/popups/TTimeOutDlg.h"
#include "platform/draw/TQtEscapeCheck.h"
#include "platform/ModalCounts.h"
#include "platform/TAppContext.h"

#include <QApplication>
#include <QInputDialog>
#include <algorithm>

namespace {

// The progress seam over a shown TProcDlg, closed when the operation lets
// go of it, also on an exception.
class TQtProgress : public TProgress {
public:
    // TProcDlg takes the caption before the text, the reverse of this signature; both are QString,
    // so the compiler would not notice a swap.
    TQtProgress(const QString& text, const QString& caption, bool canAbort)
        : FDlg(std::make_unique<TProcDlg>(TBoxOwner::Current(), caption, text, canAbort))
    {
        FDlg->show();
    }
    ~TQtProgress() override { FDlg->Close(); }
    void SetProzent(double fraction) override { FDlg->SetProzent(fraction); }
    void SetText(const QString& text) override { FDlg->SetText(text); }
    void Check() override { FDlg->Check(); }
    bool Aborted() const override { return FDlg->Aborted(); }
    void ClearAborted() override { FDlg->SetAborted(false); }

private:
    std::unique_ptr<TProcDlg> FDlg;
};

}  // namespace

TQtInteraction::~TQtInteraction()
{
    // Takes our wait cursor off the application's stack if it is still there; otherwise does
    // nothing.
    SetScreenCursor(TScreenCursor::Default);
}

int32_t TQtInteraction::MessageBox(const QString& text, const QString& caption, uint32_t flags)
{
    return QtMessageBox(TBoxOwner::Current(), text, caption, flags);
}

int32_t TQtInteraction::TimeOutBox(const QString& text, const QString& caption, uint32_t flags,
                                   uint32_t timeoutMs)
{
    // Declared before the dialog and so destroyed after it: the phase spans the dialog's whole
    // life.
    TModalPhase phase;
    TTimeOutDlg dlg(TBoxOwner::Current(), caption, text, flags);
    // ShowModal adds a 1000 ms tick to a signed number, so the cap leaves room for it. Uncapped,
    // 0xFFFFFFFF would turn into -1 and the box would end at once.
    return dlg.ShowModal(int32_t(std::min<uint32_t>(timeoutMs, INT32_MAX / 2)));
}

bool TQtInteraction::InputBox(const QString& caption, const QString& prompt, QString& value)
{
    TModalPhase phase;
    QInputDialog dlg(TBoxOwner::Current());
    dlg.setWindowTitle(caption);
    dlg.setLabelText(prompt);
    dlg.setTextValue(value);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    value = dlg.textValue();
    return true;
}

std::unique_ptr<TProgress> TQtInteraction::OpenProgress(const QString& text, const QString& caption,
                                                        bool canAbort)
{
    return std::make_unique<TQtProgress>(text, caption, canAbort);
}

void TQtInteraction::Beep()
{
    QApplication::beep();
}

// The busy count above decides when; here only one override cursor of
// ours is ever on the application's stack.
void TQtInteraction::SetScreenCursor(TScreenCursor cursor)
{
    const bool busy = cursor == TScreenCursor::Busy;
    // Without an application the flag stays unchanged too, so it keeps matching what was really
    // pushed.
    if (busy == FBusyCursor || !QApplication::instance())
        return;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    FBusyCursor = busy;
}

void InstallQtInteraction()
{
    TAppContext::Current().SetUI(std::make_unique<TQtInteraction>());
    SetCurrentEscapeCheck(std::make_unique<TQtEscapeCheck>());
}
