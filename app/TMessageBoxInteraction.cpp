/*
 * Turns a MsgBox flag word into a Qt box and the clicked button back into an Id answer. MessageBox
 * and TimeOutBox build the box and share Ask, which runs it modally and maps buttons to answers
 * through the list from ButtonsOf. FBusy is the only state this class keeps between calls.
 */
#include "app/TMessageBoxInteraction.h"

#include "app/TMainForm.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

QMessageBox::Icon IconOf(uint32_t flags)
{
    // The icon is one value in bits 4 to 7, so the whole field is compared, not single bits.
    switch (flags & 0xF0) {
    case MsgBox::IconError: return QMessageBox::Critical;
    case MsgBox::IconQuestion: return QMessageBox::Question;
    case MsgBox::IconWarning: return QMessageBox::Warning;
    case MsgBox::IconInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

struct TButtonAnswer {
    QMessageBox::StandardButton button;
    int32_t answer;
};

std::vector<TButtonAnswer> ButtonsOf(uint32_t flags)
{
    using namespace MsgBox;
    switch (flags & ButtonMask) {
    case OkCancel: return {{QMessageBox::Ok, IdOk}, {QMessageBox::Cancel, IdCancel}};
    case AbortRetryIgnore: return {{QMessageBox::Abort, IdAbort}, {QMessageBox::Retry, IdRetry}, {QMessageBox::Ignore, IdIgnore}};
    case YesNoCancel: return {{QMessageBox::Yes, IdYes}, {QMessageBox::No, IdNo}, {QMessageBox::Cancel, IdCancel}};
    case YesNo: return {{QMessageBox::Yes, IdYes}, {QMessageBox::No, IdNo}};
    case RetryCancel: return {{QMessageBox::Retry, IdRetry}, {QMessageBox::Cancel, IdCancel}};
    default: return {{QMessageBox::Ok, IdOk}};
    }
}

// Shows the box; closing it without a button gives Cancel where there is
// one, else the default answer.
int32_t Ask(QMessageBox& box, uint32_t flags)
{
    const std::vector<TButtonAnswer> buttons = ButtonsOf(flags);
    QMessageBox::StandardButtons all;
    for (const TButtonAnswer& b : buttons)
        all |= b.button;
    box.setStandardButtons(all);
    const int32_t fallback = DefaultButtonOf(flags);
    for (const TButtonAnswer& b : buttons)
        if (b.answer == fallback)
            box.setDefaultButton(b.button);
    const int clicked = box.exec();
    for (const TButtonAnswer& b : buttons)
        if (b.button == clicked)
            return b.answer;
    // No listed button was clicked: a plain Ok box answers IdOk, every other set IdCancel, even
    // Yes/No, which shows no Cancel button.
    return (flags & MsgBox::ButtonMask) == MsgBox::Ok ? MsgBox::IdOk : MsgBox::IdCancel;
}

}  // namespace

int32_t TMessageBoxInteraction::MessageBox(const QString& text, const QString& caption, uint32_t flags)
{
    QMessageBox box(IconOf(flags), caption, text, QMessageBox::NoButton, MainForm());
    return Ask(box, flags);
}

int32_t TMessageBoxInteraction::TimeOutBox(const QString& text, const QString& caption, uint32_t flags,
                                           uint32_t timeoutMs)
{
    QMessageBox box(IconOf(flags), caption, text, QMessageBox::NoButton, MainForm());
    bool timedOut = false;
    // With the box as context object the timer dies with it, so an early answer leaves no callback
    // holding references to dead locals.
    QTimer::singleShot(int(timeoutMs), &box, [&box, &timedOut] {
        timedOut = true;
        box.reject();
    });
    const int32_t answer = Ask(box, flags);
    // The flag overrides Ask's answer: a timed-out box with only Ok would otherwise return IdOk,
    // as if the user had agreed.
    return timedOut ? MsgBox::IdCancel : answer;
}

bool TMessageBoxInteraction::InputBox(const QString& caption, const QString& prompt, QString& value)
{
    bool ok = false;
    const QString text = QInputDialog::getText(MainForm(), caption, prompt, QLineEdit::Normal, value, &ok);
    // Cancelling leaves the caller's value untouched; an empty text confirmed with Ok does replace
    // it.
    if (ok)
        value = text;
    return ok;
}

void TMessageBoxInteraction::Beep()
{
    QApplication::beep();
}

void TMessageBoxInteraction::SetScreenCursor(TScreenCursor cursor)
{
    const bool busy = cursor == TScreenCursor::Busy;
    // Qt stacks override cursors, so each set needs exactly one restore. Busy twice and then
    // another cursor gives one set and one restore.
    if (busy == FBusy)
        return;
    FBusy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}
