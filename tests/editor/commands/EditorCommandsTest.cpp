#include "tests/editor/DChildTestSupport.h"

#include "core/TPreferences.h"
#include "core/search/FindReplData.h"
#include "dialogs/application/TDeleteMssDlg.h"
#include "dialogs/application/TZoomDlg.h"
#include "dialogs/launchers/TWindowedDocumentDialogs.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDocumentCommandHost.h"
#include "document/seams/TDocumentDialogs.h"
#include "editor/commands/TEditorCommandHost.h"
#include "editor/commands/TEditorCommandOps.h"
#include "document/text/part/TDCFile.h"
#include "platform/TUserInteraction.h"
#include "tests/editor/ModalDialogSupport.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace {

constexpr int32_t CmFindAgain = 41052, CmReplaceAgain = 41053, CmDocumentFormat = 41048;

// A format dialog that moves the top margin and confirms.
class TTopMovingDialogs : public TDocumentDialogs {
public:
    bool ExecuteFormatDlg(TDChildBas* AWnd, TDateiFormat& Format, QString&) override
    {
        Owner = AWnd;
        Format.PageTop += 100;
        return true;
    }
    TDChildBas* Owner = nullptr;
};

// The editor's fixture with the program's command work installed.
class EditorCommands : public testing::Test {
protected:
    void SetUp() override
    {
        TDChildCommandOps::Install(std::make_unique<TEditorCommandOps>());
        SetDocumentCommandHost(std::make_unique<TEditorCommandHost>());
        Preferences().SearchWithin = 0;
    }
    void TearDown() override
    {
        for (TDatei* D : Dateien().GetAll())
            D->CloseWithoutSaving();
        TDChildCommandOps::Install(nullptr);
    }
    void SetFind(const QString& text, int32_t flags, uint8_t textType = 0)
    {
        FindReplData().Undefine();
        FindReplData().Find->Str = text;
        FindReplData().Find->Flags = flags;
        FindReplData().Find->TextType = textType;
    }
    TDChildFixture F;
};

}  // namespace

// "Find again" from the menu walks the occurrences in the search's
// direction, each one selected, and ends with the not-found message.
TEST_F(EditorCommands, FindAgainSelectsEachOccurrenceThenReportsNotFound)
{
    struct TCase {
        const char* name;
        QString text;
        int32_t flags;
        bool fromEnd;
        int hits;
    };
    const TCase cases[] = {
        {"forwards", QStringLiteral("beta"), 0, false, 2},
        {"backwards", QStringLiteral("beta"), TFindData::Backwards, true, 2},
        {"overlapping", QStringLiteral("aa"), 0, false, 3},
        {"absent", QStringLiteral("delta"), 0, false, 0},
    };
    TDatei* D = F.MakeDocument("alpha beta gamma beta aaaa\r\n");
    TDChild& W = TDChildFixture::Window(*D);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetFind(c.text, c.flags);
        W.SetCaretMark(c.fromEnd ? W.PosLast() : W.PosFirst(), -1);
        F.Context().UI().FBoxes.clear();
        int32_t previous = c.fromEnd ? INT32_MAX : -1;
        for (int hit = 0; hit < c.hits; ++hit) {
            W.PerformCommand(CmFindAgain, 0);
            ASSERT_TRUE(F.Context().UI().FBoxes.empty()) << "hit " << hit;
            EXPECT_EQ(W.GetSelectedText(), c.text);
            const int32_t at = std::min(W.GetPosCaret(), W.GetPosMark());
            EXPECT_TRUE(c.fromEnd ? at < previous : at > previous) << "hit " << hit;
            previous = at;
        }
        // Not continued from the top: the not-found message.
        F.Context().UI().FAnswers = {MsgBox::IdNo};
        W.PerformCommand(CmFindAgain, 0);
        F.Context().UI().FAnswers.clear();
        ASSERT_FALSE(F.Context().UI().FBoxes.empty());
        EXPECT_EQ(F.Context().UI().FBoxes.back().text, QStringLiteral("The specified text could not be found."));
        EXPECT_EQ(F.Context().UI().FBoxes.back().caption, QStringLiteral("Find"));
    }
}

// Searching the whole document goes round: after the last occurrence the
// first one is found again, without a message.
TEST_F(EditorCommands, FindAgainWithinTheDocumentGoesRound)
{
    Preferences().SearchWithin = 1;
    TDatei* D = F.MakeDocument("alpha beta gamma beta\r\n");
    TDChild& W = TDChildFixture::Window(*D);
    SetFind(QStringLiteral("beta"), 0);
    W.SetCaretMark(W.PosFirst(), -1);
    std::vector<int32_t> starts;
    for (int i = 0; i < 3; ++i) {
        W.PerformCommand(CmFindAgain, 0);
        EXPECT_EQ(W.GetSelectedText(), QStringLiteral("beta"));
        starts.push_back(std::min(W.GetPosCaret(), W.GetPosMark()));
    }
    EXPECT_TRUE(F.Context().UI().FBoxes.empty());
    EXPECT_LT(starts[0], starts[1]);
    EXPECT_EQ(starts[2], starts[0]);
}

// A search limited to one kind of text names it when it finds nothing.
TEST_F(EditorCommands, NotFoundInOneKindOfTextNamesIt)
{
    TDatei* D = F.MakeDocument("alpha beta\r\n");
    TDChild& W = TDChildFixture::Window(*D);
    SetFind(QStringLiteral("delta"), 0, 1);
    W.PerformCommand(CmFindAgain, 0);
    ASSERT_EQ(F.Context().UI().FBoxes.size(), 1u);
    EXPECT_EQ(F.Context().UI().FBoxes[0].text,
              QStringLiteral("The specified text could not be found.\nPlease note that you have searched only in 'Text'."));
}

// Without a find to replace, "replace again" beeps instead of passing for
// a replacement, and the text stays.
TEST_F(EditorCommands, ReplaceAgainWithoutAFindBeeps)
{
    TDatei* D = F.MakeDocument("alpha beta\r\n");
    TDChild& W = TDChildFixture::Window(*D);
    SetFind(QStringLiteral("beta"), 0);
    FindReplData().Found = false;
    W.SetCaretMark(W.PosFirst() + 2, W.PosFirst());
    const QString before = W.GetSelectedText();
    W.PerformCommand(CmReplaceAgain, 0);
    EXPECT_EQ(F.Context().UI().FBoxes.size(), 0u);
    EXPECT_EQ(F.Context().UI().FBeeps, 1);
    EXPECT_EQ(W.GetSelectedText(), before);
}

// Format > Document... runs the document's format command on the window's
// document.
TEST_F(EditorCommands, DocumentFormatRunsTheFormatDialogForTheWindow)
{
    TDatei* D = F.MakeDocument("alpha\r\n");
    TDChild& W = TDChildFixture::Window(*D);
    auto dialogs = std::make_unique<TTopMovingDialogs>();
    TTopMovingDialogs& recorded = *dialogs;
    SetDocumentDialogs(std::move(dialogs));
    const int32_t top = D->Format->PageTop;
    W.PerformCommand(CmDocumentFormat, 0);
    EXPECT_EQ(recorded.Owner, static_cast<TDChildBas*>(&W));
    EXPECT_EQ(D->Format->PageTop, top + 100);
    EXPECT_TRUE(D->IsDirty);
}

// View > Zoom > Other... shows the window's zoom and sets the one typed;
// Cancel leaves it.
TEST_F(EditorCommands, ZoomOtherAsksForTheFactor)
{
    constexpr int32_t CmZoomOther = 40981;
    TDatei* D = F.MakeDocument("alpha\r\n");
    TDChild& W = TDChildFixture::Window(*D);
    W.SetZoom(120);
    WhenOpen<TZoomDlg>([](TZoomDlg& dlg) {
        EXPECT_EQ(dlg.EZoom->text(), "120");
        dlg.EZoom->setText("150");
        dlg.OKBtn->click();
    });
    W.PerformCommand(CmZoomOther, 0);
    EXPECT_EQ(W.Part().WndZoom, 150);
    EXPECT_DOUBLE_EQ(W.Zoomfactor(), std::sqrt(100.0 / 150));

    WhenOpen<TZoomDlg>([](TZoomDlg& dlg) { dlg.CancelBtn->click(); });
    W.PerformCommand(CmZoomOther, 0);
    EXPECT_EQ(W.Part().WndZoom, 150);
}

// Find > Delete manuscripts... asks the witness dialog; only its confirmed
// OK changes the document.
TEST_F(EditorCommands, DeleteManuscriptsAsksTheWitnessDialog)
{
    TDatei* D = F.MakeDocument("alpha\r\n");
    SetDocumentDialogs(std::make_unique<TWindowedDocumentDialogs>());
    D->IsDirty = false;
    WhenOpen<TDeleteMssDlg>([](TDeleteMssDlg& dlg) { dlg.CancelBtn->click(); });
    D->M_DeleteMss();
    EXPECT_FALSE(D->IsDirty);

    F.Context().UI().FAnswers = {MsgBox::IdOk};
    WhenOpen<TDeleteMssDlg>([](TDeleteMssDlg& dlg) {
        dlg.MMss->setPlainText("1");
        dlg.OKBtn->click();
    });
    D->M_DeleteMss();
    EXPECT_TRUE(D->IsDirty);
}
