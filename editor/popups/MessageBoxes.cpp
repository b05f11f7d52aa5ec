/*
 * Shows message and input boxes whose options and answers are MsgBox flags and ids. QtMessageBox
 * builds a Qt box itself, translating the flags on the way in and the clicked button on the way
 * out. The Res functions load their texts from the string table and hand them to the current
 * TUserInteraction instead. The Ctl variants first go from a control to its window and then share
 * the Wnd code.
 */
#include "editor/popups/MessageBoxes.h"

#include "editor/FormatText.h"
#include "editor/popups/TBoxOwner.h"
#include "platform/ModalCounts.h"
#include "platform/TAppContext.h"
#include "resources/StringTable.h"

#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <algorithm>

namespace {

QWidget* OwnerOf(QWidget* control)
{
    return control ? control->window() : nullptr;
}

TUserInteraction& UI()
{
    return TAppContext::Current().UI();
}

// Unused places in the order hold NoButton, which QtMessageBox checks before setting a default.
struct TButtonSet {
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton order[3];  // in the order DefButton2/3 count
};

TButtonSet ButtonsOf(uint32_t flags)
{
    using B = QMessageBox;
    switch (flags & MsgBox::ButtonMask) {
    case MsgBox::OkCancel: return {B::Ok | B::Cancel, {B::Ok, B::Cancel, B::NoButton}};
    case MsgBox::AbortRetryIgnore:
        return {B::Abort | B::Retry | B::Ignore, {B::Abort, B::Retry, B::Ignore}};
    case MsgBox::YesNoCancel: return {B::Yes | B::No | B::Cancel, {B::Yes, B::No, B::Cancel}};
    case MsgBox::YesNo: return {B::Yes | B::No, {B::Yes, B::No, B::NoButton}};
    case MsgBox::RetryCancel: return {B::Retry | B::Cancel, {B::Retry, B::Cancel, B::NoButton}};
    // An unlisted button value still gives a box that can be answered, with OK alone.
    default: return {B::Ok, {B::Ok, B::NoButton, B::NoButton}};
    }
}

QMessageBox::Icon IconOf(uint32_t flags)
{
    // The four icon bits are compared as one value, so a combination that matches no case shows no
    // icon.
    switch (flags & 0xF0) {
    case MsgBox::IconError: return QMessageBox::Critical;
    case MsgBox::IconQuestion: return QMessageBox::Question;
    case MsgBox::IconWarning: return QMessageBox::Warning;
    case MsgBox::IconInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

int32_t ResultOf(QMessageBox::StandardButton button)
{
    using B = QMessageBox;
    switch (button) {
    case B::Ok: return MsgBox::IdOk;
    case B::Cancel: return MsgBox::IdCancel;
    case B::Abort: return MsgBox::IdAbort;
    case B::Retry: return MsgBox::IdRetry;
    case B::Ignore: return MsgBox::IdIgnore;
    case B::Yes: return MsgBox::IdYes;
    case B::No: return MsgBox::IdNo;
    default: return 0;
    }
}

}  // namespace

int32_t QtMessageBox(QWidget* owner, const QString& text, const QString& caption, uint32_t flags)
{
    TModalPhase phase;
    const TButtonSet set = ButtonsOf(flags);
    QMessageBox box(IconOf(flags), caption, text, set.buttons, owner);
    // DefButton3 is tested first and wins if both bits are set. YesNo with DefButton2 gives index
    // 1, which is No; OkCancel with DefButton3 reaches NoButton, and the choice is left to Qt.
    const int defaultIndex = (flags & MsgBox::DefButton3) ? 2 : (flags & MsgBox::DefButton2) ? 1 : 0;
    if (set.order[defaultIndex] != QMessageBox::NoButton)
        box.setDefaultButton(set.order[defaultIndex]);
    box.exec();
    // Closed without a button: Cancel where the box has one, else what
    // nobody clicking gets.
    QAbstractButton* clicked = box.clickedButton();
    if (!clicked)
        return set.buttons.testFlag(QMessageBox::Cancel) ? MsgBox::IdCancel : DefaultButtonOf(flags);
    return ResultOf(box.standardButton(clicked));
}

int32_t ResMessageBoxWnd(QWidget* owner, int32_t textId, int32_t captionId, uint32_t flags)
{
    // Both objects must live until the box returns, so they are named locals rather than
    // temporaries. Flag bits above the low 16 are not passed on.
    TModalPhase phase;
    TBoxOwner boxOwner(owner);
    return UI().MessageBox(LoadStr(textId), LoadStr(captionId), flags & 0xFFFF);
}

int32_t ResMessageBoxCtl(QWidget* control, int32_t textId, int32_t captionId, uint32_t flags)
{
    return ResMessageBoxWnd(OwnerOf(control), textId, captionId, flags);
}

int32_t ResFmtMessageBoxWnd(QWidget* owner, int32_t formatId, int32_t captionId, uint32_t flags,
                            const QVariantList& args)
{
    TModalPhase phase;
    TBoxOwner boxOwner(owner);
    // Only the text is a format filled from args; the caption is used as loaded.
    const QString text = FormatText(LoadStr(formatId), args);
    return UI().MessageBox(text, LoadStr(captionId), flags & 0xFFFF);
}

int32_t ResFmtMessageBoxCtl(QWidget* control, int32_t formatId, int32_t captionId, uint32_t flags,
                            const QVariantList& args)
{
    return ResFmtMessageBoxWnd(OwnerOf(control), formatId, captionId, flags, args);
}

int32_t ResFmtTimeOutMessageBox(QWidget* owner, int32_t formatId, int32_t captionId, uint32_t flags,
                                const QVariantList& args, int32_t timeOutMs)
{
    TBoxOwner boxOwner(owner);
    const QString text = FormatText(LoadStr(formatId), args);
    // A negative time becomes 0 before the cast, since -1 as unsigned would be 4294967295 ms,
    // about 49 days.
    return UI().TimeOutBox(text, LoadStr(captionId), flags & 0xFFFF, uint32_t(std::max(timeOutMs, 0)));
}

bool ResInputQuery(int32_t captionId, int32_t promptId, QString& text)
{
    // InputBox takes the caption first, unlike MessageBox, which takes the text first.
    return UI().InputBox(LoadStr(captionId), LoadStr(promptId), text);
}

QString ResInputBox(int32_t captionId, int32_t promptId, const QString& defaultText)
{
    // The box edits a copy, so cancelling returns the default untouched, while an empty text
    // confirmed with OK comes back empty.
    QString text = defaultText;
    return ResInputQuery(captionId, promptId, text) ? text : defaultText;
}
