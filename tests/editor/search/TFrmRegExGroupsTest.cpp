/*
 * Checks the regular expression groups window at three levels: the reference texts it builds, the
 * shortening of long cell texts, and the live window as it follows searches in a document. The
 * fixture hooks ShowRegExGroups into the search services, so a plain FindStringRegEx call on the
 * text fills, hides or closes the window through the shared ranges. Because the hook and the
 * ranges are global, each test clears the ranges first and removes the hook at the end. The insert
 * tests then trigger the window's actions and look at what reaches the command target.
 */
#include "editor/search/TFrmRegExGroups.h"

#include "tests/editor/DChildTestSupport.h"
#include "support/TestSupport.h"

#include "core/search/RegExRanges.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/find/TTextSearchServices.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/window/TCommandArg.h"
#include "editor/window/TCommandTarget.h"
#include "platform/TUserInteraction.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// A window that takes commands and keeps the texts of 41072.
class TGroupTextTarget : public QWidget, public TCommandTarget {
public:
    // Keeps each command as "id text", for example "41072 ${2:f}", so one string list checks the
    // command number, the text and the order together. The answer 1 reports the command as
    // handled.
    intptr_t PerformCommand(int32_t id, intptr_t lParam) override
    {
        Received << QStringLiteral("%1 %2").arg(id).arg(ArgString(ArgFromLParam(TArgForm::WideText, lParam)));
        return 1;
    }
    QStringList Received;
};

// A document to search with the program's ranges; the groups window
// follows each search as the program sets it up.
class TGroupsWindowTest : public ::testing::Test {
protected:
    // The hook must be in place before the first search, since the tests never open the window
    // themselves. The ranges are shared by the whole program and could still hold groups of an
    // earlier test.
    TGroupsWindowTest()
    {
        TextSearchServices().ShowRegExGroupsFn = [] { ShowRegExGroups(nullptr); };
        RegExRanges().Clear();
        D = Fixture.MakeDocument("alpha beta gamma\r\n");
    }
    // Closes the window before the documents and lets both settle before the hook is removed. A
    // test may have closed the window already, hence the check for null.
    ~TGroupsWindowTest() override
    {
        if (FrmRegExGroups())
            FrmRegExGroups()->close();
        for (TDatei* d : Dateien().GetAll())
            d->CloseWithoutSaving();
        TDChildFixture::Settle();
        TextSearchServices().ShowRegExGroupsFn = {};
    }

    // The text found, empty when none.
    QByteArray Search(const QString& pattern)
    {
        // Searches from the start of the text each time, so the tests may look for their patterns
        // in any order. B2 lies one past the match while GetAnsiString takes the last place
        // included: hence B2 - 1.
        TTxtFile& text = *D->Format->TxtFile;
        int32_t B1 = -1, B2 = -1;
        if (text.FindStringRegEx(nullptr, 1, -1, pattern, 1, B1, B2, &RegExRanges()) <= 0)
            return {};
        return text.GetAnsiString(B1, B2 - 1);
    }
    static QString Cell(int row, int column) { return FrmRegExGroups()->DGGroups->item(row, column)->text(); }

    TDChildFixture Fixture;
    TDatei* D = nullptr;
};

// A made-up measure that makes the widths in the cases exact on every machine: forty characters
// are 400 wide.
int32_t TenPixelsEach(const QString& s)
{
    return int32_t(s.size()) * 10;
}

}  // namespace

// With formats the reference carries an "f" after the case letter, without them the letter stands
// alone. With neither letter nor format the colon goes too, leaving "${2}". The case letter 0
// means no change of case.
TEST(TFrmRegExGroups, GroupReferences)
{
    struct {
        char caseLetter;
        bool withFormats;
        const char* want;
    } cases[] = {
        {0, true, "${2:f}"}, {'l', true, "${2:lf}"}, {'u', true, "${2:uf}"},
        {0, false, "${2}"},  {'l', false, "${2:l}"}, {'u', false, "${2:u}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(TFrmRegExGroups::GroupReference(2, c.caseLetter, c.withFormats), QString::fromLatin1(c.want));
    }
    // Group numbers of two digits are written in full.
    EXPECT_EQ(TFrmRegExGroups::GroupReference(12, 'u', false), QStringLiteral("${12:u}"));
}

// The cut takes characters from the middle and puts three dots there, until the text fits or only
// ten characters are left. At 390 the forty characters lose R to V: 17 + 3 + 18 = 38 characters,
// 380 wide. At 10 the result is still "ABC...klmn", 100 wide, so a caller can get back a text
// wider than its room.
TEST(TFrmRegExGroups, LongTextsLoseTheirMiddle)
{
    const QString forty = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn");
    struct {
        const char* name;
        QString text;
        int32_t room;
        QString want;
    } cases[] = {
        {"fits", forty, 400, forty},
        {"one cut", forty, 390, QStringLiteral("ABCDEFGHIJKLMNOPQ...WXYZabcdefghijklmn")},
        {"cut to ten", forty, 100, QStringLiteral("ABC...klmn")},
        {"never below eleven", forty, 10, QStringLiteral("ABC...klmn")},
        {"ten characters stay whole", QStringLiteral("0123456789"), 10, QStringLiteral("0123456789")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TFrmRegExGroups::CutMiddle(c.text, c.room, TenPixelsEach), c.want);
    }
    // In a real font, in a narrow cell: the head, the dots, the tail.
    const QFontMetrics metrics(QApplication::font());
    // A third of the width leaves room for about thirteen average characters, more than the
    // shortest form of ten, so the result must really fit here.
    const QString cut = TFrmRegExGroups::CutMiddle(
        forty, metrics.horizontalAdvance(forty) / 3, [&metrics](const QString& s) { return metrics.horizontalAdvance(s); });
    EXPECT_TRUE(cut.startsWith(QStringLiteral("ABC"))) << cut.toStdString();
    EXPECT_TRUE(cut.endsWith(QStringLiteral("klmn"))) << cut.toStdString();
    EXPECT_EQ(cut.count(QStringLiteral("...")), 1);
    EXPECT_LE(metrics.horizontalAdvance(cut), metrics.horizontalAdvance(forty) / 3);
}

TEST_F(TGroupsWindowTest, FollowsTheSearches)
{
    EXPECT_EQ(Search(QStringLiteral("(?<head>be)(ta)")), QByteArray("beta"));
    ASSERT_NE(FrmRegExGroups(), nullptr);
    EXPECT_TRUE(FrmRegExGroups()->isVisible());
    // Row 0 is the whole match and row n is group n, so two groups make three rows. The columns
    // are number, name and text.
    ASSERT_EQ(FrmRegExGroups()->DGGroups->rowCount(), 3);
    EXPECT_EQ(Cell(0, 2), QStringLiteral("beta"));
    EXPECT_EQ(Cell(1, 0), QStringLiteral("1"));
    EXPECT_EQ(Cell(1, 1), QStringLiteral("head"));
    EXPECT_EQ(Cell(2, 2), QStringLiteral("ta"));
    // The table grows no higher than its rows need: each row with one pixel for its line, the
    // frame above and below, and two pixels to spare.
    EXPECT_EQ(FrmRegExGroups()->DGGroups->maximumHeight(),
              (TFrmRegExGroups::RowHeight + 1) * 3 + 2 * FrmRegExGroups()->DGGroups->frameWidth() + 2);
    // A QPointer turns null when its object is deleted, which tells a hidden window from a closed
    // one further down.
    QPointer<TFrmRegExGroups> window = FrmRegExGroups();

    // A match without groups hides the window, and groups bring it back.
    EXPECT_EQ(Search(QStringLiteral("gamma")), QByteArray("gamma"));
    EXPECT_EQ(FrmRegExGroups(), window);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(Search(QStringLiteral("(g)(a)(m)")), QByteArray("gam"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->DGGroups->rowCount(), 4);

    // A search without a match closes it.
    EXPECT_EQ(Search(QStringLiteral("(ze)(ta)")), QByteArray());
    // The accessor is null as soon as the search returns; the object itself is checked only after
    // the events have settled.
    EXPECT_EQ(FrmRegExGroups(), nullptr);
    TDChildFixture::Settle();
    EXPECT_TRUE(window.isNull());
    // Nothing found and no window: none is made.
    EXPECT_EQ(Search(QStringLiteral("(ze)(ta)")), QByteArray());
    EXPECT_EQ(FrmRegExGroups(), nullptr);
}

TEST_F(TGroupsWindowTest, InsertCommandsSendTheReferenceToTheCommandTarget)
{
    Search(QStringLiteral("(al)(pha)"));
    TFrmRegExGroups* window = FrmRegExGroups();
    ASSERT_NE(window, nullptr);
    TGroupTextTarget target;
    Fixture.Host().SetCommandTarget(&target);
    // The current row chooses the group, so all six references name group 2. The actions come in a
    // fixed order: three with formats, then three plain, each as found, lowercase, uppercase.
    window->DGGroups->setCurrentCell(2, 2);
    for (QAction* action : window->InsertActions)
        action->trigger();
    EXPECT_EQ(target.Received, (QStringList{"41072 ${2:f}", "41072 ${2:lf}", "41072 ${2:uf}", "41072 ${2}",
                                            "41072 ${2:l}", "41072 ${2:u}"}));
    EXPECT_EQ(window->InsertActions[4]->text(), QStringLiteral("Insert plain l&owercase text"));
    // The target is a local of this test and dies before the fixture, so the host must let go of
    // it first.
    Fixture.Host().SetCommandTarget(nullptr);
}

// Without a command target the reference goes to the current document
// window, and with no window at all only the warning beep sounds.
TEST_F(TGroupsWindowTest, WithoutACommandTargetOnlyTheBeepSounds)
{
    Search(QStringLiteral("(al)(pha)"));
    TFrmRegExGroups* window = FrmRegExGroups();
    ASSERT_NE(window, nullptr);
    window->DGGroups->setCurrentCell(1, 2);
    // The groups window outlives the document it was filled from, so its actions can still be
    // triggered with no document window left.
    D->CloseWithoutSaving();
    TDChildFixture::Settle();
    Fixture.Host().SetCommandTarget(nullptr);
    window->InsertActions[4]->trigger();
    EXPECT_EQ(Fixture.Context().UI().FBeeps, 1);
    EXPECT_TRUE(Fixture.Context().UI().FBoxes.empty());
}
