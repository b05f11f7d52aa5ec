/*
 * Moves the settings for associated documents between the working copy and the tab, and keeps the
 * controls consistent while the user works. Fill loads everything and Read writes it back; in
 * between, edits live in the controls alone, apart from the AssocAdded flag that AddFile sets in
 * the model. FMaster records whether the file list has entries and decides whether the master
 * group is usable, while FFilling keeps the check box couplings quiet during loading. Whatever
 * changes the number of files must call UpdateMasterGroup afterwards.
 */
#include "dialogs/documenttabs/TAssociatedTabPresenter.h"

#include "core/files/PathText.h"
#include "dialogs/documentformat/TFormatDlgModel.h"
#include "dialogs/documenttabs/CombineLayouts.h"
#include "dialogs/documenttabs/TAssociatedTab.h"
#include "dialogs/documenttabs/TabControls.h"
#include "dialogs/launchers/FileDialogs.h"
#include "document/TRecentFiles.h"
#include "document/format/TDateiFormat.h"
#include "document/format/TDateiFormatOwner.h"
#include "editor/ControlHelpers.h"
#include "platform/TAppContext.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

namespace {

constexpr int32_t OpenDocumentTitle = 15;
constexpr int32_t AddHelpContext = 201;
constexpr char AssociatedTabPresenterDocumentFilter[] = "Lectiora (*.qrx)|*.qrx|Lectiora Backup (*.~qr)|*.~qr";
// Sharing chapter lines came with file version 10.
constexpr uint32_t ChapterLinesVersion = 99999;

// Paths that differ only in case count as the same document.
bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

TAssociatedTabPresenter::TAssociatedTabPresenter(TAssociatedTab& tab, TFormatDlgModel& model)
    : FTab(tab), FModel(model)
{
    Connect();
}

void TAssociatedTabPresenter::Connect()
{
    // FConnections is the context object of these connections, so they end when it is destroyed
    // and no lambda is called after that, even if the tab lives on.
    QObject::connect(FTab.BCombineFilesAdd, &QPushButton::clicked, &FConnections, [this] { BCombineFilesAddClick(); });
    QObject::connect(FTab.BFilesCombineUp, &QPushButton::clicked, &FConnections, [this] { BFilesCombineUpClick(); });
    QObject::connect(FTab.BBFilesCombineDown, &QPushButton::clicked, &FConnections, [this] { BBFilesCombineDownClick(); });
    QObject::connect(FTab.BCombineFilesDelete, &QPushButton::clicked, &FConnections, [this] { BCombineFilesDeleteClick(); });
    QObject::connect(FTab.CombineType, &QComboBox::currentIndexChanged, &FConnections, [this] { CombineTypeChange(); });
    // Toggled, not clicked: a box checked by another box's coupling couples on.
    QObject::connect(FTab.BSharedPageLines, &QCheckBox::toggled, &FConnections, [this] { BSharedPageLinesClick(); });
    QObject::connect(FTab.BSharedChapterLines, &QCheckBox::toggled, &FConnections, [this] { BSharedChapterLinesClick(); });
    QObject::connect(FTab.BRestartPageLine, &QCheckBox::toggled, &FConnections, [this] { BRestartPageLineClick(); });
}

void TAssociatedTabPresenter::Fill()
{
    // Setting a box emits toggled. Without the flag, loading a checked BSharedPageLines could tick
    // BRestartPageLine, whatever the format says.
    FFilling = true;
    FillDocumentSettings();
    FillMasterSettings();
    FFilling = false;
    // Has to follow the filling, because it counts the files in the list and reads the chosen
    // layout.
    UpdateMasterGroup();
}

void TAssociatedTabPresenter::FillDocumentSettings()
{
    const TDateiFormat& Frm = FModel.Frm();
    SetRadioIndex(FTab.RGSyncStrictness, Frm.FileSyncStrictness);
    FTab.BSyncMaster->setChecked(Frm.HasAssocOption(aoMaster));
    // The strongest option that is set decides the level, so a format with both aoCommands and
    // aoParagraphs shows entry 2.
    FTab.CBVertSyncMode->setCurrentIndex(Frm.HasAssocOption(aoLines)        ? 3
                                         : Frm.HasAssocOption(aoParagraphs) ? 2
                                         : Frm.HasAssocOption(aoCommands)   ? 1
                                                                            : 0);
    FTab.BExpandInternal->setChecked(Frm.HasAssocOption(aoExpandInternal));
    FTab.BExemptFromAlign->setChecked(Frm.HasAssocOption(aoExemptFromAlign));
    FTab.BSharedPageLines->setChecked(Frm.HasAssocOption(aoSharePageLines));
    FTab.BSharedChapterLines->setChecked(Frm.HasAssocOption(aoShareChapterLines));
    FTab.BPropagateChanges->setChecked(Frm.HasAssocOption(aoPropagateChanges));
}

void TAssociatedTabPresenter::FillMasterSettings()
{
    const TDateiFormat& Frm = FModel.Frm();
    FTab.LBCombineFiles->clear();
    FTab.LBCombineFiles->addItems(Frm.CombinationFiles);
    // A code or value the list does not know gives index -1, an empty box. Read then keeps the
    // stored value instead of replacing it.
    FTab.CombineType->setCurrentIndex(CombineLayouts::PositionOfCode(Frm.FileCombination));
    FTab.CombineSync->setCurrentIndex(Frm.FileSync < FTab.CombineSync->count() ? Frm.FileSync : -1);
    FTab.BOpenCombFiles->setChecked(Frm.OpenCombFiles);
    FTab.BFloatingHeader->setChecked(Frm.FloatingHeader);
    FTab.BRestartPageLine->setChecked(Frm.HasAssocOption(aoRestartPageLine));
    FTab.CBFloatDirection->setCurrentIndex(Frm.FloatDirection < FTab.CBFloatDirection->count() ? Frm.FloatDirection
                                                                                                : -1);
    FTab.BBalancedFloatingNotes->setChecked(Frm.BalancedFloatingNotes());
}

// "&Add" stays enabled, or the first document could never be added; the
// rest of the group waits for one.
void TAssociatedTabPresenter::UpdateMasterGroup()
{
    FMaster = FTab.LBCombineFiles->count() > 0;
    const QColor dialogColor = FTab.palette().color(QPalette::Window);
    // Takes in the labels too. The container of the file list is skipped, because disabling it
    // would disable "Add" along with it.
    for (QWidget* control : FTab.GBMaster->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control != FTab.LBCombineFiles->parentWidget())
            EnableControl(control, FMaster, dialogColor);
    }
    for (QWidget* control : {static_cast<QWidget*>(FTab.LBCombineFiles), static_cast<QWidget*>(FTab.BFilesCombineUp),
                             static_cast<QWidget*>(FTab.BBFilesCombineDown),
                             static_cast<QWidget*>(FTab.BCombineFilesDelete)})
        EnableControl(control, FMaster, dialogColor);
    // The loop above has just enabled all direct children, including those the layout has no use
    // for, so the layout's own rules must come last.
    if (FMaster)
        CombineTypeChange();
}

void TAssociatedTabPresenter::CombineTypeChange()
{
    // Without a file the group is off, and a layout change must not switch parts of it on again.
    if (!FMaster)
        return;
    // With no layout chosen the code is -1, and all three controls below are disabled. They keep
    // their state, which Read still stores.
    const int32_t code = CombineLayouts::CodeAtPosition(FTab.CombineType->currentIndex());
    const QColor dialogColor = FTab.palette().color(QPalette::Window);
    FTab.BFloatingHeader->setEnabled(CombineLayouts::UsesFloatingHeader(code));
    FTab.BRestartPageLine->setEnabled(CombineLayouts::UsesRestartPageLine(code));
    EnableControl(FTab.PFloating, CombineLayouts::UsesFloatingNotes(code), dialogColor);
}

void TAssociatedTabPresenter::BSharedPageLinesClick()
{
    if (FFilling)
        return;
    // Sharing chapter lines needs shared page lines, and these bring restarted page lines with
    // them where the layout allows it. Checking therefore runs from chapter to page to restart,
    // and clearing runs the other way. It cannot circle, as toggled is emitted only when a box
    // really changes.
    if (FTab.BSharedPageLines->isChecked()) {
        if (FTab.BRestartPageLine->isEnabled())
            FTab.BRestartPageLine->setChecked(true);
    } else {
        FTab.BSharedChapterLines->setChecked(false);
    }
}

void TAssociatedTabPresenter::BSharedChapterLinesClick()
{
    if (FFilling || !FTab.BSharedChapterLines->isChecked())
        return;
    // Version 100000 passes, 99999 does not. The refusal clears the box at once; that emits
    // toggled again, and the second call returns at the first test.
    if (FModel.Frm().Version > ChapterLinesVersion)
        FTab.BSharedPageLines->setChecked(true);
    else
        FTab.BSharedChapterLines->setChecked(false);
}

void TAssociatedTabPresenter::BRestartPageLineClick()
{
    if (!FFilling && !FTab.BRestartPageLine->isChecked())
        FTab.BSharedPageLines->setChecked(false);
}

QString TAssociatedTabPresenter::OwnPath() const
{
    const TDateiFormat& Frm = FModel.Frm();
    // The owner's path comes first; the format's own PathName serves when there is no owner.
    return Frm.D != nullptr ? Frm.D->DocumentPath() : Frm.PathName;
}

bool TAssociatedTabPresenter::AddFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QString own = OwnPath();
    // Entries are kept relative to this document. Without a path of its own there is nothing to
    // relate to, and the path is kept as given.
    const QString relative = own.isEmpty() ? path : MakeRelativePath(own, path);
    // The document must not be associated with itself. The comparison is made with the full path
    // and with the relative form, so a match in either is enough.
    if (!own.isEmpty() && (SameName(path, own) || SameName(relative, MakeRelativePath(own, own))))
        return false;
    // The list holds relative paths, so a duplicate is looked for in that form.
    for (int i = 0; i < FTab.LBCombineFiles->count(); ++i) {
        if (SameName(FTab.LBCombineFiles->item(i)->text(), relative))
            return false;
    }
    FTab.LBCombineFiles->addItem(relative);
    FModel.AssocAdded = true;
    // The first file turns the master group on.
    UpdateMasterGroup();
    return true;
}

// A fresh open dialog each time, so nothing of its history or file name
// stays behind.
void TAssociatedTabPresenter::BCombineFilesAddClick()
{
    QFileDialog dialog(FTab.window());
    dialog.setHistory(TAppContext::Current().Global<TRecentFiles>().Items());
    if (!ExecuteOpenDialog(dialog, QString(), QStringLiteral("qrx"), QString::fromLatin1(AssociatedTabPresenterDocumentFilter),
                           OpenDocumentTitle, AddHelpContext))
        return;
    const QStringList chosen = dialog.selectedFiles();
    if (!chosen.isEmpty())
        AddFile(chosen.first());
}

void TAssociatedTabPresenter::MoveSelected(int by)
{
    QListWidget* list = FTab.LBCombineFiles;
    const int from = list->currentRow();
    const int to = from + by;
    // Covers a missing selection as well as the first row moving up and the last one moving down.
    if (from < 0 || to < 0 || to >= list->count())
        return;
    // takeItem runs before the insertion, so the target row counts in the shortened list. Moving
    // row 1 of three down takes it out, leaves two rows and inserts at 2, which is the end.
    list->insertItem(to, list->takeItem(from));
    // Taking the item out shifts the selection; setting it again lets repeated clicks move the
    // same file.
    list->setCurrentRow(to);
}

void TAssociatedTabPresenter::BFilesCombineUpClick()
{
    MoveSelected(-1);
}

void TAssociatedTabPresenter::BBFilesCombineDownClick()
{
    MoveSelected(1);
}

void TAssociatedTabPresenter::BCombineFilesDeleteClick()
{
    const int row = FTab.LBCombineFiles->currentRow();
    if (row < 0)
        return;
    // takeItem hands the item over to the caller, who has to delete it.
    delete FTab.LBCombineFiles->takeItem(row);
    // Removing the last file switches the group off again.
    UpdateMasterGroup();
}

int TAssociatedTabPresenter::VertSyncModeIndex() const
{
    return FTab.CBVertSyncMode->currentIndex();
}

void TAssociatedTabPresenter::Read()
{
    TDateiFormat& Frm = FModel.Frm();
    Frm.CombinationFiles.clear();
    // The files are stored in the order shown, so moving a row changes the saved order.
    for (int i = 0; i < FTab.LBCombineFiles->count(); ++i)
        Frm.CombinationFiles << FTab.LBCombineFiles->item(i)->text();
    if (const int32_t code = CombineLayouts::CodeAtPosition(FTab.CombineType->currentIndex()); code >= 0)
        Frm.FileCombination = uint8_t(code);
    if (FTab.CombineSync->currentIndex() >= 0)
        Frm.FileSync = uint8_t(FTab.CombineSync->currentIndex());
    Frm.OpenCombFiles = FTab.BOpenCombFiles->isChecked();
    Frm.FloatingHeader = FTab.BFloatingHeader->isChecked();

    // Fetched before AssocOptions is cleared and set again after the rebuild, since this tab has
    // no control for it and the clearing must not lose it.
    const bool switchFacingPages = Frm.SwitchFacingPages();
    const int mode = VertSyncModeIndex();
    // The options are built anew from zero, so one that is not set in the lines below is dropped.
    Frm.AssocOptions = 0;
    Frm.SetAssocOption(aoMaster, FTab.BSyncMaster->isChecked());
    // Each level includes the lower ones: entry 2 sets aoCommands and aoParagraphs but not
    // aoLines, and Fill turns that back into 2.
    Frm.SetAssocOption(aoCommands, mode >= 1);
    Frm.SetAssocOption(aoParagraphs, mode >= 2);
    Frm.SetAssocOption(aoLines, mode >= 3);
    Frm.SetAssocOption(aoExpandInternal, FTab.BExpandInternal->isChecked());
    Frm.SetAssocOption(aoExemptFromAlign, FTab.BExemptFromAlign->isChecked());
    Frm.SetAssocOption(aoSharePageLines, FTab.BSharedPageLines->isChecked());
    Frm.SetAssocOption(aoShareChapterLines, FTab.BSharedChapterLines->isChecked());
    Frm.SetAssocOption(aoRestartPageLine, FTab.BRestartPageLine->isChecked());
    Frm.SetAssocOption(aoPropagateChanges, FTab.BPropagateChanges->isChecked());
    Frm.SetBalancedFloatingNotes(FTab.BBalancedFloatingNotes->isChecked());
    Frm.SetSwitchFacingPages(switchFacingPages);

    // checkedId is -1 while no button is checked; the stored strictness then stays as it is.
    if (FTab.RGSyncStrictness->checkedId() >= 0)
        Frm.FileSyncStrictness = uint8_t(FTab.RGSyncStrictness->checkedId());
    if (FTab.CBFloatDirection->currentIndex() >= 0)
        Frm.FloatDirection = uint8_t(FTab.CBFloatDirection->currentIndex());
}
