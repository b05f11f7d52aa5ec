/*
 * Checks the dialog launchers and the file dialog helpers without a user. For the launchers a fake
 * is installed behind SetLaunchedDialogs; it records each request and supplies the answers, so
 * what is tested is the logic around the dialogs: when one opens, on which part, and what the
 * caller gets. The file helpers run real QFileDialogs, steered by an action that a timer starts
 * inside the modal loop. Fake and action therefore have to be set up before the call they serve.
 */
#include "dialogs/launchers/DialogLaunchers.h"

#include "core/TPreferences.h"
#include "dialogs/DialogTestSupport.h"
#include "dialogs/launchers/FileDialogs.h"
#include "dialogs/launchers/TLaunchedDialogs.h"
#include "dialogs/launchers/TWindowedDocumentDialogs.h"
#include "document/format/TDateiFormat.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <deque>
#include <gtest/gtest.h>

namespace {

// Records what the launchers ask and answers from a queue.
class TFakeLaunchedDialogs : public TLaunchedDialogs {
public:
    struct TAsked {
        int32_t count, kind, selected;
    };
    int32_t AppNotNrDialog(QWidget*, int32_t Count, int32_t Kind, int32_t Selected) override
    {
        FAsked.push_back({Count, Kind, Selected});
        // An empty queue answers 0, the same as a cancelled dialog, so a call the test did not
        // expect cannot pass for a choice.
        const int32_t answer = FAnswers.empty() ? 0 : FAnswers.front();
        if (!FAnswers.empty())
            FAnswers.pop_front();
        return answer;
    }
    bool SiglaWindowExists() override { return FExists; }
    void BringUpSiglaWindow() override { FCalls << "bring up"; }
    void ShowSiglaWindow(QWidget*, TDateiFormat&, uint32_t Selection) override
    {
        FCalls << QString("modeless %1").arg(Selection);
        // From now on the window counts as open, which sends the next launch to
        // BringUpSiglaWindow. The modal call below leaves the flag alone, since its window is gone
        // when it returns.
        FExists = true;
    }
    bool ExecuteSiglaWindow(QWidget*, TDateiFormat&, uint32_t Selection) override
    {
        FCalls << QString("modal %1").arg(Selection);
        return FModalOk;
    }

    std::vector<TAsked> FAsked;
    std::deque<int32_t> FAnswers;
    QStringList FCalls;
    bool FExists = false;
    bool FModalOk = true;
};

TFakeLaunchedDialogs& InstallFake()
{
    auto fake = std::make_unique<TFakeLaunchedDialogs>();
    // The reference is taken before the move and stays good as long as this fake is the installed
    // one.
    TFakeLaunchedDialogs& ref = *fake;
    SetLaunchedDialogs(std::move(fake));
    return ref;
}

// Runs action on the next modal dialog once it is up.
void OnModalDialog(const std::function<void(QFileDialog&)>& action)
{
    // The zero timer fires once an event loop runs, which here is the dialog's own. The action is
    // captured by copy because this function has returned by then.
    QTimer::singleShot(0, [action] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        action(*dialog);
    });
}

}  // namespace

TEST(DialogLaunchers, AppNotNrRemembersTheLastChoicePerKind)
{
    TTestContext t;
    TFakeLaunchedDialogs& fake = InstallFake();
    EXPECT_EQ(ExecuteAppNotNrDlg(nullptr, 1, 2), 1);  // one part: no dialog
    EXPECT_EQ(ExecuteAppNotNrDlg(nullptr, 0, 2), 0);
    EXPECT_TRUE(fake.FAsked.empty());

    // One answer for each of the five calls that open a dialog, in order; 0 plays the cancel.
    fake.FAnswers = {2, 3, 0, 3, 4};
    EXPECT_EQ(ExecuteAppNotNrDlg(nullptr, 3, 2), 2);  // opens on 1, the user picks 2
    EXPECT_EQ(ExecuteAppNotNrDlg(nullptr, 3, 2), 3);  // opens on 2, picks 3
    EXPECT_EQ(ExecuteAppNotNrDlg(nullptr, 3, 2), 0);  // opens on 3, cancelled
    EXPECT_EQ(ExecuteAppNotNrDlg(nullptr, 3, 3), 3);  // apparatus keeps its own 1
    EXPECT_EQ(ExecuteAppNotNrDlg(nullptr, 3, 2), 0);  // 4 of 3 parts gives none
    ASSERT_EQ(fake.FAsked.size(), 5u);
    // The second and third calls open on the part picked before. The fourth is of another kind and
    // starts at 1. The fifth opens on 3 again, so the cancel in between did not overwrite the
    // remembered part.
    const int32_t opened[] = {1, 2, 3, 1, 3};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fake.FAsked[i].selected, opened[i]);
        EXPECT_EQ(fake.FAsked[i].count, 3);
    }
    EXPECT_EQ(fake.FAsked[3].kind, 3);
    // a single notes part still answers 1, and the remembered 3 stays
    EXPECT_EQ(ExecuteAppNotNrDlg(nullptr, 1, 2), 1);
}

TEST(DialogLaunchers, AppNotNrOpensOnOneWhenTheRememberedPartIsGone)
{
    TTestContext t;
    TFakeLaunchedDialogs& fake = InstallFake();
    fake.FAnswers = {5, 1};
    // Part 5 of 6 is remembered. The next call has three parts, so 5 is out of range and the
    // dialog opens on 1.
    EXPECT_EQ(ExecuteAppNotNrDlg(nullptr, 6, 2), 5);
    EXPECT_EQ(ExecuteAppNotNrDlg(nullptr, 3, 2), 1);
    EXPECT_EQ(fake.FAsked[1].selected, 1);
}

// The document commands reach the launcher through the windowed dialogs.
TEST(DialogLaunchers, WindowedDocumentDialogsUseTheLauncher)
{
    TTestContext t;
    EnsureApplication();
    TFakeLaunchedDialogs& fake = InstallFake();
    fake.FAnswers = {2};
    TWindowedDocumentDialogs dialogs;
    // Four parts of kind 3: the record below shows that the two numbers were not swapped on the
    // way.
    EXPECT_EQ(dialogs.ExecuteAppNotNrDlg(4, 3), 2);
    ASSERT_EQ(fake.FAsked.size(), 1u);
    EXPECT_EQ(fake.FAsked[0].kind, 3);
}

TEST(DialogLaunchers, SiglaWindowModelessOnTopElseModal)
{
    TTestContext t;
    TDateiFormat format(nullptr, false);
    TFakeLaunchedDialogs& fake = InstallFake();
    // With the preference on, a first launch opens the modeless window and returns true; a second
    // one only raises it, returns false and does not pass on the selection 7. With it off, the
    // result is that of the modal dialog.
    Preferences().SiglaWindowStaysOnTop = true;
    EXPECT_TRUE(ExecuteSiglaDlg(nullptr, format, 7));
    EXPECT_FALSE(ExecuteSiglaDlg(nullptr, format, 7));  // already open: brought up
    // Plays the user closing the window.
    fake.FExists = false;
    Preferences().SiglaWindowStaysOnTop = false;
    EXPECT_TRUE(ExecuteSiglaDlg(nullptr, format, 1));
    fake.FModalOk = false;
    EXPECT_FALSE(ExecuteSiglaDlg(nullptr, format, 1));
    EXPECT_EQ(fake.FCalls, QStringList({"modeless 7", "bring up", "modal 1", "modal 1"}));
}

TEST(FileDialogs, FiltersBecomeQtNameFilters)
{
    // The filter string alternates between description and pattern. "Lectiora (*.qrx)" already
    // names its pattern and stays as it is; "Text" has its patterns added, with the semicolon
    // turned into a space.
    EXPECT_EQ(FilterToNameFilters("Lectiora (*.qrx)|*.qrx|Text|*.txt;*.asc"),
              QStringList({"Lectiora (*.qrx)", "Text (*.txt *.asc)"}));
    EXPECT_EQ(FilterToNameFilters(""), QStringList());
}

TEST(FileDialogs, CancelledSaveStillHandsBackTheName)
{
    TTestContext t;
    EnsureApplication();
    QFileDialog dialog;
    // Set beforehand so that the test can tell hiding the flag during the run from restoring it
    // afterwards.
    dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    OnModalDialog([](QFileDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Open RegEx Replacement File");
        EXPECT_EQ(d.property("HelpContext").toInt(), 0);
        EXPECT_FALSE(d.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));  // hidden for this run
        // "fileNameEdit" is the object name inside Qt's own widget dialog; a native file dialog
        // has no such child to find.
        d.findChild<QLineEdit*>("fileNameEdit")->setText("typed.txt");
        d.reject();
    });
    QString name = t.TempFolder() + "/draft.txt";
    EXPECT_FALSE(ExecuteSaveDialog(dialog, name, "txt", "Text|*.txt|All|*.*", 468, -1));
    // The bare typed name comes back with the folder of the name passed in, even though the dialog
    // was rejected.
    EXPECT_EQ(name, t.TempFolder() + "/typed.txt");
    EXPECT_EQ(dialog.selectedNameFilter(), "Text (*.txt)");
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
}

TEST(FileDialogs, RegExFileChosenOrEmptied)
{
    TTestContext t;
    EnsureApplication();
    WriteAll(t.TempFolder() + "/rules.txt", "a=b");
    OnModalDialog([](QFileDialog& d) {
        EXPECT_EQ(d.property("HelpContext").toInt(), 235);
        // QFileDialog declares accept as protected, so it is invoked by name through the
        // meta-object.
        QMetaObject::invokeMethod(&d, "accept");
    });
    QString name = t.TempFolder() + "/rules.txt";
    EXPECT_TRUE(OpenRegExFileDialog(nullptr, name));
    EXPECT_EQ(name, t.TempFolder() + "/rules.txt");
    OnModalDialog([](QFileDialog& d) { d.reject(); });
    // Unlike the save helper above, a cancel here empties the caller's name.
    EXPECT_FALSE(OpenRegExFileDialog(nullptr, name));
    EXPECT_EQ(name, "");
}
