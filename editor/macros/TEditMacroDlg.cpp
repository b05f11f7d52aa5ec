/*
 * Shows a macro as a grid of commands that can be moved, deleted, wrapped in loops, recorded into
 * and edited. FRows holds the message of each grid row, so an insertion, deletion or move has to
 * change the vector and the grid in step, after which IndentRows rebuilds the blanks. The current
 * row decides what UpdateSettings shows, and the field handlers write straight back into that
 * row's message. Playing and saving work on a temporary macro built by GridToMacro; Apply and OK
 * use the same method to write the edited macro. A timer keeps the record button in line with the
 * program's recorder.
 */
#include "editor/macros/TEditMacroDlg.h"

#include "core/SystemHelpers.h"
#include "dialogs/formatdescription/FormatDescription.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "editor/macros/MacroIds.h"
#include "platform/TAppContext.h"
#include "platform/TTimer.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

using namespace MacroIds;

namespace {

// Numbers in the string table; the title's text may hold a %s for the file name.
constexpr int32_t EditMacroTitle = 474;
constexpr int32_t StopCaption = 475;
constexpr int32_t RecordCaption = 376;
// The stop pictures swap at each tick, so a full blink takes 600 ms.
constexpr int32_t TimerMs = 300;

// The record button's pictures: 2 a red dot, 3 and 4 a stop square in two
// shades, so that the button blinks while recording.
QIcon RecordIcon(int32_t picture)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (picture == 2) {
        painter.setBrush(QColor(200, 0, 0));
        painter.drawEllipse(QRectF(2, 2, 12, 12));
    } else {
        painter.setBrush(picture == 3 ? QColor(200, 0, 0) : QColor(90, 0, 0));
        painter.drawRect(QRectF(3, 3, 10, 10));
    }
    return QIcon(pixmap);
}

// Leading and trailing characters below 33 removed.
QString Trimmed(const QString& text)
{
    // Works from both ends towards the middle; a text made up of such characters ends with first
    // equal to last and gives an empty string.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() < 33)
        ++first;
    while (last > first && text.at(last - 1).unicode() < 33)
        --last;
    return text.mid(first, last - first);
}

// Reads a decimal field as 32 bits. The low half of the 64-bit value is kept, so 4294967295
// becomes -1, and a caller that casts it back to unsigned gets 4294967295 again. Empty text, or a
// number too long for 64 bits, gives 0.
int32_t NumberOf(const QString& text)
{
    bool ok = false;
    const int64_t value = text.toLongLong(&ok);
    return ok ? int32_t(uint32_t(value)) : 0;
}

// Puts arg in place of the first %s; a format without one comes back unchanged. Percent signs
// inside arg are not interpreted, which matters for file names.
QString FillArg(const QString& format, const QString& arg)
{
    QString text = format;
    const qsizetype at = text.indexOf(QStringLiteral("%s"));
    if (at >= 0)
        text.replace(at, 2, arg);
    return text;
}

// What a command carries, in words: a format as its description (every
// attribute named, margins included), nothing for the other kinds.
QString SettingsText(const TMacroMsg& msg)
{
    if (msg.Typ() == rm_Absatz) {
        const TAbsatz absatz = msg.AsAbsatz();
        return DescribeFormat(QString(), QString(), &absatz, nullptr, true, true);
    }
    if (msg.Typ() == rm_Schrift) {
        const TSchrift schrift = msg.AsSchrift();
        return DescribeFormat(QString(), QString(), nullptr, &schrift, true, true);
    }
    return QString();
}


// A recorded format in its own dialog: paragraph formats with their margin
// parts, OpenType offered and deleted tabs removed; character formats with
// OpenType offered and grayed states allowed; sections without a document
// format or part, as a recorded section belongs to none.
bool EditMacroSettings(QWidget* owner, TMacroMsg& msg)
{
    if (msg.Typ() == rm_Absatz) {
        TAbsatz absatz = msg.AsAbsatz();
        // A cancelled dialog returns before the message is written. The branches below follow the
        // same pattern: take the value out, edit it, store it on confirmation.
        if (!ExecuteAbsatzDlg(owner, absatz, 0, true, 1))
            return false;
        msg.SetAsAbsatz(absatz);
        return true;
    }
    if (msg.Typ() == rm_Schrift) {
        TSchrift schrift = msg.AsSchrift();
        if (!ExecuteSchriftDlg(owner, schrift, 1, 1))
            return false;
        msg.SetAsSchrift(schrift);
        return true;
    }
    if (msg.Typ() == rm_Abschnitt) {
        TAbschnitt abschnitt = msg.AsAbschnitt();
        if (ExecuteAbschnittDlg(owner, abschnitt, nullptr, nullptr, 0) != QDialog::Accepted)
            return false;
        msg.SetAsAbschnitt(abschnitt);
        return true;
    }
    if (msg.Typ() == rm_Chapter) {
        TChapter chapter = msg.AsChapter();
        if (ExecuteChapterDlg(owner, chapter) != QDialog::Accepted)
            return false;
        msg.SetAsChapter(chapter);
        return true;
    }
    if (msg.Typ() == rm_Footnote) {
        TFootnote footnote = msg.AsFootnote();
        if (!ExecuteFootnoteDlg(owner, footnote))
            return false;
        msg.SetAsFootnote(footnote);
        return true;
    }
    // Kinds without a dialog here count as not confirmed, so BSettingsClick leaves the message as
    // it was.
    return false;
}

}  // namespace

// Copies the messages of AM into rows and starts the button's timer. AM is kept by reference for
// Apply, OK and the file name, so it has to outlive the dialog, which stays open after the
// constructor's caller has gone on.
TEditMacroDlg::TEditMacroDlg(QWidget* AOwner, TRepeatMsg& AM) : QDialog(AOwner), M(AM)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    BuildControls();
    resize(434, 465);
    setMinimumSize(434, 275);
    SetFileName(AM.Filename());
    for (int32_t i = 0; i < AM.nMsg(); ++i)
        InsertMsg(RowCount(), AM.Msg(i).Clone());
    IndentRows();
    if (RowCount() > 0)
        SetCurrentRow(0);
    // Called directly as well, because an empty macro causes no change of the current cell and the
    // fields and tabs would stay as BuildControls left them.
    UpdateSettings();
    Timer = NewTimer(TimerMs, [this] { TimerTimer(); });
    Timer->Start();
}

// Covers a dialog deleted without being closed, for example together with its owner. The recorder
// must not keep a pointer to a client that is gone.
TEditMacroDlg::~TEditMacroDlg()
{
    StopOwnRecording();
}

// Creates and connects the controls. Signals that also fire on changes made by code need the
// Updating guard in their handlers; the string field and the check boxes use signals that come
// from the user alone.
void TEditMacroDlg::BuildControls()
{
    SGCommands = new QTableWidget(0, 2, this);
    SGCommands->horizontalHeader()->hide();
    SGCommands->verticalHeader()->hide();
    SGCommands->verticalHeader()->setDefaultSectionSize(15);
    SGCommands->horizontalHeader()->setMinimumSectionSize(0);
    SGCommands->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    SGCommands->horizontalHeader()->setStretchLastSection(true);
    SGCommands->setColumnWidth(0, 16);
    SGCommands->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One unbroken block can be selected, as moving and looping work on a first and a last row.
    SGCommands->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // The captions are derived from the messages, so they can't be typed over.
    SGCommands->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGCommands->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SGCommands->setShowGrid(false);
    SGCommands->setWordWrap(false);
    // Lets eventFilter see the Delete key before the grid does.
    SGCommands->installEventFilter(this);
    connect(SGCommands, &QTableWidget::currentCellChanged, this, [this] { UpdateSettings(); });

    auto* commandsLabel = new QLabel(QStringLiteral("&Commands:"), this);
    commandsLabel->setBuddy(SGCommands);

    const auto button = [this](const char* name, const QString& text, void (TEditMacroDlg::*slot)()) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // Keeps Enter in an edit field from pressing one of these buttons, as a dialog would
        // otherwise do.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    auto* side = new QVBoxLayout;
    side->addWidget(button("BUp", QStringLiteral("&Up    "), &TEditMacroDlg::BUpClick));
    side->addWidget(button("BDown", QStringLiteral("&Down"), &TEditMacroDlg::BDownClick));
    side->addWidget(button("BInsert", QStringLiteral("&Insert..."), &TEditMacroDlg::BInsertClick));
    side->addWidget(button("BLoop", QStringLiteral("Loop"), &TEditMacroDlg::BLoopClick));
    side->addSpacing(12);
    side->addWidget(button("BSave", QStringLiteral("&Save"), &TEditMacroDlg::BSaveClick));
    side->addWidget(button("BSaveAs", QStringLiteral("&Save &As..."), &TEditMacroDlg::BSaveAsClick));
    side->addWidget(button("BApply", QStringLiteral("Appl&y"), &TEditMacroDlg::BApplyClick));
    side->addSpacing(12);
    QPushButton* play = button("BPlay", QStringLiteral("&Play"), &TEditMacroDlg::BPlayClick);
    play->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    side->addWidget(play);
    BRecord = button("BRecord", LoadStr(RecordCaption), &TEditMacroDlg::BRecordClick);
    BRecord->setIcon(RecordIcon(FRecordPicture));
    side->addWidget(BRecord);
    side->addStretch(1);

    // The pattern also accepts an empty field, which NumberOf reads as 0.
    const auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    EWParam = new QLineEdit(this);
    EWParam->setValidator(digits);
    ELParam = new QLineEdit(this);
    ELParam->setValidator(digits);
    // textChanged also fires when UpdateSettings fills the field; the Updating flag tells the two
    // cases apart.
    connect(EWParam, &QLineEdit::textChanged, this, [this] { EWParamChange(); });
    connect(ELParam, &QLineEdit::textChanged, this, [this] { ELParamChange(); });
    FWParamLabel = new QLabel(QStringLiteral("WParam:"), this);
    FWParamLabel->setBuddy(EWParam);
    FLParamLabel = new QLabel(QStringLiteral("LParam:"), this);
    FLParamLabel->setBuddy(ELParam);
    auto* values = new QHBoxLayout;
    values->addWidget(FWParamLabel);
    values->addWidget(EWParam);
    values->addWidget(FLParamLabel);
    values->addWidget(ELParam);

    PCSettings = new QTabWidget(this);
    PCSettings->setFocusPolicy(Qt::NoFocus);
    PCSettings->setDocumentMode(true);
    // The pages are made without a parent; addTab below hands them to the tab widget, which then
    // owns them.
    PNone = new QWidget;
    PButton = new QWidget;
    auto* buttonPage = new QHBoxLayout(PButton);
    buttonPage->addWidget(button("BSettings", QStringLiteral("S&ettings"), &TEditMacroDlg::BSettingsClick),
                          0, Qt::AlignTop);
    MSettings = new QPlainTextEdit;
    MSettings->setReadOnly(true);
    MSettings->setEnabled(false);
    buttonPage->addWidget(MSettings, 1);
    PString = new QWidget;
    EString = new QLineEdit;
    // textEdited, unlike textChanged, stays silent when the text is set by code.
    connect(EString, &QLineEdit::textEdited, this, [this] { EStringChange(); });
    auto* stringPage = new QVBoxLayout(PString);
    stringPage->addWidget(EString);
    stringPage->addStretch(1);
    PShift = new QWidget;
    BShiftShift = new QCheckBox(QStringLiteral("Shift"));
    BShiftControl = new QCheckBox(QStringLiteral("Control"));
    BShiftAlt = new QCheckBox(QStringLiteral("Alt"));
    auto* shiftPage = new QHBoxLayout(PShift);
    for (QCheckBox* box : {BShiftShift, BShiftControl, BShiftAlt}) {
        connect(box, &QCheckBox::clicked, this, [this] { SettingsCtrlClick(); });
        shiftPage->addWidget(box);
    }
    shiftPage->addStretch(1);
    PCSettings->addTab(PNone, QStringLiteral("None"));
    PCSettings->addTab(PButton, QStringLiteral("Button"));
    PCSettings->addTab(PString, QStringLiteral("String"));
    PCSettings->addTab(PShift, QStringLiteral("Shift"));
    PCSettings->setFixedHeight(110);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(button("OKBtn", QStringLiteral("&OK"), &TEditMacroDlg::OKBtnClick));
    bottom->addWidget(button("CancelBtn", QStringLiteral("Cancel"), &TEditMacroDlg::CancelBtnClick));
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("HelpBtn"));
    help->setEnabled(false);  // help opens by context with F1
    bottom->addWidget(help);

    auto* grid = new QGridLayout(this);
    grid->addWidget(commandsLabel, 0, 0);
    grid->addWidget(SGCommands, 1, 0);
    grid->addLayout(side, 1, 1);
    grid->addLayout(values, 2, 0);
    grid->addWidget(PCSettings, 3, 0, 1, 2);
    grid->addLayout(bottom, 4, 0, 1, 2);
    grid->setRowStretch(1, 1);
}

// Searches by object name through all child widgets, so the button inside the settings page is
// found too. An unknown name gives null.
QPushButton* TEditMacroDlg::Button(const char* name) const
{
    return findChild<QPushButton*>(QString::fromLatin1(name));
}

// ---- rows ----

QString TEditMacroDlg::RowText(int32_t row) const
{
    const QTableWidgetItem* item = SGCommands->item(row, 1);
    return item != nullptr ? item->text() : QString();
}

// The pointer is borrowed from FRows and ends with its row. It is null without a current row, and
// also while a row has been opened by an insertion but not yet filled.
TMacroMsg* TEditMacroDlg::CurrentMsg() const
{
    const int32_t row = CurrentRow();
    return row >= 0 && row < RowCount() ? FRows[size_t(row)].get() : nullptr;
}

int32_t TEditMacroDlg::CurrentRow() const
{
    return SGCommands->currentRow();
}

void TEditMacroDlg::SetCurrentRow(int32_t row)
{
    // The current row moves alone; the selection is set apart.
    if (row >= 0 && row < RowCount())
        SGCommands->setCurrentCell(row, 1, QItemSelectionModel::NoUpdate);
    else
        SGCommands->setCurrentCell(-1, -1, QItemSelectionModel::NoUpdate);
}

void TEditMacroDlg::SelectRows(int32_t first, int32_t last)
{
    SetCurrentRow(first);
    // Drops the old selection so that exactly the new block is left; the current row set above
    // stays.
    SGCommands->clearSelection();
    SGCommands->setRangeSelected(QTableWidgetSelectionRange(first, 0, last, 1), true);
}

std::pair<int32_t, int32_t> TEditMacroDlg::SelectionRange() const
{
    const QList<QTableWidgetSelectionRange> ranges = SGCommands->selectedRanges();
    // Without a selection the current row stands in for it, so the buttons also work on a single
    // row; with neither, both ends are -1.
    if (ranges.isEmpty()) {
        const int32_t row = CurrentRow();
        return {row, row};
    }
    int32_t first = INT32_MAX;
    int32_t last = -1;
    for (const QTableWidgetSelectionRange& range : ranges) {
        first = std::min(first, range.topRow());
        last = std::max(last, range.bottomRow());
    }
    return {first, last};
}

// Gives an existing row its message and caption, creating the cell items on first use. The row
// must already be there in both FRows and the grid, and a message held before is freed.
void TEditMacroDlg::SetRowMsg(int32_t row, std::unique_ptr<TMacroMsg> msg)
{
    // Read before the move, after which msg is null.
    const QString caption = msg->Caption();
    FRows[size_t(row)] = std::move(msg);
    if (SGCommands->item(row, 1) == nullptr)
        SGCommands->setItem(row, 1, new QTableWidgetItem);
    if (SGCommands->item(row, 0) == nullptr) {
        auto* mark = new QTableWidgetItem;
        mark->setBackground(palette().brush(QPalette::Button));
        SGCommands->setItem(row, 0, mark);
    }
    SGCommands->item(row, 1)->setText(caption);
}

// Inserts before row; row equal to RowCount() appends. Positions outside that range and null
// messages are ignored.
void TEditMacroDlg::InsertMsg(int32_t row, std::unique_ptr<TMacroMsg> msg)
{
    if (row < 0 || row > RowCount() || !msg)
        return;
    // The slot is added before the grid grows, so RowCount() covers the new row should the grid
    // report a change meanwhile.
    FRows.insert(FRows.begin() + row, nullptr);
    SGCommands->insertRow(row);
    SetRowMsg(row, std::move(msg));
    IndentRows();
}

// Inserts clones of all messages before row, in their order. The row that stood there moves down
// and keeps its message.
void TEditMacroDlg::InsertMacro(int32_t row, const TRepeatMsg& macro)
{
    // With 4 rows a position of 9 becomes 4, which appends.
    row = std::clamp(row, 0, RowCount());
    for (int32_t i = 0; i < macro.nMsg(); ++i) {
        FRows.insert(FRows.begin() + row + i, nullptr);
        SGCommands->insertRow(row + i);
        SetRowMsg(row + i, macro.Msg(i).Clone());
    }
    IndentRows();
}

// Removes one row and keeps the current row on its message where it can. With row 4 of five
// current, deleting row 1 makes row 3 current; deleting row 4 itself also gives 3, the new last
// row. Deleting the sole row gives -1, no current row.
void TEditMacroDlg::DeleteRow(int32_t row)
{
    if (row < 0 || row >= RowCount())
        return;
    const int32_t current = CurrentRow();
    FRows.erase(FRows.begin() + row);
    SGCommands->removeRow(row);
    const int32_t next = std::min(row < current ? current - 1 : current, RowCount() - 1);
    SetCurrentRow(next);
    IndentRows();
}

// Takes one message out and puts it back at index to, counted after the removal. Both must be
// valid rows. The grid rows stay in place and just get new captions, without blanks, so callers
// run IndentRows afterwards.
void TEditMacroDlg::MoveRow(int32_t from, int32_t to)
{
    auto msg = std::move(FRows[size_t(from)]);
    FRows.erase(FRows.begin() + from);
    FRows.insert(FRows.begin() + to, std::move(msg));
    const int32_t low = std::min(from, to);
    const int32_t high = std::max(from, to);
    for (int32_t row = low; row <= high; ++row)
        SGCommands->item(row, 1)->setText(FRows[size_t(row)]->Caption());
}

// Replaces the content of macro with clones, so later edits in the grid don't reach it, and FRows
// survives when macro is M itself.
void TEditMacroDlg::GridToMacro(TRepeatMsg& macro) const
{
    macro.Clear();
    for (const auto& msg : FRows)
        macro.AddMsg(msg->Clone());
}

// A START LOOP and its END LOOP stand at one depth, the rows between them
// one blank deeper; an END LOOP without START LOOP takes the level below 0,
// and rows get no blanks until it is above 0 again.
void TEditMacroDlg::IndentRows()
{
    // START, A, START, B, END, END get 0, 1, 1, 2, 1 and 0 blanks. An END is drawn one level back
    // before the level itself drops.
    int32_t level = 0;
    for (int32_t row = 0; row < RowCount(); ++row) {
        const TMacroMsg& msg = *FRows[size_t(row)];
        const int32_t blanks = msg.PopLoop() ? level - 1 : level;
        // Old blanks are cut off first, so repeated calls don't add up.
        SGCommands->item(row, 1)->setText(QString(std::max(blanks, 0), u' ') + Trimmed(RowText(row)));
        if (msg.PushLoop())
            ++level;
        else if (msg.PopLoop())
            --level;
    }
}

void TEditMacroDlg::RefreshRowCaption()
{
    if (TMacroMsg* msg = CurrentMsg())
        SGCommands->item(CurrentRow(), 1)->setText(msg->Caption());
}

// The name goes into M at once, unlike the messages, and BSaveClick takes it from there. For the
// title, "list.old.mac" is shortened to "list.old".
void TEditMacroDlg::SetFileName(const QString& name)
{
    M.SetFilename(name);
    setWindowTitle(FillArg(LoadStr(EditMacroTitle), QFileInfo(name).completeBaseName()));
}

// Saves the rows as they stand in the grid, applied or not; an empty grid saves nothing. The name
// is read back from the saved macro, since Save As passes an empty one. If saving fails, the title
// and the name in M stay.
void TEditMacroDlg::SaveList(const QString& name)
{
    if (FRows.empty())
        return;
    TRepeatMsg macro;
    GridToMacro(macro);
    if (macro.SaveMacro(name))
        SetFileName(macro.Filename());
}

// ---- recording ----

void TEditMacroDlg::ShowRecording(bool recording)
{
    // Acts on a change of state alone, so picture 3 or 4 survives the calls during a recording and
    // the blinking goes on.
    if (recording && FRecordPicture == 2) {
        BRecord->setText(LoadStr(StopCaption));
        FRecordPicture = 3;
    } else if (!recording && FRecordPicture != 2) {
        BRecord->setText(LoadStr(RecordCaption));
        FRecordPicture = 2;
    }
    ShowRecordPicture();
}

void TEditMacroDlg::ShowRecordPicture()
{
    BRecord->setIcon(RecordIcon(FRecordPicture));
}

// Asks the recorder at each tick, so the button also follows a recording started or stopped
// elsewhere. On the first tick of a recording the picture goes from 2 to 3 and at once to 4, on
// the next back to 3; the idle picture 2 is not swapped.
void TEditMacroDlg::TimerTimer()
{
    ShowRecording(RepeatMsg().IsRecording());
    if (FRecordPicture == 3)
        FRecordPicture = 4;
    else if (FRecordPicture == 4)
        FRecordPicture = 3;
    ShowRecordPicture();
}

void TEditMacroDlg::BRecordClick()
{
    BeepInfo();
    // Stops whatever recording is running, even one made for another client; a new one is started
    // with this dialog as its client.
    if (RepeatMsg().IsRecording())
        RepeatMsg().StopRecording();
    else
        RepeatMsg().StartRecording(this);
    // Updates the button now instead of up to 300 ms later.
    TimerTimer();
}

void TEditMacroDlg::OnStopRecording(TRepeatMsg& M1)
{
    // The recorded messages go before the current row, or to the end without one.
    const int32_t row = CurrentRow() >= 0 ? CurrentRow() : RowCount();
    InsertMacro(row, M1);
}

void TEditMacroDlg::StopOwnRecording()
{
    // Without the application context, as may happen while the program ends, the recorder is not
    // touched.
    if (!TAppContext::Exists())
        return;
    // A recording made for another client goes on.
    if (RepeatMsg().IsRecording() && RepeatMsg().RecordFor() == this)
        RepeatMsg().StopRecording();
}

void TEditMacroDlg::BPlayClick()
{
    if (RepeatMsg().IsRecording()) {
        BeepWarning();
        return;
    }
    if (FRows.empty())
        return;
    // Plays a copy of the rows as shown, including changes not applied yet.
    TRepeatMsg macro;
    GridToMacro(macro);
    macro.Play(1);
}

// ---- editing the list ----

void TEditMacroDlg::BUpClick()
{
    const auto [first, last] = SelectionRange();
    if (first <= 0)
        return;
    // Instead of moving the block, the row above it jumps below it. For rows 2 to 4, row 1 goes to
    // index 4 and the block ends up in 1 to 3.
    MoveRow(first - 1, last);
    IndentRows();
    SelectRows(first - 1, last - 1);
}

void TEditMacroDlg::BDownClick()
{
    const auto [first, last] = SelectionRange();
    // Refuses an empty selection and a block that already touches the last row.
    if (first < 0 || last >= RowCount() - 1)
        return;
    // The mirror of BUpClick: for rows 2 to 4, row 5 goes to index 2 and the block ends up in 3 to
    // 5.
    MoveRow(last + 1, first);
    IndentRows();
    SelectRows(first + 1, last + 1);
}

void TEditMacroDlg::DeleteSelectedRows()
{
    const QList<QTableWidgetSelectionRange> ranges = SGCommands->selectedRanges();
    if (ranges.isEmpty()) {
        DeleteRow(CurrentRow());
    } else {
        const auto [first, last] = SelectionRange();
        // From the bottom up, so the numbers of the rows still to go stay valid; the range is
        // fixed beforehand, as deleting changes the selection.
        for (int32_t row = last; row >= first; --row)
            DeleteRow(row);
    }
    // The current row number may be the same as before while another message now stands there, so
    // the fields are filled again.
    UpdateSettings();
}

void TEditMacroDlg::BInsertClick()
{
    TRepeatMsg macro;
    // Loaded into a macro of its own, so M and its file name are not affected.
    if (macro.LoadMacro(QString()))
        InsertMacro(CurrentRow() >= 0 ? CurrentRow() : RowCount(), macro);
    IndentRows();
}

void TEditMacroDlg::BLoopClick()
{
    if (CurrentRow() < 0)
        return;
    const auto [first, last] = SelectionRange();
    // The end goes in first, because inserting the start would shift last. For rows 2 to 4 the END
    // LOOP goes to 5, then the START LOOP to 2, which leaves the block in 3 to 5 and the END LOOP
    // at 6.
    InsertMsg(last + 1, std::make_unique<TMacroMsg>(MsgEndLoop, 0, 0));
    InsertMsg(first, std::make_unique<TMacroMsg>(MsgStartLoop, 0, 0));
    IndentRows();
}

bool TEditMacroDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == SGCommands && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        DeleteSelectedRows();
        // The key is used up here. In the edit fields, which have no such filter, Delete works on
        // the text as usual.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- the settings of the current message ----

void TEditMacroDlg::UpdateSettings()
{
    // While this is set, the handlers ignore the changes made below; otherwise filling a field
    // would write back into the message. The local object clears the flag on leaving the method.
    Updating = true;
    struct TDone {
        bool& flag;
        ~TDone() { flag = false; }
    } done{Updating};
    // All tabs are shown first, the page is chosen, and the others are hidden last: hiding the
    // current tab would make Qt select a different one.
    for (int32_t i = 0; i < PCSettings->count(); ++i)
        PCSettings->setTabVisible(i, true);
    const TMacroMsg* msg = CurrentMsg();
    QWidget* page = PNone;
    for (QWidget* w : {static_cast<QWidget*>(EWParam), static_cast<QWidget*>(ELParam),
                       static_cast<QWidget*>(FWParamLabel), static_cast<QWidget*>(FLParamLabel)})
        w->setVisible(false);
    if (msg != nullptr) {
        // 1 shows WParam, 2 LParam and 3 both; other values leave the two fields hidden.
        const int32_t used = msg->ParamsUsed();
        EWParam->setVisible(used == 1 || used == 3);
        ELParam->setVisible(used == 2 || used == 3);
        // isVisibleTo instead of isVisible, because the constructor comes here before the dialog
        // is shown, when isVisible would be false.
        FWParamLabel->setVisible(EWParam->isVisibleTo(this));
        FLParamLabel->setVisible(ELParam->isVisibleTo(this));
        EWParam->setText(QString::number(msg->WParam()));
        ELParam->setText(QString::number(msg->LParam()));
        switch (msg->Typ()) {
        case rm_None:
        case rm_Text:
            break;
        case rm_ParaVorlage:
        case rm_FindText:
        case rm_WideText:
        case rm_Mss:
            page = PString;
            EString->setText(msg->AsString());
            break;
        case rm_ShiftState: {
            page = PShift;
            const uint16_t shift = msg->AsShiftState();
            BShiftShift->setChecked(shift & ShiftShift);
            BShiftControl->setChecked(shift & ShiftCtrl);
            BShiftAlt->setChecked(shift & ShiftAlt);
            break;
        }
        default:
            // The remaining typed kinds get the settings button; SettingsText describes character
            // and paragraph formats and leaves the box empty for others.
            page = PButton;
            MSettings->setPlainText(SettingsText(*msg));
            break;
        }
    }
    PCSettings->setCurrentWidget(page);
    for (int32_t i = 0; i < PCSettings->count(); ++i)
        PCSettings->setTabVisible(i, PCSettings->widget(i) == page);
}

void TEditMacroDlg::EWParamChange()
{
    TMacroMsg* msg = CurrentMsg();
    // A hidden field belongs to a message that doesn't use this parameter, so its text must not be
    // stored.
    if (Updating || msg == nullptr || EWParam->isHidden())
        return;
    msg->SetWParam(uint32_t(NumberOf(EWParam->text())));
    RefreshRowCaption();
}

void TEditMacroDlg::ELParamChange()
{
    TMacroMsg* msg = CurrentMsg();
    if (Updating || msg == nullptr || ELParam->isHidden())
        return;
    msg->SetLParam(NumberOf(ELParam->text()));
}

void TEditMacroDlg::EStringChange()
{
    TMacroMsg* msg = CurrentMsg();
    if (Updating || msg == nullptr)
        return;
    // SetAsString is called for the text kinds alone; a message of another kind keeps its data.
    switch (msg->Typ()) {
    case rm_ParaVorlage:
    case rm_FindText:
    case rm_WideText:
    case rm_Text:
    case rm_Mss:
        msg->SetAsString(EString->text());
        break;
    default:
        break;
    }
}

void TEditMacroDlg::SettingsCtrlClick()
{
    TMacroMsg* msg = CurrentMsg();
    if (Updating || msg == nullptr || msg->Typ() != rm_ShiftState)
        return;
    // The set is rebuilt from all three boxes: Shift and Alt checked give 1 + 2 = 3.
    uint16_t shift = 0;
    if (BShiftShift->isChecked())
        shift |= ShiftShift;
    if (BShiftControl->isChecked())
        shift |= ShiftCtrl;
    if (BShiftAlt->isChecked())
        shift |= ShiftAlt;
    msg->SetAsShiftState(shift);
}

void TEditMacroDlg::BSettingsClick()
{
    TMacroMsg* msg = CurrentMsg();
    // Without an EditSettings function the button just refreshes the page.
    if (msg != nullptr && EditSettings) {
        // On a copy: a dialog left without OK changes nothing.
        TMacroMsg copy = *msg;
        if (EditSettings(copy))
            *msg = copy;
    }
    // Shows the description of the format as it is after the dialog.
    UpdateSettings();
}

// ---- saving, applying, closing ----

void TEditMacroDlg::BSaveClick()
{
    SaveList(M.Filename());
}

void TEditMacroDlg::BSaveAsClick()
{
    SaveList(QString());
}

// Writes the rows to the edited macro and leaves the dialog open; a later Cancel doesn't take this
// back.
void TEditMacroDlg::BApplyClick()
{
    GridToMacro(M);
}

void TEditMacroDlg::OKBtnClick()
{
    GridToMacro(M);
    close();
}

void TEditMacroDlg::CancelBtnClick()
{
    close();
}

void TEditMacroDlg::closeEvent(QCloseEvent* event)
{
    // Done before the base class call, since the dialog is deleted once the close is accepted.
    StopOwnRecording();
    if (Timer)
        Timer->Stop();
    QDialog::closeEvent(event);
}

// Opens the editor on this macro, loading one first if it is empty. False means there was nothing
// playable and no window was opened. True comes back while the window is still open, so this
// object must stay alive until it is closed.
bool TRepeatMsg::Edit(QWidget* AOwner)
{
    if (FMsgs.empty())
        LoadMacro(QString());
    if (!CanPlay())
        return false;
    // No owner has to delete it: the dialog frees itself on closing.
    auto* editor = new TEditMacroDlg(AOwner, *this);
    // The dialog itself holds this function, so the captured pointer doesn't outlive it.
    editor->EditSettings = [editor](TMacroMsg& msg) { return EditMacroSettings(editor, msg); };
    editor->show();
    return true;
}
