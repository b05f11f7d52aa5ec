/*
 * Lets the user pick a document file from the list of templates or by browsing folders, and hands
 * the choice to FModel, which keeps the path and its description. Handlers change the model first
 * and then call Refresh, which copies the model's state to the OK button and the description box.
 * A showing starts in showEvent, which fills the list, restores folder and page and so sets the
 * first choice; done stores page and folder again. Code that changes list items itself blocks the
 * list's signals, so that itemChanged stands for an edit by the user.
 */
#include "dialogs/templates/TNewFromTemplateDlg.h"

#include "dialogs/launchers/DialogButtons.h"
#include "dialogs/templates/TTemplateListView.h"
#include "document/TemplateFolder.h"

#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

constexpr int OldCaptionRole = Qt::UserRole;  // the caption before an in-place edit

}  // namespace

TNewFromTemplateDlg::TNewFromTemplateDlg(QWidget* AOwner, const QString& folder) : QDialog(AOwner), FModel(folder)
{
    setWindowTitle(tr("Use Document Format"));
    PageControl = new QTabWidget(this);
    TSTemplate = MakeTemplatePage();
    TSFile = MakeFilePage();
    PageControl->addTab(TSTemplate, tr("From &Template"));
    PageControl->addTab(TSFile, tr("From &File"));
    EDesc = new QPlainTextEdit(this);
    EDesc->setReadOnly(true);
    EDesc->setMaximumHeight(80);
    auto* buttons = AddOkCancelHelp(this, OKBtn, CancelBtn, HelpBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl, 1);
    layout->addWidget(EDesc);
    layout->addWidget(buttons);
    resize(600, 440);

    ItemPopupMenu = new QMenu(this);
    connect(ItemPopupMenu->addAction(tr("&Rename")), &QAction::triggered, this, [this] { RenameCurrent(); });
    connect(ItemPopupMenu->addAction(tr("&Delete")), &QAction::triggered, this, [this] { DeleteCurrent(); });

    // OK closes the dialog only through TryAccept.
    connect(OKBtn, &QPushButton::clicked, this, [this] { TryAccept(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Connected after the pages were added: the first addTab already changes the current page, and
    // PageShown would then reach Refresh while OKBtn and EDesc are still null.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int page) { PageShown(page); });
}

// The widgets go after this object: what they signal while they are torn
// down must not reach it.
TNewFromTemplateDlg::~TNewFromTemplateDlg()
{
    // FModel is destroyed right after this body, the child widgets later in the base destructor. A
    // currentItemChanged from the dying list would otherwise run TemplateChosen on a model that no
    // longer exists.
    LVTemplates->disconnect(this);
    FolderModel->disconnect(this);
    ShellTreeView->selectionModel()->disconnect(this);
    SLVFile->disconnect(this);
    PageControl->disconnect(this);
}

QWidget* TNewFromTemplateDlg::MakeTemplatePage()
{
    auto* page = new QWidget(this);
    LVTemplates = new TTemplateListView(page);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(LVTemplates);
    connect(LVTemplates, &QListWidget::currentItemChanged, this, [this] { TemplateChosen(); });
    // The first click of the pair has made the item current, so TemplateChosen has run before
    // TryAccept asks the model.
    connect(LVTemplates, &QListWidget::itemDoubleClicked, this, [this] { TryAccept(); });
    connect(LVTemplates, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { Renamed(item); });
    connect(LVTemplates, &TTemplateListView::EditStarted, this, [this] { OKBtn->setDefault(false); });
    connect(LVTemplates, &TTemplateListView::EditEnded, this, [this] { OKBtn->setDefault(true); });
    connect(LVTemplates, &TTemplateListView::DeleteRequested, this, [this] { DeleteCurrent(); });
    connect(LVTemplates, &QWidget::customContextMenuRequested, this, [this] { ShowPopup(); });
    return page;
}

QWidget* TNewFromTemplateDlg::MakeFilePage()
{
    auto* page = new QWidget(this);
    auto* splitter = new QSplitter(page);
    FolderModel = new QFileSystemModel(this);
    FolderModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    FolderModel->setRootPath(QDir::rootPath());
    ShellTreeView = new QTreeView(splitter);
    ShellTreeView->setModel(FolderModel);
    // The model also has columns for size, type and date; the tree keeps column 0, the name.
    for (int column = 1; column < FolderModel->columnCount(); ++column)
        ShellTreeView->hideColumn(column);
    ShellTreeView->header()->hide();
    FileModel = new QFileSystemModel(this);
    // Letter case counts: "x.QRX" is not listed.
    FileModel->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot | QDir::CaseSensitive);
    // AllDirs in the filter above exempts folders from the name filter, so they stay listed and
    // can be opened by double-click.
    FileModel->setNameFilters({QStringLiteral("*") + TemplateFolder::Extension});
    // Files that do not match are hidden; by default Qt would show them greyed out.
    FileModel->setNameFilterDisables(false);
    SLVFile = new QListView(splitter);
    SLVFile->setModel(FileModel);
    splitter->setStretchFactor(1, 1);
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(splitter);
    // The folders are read in the background: the chosen one is scrolled
    // into view once its parents are there.
    connect(FolderModel, &QFileSystemModel::directoryLoaded, this,
            [this] { ShellTreeView->scrollTo(ShellTreeView->currentIndex()); });
    // setModel gives the view a new selection model, so this connection has to come after it.
    connect(ShellTreeView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) { ShowFolder(FolderModel->filePath(index)); });
    connect(SLVFile, &QListView::clicked, this, [this] { FileChosen(); });
    connect(SLVFile, &QListView::doubleClicked, this, [this](const QModelIndex& index) { FileDoubleClicked(index); });
    return page;
}

void TNewFromTemplateDlg::showEvent(QShowEvent* event)
{
    // The list comes first, because StartPage depends on whether Load found templates.
    FillTemplates();
    const QString folder = FModel.StartFolder();
    ShellTreeView->setCurrentIndex(FolderModel->index(folder));
    ShellTreeView->scrollTo(FolderModel->index(folder));
    // The tree calls ShowFolder itself when its current index changes. The direct call covers a
    // repeated showing where the folder is already current and no signal comes.
    ShowFolder(folder);
    const int page = FModel.StartPage();
    if (LVTemplates->count() > 0)
        LVTemplates->setCurrentRow(0);
    // Setting the page that is already current emits nothing, so PageShown is called by hand. On
    // the first showing the tab index is 0: start page 0 takes this branch, start page 1 goes
    // through currentChanged.
    if (PageControl->currentIndex() == page)
        PageShown(page);
    else
        PageControl->setCurrentIndex(page);
    QDialog::showEvent(event);
}

void TNewFromTemplateDlg::FillTemplates()
{
    // Without this, setFlags below would emit itemChanged before OldCaptionRole is set, and
    // Renamed would take it for a rename from an empty caption.
    const QSignalBlocker blocker(LVTemplates);
    LVTemplates->clear();
    FModel.Load();
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    for (const QString& caption : FModel.Templates()) {
        auto* item = new QListWidgetItem(icon, caption, LVTemplates);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        item->setData(OldCaptionRole, caption);
    }
}

void TNewFromTemplateDlg::ShowFolder(const QString& folder)
{
    // setRootPath returns the folder's index in FileModel; as root index it makes the list show
    // that folder's contents.
    SLVFile->setRootIndex(FileModel->setRootPath(folder));
    // A new folder ends the earlier file choice. On the template page the choice belongs to the
    // template list and must stay.
    if (PageControl->currentWidget() == TSFile) {
        FModel.ChooseNothing();
        Refresh();
    }
}

void TNewFromTemplateDlg::PageShown(int page)
{
    if (page == TNewFromTemplateModel::TemplatePage)
        TemplateChosen();
    else
        FileChosen();
}

void TNewFromTemplateDlg::TemplateChosen()
{
    QListWidgetItem* item = LVTemplates->currentItem();
    // An item can be current without being selected, and then it counts as no choice.
    if (item != nullptr && item->isSelected())
        FModel.ChooseTemplate(item->text());
    else
        FModel.ChooseNothing();
    Refresh();
}

void TNewFromTemplateDlg::FileChosen()
{
    const QModelIndex index = SLVFile->currentIndex();
    // A selected folder passes this test too; ChooseFile turns it into no choice.
    if (index.isValid() && SLVFile->selectionModel()->isSelected(index))
        FModel.ChooseFile(FileModel->filePath(index));
    else
        FModel.ChooseNothing();
    Refresh();
}

void TNewFromTemplateDlg::FileDoubleClicked(const QModelIndex& index)
{
    if (FileModel->isDir(index)) {
        const QString folder = FileModel->filePath(index);
        // Going through the tree keeps both views in step: its currentChanged calls ShowFolder,
        // which gives the list its new root.
        ShellTreeView->setCurrentIndex(FolderModel->index(folder));
        return;
    }
    FModel.ChooseFile(FileModel->filePath(index));
    Refresh();
    // A double-click in the file list happens on the file page, so no selected template is needed.
    if (FModel.CanAccept(true, false))
        accept();
}

void TNewFromTemplateDlg::Refresh()
{
    // The model sends no signals, so a change of its choice shows only after this call.
    OKBtn->setEnabled(FModel.OkEnabled());
    EDesc->setPlainText(FModel.Description());
}

void TNewFromTemplateDlg::TryAccept()
{
    const bool filePage = PageControl->currentWidget() == TSFile;
    const QListWidgetItem* item = LVTemplates->currentItem();
    if (FModel.CanAccept(filePage, item != nullptr && item->isSelected()))
        accept();
}

void TNewFromTemplateDlg::RenameCurrent()
{
    // editItem ends in the virtual edit of TTemplateListView, so EditStarted is emitted here as
    // for F2.
    if (QListWidgetItem* item = LVTemplates->currentItem())
        LVTemplates->editItem(item);
}

// The model decides the caption that stays: the new one, or the old one
// after a refused or failed rename.
void TNewFromTemplateDlg::Renamed(QListWidgetItem* item)
{
    // The item already holds the new text when itemChanged arrives; the former caption survives
    // only in this role.
    const QString oldCaption = item->data(OldCaptionRole).toString();
    const QString caption = FModel.RenameTemplate(oldCaption, item->text());
    // setText would otherwise emit itemChanged and enter Renamed again. If ".." is typed over "a",
    // the model returns "a" and the item shows "a" again.
    const QSignalBlocker blocker(LVTemplates);
    item->setText(caption);
    item->setData(OldCaptionRole, caption);
    Refresh();
}

void TNewFromTemplateDlg::DeleteCurrent()
{
    QListWidgetItem* item = LVTemplates->currentItem();
    // The item goes only after the file is gone; a No or a failed removal leaves the list as it
    // was.
    if (item == nullptr || !item->isSelected() || !FModel.DeleteTemplate(item->text()))
        return;
    // Deleting the current item makes a neighbour current. The signal is blocked and the selection
    // cleared, so the list agrees with the model, where DeleteTemplate has chosen nothing.
    const QSignalBlocker blocker(LVTemplates);
    delete item;
    LVTemplates->clearSelection();
    LVTemplates->setCurrentItem(nullptr);
    Refresh();
}

void TNewFromTemplateDlg::ShowPopup()
{
    QListWidgetItem* item = LVTemplates->currentItem();
    if (item == nullptr || !item->isSelected())
        return;
    const QRect rect = LVTemplates->visualItemRect(item);
    // The menu opens below the item, moved right by the icon width: a rectangle at (0, 20) of
    // height 18 and an icon width of 16 give (16, 38) in the viewport.
    const QPoint corner = rect.topLeft() + QPoint(LVTemplates->iconSize().width(), rect.height());
    ItemPopupMenu->popup(LVTemplates->viewport()->mapToGlobal(corner));
}

QString TNewFromTemplateDlg::CurrentFolder() const
{
    return FolderModel->filePath(ShellTreeView->currentIndex());
}

void TNewFromTemplateDlg::done(int r)
{
    // accept and reject both end in done, so page and folder are remembered after Cancel too.
    FModel.StoreSettings(PageControl->currentIndex(), CurrentFolder());
    QDialog::done(r);
}

QString ExecuteNewFromTemplateDlg(QWidget* AOwner)
{
    TNewFromTemplateDlg dlg(AOwner, TemplateFolder::Path());
    return dlg.exec() == QDialog::Accepted ? dlg.Model().FileName() : QString();
}
