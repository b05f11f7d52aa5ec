#include "tests/editor/DChildTestSupport.h"

#include "core/TPreferences.h"
#include "core/search/FindReplData.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDocumentCommandHost.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/commands/TEditorCommandHost.h"
#include "editor/commands/TEditorCommandOps.h"

#include <QFile>
#include <QMdiSubWindow>
#include <gtest/gtest.h>
#include <functional>

namespace {

constexpr int32_t CmFindAgain = 41052, CmReplaceAgain = 41053;
constexpr int32_t CmText = 40970, CmNotes = 40971, CmApparatus = 40972, CmHeader = 40973;

// The editor's fixture with the program's command work installed.
class EditorCommands : public testing::Test {
protected:
    void SetUp() override
    {
        TDChildCommandOps::Install(std::make_unique<TEditorCommandOps>());
        SetDocumentCommandHost(std::make_unique<TEditorCommandHost>());
        Preferences().SearchWithin = 1;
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
        W.PerformCommand(CmFindAgain, 0);
        ASSERT_EQ(F.Context().UI().FBoxes.size(), 1u);
        EXPECT_EQ(F.Context().UI().FBoxes[0].text, QStringLiteral("The specified text could not be found."));
        EXPECT_EQ(F.Context().UI().FBoxes[0].caption, QStringLiteral("Find"));
    }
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

// Replacing is not there yet: the command says so with the warning beep
// instead of passing for a replacement.
TEST_F(EditorCommands, ReplaceAgainWithoutReplacingBeeps)
{
    TDatei* D = F.MakeDocument("alpha beta\r\n");
    TDChild& W = TDChildFixture::Window(*D);
    SetFind(QStringLiteral("beta"), 0);
    W.PerformCommand(CmFindAgain, 0);
    const QString before = W.GetSelectedText();
    W.PerformCommand(CmReplaceAgain, 0);
    EXPECT_EQ(F.Context().UI().FBoxes.size(), 0u);
    EXPECT_EQ(F.Context().UI().FBeeps, 1);
    EXPECT_EQ(W.GetSelectedText(), before);
}

// The view commands reach the document: each part's window opens in the MDI
// area and becomes the active one; closing it leaves the others open.
TEST_F(EditorCommands, ViewCommandsOpenPartWindowsThatCloseAlone)
{
    const QString copy = F.Context().TempFolder() + QStringLiteral("/Sample.qrx");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_DATA_DIR "/../../samples/Sample.qrx"), copy));
    TDatei* D = Dateien().Get(copy, true, nullptr);
    ASSERT_NE(D, nullptr);
    TDateiFormat& format = *D->Format;
    TDChild& text = TDChildFixture::Window(*D);
    struct TCase {
        const char* name;
        int32_t id;
        std::function<TDCFile*()> part;
    };
    const TCase cases[] = {
        {"apparatus", CmApparatus, [&] { return static_cast<TDCFile*>(format.AppFile(1)); }},
        {"notes", CmNotes, [&] { return static_cast<TDCFile*>(format.NotFile(1)); }},
        {"header", CmHeader, [&] { return static_cast<TDCFile*>(format.HdlFile()); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TDCFile* part = c.part();
        ASSERT_NE(part, nullptr);
        ASSERT_EQ(part->Wnd, nullptr);
        text.PerformCommand(c.id, 0);
        auto* window = dynamic_cast<TDChild*>(part->Wnd);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(F.Host().ActiveDChild(), window);
        EXPECT_EQ(F.Host().MdiArea()->subWindowList().size(), 2);

        window->SubWindow()->close();
        TDChildFixture::Settle();
        EXPECT_EQ(part->Wnd, nullptr);
        EXPECT_EQ(format.TxtFile->Wnd, static_cast<TDChildBas*>(&text));
        EXPECT_EQ(F.Host().MdiArea()->subWindowList().size(), 1);
        EXPECT_EQ(Dateien().Count(), 1);
    }
    // The text command brings the main text's window back to the front.
    format.AppFile(1)->OpenWindow();
    text.PerformCommand(CmText, 0);
    EXPECT_EQ(F.Host().ActiveDChild(), &text);
}
