#include "editor/popups/TTimeOutDlg.h"

#include "platform/TUserInteraction.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

namespace {

constexpr uint32_t TickMs = 1000;
constexpr int IconSize = 24;
constexpr int TextLeft = 48;
constexpr int Margin = 12;
constexpr int MinTextWidth = 200;   // designed width of the label
constexpr int MaxTextWidth = 560;   // beyond this a long text wraps
constexpr int BelowText = 65;       // countdown line and buttons
constexpr int RightOfText = 5;
constexpr int MinClientWidth = 280;
constexpr int TimeOutDlgButtonWidth = 75, TimeOutDlgButtonHeight = 25;

}  // namespace

TTimeOutDlg::TTimeOutDlg(QWidget* owner, const QString& caption, const QString& text, uint32_t flags)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      BOK(new QPushButton(tr("OK"), this)),
      BCancel(new QPushButton(tr("Cancel"), this)),
      LText(new QLabel(text, this)),
      LTimeLeft(new QLabel(this)),
      Image(new QLabel(this)),
      FTimer(NewTimer(TickMs, [this] { TimerTimer(); }))
{
    setWindowTitle(caption);
    LText->setWordWrap(true);
    LText->setTextFormat(Qt::PlainText);
    BOK->setDefault(true);
    SetIcon(flags);
    SetButtons(flags);
    connect(BOK, &QPushButton::clicked, this, [this] { Finish(FOKResult); });
    connect(BCancel, &QPushButton::clicked, this, [this] { Finish(FCancelResult); });
    FitToText();
}

TTimeOutDlg::~TTimeOutDlg() = default;

void TTimeOutDlg::SetIcon(uint32_t flags)
{
    static const QStyle::StandardPixmap icons[] = {
        QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxQuestion,
        QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxInformation};
    const uint32_t kind = flags & 0xF0;
    FIconIndex = (kind >= 0x10 && kind <= 0x40) ? int32_t(kind >> 4) - 1 : -1;
    if (FIconIndex < 0) {
        Image->hide();
        return;
    }
    Image->setPixmap(style()->standardIcon(icons[FIconIndex], nullptr, this).pixmap(IconSize, IconSize));
    Image->setGeometry(Margin, Margin, IconSize, IconSize);
}

// Abort/Retry/Ignore and Yes/No/Cancel have no place here; such a box
// becomes a single OK, which is why no caller may ask for them.
void TTimeOutDlg::SetButtons(uint32_t flags)
{
    using namespace MsgBox;
    const uint32_t kind = flags & ButtonMask;
    Q_ASSERT(kind != AbortRetryIgnore && kind != YesNoCancel);
    if (kind == YesNo) {
        BOK->setText(tr("&Yes"));
        BCancel->setText(tr("&No"));
        FOKResult = IdYes;
        FCancelResult = IdNo;
    } else if (kind == RetryCancel) {
        BOK->setText(tr("&Retry"));
        FOKResult = IdRetry;
    } else if (kind != OkCancel) {
        BCancel->hide();
    }
}

// The label keeps its designed width for short texts and grows for long
// ones up to a limit, past which it wraps; the box follows the label.
void TTimeOutDlg::FitToText()
{
    const QRect natural = LText->fontMetrics().boundingRect(QRect(0, 0, 100000, 100000),
                                                            Qt::AlignLeft, LText->text());
    const int textWidth = std::clamp(natural.width() + 2, MinTextWidth, MaxTextWidth);
    const int textHeight = std::max(LText->heightForWidth(textWidth), IconSize);
    LText->setGeometry(TextLeft, Margin, textWidth, textHeight);
    const int bottom = LText->geometry().bottom() + 1;
    const int clientWidth = std::max(LText->geometry().right() + 1 + RightOfText, MinClientWidth);
    const int clientHeight = bottom + BelowText;
    LTimeLeft->setGeometry(TextLeft, bottom + 10, textWidth, 16);
    const int buttonTop = clientHeight - 8 - TimeOutDlgButtonHeight;
    const int right = clientWidth - 8;
    BCancel->setGeometry(right - TimeOutDlgButtonWidth, buttonTop, TimeOutDlgButtonWidth, TimeOutDlgButtonHeight);
    const int okRight = BCancel->isHidden() ? right : right - TimeOutDlgButtonWidth - 6;
    BOK->setGeometry(okRight - TimeOutDlgButtonWidth, buttonTop, TimeOutDlgButtonWidth, TimeOutDlgButtonHeight);
    setFixedSize(clientWidth, clientHeight);
}

int32_t TTimeOutDlg::ShowModal(int32_t timeOutMs)
{
    FTimer->SetInterval(TickMs);
    TimeOut = timeOutMs + int32_t(TickMs);
    TimerTimer();
    if (FFinished)
        return int32_t(result());
    FTimer->Start();
    exec();
    FTimer->Stop();
    return int32_t(result());
}

// A time-out of 2500 shows 2, 1 and 0; the last tick is shortened so that
// it falls exactly at the end.
void TTimeOutDlg::TimerTimer()
{
    TimeOut -= int32_t(FTimer->Interval());
    LTimeLeft->setText(tr("Closes in %1 s").arg(TimeOut / 1000));
    if (TimeOut > 0 && TimeOut < int32_t(FTimer->Interval()))
        FTimer->SetInterval(uint32_t(TimeOut));
    if (TimeOut <= 0)
        Finish(TimeUpResult());
}

int32_t TTimeOutDlg::TimeUpResult() const
{
    return BCancel->isHidden() ? FOKResult : FCancelResult;
}

void TTimeOutDlg::Finish(int32_t result)
{
    FFinished = true;
    FTimer->Stop();
    done(result);
}

// Esc presses the second button when it is shown, else OK; the close
// button of the frame answers Cancel.
void TTimeOutDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Finish(TimeUpResult());
        return;
    }
    QDialog::keyPressEvent(event);
}

void TTimeOutDlg::reject()
{
    Finish(MsgBox::IdCancel);
}
