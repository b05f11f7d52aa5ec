#include "tests/app/AppTestSupport.h"

#include "app/mainwindow/TMainForm.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/seams/TDateiShell.h"
#include "platform/Errors.h"
#include "platform/TUserInteraction.h"
#include "support/TTestContext.h"

#include <gtest/gtest.h>

namespace {

// Closing a document's windows fails once for the document named.
class TRefusingShell : public TDateiShell {
public:
    void CloseWindows(TDatei& D) override
    {
        if (&D == FRefused) {
            FRefused = nullptr;
            throw EQrxError("The window cannot close now.");
        }
    }
    TDatei* FRefused = nullptr;
};

class CloseFiles : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        auto shell = std::make_unique<TRefusingShell>();
        FShell = shell.get();
        SetDateiShell(std::move(shell));
        FForm = std::make_unique<TMainForm>();
    }
    void TearDown() override { TearDownMainForm(FForm); }
    // A changed document without windows: the old loop over active
    // windows never reached such a one.
    TDatei* ChangedDocument()
    {
        TDatei* D = TDatei::M_New(false);
        D->IsDirty = true;
        return D;
    }

    TTestContext FContext;
    TRefusingShell* FShell = nullptr;
    std::unique_ptr<TMainForm> FForm;
};

}  // namespace

TEST_F(CloseFiles, ForcedAsksYesNoForEachChangedDocumentAndClosesAll)
{
    ChangedDocument();
    ChangedDocument();
    FContext.UI().FAnswers = {MsgBox::IdNo, MsgBox::IdNo};
    FForm->CloseFiles(true);
    EXPECT_EQ(Dateien().Count(), 0);
    ASSERT_EQ(FContext.UI().FBoxes.size(), 2u);
    for (const auto& box : FContext.UI().FBoxes)
        EXPECT_EQ(box.flags & MsgBox::ButtonMask, MsgBox::YesNo);  // no Cancel under force
}

// The old loop asked the same document again for ever when its close
// failed: the run now stops there, names the failure and leaves the
// others open.
TEST_F(CloseFiles, ADocumentThatDoesNotCloseStopsTheRun)
{
    TDatei* first = ChangedDocument();
    TDatei* last = ChangedDocument();
    FShell->FRefused = last;  // the last loaded is closed first
    FContext.UI().FAnswers = {MsgBox::IdNo, MsgBox::IdNo, MsgBox::IdNo};
    try {
        FForm->CloseFiles(true);
        ADD_FAILURE() << "the failed close passed for a success";
    } catch (const EQrxError& e) {
        EXPECT_STREQ(e.what(), "The window cannot close now.");
    }
    EXPECT_EQ(Dateien().GetAll(), std::vector<TDatei*>({first, last}));
    EXPECT_EQ(FContext.UI().FBoxes.size(), 1u);
    FForm->CloseFiles(true);  // once the window lets go, all close
    EXPECT_EQ(Dateien().Count(), 0);
}

TEST_F(CloseFiles, UnforcedCancelKeepsTheDocumentAndSaysSo)
{
    TDatei* D = ChangedDocument();
    const QString name = D->PathName();
    FContext.UI().FAnswers = {MsgBox::IdCancel};
    try {
        FForm->CloseFiles(false);
        ADD_FAILURE() << "a refused close passed for a success";
    } catch (const EQrxError& e) {
        EXPECT_TRUE(QString::fromStdString(e.what()).contains(name)) << e.what();
    }
    EXPECT_EQ(Dateien().Count(), 1);
}

// Without a client left to tell, a document that stays open is the user's
// to hear of, and the program keeps running.
TEST_F(CloseFiles, LastReleaseWithADocumentThatStaysOpenKeepsRunning)
{
    TDatei* D = ChangedDocument();
    FShell->FRefused = D;
    FContext.UI().FAnswers = {MsgBox::IdNo};
    FForm->ComServerLastRelease();
    EXPECT_EQ(Dateien().Count(), 1);
    ASSERT_EQ(FContext.UI().FBoxes.size(), 2u);
    EXPECT_EQ(FContext.UI().FBoxes.back().text, QStringLiteral("The window cannot close now."));
}
