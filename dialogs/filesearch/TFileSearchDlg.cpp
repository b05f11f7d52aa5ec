/*
 * Adds a folder tree, a choice of document parts and a list of results to the common find window,
 * and runs TFileSearch over the chosen folder. A search first moves the controls into the shared
 * find data, then runs to its end inside the click handler, reporting through a callback, and only
 * then fills the list. The tree is read in the background, so the window keeps scrolling to the
 * current folder until the user touches the tree. The folder is stored on closing and restored by
 * the constructor.
 */
#include "dialogs/filesearch/TFileSearchDlg.h"

#include "core/files/TQRXIniFile.h"
#include "core/search/FindReplData.h"
#include "document/TDateien.h"
#include "editor/TQRXUnicodeEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const QString FileSearchSection = QStringLiteral("FileSearch");
const QString FileSearchPathKey = QStringLiteral("Path");

// Return is the key of the main block, Enter the one of the keypad; Qt reports them as different
// keys.
bool FileSearchIsEnter(const QKeyEvent* e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

// What the main window does with a document file, without the main window.
void FileSearchOpenThroughList(const QString& path)
{
    // Catching everything here keeps an exception out of the Qt event loop and lets the remaining
    // chosen files still be opened.
    try {
        Dateien().Import(path, true);
    } catch (...) {
        // the reason has been shown where it arose
    }
}

}  // namespace

TFileSearchDlg::TFileSearchDlg(QWidget* AOwner) : TFindReplaceWnd(AOwner)
{
    setWindowTitle(tr("Search Files"));
    setMinimumSize(MinWidth, MinHeight);
    // The flag stays set until all controls exist and the folder is chosen; the two updates at the
    // end then bring the window up to date once.
    NoUpdate = true;
    BFindNext->setText(tr("&Search"));
    Cancel->setText(tr("Close"));
    BuildFolderControls();
    BuildResultControls();
    ConnectFileSearchControls();
    const QString stored = Settings().ReadString(FileSearchSection, FileSearchPathKey, QString());
    // The stored folder may have been deleted or be on a drive that is gone, so it is used only if
    // it still exists; the home folder stands in for it.
    SetFolder(!stored.isEmpty() && QDir(stored).exists() ? stored : QDir::homePath());
    NoUpdate = false;
    MyUpdate();
    MyUpdateFindText();
}

// The whole file system, opened at the home folder: the tree stands for the
// desktop root of the shell, from which every folder can be reached.
void TFileSearchDlg::BuildFolderControls()
{
    FFolders = new QFileSystemModel(this);
    // Only folders and drives are shown, no files. Hidden folders are left out too, as the filter
    // does not ask for them.
    FFolders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    FFolders->setRootPath(QDir::rootPath());
    ShellTreeView = new QTreeView(this);
    ShellTreeView->setObjectName(QStringLiteral("ShellTreeView"));
    ShellTreeView->setModel(FFolders);
    // Column 0 holds the name; the columns after it hold file details that a folder choice does
    // not need.
    for (int column = 1; column < FFolders->columnCount(); ++column)
        ShellTreeView->hideColumn(column);
    ShellTreeView->header()->hide();
    ShellTreeView->setMinimumHeight(140);
    auto* label = new QLabel(tr("Search in &folders:"), this);
    label->setBuddy(ShellTreeView);

    BSubDirs = new QCheckBox(tr("&Include Subfolders"), this);
    BSubDirs->setChecked(true);
    GBParts = new QGroupBox(tr("Search in"), this);
    auto* parts = new QVBoxLayout(GBParts);
    BText = new QCheckBox(tr("Te&xt"), GBParts);
    BApparatus = new QCheckBox(tr("&Apparatus"), GBParts);
    BNotes = new QCheckBox(tr("No&tes"), GBParts);
    BHeader = new QCheckBox(tr("H&eader and Footer"), GBParts);
    for (QCheckBox* box : {BText, BApparatus, BNotes, BHeader}) {
        box->setChecked(true);
        parts->addWidget(box);
    }

    auto* tree = new QVBoxLayout;
    tree->addWidget(label);
    tree->addWidget(ShellTreeView, 1);
    auto* choices = new QVBoxLayout;
    choices->addWidget(BSubDirs);
    choices->addWidget(GBParts);
    choices->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addLayout(tree, 1);
    row->addLayout(choices);
    FindPanel->addLayout(row, 1);
}

void TFileSearchDlg::BuildResultControls()
{
    BOpen = new QPushButton(tr("&Open Files"), this);
    // Position 1 puts the button right after the first one in the row. If the first item of the
    // panel is no horizontal layout, the button is not placed in a row.
    if (auto* buttons = qobject_cast<QHBoxLayout*>(ButtonPanel->itemAt(0)->layout()))
        buttons->insertWidget(1, BOpen);
    LBFound = new QListWidget(this);
    LBFound->setObjectName(QStringLiteral("LBFound"));
    // The list sorts the paths itself, so rows do not follow the order in which the search found
    // them.
    LBFound->setSortingEnabled(true);
    LBFound->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LBFound->setMinimumHeight(90);
    LResult = new QLabel(this);
    LResult->setObjectName(QStringLiteral("LResult"));
    ButtonPanel->addWidget(LBFound, 1);
    ButtonPanel->addWidget(LResult);
}

void TFileSearchDlg::ConnectFileSearchControls()
{
    connect(BFindNext, &QPushButton::clicked, this, [this] { BFindNextClick(); });
    connect(BOpen, &QPushButton::clicked, this, [this] { BOpenClick(); });
    // A double click bypasses the button, so the handler checks for itself that searching is
    // allowed.
    connect(ShellTreeView, &QTreeView::doubleClicked, this, [this] {
        if (BFindNext->isEnabled())
            BFindNextClick();
    });
    connect(LBFound, &QListWidget::itemDoubleClicked, this, [this] { BOpenClick(); });
    // The folders above the chosen one are read in the background and
    // sorted after: each one read opens the way on, until the user takes
    // over the tree with the mouse or a key.
    connect(FFolders, &QFileSystemModel::directoryLoaded, this, [this] {
        // The zero timer puts the scrolling off until control is back in the event loop, after the
        // model has finished its current work.
        if (FFollowing)
            QTimer::singleShot(0, this, [this] { ShowCurrentFolder(); });
    });
    // The application outlives this window; naming the window as context ends the connection with
    // it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { UpdateDefaultButton(now); });
    // Keys reach the tree itself, but mouse presses and the wheel reach its viewport, so both need
    // the filter.
    for (QObject* o : {static_cast<QObject*>(LBFound), static_cast<QObject*>(ShellTreeView),
                       static_cast<QObject*>(ShellTreeView->viewport())})
        o->installEventFilter(this);
}

void TFileSearchDlg::MyUpdateFindText()
{
    // A pattern that asks for nothing is allowed here, because the search then lists every
    // document.
    BFindNext->setEnabled(TFileSearch::IsListing(*FindReplData().Find) || CanFind());
}

QString TFileSearchDlg::Folder() const
{
    const QModelIndex current = ShellTreeView->currentIndex();
    return current.isValid() ? FFolders->filePath(current) : QDir::homePath();
}

void TFileSearchDlg::SetFolder(const QString& path)
{
    // A path the model does not know gives an invalid index, and the current folder stays as it
    // is.
    const QModelIndex index = FFolders->index(QDir::cleanPath(path));
    if (!index.isValid())
        return;
    ShellTreeView->setCurrentIndex(index);
    // Choosing a folder in code turns following on again, even if the user had taken over the tree
    // before.
    FFollowing = true;
    ShowCurrentFolder();
}

void TFileSearchDlg::ShowCurrentFolder()
{
    if (!FFollowing)
        return;
    const QModelIndex index = ShellTreeView->currentIndex();
    // Walks from the parent up to the root: for /a/b/c it expands b, then a, then the root. The
    // chosen folder itself is not expanded.
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        ShellTreeView->expand(up);
    ShellTreeView->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

TFileSearchParts TFileSearchDlg::Parts() const
{
    // The values must stand in the field order of TFileSearchParts, text, header, apparatus,
    // notes, which differs from the order of the boxes on screen.
    return {BText->isChecked(), BHeader->isChecked(), BApparatus->isChecked(), BNotes->isChecked()};
}

void TFileSearchDlg::BFindNextClick()
{
    // The search reads the find data and not the controls, so this must come first.
    ControlsToFindData();
    LBFound->clear();
    LResult->clear();
    TFileSearch search(FindReplData());
    search.OnProgress = [this](const QString& text) {
        LResult->setText(text);
        // The search does not return to the event loop between files, so a normal update would
        // wait until its end; repaint() draws the line at once.
        LResult->repaint();
    };
    search.Search(Folder(), BSubDirs->isChecked(), Parts());
    // An interrupted search gets here as well and shows what it had found so far.
    LBFound->addItems(search.Found());
}

void TFileSearchDlg::BOpenClick()
{
    // The paths are copied out first, so the loop below does not depend on the list while
    // documents are being opened.
    QStringList chosen;
    for (int row = 0; row < LBFound->count(); ++row)
        if (LBFound->item(row)->isSelected())
            chosen << LBFound->item(row)->text();
    for (const QString& path : chosen) {
        if (OpenDocument)
            OpenDocument(path);
        else
            FileSearchOpenThroughList(path);
    }
    // Opening a document can bring another window to the front; this one comes back so that the
    // user can go on with the results.
    raise();
    activateWindow();
}

void TFileSearchDlg::UpdateDefaultButton(QWidget* focused)
{
    // Focus that leaves the application or moves to another window changes nothing, so the default
    // button is still right on return.
    if (focused == nullptr || !isAncestorOf(focused))
        return;
    // Focus may also sit on a child of the list or the tree, hence the ancestor tests.
    const bool inList = focused == LBFound || LBFound->isAncestorOf(focused);
    const bool inTree = focused == ShellTreeView || ShellTreeView->isAncestorOf(focused);
    BOpen->setDefault(inList);
    BFindNext->setDefault(!inList && !inTree);
}

// Enter presses the default button of the focused control's place: Open
// Files in the list, nothing in the tree, else Search.
void TFileSearchDlg::keyPressEvent(QKeyEvent* e)
{
    if (FileSearchIsEnter(e)) {
        // The find edit has searched already, through its own Enter.
        if (focusWidget() != EFindWhat && BFindNext->isDefault() && BFindNext->isEnabled())
            BFindNextClick();
        // Enter ends here even when it starts nothing, so the base class does not act on it as
        // well.
        return;
    }
    TFindReplaceWnd::keyPressEvent(e);
}

bool TFileSearchDlg::eventFilter(QObject* watched, QEvent* e)
{
    // Any such input ends the following, so that folders loaded later do not scroll the tree away
    // from where the user is working.
    const bool userInput = e->type() == QEvent::KeyPress || e->type() == QEvent::MouseButtonPress
                           || e->type() == QEvent::Wheel;
    if (userInput && (watched == ShellTreeView || watched == ShellTreeView->viewport()))
        FFollowing = false;
    if (e->type() == QEvent::KeyPress && FileSearchIsEnter(static_cast<QKeyEvent*>(e))) {
        if (watched == LBFound) {
            BOpenClick();
            // Returning true keeps the key from the list, so the files are not opened a second
            // time by later handling of the same Enter.
            return true;
        }
        if (watched == ShellTreeView)
            return true;
    }
    return TFindReplaceWnd::eventFilter(watched, e);
}

// Scrolling means nothing before the tree has its size.
void TFileSearchDlg::showEvent(QShowEvent* e)
{
    TFindReplaceWnd::showEvent(e);
    // The timer runs after the show event has been dealt with; if the user has already taken over
    // the tree, the call does nothing.
    QTimer::singleShot(0, this, [this] { ShowCurrentFolder(); });
}

void TFileSearchDlg::closeEvent(QCloseEvent* e)
{
    // The folder is stored here only, so changing it in the tree has no lasting effect until the
    // window closes.
    Settings().WriteString(FileSearchSection, FileSearchPathKey, Folder());
    TFindReplaceWnd::closeEvent(e);
}
