/*
 * Runs the rows of the menu table against a started main window and judges each command by
 * comparing a snapshot of the visible state from before the trigger with one from after it.
 * Recording fakes stand in for message boxes, shell, clipboard and file dialogs, so that a call to
 * them shows up as a change in the snapshot. A timer closes modal dialogs from inside their own
 * event loops; without it the first one would block the walk. All rows share one window and its
 * documents, so each step first makes the sample active again and afterwards ends a recording and
 * closes new windows. Rows that stay without effect fail the test unless the table of exceptions
 * names them.
 */
#include "app/TProgramSteps.h"
#include "app/mainwindow/CommandTarget.h"
#include "app/mainwindow/MainMenuTable.h"
#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"
#include "app/TWindowedShell.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDateiShell.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TDCFile.h"
#include "editor/TFrmDownload.h"
#include "editor/macros/TRepeatMsg.h"
#include "editor/window/TDChild.h"
#include "platform/TAppContext.h"
#include "resources/NotAvailable.h"
#include "resources/StringTable.h"
#include "core/InstalledBuild.h"
#include "core/files/TQRXIniFile.h"
#include "support/Fakes.h"
#include "support/TLoopbackServer.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/TWindowedStart.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// The file dialogs of the documents, answered Cancel and counted.
class TCountingShell : public TWindowedShell {
public:
    QString OpenDialog(const TOpenDialogRequest&) override
    {
        ++FAsked;
        return QString();
    }
    QString SaveDialog(const QString&, const QString&) override
    {
        ++FAsked;
        return QString();
    }
    // Part of the snapshot: a command that only asks for a file and is cancelled still counts as
    // having run.
    int FAsked = 0;
};

// Every modal dialog or pop-up that opens is counted and closed at once, as
// a user pressing Esc would, so that the walk goes on.
class TDialogCloser {
public:
    TDialogCloser()
    {
        // The timer also fires in the nested event loop of a modal dialog, which is the only place
        // where the walk can act while trigger() has not returned.
        FTimer.setInterval(20);
        QObject::connect(&FTimer, &QTimer::timeout, [this] { CloseOpen(); });
        FTimer.start();
    }
    int Seen() const { return FSeen; }

private:
    void CloseOpen()
    {
        // The pop-up and the modal widget are checked separately, so one tick can close one of
        // each. Of stacked dialogs only the active one goes per tick; the next follows 20 ms
        // later.
        if (QWidget* popup = QApplication::activePopupWidget()) {
            ++FSeen;
            popup->close();
        }
        // The download window closes itself once its worker has ended.
        if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && !qobject_cast<TFrmDownload*>(modal)) {
            ++FSeen;
            // reject() ends a dialog's exec() with the result of a cancel. A modal widget that is
            // no QDialog has no such result and is just closed.
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        }
    }
    QTimer FTimer;
    int FSeen = 0;
};

// What a command can change that a user would see.
struct TObservable {
    // QVariant lets numbers, lists and rectangles sit in one map and be compared by a single
    // operator. A key present on one side only is a difference too, as when a document was opened
    // or closed.
    std::map<std::string, QVariant> values;
    bool operator==(const TObservable& other) const { return values == other.values; }
};

// Condenses the text of all parts into one fingerprint, so that a snapshot need not hold whole
// documents. It serves only for comparing two states.
QByteArray TextOf(TDatei& D)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    // Format is tested in the loop condition, before it is used: a document without one gives the
    // hash of no data. Part numbers that yield null are skipped.
    for (int32_t i = 0; D.Format != nullptr && i < D.Format->DCFileCount(); ++i)
        if (TDCFile* part = D.Format->DCFile(i))
            hash.addData(part->GetAnsiString(0, part->PosLast()));
    return hash.result();
}

class TMenuWalk {
public:
    // The fakes are installed after FStart has brought the window up and so replace what was in
    // place by then. Ownership moves away with each std::move; the raw pointers are taken
    // beforehand, for reading the logs later.
    TMenuWalk() : FForm(FStart.Form())
    {
        auto ui = std::make_unique<TRecordingInteraction>();
        FUI = ui.get();
        TAppContext::Current().SetUI(std::move(ui));
        auto shell = std::make_unique<TRecordingShell>();
        FShell = shell.get();
        TAppContext::Current().SetShell(std::move(shell));
        auto clipboard = std::make_unique<TRecordingClipboard>();
        FClipboard = clipboard.get();
        TAppContext::Current().SetClipboard(std::move(clipboard));
        auto files = std::make_unique<TCountingShell>();
        FFiles = files.get();
        SetDateiShell(std::move(files));
        // The walk edits and saves, so it works on a copy in the temporary folder and leaves the
        // shared sample as it is.
        FSample = FStart.Context().TempFolder() + QStringLiteral("/Sample.qrx");
        QFile::copy(SamplePath(), FSample);
        // Help > Update... asks a local service, which knows of nothing
        // newer; the walk answers its question No, so the program stays.
        FUpdateService.FResponses["/gettime.php?fn=update/qrx32_10u.exe"] = {"200 OK", "text/plain",
                                                                              InstalledBuildDate().toUtf8()};
        Settings().WriteString(QStringLiteral("Update"), QStringLiteral("Address"), FUpdateService.Url("/"));
        // QFile::copy takes over the permissions of its source; a read-only sample would otherwise
        // give a copy that cannot be saved.
        QFile::setPermissions(FSample, QFile::ReadOwner | QFile::WriteOwner);
    }

    // "ran", "greyed", "said not available" or "silent".
    QString Walk(const TMenuRow& row)
    {
        // The sample comes first, because the menu states are worked out afterwards for the window
        // then active. Handling pending events before the first snapshot keeps their effects from
        // being credited to the command.
        EnsureSampleActive();
        FForm.UpdateMenuItems();
        QApplication::processEvents();
        QAction* action = MenuAction(FForm, row.Name);
        // A fifth result besides the four named above: the table has a row for which the form has
        // no action. The test fails on it even for a row listed in StateBound.
        if (action == nullptr)
            return QStringLiteral("missing");
        if (!action->isEnabled())
            return QStringLiteral("greyed");
        const QWidgetList shownBefore = QApplication::topLevelWidgets();
        const TObservable before = Observe();
        // Only boxes added by this row are searched below; an earlier row's "not available" must
        // not count for this one.
        const size_t boxes = FUI->FBoxes.size();
        // Queued for this row alone, since an answer that nobody asks for would wait for a later
        // question.
        if (std::strcmp(row.Name, "HelpInternetUpdate") == 0)
            FUI->FAnswers.push_back(MsgBox::IdNo);
        action->trigger();
        QApplication::processEvents();
        // Taken before the clean-up: a started recording or a newly opened tool window is the very
        // effect to be seen, and the next two calls undo it.
        const TObservable after = Observe();
        StopRecording(*action);
        CloseNewWindows(shownBefore);
        // This test must come before the comparison. The box raises the count in the snapshot, say
        // from 4 to 5, so an unavailable command would otherwise pass as "ran".
        for (size_t i = boxes; i < FUI->FBoxes.size(); ++i)
            if (FUI->FBoxes[i].text == LoadStr(NotAvailableTextId))
                return QStringLiteral("said not available");
        if (!(after == before) || SelectedChoice(*action))
            return QStringLiteral("ran");
        return QStringLiteral("silent");
    }

private:
    // A choice of a group that is chosen already is what the item asks for.
    static bool SelectedChoice(const QAction& action)
    {
        // Triggering the chosen member of a group leaves everything as it was, so the comparison
        // alone would call it silent.
        return action.isCheckable() && action.isChecked() && action.actionGroup() != nullptr;
    }

    // A recording started by the walk ends at once: the items after it must
    // not be recorded, nor a loop of them be played.
    static void StopRecording(QAction& record)
    {
        // Works because the record action is a toggle: the row that started the recording is
        // triggered a second time to stop it.
        if (RepeatMsg().IsRecording()) {
            record.trigger();
            QApplication::processEvents();
        }
    }

    // A tool window a row opened would take the next rows' commands.
    void CloseNewWindows(const QWidgetList& before)
    {
        // The main form and the windows that existed before the command stay, even those that were
        // hidden then and are visible now.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != &FForm && top->isVisible() && !before.contains(top))
                top->close();
        // With no explicit target, the next row's command goes to the active document window
        // again.
        CommandTargetForm() = nullptr;
        QApplication::processEvents();
    }

    void EnsureSampleActive()
    {
        TDatei* sample = Dateien().DateiFromPath(FSample);
        // Up to three documents are left open, so edits to the sample add up from row to row. With
        // a fourth, or once the sample is gone, everything is closed and the sample is loaded anew
        // from its file, in the state last saved there.
        if (sample == nullptr || Dateien().Count() > 3) {
            // Closing shortens the list, so the first entry is taken each time until none is left.
            // Unsaved edits are dropped without a question.
            while (Dateien().Count() > 0)
                Dateien().Datei(0)->CloseWithoutSaving();
            sample = Dateien().Get(FSample, true, nullptr);
        }
        auto* W = sample != nullptr ? dynamic_cast<TDChild*>(sample->Format->TxtFile->Wnd) : nullptr;
        // Without an editor window for the sample, the row runs against whatever is active.
        if (W == nullptr)
            return;
        FForm.ActivateMDIChild(W);
        // The first word selected, so that the commands on a selection have one.
        const int32_t first = W->PosFirst();
        // The caret goes to the end and the mark to the start: with a first position of 10, the
        // mark is at 10 and the caret at 16.
        W->SetCaretMark(first + 6, first);
    }

    // Whatever is not recorded here does not exist for the walk: a command with a new kind of
    // visible effect is reported as silent until an entry for it is added.
    TObservable Observe() const
    {
        TObservable o;
        auto& v = o.values;
        v["boxes"] = qulonglong(FUI->FBoxes.size());
        v["beeps"] = FUI->FBeeps;
        v["inputs asked"] = qulonglong(FUI->FInputs.size());
        v["shell"] = FShell->FOpened;
        v["clipboard"] = FClipboard->FCalls;
        v["file dialogs"] = FFiles->FAsked;
        // A dialog opened by a command is closed again before trigger() returns, so this count is
        // the only trace it leaves among the windows.
        v["dialogs"] = FCloser.Seen();
        v["documents"] = Dateien().Count();
        for (int32_t i = 0; i < Dateien().Count(); ++i) {
            TDatei* D = Dateien().Datei(i);
            // Keyed by place in the list, so the entries of a document that opens or closes appear
            // or vanish with it.
            const std::string key = "document " + std::to_string(i);
            v[key + " text"] = TextOf(*D);
            v[key + " dirty"] = D->IsDirty;
        }
        QStringList windows;
        // One string for each sub-window, so that moving, sizing, minimising or retitling it
        // shows. A window "Doc", neither maximised nor minimised, 640 by 480 at 10,20, gives
        // "Doc00640x480@10,20".
        for (QMdiSubWindow* sub : FForm.MdiArea()->subWindowList())
            windows << sub->windowTitle() + QString::number(sub->isMaximized()) + QString::number(sub->isMinimized())
                    + QString::number(sub->geometry().width()) + u'x' + QString::number(sub->geometry().height())
                    + u'@' + QString::number(sub->geometry().x()) + u',' + QString::number(sub->geometry().y());
        v["windows"] = windows;
        // Stored as a bare address, which is compared and not followed, so it does no harm if the
        // window is gone by the second snapshot.
        v["active window"] = QVariant::fromValue(static_cast<void*>(FForm.ActiveMDIChild()));
        int shown = 0;
        for (QWidget* top : QApplication::topLevelWidgets())
            shown += top->isVisible() ? 1 : 0;
        v["top-level windows"] = shown;
        v["form"] = FForm.geometry();
        QStringList checked, captions;
        for (QAction* action : FForm.findChildren<QAction*>()) {
            if (action->isChecked())
                checked << action->objectName();
            // Captions are taken from all actions, checked or not, because some commands show
            // their state by renaming their item, as the macro recorder does.
            captions << action->text();
        }
        v["checked"] = checked;
        v["captions"] = captions;
        QStringList bars;
        for (QToolBar* bar : FForm.findChildren<QToolBar*>())
            bars << bar->objectName() + QString::number(bar->isVisible());
        v["toolbars"] = bars;
        // These three entries exist only while an editor window is active; losing or gaining one
        // is therefore a change as well.
        if (auto* W = dynamic_cast<TDChild*>(FForm.ActiveMDIChild())) {
            v["caret"] = W->GetPosCaret();
            v["mark"] = W->GetPosMark();
            v["zoom"] = W->Zoomfactor();
        }
        return o;
    }

    // Must stay the first member: FForm is bound to the window it creates, and members are
    // destroyed in reverse order, so the window goes after the timer that closes dialogs.
    TWindowedStart FStart;
    TMainForm& FForm;
    TLoopbackServer FUpdateService;
    TDialogCloser FCloser;
    // These four point to fakes owned by the application context or the document shell. Replacing
    // one of those during the walk would leave its pointer dangling.
    TRecordingInteraction* FUI = nullptr;
    TRecordingShell* FShell = nullptr;
    TRecordingClipboard* FClipboard = nullptr;
    TCountingShell* FFiles = nullptr;
    QString FSample;
};

// Items that act only on a state the walk does not set up, and otherwise
// rightly do nothing: each with what it waits for.
const std::map<std::string, const char*> StateBound = {
    {"FileOpenAssociated", "associated documents"},
    {"DontCombine", "nothing visible: it keeps the next key from combining"},
    {"Keyboard0", "an active keyboard layout"},
    {"Keyboard1", "a keyboard layout defined"},
    {"Keyboard2", "a second keyboard layout defined"},
    {"Keyboard3", "a third keyboard layout defined"},
    {"Keyboard4", "a fourth keyboard layout defined"},
    {"Keyboard5", "a fifth keyboard layout defined"},
    {"FileSave", "unsaved changes"},
    {"FileFile1", "a recent file that is not open"},
    {"EditNormalText", "a tag at the caret"},
    {"EditSwapMargin", "a margin at the caret"},
    {"EditFirstletterUppercase", "a word whose case differs"},
    {"EditFirstletterlowercasecapital", "a word whose case differs"},
    {"EditFirstletterlowercase", "a word whose case differs"},
    {"EditUppercase", "a word whose case differs"},
    {"EditLowercasecapitals", "a word whose case differs"},
    {"EditLowercase", "a word whose case differs"},
    {"EditSolveSigla", "sigla blocks"},
    {"EditBuildSigla", "sigla blocks"},
    {"EditBuildSiglaSingle", "sigla blocks"},
    {"EditRefreshSigla", "sigla blocks"},
    {"RenumberSynchronization", "synchronisation numbers"},
    {"MIDeleteSyncNumbers", "synchronisation numbers"},
    {"InsertSection", "a place where a section may start"},
    {"InsertFile", "a file chosen"},
    {"MIEditCleanReference", "a reference at the caret"},
    {"FormatFontDefault", "a font format to reset"},
    {"FormatCopyFont", "nothing visible: it keeps the format for Paste"},
    {"FormatPasteFont", "a copied font format"},
    {"FormatParagraphDefault", "a paragraph format to reset"},
    {"FormatCopyParagraph", "nothing visible: it keeps the format for Paste"},
    {"OptionsImportFormat", "a file chosen"},
    {"OptionsImportFormatFromTemplate", "a template chosen"},
    {"FindFindAgain", "find data"},
    {"FindReplaceAgain", "find data"},
    {"FindMisplacedManuscripts", "misplaced witnesses"},
    {"FindPositiveAppError", "positive entries"},
    {"FindDirtyReference", "outdated references"},
    {"FindCrossreference", "a cross reference at the caret"},
    {"MIFindMissingGlyphs", "a missing glyph"},
    {"GotoBookmark1", "a bookmark"},
    {"GotoBookmark2", "a bookmark"},
    {"GotoBookmark3", "a bookmark"},
    {"GotoBookmark4", "a bookmark"},
    {"Setbookmark1", "nothing visible: it keeps the place"},
    {"Setbookmark2", "nothing visible: it keeps the place"},
    {"Setbookmark3", "nothing visible: it keeps the place"},
    {"Setbookmark4", "nothing visible: it keeps the place"},
    {"FindGoBack", "a place in the history"},
    {"FindGoForward", "a place in the history"},
    {"FindEndOfBlock", "a block at the caret"},
    {"OptionsEditMode", "another view mode"},
    {"WindowsForeGround", "other windows in front"},
    {"WindowsNextDoc", "a second document"},
    {"WindowsNextAssociated", "associated documents"},
    {"WindowsSynchronize", "synchronised parts"},
    {"WindowsSyncDocs", "synchronised documents"},
    {"WindowsRefresh", "nothing visible: it redraws what is shown"},
    {"WindowsFitKeepAll", "windows that do not fit"},
    {"WindowsFitVert", "windows that do not fit"},
    {"WindowsFitHorz", "windows that do not fit"},
    {"WindowsArrangeIcons", "minimised windows"},
    {"CPMakeentryPositive", "a negative entry at the caret"},
    {"MIInsertBiblioRef", "a bibliography of the document"},
    {"MIInsertBiblio", "a bibliography of the document"},
};

// A row counts as a submenu when another row names it as parent. Such a row opens a menu and has
// no command of its own to judge.
bool IsSubmenu(const TMenuRow& row)
{
    for (const TMenuRow& other : MainMenuRows())
        if (std::strcmp(other.Parent, row.Name) == 0)
            return true;
    return false;
}

}  // namespace

// With a document open, every item of the main menu and of the document
// window's pop-up menu does something a user sees, is greyed, or says that
// it is not available: none does nothing without a word. The few items
// whose work needs a state the walk does not make are listed with it.
TEST(MenuWalk, EveryItemRunsIsGreyedOrSaysNotAvailable)
{
    TMenuWalk walk;
    QStringList silent;
    std::map<QString, int> outcomes;
    const TMenuRow* exit = nullptr;
    auto walkRow = [&](const TMenuRow& row) {
        const QString outcome = walk.Walk(row);
        ++outcomes[outcome];
        // The exception excuses only the outcome "silent". A listed row that runs or is greyed
        // passes like any other.
        const bool waits = StateBound.count(row.Name) != 0;
        if (outcome == QLatin1String("missing") || (outcome == QLatin1String("silent") && !waits))
            silent << QLatin1String(row.Name) + QStringLiteral(" (") + outcome + u')';
    };
    for (const TMenuRow& row : MainMenuRows()) {
        const bool shown = std::strcmp(row.Root, "MainMenu") == 0 || std::strcmp(row.Root, "ChildPopupMenu") == 0;
        // The hidden menu is never shown; its keys are tested with the keys.
        if (!shown || IsSubmenu(row) || row.Hidden || std::strcmp(row.Parent, "Hidden1") == 0)
            continue;
        if (std::strcmp(row.Name, "FileExit") == 0) {
            // The address is used after the loop, so the table has to outlive it.
            exit = &row;  // last: it ends the program
            continue;
        }
        walkRow(row);
    }
    ASSERT_NE(exit, nullptr);
    // The snapshot after the trigger still reads the form, so the exit command may close the
    // window but must not destroy it.
    walkRow(*exit);
    // Prints one line for each offending row, with the outcome in brackets, such as "FileSave
    // (missing)".
    EXPECT_TRUE(silent.isEmpty()) << silent.join(u'\n').toStdString();
    // Guards against an empty success: if the sample failed to open and nearly all items were
    // greyed, the list above would be empty too. At least 101 rows must have had an effect.
    EXPECT_GT(outcomes[QStringLiteral("ran")], 100);
}
