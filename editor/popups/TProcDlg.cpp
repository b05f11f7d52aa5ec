/*
 * Shows the progress of an operation that shares its thread with the window and so has to call
 * Check regularly. Check reveals the window after a delay and runs the event pump, which delivers
 * clicks and keys. Those only set VAborted; nothing is interrupted, so the operation must poll
 * Aborted and stop by itself.
 */
#include "editor/popups/TProcDlg.h"

#include "platform/ModalCounts.h"
#include "platform/TAppContext.h"
#include "platform/TEventPump.h"
#include "resources/StringTable.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t InvisibleMs = 300;
constexpr int ClientWidth = 340;
constexpr int ButtonWidth = 75, ButtonHeight = 25;
constexpr QRect TextPanel(0, 0, ClientWidth, 56);
constexpr QRect GaugePanel(8, 60, ClientWidth - 16, 22);
constexpr int ButtonTop = 90;
constexpr int ClientHeight = ButtonTop + ButtonHeight + 8;

uint32_t Ticks()
{
    return TAppContext::Current().Clock().GetTickCount();
}

}  // namespace

TProcDlg::TProcDlg(QWidget* AOwner, const QString& ACaption, const QString& AMess, bool CanAbort)
    : QDialog(AOwner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::MSWindowsFixedSizeDialogHint),
      FOwner(AOwner), FCanAbort(CanAbort), TimeStamp(Ticks())
{
    setWindowTitle(ACaption);
    setModal(false);
    auto* panel = new QFrame(this);
    panel->setGeometry(TextPanel);
    Txt = new QLabel(AMess, panel);
    Txt->setAlignment(Qt::AlignCenter);
    Txt->setWordWrap(true);
    auto* textLayout = new QVBoxLayout(panel);
    textLayout->addWidget(Txt);
    PProzent = new QFrame(this);
    PProzent->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PProzent->setGeometry(GaugePanel);
    Prozent = new QProgressBar(PProzent);
    Prozent->setRange(0, 100);
    Prozent->setValue(0);
    Prozent->setGeometry(PProzent->contentsRect());
    Prozent->setStyleSheet(QStringLiteral(
        "QProgressBar { border: none; text-align: center; background-color: palette(button); }"
        "QProgressBar::chunk { background-color: #87ceeb; }"));
    Abort = new QPushButton(tr("Abort"), this);
    Abort->setGeometry((ClientWidth - ButtonWidth) / 2, ButtonTop, ButtonWidth, ButtonHeight);
    // Only raises the flag; the window stays up until the operation reacts.
    connect(Abort, &QPushButton::clicked, this, [this] { VAborted = true; });
    if (CanAbort) {
        Abort->setDefault(true);
        setFixedSize(ClientWidth, ClientHeight);
    } else {
        Abort->setEnabled(false);
        Abort->hide();
        // QRect::bottom() is top + height - 1, here 81, so the + 1 gives the true lower edge and
        // the window is 87 high; with the button it is 123.
        setFixedSize(ClientWidth, GaugePanel.bottom() + 1 + 5);
    }
    // Invisible until the operation has run for a while.
    setWindowOpacity(0.0);
    // Comes last: if an earlier step throws, the destructor does not run and could not lower the
    // count again.
    RaiseProcDlgCount();
}

TProcDlg::TProcDlg(QWidget* AOwner, int32_t ACaption, int32_t AMess, bool CanAbort)
    : TProcDlg(AOwner, LoadStr(ACaption), LoadStr(AMess), CanAbort)
{
}

TProcDlg::~TProcDlg()
{
    Uncount();
    ReturnFocusToOwner();
}

void TProcDlg::Check()
{
    // The unsigned difference survives a wrap of the tick counter: from 0xFFFFFF00 to 0x00000100
    // it gives 512, which is over the limit.
    if (windowOpacity() < 1.0 && uint32_t(Ticks() - TimeStamp) > InvisibleMs)
        setWindowOpacity(1.0);
    CurrentEventPump().ProcessEvents();
}

void TProcDlg::SetProzent(double P)
{
    // In the default rounding mode 0.125 gives 12.5 and shows 12, while 0.375 gives 37.5 and shows
    // 38. Values outside 0 to 1 are clamped first.
    const double percent = std::nearbyint(std::clamp(P, 0.0, 1.0) * 100.0);
    Prozent->setValue(int(percent));
    // Paints at once instead of waiting for the next Check to run the events.
    Prozent->repaint();
}

void TProcDlg::SetText(const QString& text)
{
    Txt->setText(text);
}

int32_t TProcDlg::Percent() const
{
    return Prozent->value();
}

void TProcDlg::Close()
{
    hide();
    Uncount();
}

void TProcDlg::Uncount()
{
    // Close and the destructor both come here; the flag lets the count drop only once.
    if (!FCounted)
        return;
    FCounted = false;
    LowerProcDlgCount();
}

// The system close command waits until the user has asked to abort: the
// operation must not lose its window while it still runs.
void TProcDlg::closeEvent(QCloseEvent* event)
{
    if (!VAborted) {
        event->ignore();
        return;
    }
    event->accept();
    Close();
}

// Esc and Enter press Abort where there is one, and never close the window.
void TProcDlg::keyPressEvent(QKeyEvent* event)
{
    const bool altF4 = event->key() == Qt::Key_F4 && event->modifiers() == Qt::AltModifier;
    if (altF4) {
        // Without a window manager nobody turns Alt+F4 into a close request.
        close();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape: case Qt::Key_Return: case Qt::Key_Enter:
        if (FCanAbort)
            VAborted = true;
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// QDialog's own version would hide the window; the empty body leaves that to Close.
void TProcDlg::reject()
{
}

// An owner that is going has hidden itself before it frees its children.
void TProcDlg::ReturnFocusToOwner()
{
    if (!FOwner || !FOwner->isVisible())
        return;
    // An active MDI child gets the focus itself; the owner is activated only when there is none.
    if (auto* area = FOwner->findChild<QMdiArea*>(); area && area->activeSubWindow()) {
        area->activeSubWindow()->setFocus();
        return;
    }
    FOwner->activateWindow();
}
