#include "tests/editor/DChildTestSupport.h"

#include "core/TPreferences.h"
#include "core/search/FindReplData.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDocumentCommandHost.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/commands/TEditorCommandHost.h"
#include "editor/commands/TEditorCommandOps.h"
#include "editor/markup/TWindowTextOps.h"
#include "editor/textops/ReplaceFound.h"
#include "editor/textops/SearchUntil.h"
#include "editor/textops/WindowSearch.h"
#include "platform/TUserInteraction.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t CmFindAgain = 41052, CmReplaceAgain = 41053, CmReplaceAll = 41051;
const QString ContinueInRange =
    QStringLiteral("The specified text could not be found in the selected part of the text. Continue search?");

class WindowSearchTest : public testing::Test {
protected:
    void SetUp() override
    {
        TDChildCommandOps::Install(std::make_unique<TEditorCommandOps>());
        SetDocumentCommandHost(std::make_unique<TEditorCommandHost>());
        Preferences().SearchWithin = 0;
        SearchUntil() = -1;
        FindReplData().Undefine();
    }
    void TearDown() override
    {
        for (TDatei* d : Dateien().GetAll())
            d->CloseWithoutSaving();
        TDChildFixture::Settle();
        TDChildCommandOps::Install(nullptr);
        SearchUntil() = -1;
        FindReplData().Undefine();
    }
    TDChild& Open(const QByteArray& paragraphs)
    {
        D = Fx.MakeDocument(paragraphs);
        return TDChildFixture::Window(*D);
    }
    void SetFind(const QString& text, int32_t flags = 0)
    {
        FindReplData().Find->Str = text;
        FindReplData().Find->Flags = flags;
    }
    int32_t At(const char* s, int32_t from = 1) { return Text().Search(from, s); }
    TTxtFile& Text() { return *D->Format->TxtFile; }
    QByteArray Body() { return MainTextBody(Text()); }
    TRecordingInteraction& UI() { return Fx.Context().UI(); }
    int Asked()
    {
        int n = 0;
        for (const auto& box : UI().FBoxes)
            n += box.text == ContinueInRange ? 1 : 0;
        return n;
    }

    TDChildFixture Fx;
    TDatei* D = nullptr;
};

}  // namespace

// A limit set from a selection stops the search at its end and asks once
// whether to go on: No leaves the find where it was, Yes searches on to
// the end of the text.
TEST_F(WindowSearchTest, SearchLimitAsksOnceWhetherToGoOn)
{
    for (const int32_t answer : {MsgBox::IdNo, MsgBox::IdYes}) {
        SCOPED_TRACE(answer == MsgBox::IdYes ? "yes" : "no");
        TDChild& W = Open("alpha beta gamma delta beta\r\n");
        SetFind(QStringLiteral("beta"));
        W.SetCaretMark(At("delta"), W.PosFirst());
        W.SetSearchUntil();
        EXPECT_EQ(SearchUntil(), At("delta"));
        W.SetCaretMark(W.PosFirst(), -1);
        W.PerformCommand(CmFindAgain, 0);
        EXPECT_EQ(std::min(W.GetPosCaret(), W.GetPosMark()), At("beta"));
        EXPECT_EQ(Asked(), 0);

        UI().FAnswers = {answer, MsgBox::IdNo};
        W.PerformCommand(CmFindAgain, 0);
        EXPECT_EQ(Asked(), 1);
        EXPECT_EQ(SearchUntil(), -1);
        const int32_t expected = answer == MsgBox::IdYes ? At("beta", At("delta")) : At("beta");
        EXPECT_EQ(std::min(W.GetPosCaret(), W.GetPosMark()), expected);
        EXPECT_EQ(W.GetSelectedText(), QStringLiteral("beta"));
        D->CloseWithoutSaving();
        TDChildFixture::Settle();
        UI().FBoxes.clear();
        UI().FAnswers.clear();
    }
}

// A find that ends exactly at the limit uses the range up: the next find
// again asks at once. A macro is never asked, and a failed search tells
// the macro player.
TEST_F(WindowSearchTest, UsedUpRangeAsksAtOnceAndMacrosAreNotAsked)
{
    TDChild& W = Open("alpha beta gamma beta\r\n");
    SetFind(QStringLiteral("beta"));
    SearchUntil() = At("beta") + 4;
    W.SetCaretMark(W.PosFirst(), -1);
    W.PerformCommand(CmFindAgain, 0);
    EXPECT_EQ(W.GetSelectedText(), QStringLiteral("beta"));
    EXPECT_EQ(SearchUntil(), 1);
    UI().FAnswers = {MsgBox::IdNo, MsgBox::IdNo};
    const int32_t caret = W.GetPosCaret();
    W.PerformCommand(CmFindAgain, 0);
    EXPECT_EQ(Asked(), 1);
    EXPECT_EQ(W.GetPosCaret(), caret);
    EXPECT_TRUE(Fx.Host().Recorded.contains(QStringLiteral("search failed")));

    UI().FBoxes.clear();
    Fx.Host().Playing = true;
    SearchUntil() = At("gamma");
    EXPECT_EQ(WindowSearch::Search(W, WindowSearch::FindAgain, true), 0);
    EXPECT_EQ(Asked(), 0);
    EXPECT_EQ(W.GetPosCaret(), caret);
    EXPECT_FALSE(FindReplData().MacroFound);
    Fx.Host().Playing = false;
}

// The find step starts one visible character inside a previous find, so
// that the find is not found again, in both directions.
TEST_F(WindowSearchTest, FindFormatStepsPastThePreviousFind)
{
    TDChild& W = Open("xbetabetay\r\n");
    for (const bool backwards : {false, true}) {
        SCOPED_TRACE(backwards ? "backwards" : "forwards");
        SetFind(QStringLiteral("beta"), backwards ? TFindData::Backwards : 0);
        W.SetCaretMark(backwards ? W.PosLast() - 2 : W.PosFirst(), -1);
        ASSERT_GT(WindowSearch::FindFormat(W), 0);
        const int32_t first = std::min(W.GetPosCaret(), W.GetPosMark());
        ASSERT_GT(WindowSearch::FindFormat(W), 0);
        const int32_t second = std::min(W.GetPosCaret(), W.GetPosMark());
        EXPECT_EQ(std::abs(second - first), 4);
        EXPECT_TRUE(FindReplData().Found);
    }
}

// The replace data replaces the find: its sigla digits, group references
// and the selection it leaves.
TEST_F(WindowSearchTest, ReplaceFoundWritesTheReplacement)
{
    struct TCase {
        const char* name;
        QByteArray text;
        QString find;
        int32_t flags;
        QString replace;
        QByteArray expected;
        QString selected;
    };
    const TCase cases[] = {
        {"plain", "alpha beta gamma\r\n", QStringLiteral("beta"), 0, QStringLiteral("X"), "alpha X gamma\r\n",
         QStringLiteral("X")},
        {"siglum digit", "alpha beta gamma\r\n", QStringLiteral("beta"), 0, QStringLiteral("a^3b"),
         "alpha a{V\\3\\V}b gamma\r\n", QString()},
        {"groups", "alpha beta gamma\r\n", QStringLiteral("(b)(eta)"), TFindData::RegularExpression,
         QStringLiteral("$2$1"), "alpha etab gamma\r\n", QStringLiteral("etab")},
        {"closing tag stays outside", "a{Fb+\\b\\F}cd\r\n", QStringLiteral("c"), 0, QStringLiteral("X"),
         "a{Fb+\\b\\F}Xd\r\n", QStringLiteral("X")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TDChild& W = Open(c.text);
        SetFind(c.find, c.flags);
        FindReplData().Repl->Str = c.replace;
        W.SetCaretMark(W.PosFirst(), -1);
        ASSERT_GT(WindowSearch::FindFormat(W), 0);
        if (QByteArray(c.name) == "closing tag stays outside")
            W.SetCaretMark(At("c") + 1, At("\\F}"));
        EXPECT_TRUE(ReplaceFound::Replace(W));
        EXPECT_EQ(Body(), c.expected);
        if (!c.selected.isNull())
            EXPECT_EQ(W.GetSelectedText(), c.selected);
        EXPECT_FALSE(FindReplData().Found);
        EXPECT_FALSE(ReplaceFound::Replace(W)) << "no find left to replace";
        D->CloseWithoutSaving();
        TDChildFixture::Settle();
    }
}

// A replacement with paragraph breaks takes the formats of the breaks it
// replaces; a break after the find lends its tags without the section.
TEST_F(WindowSearchTest, ReplacementKeepsTheParagraphFormats)
{
    TDChild& W = Open("one{P\\Fs140||\\P}\r\ntwo{P\\Fs100||\\P}\r\n");
    FindReplData().Found = true;
    FindReplData().Repl->Str = QStringLiteral("X\r\nY");
    W.SetCaretMark(At("tw") + 2, At("ne"));
    ASSERT_TRUE(ReplaceFound::Replace(W));
    EXPECT_EQ(Body(), QByteArray("oX{P\\Fs140||\\P}\r\nYo{P\\Fs100||\\P}\r\n"));
}

// Without a replace text a format to apply formats the find and leaves
// its text.
TEST_F(WindowSearchTest, ReplaceWithFormatOnlyKeepsTheText)
{
    TDChild& W = Open("alpha beta gamma\r\n");
    SetFind(QStringLiteral("beta"));
    W.SetCaretMark(W.PosFirst(), -1);
    ASSERT_GT(WindowSearch::FindFormat(W), 0);
    FindReplData().Repl->Schrift.SetFontStyle(TSchrift::fsBold, true);
    ASSERT_TRUE(ReplaceFound::Replace(W));
    EXPECT_EQ(Body(), QByteArray("alpha {Fb+\\beta\\F} gamma\r\n"));
}

// "Replace again" replaces the find and selects the next one; "Replace
// all" replaces every one in a single step.
TEST_F(WindowSearchTest, ReplaceAgainAndReplaceAllReplace)
{
    TDChild& W = Open("beta alpha beta gamma beta\r\n");
    SetFind(QStringLiteral("beta"));
    FindReplData().Repl->Str = QStringLiteral("Z");
    W.SetCaretMark(W.PosFirst(), -1);
    W.PerformCommand(CmFindAgain, 0);
    W.PerformCommand(CmReplaceAgain, 0);
    EXPECT_EQ(Body(), QByteArray("Z alpha beta gamma beta\r\n"));
    EXPECT_EQ(W.GetSelectedText(), QStringLiteral("beta"));
    EXPECT_EQ(D->GetUndoID(0), 1130);

    W.SetCaretMark(W.PosFirst(), -1);
    FindReplData().Found = false;
    UI().FAnswers = {MsgBox::IdOk};
    W.PerformCommand(CmReplaceAll, 0);
    EXPECT_EQ(Body(), QByteArray("Z alpha Z gamma Z\r\n"));
    ASSERT_FALSE(UI().FBoxes.empty());
    EXPECT_TRUE(UI().FBoxes.back().text.contains(QLatin1Char('2'))) << UI().FBoxes.back().text.toStdString();
}
