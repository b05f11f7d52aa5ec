/*
 * Fills one list per page from the document's main text or its page layout and turns the user's
 * choice into a main-text position. SetActivePage switches the button, the stack and the focus,
 * and refills the list through FillPage, FillList and LayoutColumns. OK asks TargetOfList or
 * TargetOfPageSearch for a position and hands it to Finish, which jumps and closes. The result
 * travels by reference: FResult is the caret on entry, so the caller's variable must outlive the
 * dialog. ExecuteGotoDlg makes this look like a blocking call by running an event loop until the
 * dialog is destroyed.
 */
#include "dialogs/navigation/TGotoDlg.h"

#include "dialogs/launchers/DialogLaunchers.h"
#include "dialogs/navigation/GotoItems.h"
#include "dialogs/navigation/GotoJump.h"
#include "dialogs/navigation/GotoPageSearch.h"
#include "document/TDatei.h"
#include "document/TUmbruch.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDateiShell.h"
#include "document/seams/TPOManagerBasic.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/TQRXUnicodeEdit.h"
#include "editor/window/TDChild.h"
#include "platform/TAppContext.h"
#include "platform/TBusyCursor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int32_t GotoHelpContext = 5068;
constexpr int GotoMinWidth = 215;
constexpr int GotoMinHeight = 200;
constexpr int GotoDefaultWidth = 320;
constexpr int GotoDefaultHeight = 320;
constexpr int GotoButtonsPerRow = 3;
constexpr int GotoColumnGap = 10;  // pixels between the columns of a list
// Each row carries its text position and its uncut text, because the text it shows may be
// shortened.
constexpr int GotoPosRole = Qt::UserRole;
constexpr int GotoFullTextRole = Qt::UserRole + 1;

// The order is that of TPage: the same number serves as button id, stack index and NavigationMode.
const char* const GotoPageNames[TGotoDlg::PageCount] = {"&Chapters", "&Headings", "&Inner Mrg", "&Outer Mrg",
                                                         "&Page"};

// A positive integer typed into the line box; 0 otherwise.
int32_t GotoChapterLine(const QLineEdit& box)
{
    // "12" and " 12 " give 12; "0", "-3", "abc" and an empty box give 0, which callers take as no
    // line asked for.
    bool ok = false;
    const int32_t line = box.text().trimmed().toInt(&ok);
    return ok && line > 0 ? line : 0;
}

}  // namespace

// An owner that is not a document window leaves FOwnerWindow null. AResult must already hold the
// caret position, since the first page is filled, and its row preselected, before the constructor
// returns.
TGotoDlg::TGotoDlg(QWidget* AOwner, TDatei& ADatei, int32_t& AResult)
    : TFrmSizeableDesigner(AOwner),
      PCWhat(new QStackedWidget(this)),
      FDatei(ADatei),
      FOwnerWindow(dynamic_cast<TDChild*>(AOwner)),
      FResult(AResult)
{
    setObjectName(QStringLiteral("GotoDlg"));
    setWindowTitle(tr("Go to"));
    HelpContext = GotoHelpContext;
    BOpaque->hide();
    setMinimumSize(GotoMinWidth, GotoMinHeight);
    resize(GotoDefaultWidth, GotoDefaultHeight);

    auto* group = new QButtonGroup(this);
    auto* buttons = new QGridLayout;
    buttons->setSpacing(2);
    // Three buttons to a row: ids 0 to 2 fill row 0, ids 3 and 4 go to row 1, columns 0 and 1.
    for (int32_t i = 0; i < PageCount; ++i) {
        auto* button = new QToolButton(this);
        button->setText(tr(GotoPageNames[i]));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        group->addButton(button, i);
        buttons->addWidget(button, i / GotoButtonsPerRow, i % GotoButtonsPerRow);
        PageButtons[size_t(i)] = button;
    }
    // Pages must be added in TPage order, because SetActivePage uses the page number as the stack
    // index.
    PCWhat->addWidget(MakeChaptersPage());
    PCWhat->addWidget(MakeListPage(LBHeadings));
    PCWhat->addWidget(MakeListPage(LBIMrg));
    PCWhat->addWidget(MakeListPage(LBOMrg));
    PCWhat->addWidget(MakePagesPage());
    // idClicked comes from clicks, not from setChecked, so SetActivePage can check a button
    // without calling itself again.
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { SetActivePage(id); });

    OKBtn = new QPushButton(tr("OK"), this);
    CancelBtn = new QPushButton(tr("Cancel"), this);
    connect(OKBtn, &QPushButton::clicked, this, &TGotoDlg::OK);
    connect(CancelBtn, &QPushButton::clicked, this, &TGotoDlg::Cancel);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(OKBtn);
    bottom->addWidget(CancelBtn);
    bottom->addStretch();
    // Keeps the right end of the row free for the help button, which is not part of this layout.
    bottom->addSpacing(BHelp->sizeHint().width() + 8);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 4);
    layout->addLayout(buttons);
    layout->addWidget(PCWhat, 1);
    layout->addLayout(bottom);
    // Lays out the widgets now, since the first fill below already reads the list's width.
    layout->activate();

    // A document without a format, or a stored mode outside 0 to 4, opens on the chapters.
    const int32_t mode = FDatei.Format ? FDatei.Format->NavigationMode : 0;
    SetActivePage(mode >= 0 && mode < PageCount ? mode : Chapters);
}

// Hands the new list back through the reference, so the member passed in is set on return. A
// widget given as extra stands above the list.
QWidget* TGotoDlg::MakeListPage(QListWidget*& list, QWidget* extra)
{
    auto* page = new QWidget(PCWhat);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    if (extra != nullptr)
        layout->addWidget(extra);
    list = new QListWidget(page);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setFlow(QListView::TopToBottom);
    list->setResizeMode(QListView::Adjust);
    layout->addWidget(list, 1);
    if (extra != nullptr)
        page->setTabOrder(list, extra);
    connect(list, &QListWidget::itemDoubleClicked, this, [this] { OK(); });
    return page;
}

QWidget* TGotoDlg::MakeChaptersPage()
{
    QWidget* page = MakeListPage(LBChapters);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(tr("&Line"), page);
    EChapterLine = new QLineEdit(page);
    label->setBuddy(EChapterLine);
    row->addWidget(label);
    row->addWidget(EChapterLine, 1);
    // The cast holds because MakeListPage gives its page a QVBoxLayout.
    static_cast<QVBoxLayout*>(page->layout())->addLayout(row);
    return page;
}

QWidget* TGotoDlg::MakePagesPage()
{
    auto* top = new QWidget(PCWhat);
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(tr("Page Nr."), top);
    EPage = new TQRXUnicodeEdit(top);
    EPage->setAlignment(Qt::AlignRight);
    label->setBuddy(EPage);
    row->addWidget(label);
    row->addWidget(EPage, 1);
    QWidget* page = MakeListPage(LBPage, top);
    page->setTabOrder(EPage, LBPage);
    // On this page OK reads only the box, so a clicked row counts through the text copied here.
    connect(LBPage, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { EPage->setText(item->text()); });
    // The double click's first click has copied the text already.
    return page;
}

QListWidget* TGotoDlg::ListOf(int32_t page) const
{
    switch (page) {
    case Chapters: return LBChapters;
    case Headings: return LBHeadings;
    case InnerMargins: return LBIMrg;
    case OuterMargins: return LBOMrg;
    default: return LBPage;
    }
}

// Each call refills the list, which drops an earlier selection there. An index out of range
// changes nothing. FillPage needs no page check of its own, as it is reached only from here.
void TGotoDlg::SetActivePage(int32_t index)
{
    if (index < 0 || index >= PageCount)
        return;
    FActivePage = index;
    PageButtons[size_t(index)]->setChecked(true);
    PCWhat->setCurrentIndex(index);
    FillPage(index);
    QWidget* first = index == Pages ? static_cast<QWidget*>(EPage) : ListOf(index);
    first->setFocus();
}

// The widest row must be measured after filling and before LayoutColumns, which divides by it. An
// empty list measures 0.
void TGotoDlg::FillPage(int32_t page)
{
    QListWidget& list = *ListOf(page);
    FillList(list, page);
    const QFontMetrics metrics = list.fontMetrics();
    int32_t widest = 0;
    for (int i = 0; i < list.count(); ++i)
        widest = std::max(widest, int32_t(metrics.horizontalAdvance(list.item(i)->text())));
    FWidest[size_t(page)] = widest;
    LayoutColumns(page);
}

void TGotoDlg::FillList(QListWidget& list, int32_t page)
{
    list.clear();
    // Without a format or main text the list stays empty, and OK does nothing in that state.
    if (!FDatei.Format || FDatei.Format->TxtFile == nullptr)
        return;
    TTxtFile& T = *FDatei.Format->TxtFile;
    std::vector<TGotoItem> items;
    switch (page) {
    case Chapters: items = GotoItems::Chapters(T); break;
    case Headings: items = GotoItems::Headings(T); break;
    case InnerMargins: items = GotoItems::Margins(T, 'I'); break;
    case OuterMargins: items = GotoItems::Margins(T, 'O'); break;
    default:
        // Pages come from the page layout; a document that has none shows an empty list.
        if (FDatei.Umbruch != nullptr)
            items = GotoItems::Pages(*FDatei.Umbruch);
    }
    const int32_t maxChars = MaxItemChars(list);
    for (const TGotoItem& item : items) {
        auto* row = new QListWidgetItem(GotoItems::Shortened(item.Text, maxChars), &list);
        row->setData(GotoPosRole, item.Pos);
        row->setData(GotoFullTextRole, item.Text);
    }
    // The page list starts without a chosen row, as the focus goes to the search box instead.
    if (page == Pages)
        return;
    // FResult still holds the caret position here, so the chosen row follows from where the caret
    // stands; a negative index chooses none.
    const int32_t chosen = GotoItems::Preselected(items, FResult);
    if (chosen >= 0)
        list.setCurrentRow(chosen);
}

// Twice the list's width over its font size, in characters.
int32_t TGotoDlg::MaxItemChars(const QListWidget& list) const
{
    // A width of 300 and a size of 10 give 60 characters. A font set in pixels reports a point
    // size of -1, so its pixel size is used; a size of 0 means no limit.
    const QFont font = list.font();
    const int size = std::abs(font.pointSize() > 0 ? font.pointSize() : font.pixelSize());
    return size > 0 ? list.width() * 2 / size : INT32_MAX;
}

void TGotoDlg::LayoutColumns(int32_t page)
{
    if (ListOf(page) == nullptr)
        return;
    QListWidget& list = *ListOf(page);
    const int width = list.viewport()->width();
    // With a width of 300 and a widest row of 80, 300 / (80 + 10) gives 3 columns, each 100 wide.
    // A row wider than the view gives 0, raised to 1. The gap also keeps the divisor above zero
    // for an empty list.
    const int columns = std::max(1, width / (FWidest[size_t(page)] + GotoColumnGap));
    if (columns == 1) {
        list.setWrapping(false);
        // An empty size switches the grid off, so rows take their own height again after a layout
        // in columns.
        list.setGridSize(QSize());
        return;
    }
    list.setWrapping(true);
    // An empty list has no row to measure and returns -1, so the font height stands in.
    const int rowHeight = list.sizeHintForRow(0) > 0 ? list.sizeHintForRow(0) : list.fontMetrics().height();
    list.setGridSize(QSize(width / columns, rowHeight));
}

void TGotoDlg::resizeEvent(QResizeEvent* event)
{
    TFrmSizeableDesigner::resizeEvent(event);
    // Only the visible list is laid out again; the others get their columns when SetActivePage
    // refills them.
    LayoutColumns(FActivePage);
}

// Relies on OK having checked the format and the main text, which the line search uses unchecked.
bool TGotoDlg::TargetOfList(int32_t& pos)
{
    QListWidget& list = *ListOf(FActivePage);
    QListWidgetItem* item = list.currentItem();
    // The current item can remain current after it is deselected, so both are tested.
    if (item == nullptr || !item->isSelected())
        return false;
    pos = item->data(GotoPosRole).toInt();
    const int32_t line = FActivePage == Chapters ? GotoChapterLine(*EChapterLine) : 0;
    if (line > 0) {
        // A chapter without that many lines, or with a caption that is not
        // found as typed, keeps the chapter's own place.
        const int32_t found =
            FDatei.Format->TxtFile->FindLocation(pos, item->data(GotoFullTextRole).toString(), line);
        if (found >= 0)
            pos = found;
    }
    return true;
}

// An empty box or a missing page layout fails silently; only a search that finds nothing beeps.
bool TGotoDlg::TargetOfPageSearch(int32_t& pos)
{
    if (EPage->text().isEmpty() || FDatei.Umbruch == nullptr)
        return false;
    {
        // The block ends the busy cursor before the status line is cleared and the beep sounds.
        const TBusyCursor busy;
        pos = FindGotoPage(*FDatei.Umbruch, TPOManagerBasic::Current().GetPO(&FDatei, 0), EPage->text());
    }
    DateiShell().SetStatusLine(QString());
    if (pos >= 0)
        return true;
    TAppContext::Current().UI().Beep();
    return false;
}

void TGotoDlg::OK()
{
    if (!FDatei.Format || FDatei.Format->TxtFile == nullptr)
        return;
    int32_t pos = -1;
    const bool found = FActivePage == Pages ? TargetOfPageSearch(pos) : TargetOfList(pos);
    if (found)
        Finish(pos);
}

// FAccepted must be set before close, or closeEvent would overwrite the position with -1. The
// document becomes dirty only when the remembered page changes, not by the jump itself.
void TGotoDlg::Finish(int32_t pos)
{
    FResult = pos;
    GotoJump(FDatei, FOwnerWindow, pos);
    if (FActivePage != FDatei.Format->NavigationMode) {
        FDatei.Format->NavigationMode = FActivePage;
        FDatei.IsDirty = true;
    }
    FAccepted = true;
    close();
}

void TGotoDlg::Cancel()
{
    close();
}

// Cancel, Escape and the window's own close button all pass here, so one test covers them.
void TGotoDlg::closeEvent(QCloseEvent* event)
{
    if (!FAccepted)
        FResult = -1;
    TFrmSizeableDesigner::closeEvent(event);
}

void TGotoDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        Cancel();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter presses a focused push button, so on Cancel it cancels. Page buttons are tool
        // buttons and do not match: there Enter jumps.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        else
            OK();
        return;
    default:
        TFrmSizeableDesigner::keyPressEvent(event);
    }
}

// Only a jump leaves a position; Cancel and closing leave -1.
int32_t ExecuteGotoDlg(QWidget* Owner, TDatei& D, int32_t& Result)
{
    QPointer<TGotoDlg> dialog = new TGotoDlg(Owner, D, Result);
    dialog->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // The loop ends on destruction, not on closing, so it depends on the dialog freeing itself
    // when closed. Result belongs to the caller and can still be read afterwards.
    QObject::connect(dialog.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
    dialog->show();
    loop.exec();
    return Result >= 0 ? QDialog::Accepted : QDialog::Rejected;
}
