/*
 * Edits a TCounter through a form and a column of level rows. The constructor fills the widgets
 * from the counter; adding and removing levels then changes only FFrames, whose order is the level
 * order. OKBtnClick writes everything back and rebuilds the levels from the rows, so a cancelled
 * dialog leaves the counter untouched.
 */
#include "dialogs/counters/TCounterDlg.h"

#include "dialogs/counters/TCounterLevelFrame.h"
#include "dialogs/launchers/DialogButtons.h"
#include "document/format/TDateiFormat.h"
#include "editor/TQRXUnicodeEdit.h"
#include "editor/counters/TCounter.h"
#include "platform/TAppContext.h"
#include "platform/TClock.h"
#include "resources/StringTable.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int32_t CounterNoneText = 271;  // "- None -"
constexpr int32_t CounterHelpContext = 5071;
constexpr int32_t CounterFontRows = 32;
// Item data of the "- None -" entry. Choosing that entry is a given value, unlike leaving the box
// unselected.
constexpr int32_t CounterNoneId = 0;

}  // namespace

TCounterDlg::TCounterDlg(QWidget* owner, TCounter& counter, const TDateiFormat* format)
    : QDialog(owner), FCounter(counter)
{
    setWindowTitle(tr("Numbering"));
    setProperty("HelpContext", CounterHelpContext);
    EName = new QLineEdit(this);
    EName->setObjectName(QStringLiteral("EName"));
    EName->setText(counter.Name);
    MakeFontTemplateBox(format);
    // Must come before ColumnHeader, which reads the margins and frame width of the widgets made
    // here.
    MakeLevelRows();
    BAdd = new QPushButton(tr("&Add Level"), this);
    auto* buttons = AddOkCancelHelp(this, OKBtn, CancelBtn, HelpBtn);

    auto* form = new QFormLayout;
    form->addRow(tr("&Name"), EName);
    form->addRow(tr("Font &Template"), CBFontVorl);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(BAdd);
    bottom->addStretch();
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(ColumnHeader());
    layout->addWidget(SBLevels, 1);
    layout->addLayout(bottom);
    resize(680, 320);

    connect(BAdd, &QPushButton::clicked, this, &TCounterDlg::BAddClick);
    connect(OKBtn, &QPushButton::clicked, this, &TCounterDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// A template is selected only when the counter gives one; otherwise the
// box stays unselected and the counter keeps taking the one before.
void TCounterDlg::MakeFontTemplateBox(const TDateiFormat* format)
{
    CBFontVorl = new QComboBox(this);
    CBFontVorl->setObjectName(QStringLiteral("CBFontVorl"));
    CBFontVorl->setMaxVisibleItems(CounterFontRows);
    CBFontVorl->addItem(LoadStr(CounterNoneText), CounterNoneId);
    if (format != nullptr)
        for (const TFontVorl& vorl : format->FontVorl)
            CBFontVorl->addItem(vorl.Name, vorl.ID);
    const bool given = (FCounter.Reset & TCounter::FontGiven) != 0;
    CBFontVorl->setCurrentIndex(given ? CBFontVorl->findData(FCounter.FontVorl) : -1);
}

void TCounterDlg::MakeLevelRows()
{
    auto* rows = new QWidget;
    FLevelRows = new QVBoxLayout(rows);
    FLevelRows->setAlignment(Qt::AlignTop);
    SBLevels = new QScrollArea(this);
    SBLevels->setWidgetResizable(true);
    SBLevels->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Set before the loop because AddFrame takes the scroll box's widget as the parent of each
    // row.
    SBLevels->setWidget(rows);
    for (const TCounterLevel& level : FCounter.Levels)
        AddFrame()->Init(level);
}

// The titles stand over the boxes of the rows below, which lie inside the
// scroll box's frame and margins.
QWidget* TCounterDlg::ColumnHeader()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    const QMargins inner = FLevelRows->contentsMargins();
    const int32_t frame = SBLevels->frameWidth();
    // With a layout margin of 9 and a frame of 1, the titles start 10 pixels in, level with the
    // rows.
    row->setContentsMargins(inner.left() + frame, 0, inner.right() + frame, 0);
    row->addWidget(new QLabel(tr("Number Type"), header), 1);
    for (const char* title : {"Preceded by", "Start From", "Followed by"}) {
        auto* label = new QLabel(tr(title), header);
        label->setFixedWidth(TCounterLevelFrame::EditWidth);
        row->addWidget(label);
    }
    auto* remove = new QLabel(tr("Remove"), header);
    remove->setFixedWidth(TCounterLevelFrame::RemoveWidth);
    remove->setAlignment(Qt::AlignCenter);
    row->addWidget(remove);
    return header;
}

TCounterLevelFrame* TCounterDlg::AddFrame()
{
    auto* frame = new TCounterLevelFrame(SBLevels->widget());
    const uint32_t ticks = TAppContext::Current().Clock().GetTickCount();
    // The count is taken before the row is added, so a third row at tick 5000 becomes "L25000".
    // The count alone would repeat after a removal, hence the ticks.
    frame->setObjectName(QStringLiteral("L%1%2").arg(FFrames.size()).arg(ticks));
    FLevelRows->addWidget(frame);
    FFrames.push_back(frame);
    connect(frame, &TCounterLevelFrame::RemoveRequested, this, &TCounterDlg::RemoveFrame);
    return frame;
}

// A new level most often follows the last one after a full stop.
void TCounterDlg::BAddClick()
{
    // Only an empty box gets the full stop; text already entered there is kept.
    if (!FFrames.empty() && FFrames.back()->EAfter->text().isEmpty())
        FFrames.back()->EAfter->setText(QStringLiteral("."));
    AddFrame()->Init(TCounterLevel());
}

void TCounterDlg::RemoveFrame(TCounterLevelFrame* frame)
{
    if (FFrames.size() <= 1)
        return;
    // A row that has already left the list is ignored.
    const auto at = std::find(FFrames.begin(), FFrames.end(), frame);
    if (at == FFrames.end())
        return;
    // Taken out of the list first, so that OK no longer writes this level.
    FFrames.erase(at);
    frame->hide();
    // The request comes from a signal of the row itself, whose code is still running. Deletion
    // therefore waits for the event loop, and hide makes the row vanish at once.
    frame->deleteLater();
}

void TCounterDlg::OKBtnClick()
{
    const QString name = EName->text().trimmed();
    // A name of blanks only counts as empty: the dialog stays open and nothing has been written
    // yet.
    if (name.isEmpty())
        return;
    FCounter.Name = name;
    // Reset holds the flags for what the counter gives itself. Starting from 0 drops a FontGiven
    // flag that no longer applies.
    FCounter.Reset = 0;
    // "- None -" is row 0 and so sets the flag with ID 0; only the unselected box, at -1, leaves
    // the template not given.
    if (CBFontVorl->currentIndex() >= 0) {
        FCounter.Reset |= TCounter::FontGiven;
        FCounter.FontVorl = CBFontVorl->currentData().toInt();
    }
    FCounter.Levels.clear();
    for (const TCounterLevelFrame* frame : FFrames) {
        TCounterLevel level;
        frame->OK(level);
        FCounter.Levels.push_back(level);
    }
    // Comes last, so the counter is complete when exec returns Accepted.
    accept();
}
