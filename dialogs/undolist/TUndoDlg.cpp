/*
 * Shows the undo and redo steps in a pop-up list and performs the steps up to the line where the
 * left button is released. The constructor fills the list from FList, sizes the window to it and
 * installs one event filter on both the pop-up and the list's viewport. The filter passes moves
 * and releases to LBDoMouseMove and LBDoMouseUp, and a release inside the list runs CanOK, which
 * hands the current row to FList. The current row is thus the state shared by mouse handling,
 * painting and performing. The tool buttons' hints are taken away on opening and given back on
 * hiding or destruction, whichever comes first.
 */
#include "dialogs/undolist/TUndoDlg.h"

#include "platform/TUserInteraction.h"

#include <QFontMetrics>
#include <QHideEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t UndoLineTextIndent = 2;  // pixels
constexpr int32_t UndoLineExtraWidth = 5;  // pixels beyond the widest caption

// Redo lines on the menu-bar colour, undo lines on the window colour; the
// selected line framed; blue for the lines a choice would take.
class TUndoLineDelegate : public QStyledItemDelegate {
public:
    TUndoLineDelegate(QListWidget* list, const TUndoList& lines)
        : QStyledItemDelegate(list), FListWidget(list), FLines(lines)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int32_t row = index.row();
        const QPalette& palette = option.palette;
        painter->save();
        // The background goes first because it covers the whole line; frame and text are drawn
        // over it.
        painter->fillRect(option.rect, FLines.IsRedo(row) ? palette.color(QPalette::Button)
                                                          : palette.color(QPalette::Base));
        const int32_t selected = FListWidget->currentRow();
        if (row == selected) {
            painter->setPen(palette.color(QPalette::Highlight));
            // With a one-pixel pen drawRect reaches one pixel past the width and height, so the
            // rectangle is shrunk to keep the frame inside the line.
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        // The colour depends on the current row as well as on this one, so moving the selection
        // can recolour lines that were not touched.
        painter->setPen(FLines.IsMarked(row, selected) ? QColor(Qt::blue) : palette.color(QPalette::Text));
        painter->drawText(option.rect.adjusted(UndoLineTextIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data().toString());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QFontMetrics metrics(option.font);
        return QSize(metrics.horizontalAdvance(index.data().toString()) + UndoLineTextIndent, metrics.height() + 2);
    }

private:
    QListWidget* FListWidget;
    // Refers to the dialog's own FList, so the list may paint only while that member lives.
    const TUndoList& FLines;
};

}  // namespace

// A pop-up window: the mouse button that opened it, held on the list
// button, goes on into the list, and a click elsewhere closes it.
TUndoDlg::TUndoDlg(QWidget* AOwner, const QPoint& Point, int32_t Align, TDatei& ADatei)
    : TPopupFrm(AOwner, Point, Align, QSize(DesignedWidth, 60)), FList(ADatei)
{
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    SwitchHintsOff(AOwner);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    LBDo = new QListWidget(this);
    LBDo->setObjectName(QStringLiteral("LBDo"));
    LBDo->setFrameStyle(QFrame::Box | QFrame::Plain);
    LBDo->setLineWidth(1);
    LBDo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LBDo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LBDo->setMouseTracking(true);
    LBDo->setItemDelegate(new TUndoLineDelegate(LBDo, FList));
    layout->addWidget(LBDo);
    // The lines have to be in the list before FitToLines can measure them.
    FillList();
    FitToLines(Point, Align);
    // Qt would repaint just the lines that gain or lose the selection; the blue range between them
    // needs the whole viewport.
    connect(LBDo, &QListWidget::currentRowChanged, this, [this] { LBDo->viewport()->update(); });
    setMouseTracking(true);
    installEventFilter(this);
    LBDo->viewport()->installEventFilter(this);
}

TUndoDlg::~TUndoDlg()
{
    RestoreHints();
}

void TUndoDlg::FillList()
{
    LBDo->addItems(FList.Lines());
    // An empty list gives -1 here, which leaves no line selected.
    LBDo->setCurrentRow(FList.FirstSelection());
}

void TUndoDlg::FitToLines(const QPoint& Point, int32_t Align)
{
    const int32_t itemHeight = LBDo->count() > 0 ? LBDo->sizeHintForRow(0) : fontMetrics().height() + 2;
    int32_t widest = DesignedWidth;
    for (int32_t i = 0; i < LBDo->count(); ++i)
        widest = std::max(widest, LBDo->sizeHintForIndex(LBDo->model()->index(i, 0)).width());
    // Both scroll bars are off, so the window must hold every line. The 2 is the frame, one pixel
    // above and below: four lines of 18 pixels give a height of 74. A widest hint of 230 gives a
    // width of 235.
    setFixedSize(widest + UndoLineExtraWidth, LBDo->count() * itemHeight + 2);
    // The base class was given a provisional height of 60, so the window is placed again with its
    // final size.
    PlaceAt(Point, Align);
}

void TUndoDlg::SwitchHintsOff(QWidget* AOwner)
{
    if (AOwner == nullptr)
        return;
    // The buttons are found by object name; one that is missing stays null and is skipped here and
    // in RestoreHints.
    FUndoButton = AOwner->findChild<QToolButton*>(QStringLiteral("TBUndo1"));
    FListButton = AOwner->findChild<QToolButton*>(QStringLiteral("TBUndo2"));
    if (FUndoButton) {
        FUndoHint = FUndoButton->toolTip();
        FUndoButton->setToolTip(QString());
    }
    if (FListButton) {
        FListHint = FListButton->toolTip();
        FListButton->setToolTip(QString());
    }
}

// The list button was pressed but never saw the release, which went into
// the list: it would stay drawn pressed.
void TUndoDlg::RestoreHints()
{
    if (FUndoButton) {
        FUndoButton->setToolTip(FUndoHint);
        // Clearing the pointer makes a second call do nothing, so the destructor cannot overwrite
        // a hint set after the window was hidden.
        FUndoButton = nullptr;
    }
    if (FListButton) {
        FListButton->setDown(false);
        FListButton->setToolTip(FListHint);
        FListButton = nullptr;
    }
}

bool TUndoDlg::CanOK()
{
    // Perform ignores a row of -1, so confirming with no selected line changes nothing and still
    // succeeds.
    FList.Perform(LBDo->currentRow());
    return true;
}

void TUndoDlg::LBDoMouseMove(const QPoint& pos)
{
    const QModelIndex under = LBDo->indexAt(pos);
    // Where there is no line under the mouse, the last selection stays.
    if (under.isValid() && under.row() != LBDo->currentRow())
        LBDo->setCurrentRow(under.row());
}

void TUndoDlg::LBDoMouseUp(const QPoint& pos)
{
    if (!LBDo->viewport()->rect().contains(pos)) {
        SetMyModalResult(MsgBox::IdCancel);
        return;
    }
    // A plain click may bring no move beforehand, so the line under the release is selected before
    // it is performed.
    LBDoMouseMove(pos);
    if (CanOK())
        SetMyModalResult(MsgBox::IdOk);
}

// The pop-up and its list take the mouse wherever it is: positions are
// taken on the screen and read in the list.
bool TUndoDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this || watched == LBDo->viewport()) {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint pos = LBDo->viewport()->mapFromGlobal(mouse->globalPosition().toPoint());
            // Moves without the left button, and releases of other buttons, go on to the base
            // class.
            if (type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton) != 0) {
                LBDoMouseMove(pos);
                return true;
            }
            if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
                LBDoMouseUp(pos);
                return true;
            }
        }
    }
    return TPopupFrm::eventFilter(watched, event);
}

void TUndoDlg::hideEvent(QHideEvent* event)
{
    RestoreHints();
    TPopupFrm::hideEvent(event);
}
