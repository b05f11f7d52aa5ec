// The pieces that let stored pages be taken back after an edit: the log of
// main-text edits that carries a stored position to where its text stands
// now, and the page history's records set aside and taken back.
#include "print/pagestate/TMainTextEdits.h"
#include "print/pagestate/TPageHistory.h"

#include "DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace {

constexpr std::optional<int32_t> NoPlace = std::nullopt;

QByteArray AsideRecord(char c, int n = 12)
{
    return QByteArray(n, c);
}

}  // namespace

TEST(TMainTextEdits, CarriesPositionsOverTheEditsSinceAMark)
{
    TMainTextEdits edits;
    const int64_t before = edits.Mark();
    edits.Note(10, 15, 2);  // bytes 11 to 14 became two: from 15 on two back
    const int64_t between = edits.Mark();
    edits.Note(40, 41, 5);  // five bytes went in after byte 40
    struct {
        const char* name;
        int64_t mark;
        int32_t A;
        std::optional<int32_t> want;
    } cases[] = {
        {"before both edits", before, 10, 10},
        {"inside the replaced range", before, 11, NoPlace},
        {"last byte inside the range", before, 14, NoPlace},
        {"first byte after the range", before, 15, 13},
        {"after both edits", before, 100, 103},
        {"the byte after the insertion point", before, 43, 46},
        {"moved by the first onto the second's point", before, 42, 40},
        {"after the second only", between, 41, 46},
        {"no position stays", before, 0, 0},
        {"no position stays, negative", before, -1, -1},
        {"a mark from the future", edits.Mark() + 1, 100, NoPlace},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(edits.Carry(c.mark, c.A), c.want);
    }
}

TEST(TMainTextEdits, UnchangedFromIsTheEndOfTheFurthestEditNow)
{
    TMainTextEdits edits;
    const int64_t start = edits.Mark();
    EXPECT_EQ(edits.UnchangedFrom(start), 0);
    edits.Note(40, 41, 5);
    EXPECT_EQ(edits.UnchangedFrom(start), 46);
    edits.Note(10, 15, 0);  // an earlier deletion moves the first edit's end back
    EXPECT_EQ(edits.UnchangedFrom(start), 42);
    edits.Note(41, 44, 0);  // a deletion over that end: it ends where the deletion does
    EXPECT_EQ(edits.UnchangedFrom(start), 42);
    EXPECT_EQ(edits.UnchangedFrom(edits.Mark()), 0);
}

TEST(TMainTextEdits, AMarkOlderThanTheKeptEditsCannotBeCarried)
{
    TMainTextEdits edits;
    const int64_t first = edits.Mark();
    for (int32_t i = 0; i <= TMainTextEdits::MaxKept; ++i)
        edits.Note(1, 2, 1);
    EXPECT_FALSE(edits.CanCarry(first));
    EXPECT_EQ(edits.Carry(first, 100), NoPlace);
    EXPECT_EQ(edits.UnchangedFrom(first), INT32_MAX);
    EXPECT_TRUE(edits.CanCarry(first + 1));
    EXPECT_EQ(edits.Carry(first + 1, 100), 100 + TMainTextEdits::MaxKept);
}

TEST(TPageHistory, RecordsSetAsideAreTakenBackWrittenOver)
{
    TDocumentTest test;
    TPageHistory history;
    for (int32_t p = 1; p <= 5; ++p)
        history.Store(p, AsideRecord(char('a' + p)), p);
    history.SetAside(2);
    EXPECT_EQ(history.Count(), 2);
    EXPECT_EQ(history.FirstAsidePage(), 3);
    EXPECT_EQ(history.LastAsidePage(), 5);
    EXPECT_EQ(history.ReadAside(4), AsideRecord('e'));
    EXPECT_EQ(history.AsideMark(4), 4);

    history.Store(3, AsideRecord('x'), 9);  // page 3 made again, after the records set aside
    EXPECT_THROW(history.Rejoin(3, {AsideRecord('D'), AsideRecord('E', 13)}, 9), EPageHistoryError);
    EXPECT_EQ(history.Count(), 3) << "a record of another length changes nothing";
    EXPECT_EQ(history.ReadAside(5), AsideRecord('f'));

    history.Rejoin(3, {AsideRecord('D'), AsideRecord('E')}, 9);
    EXPECT_EQ(history.Count(), 5);
    EXPECT_FALSE(history.HasAside(4));
    EXPECT_EQ(history.Read(2), AsideRecord('x'));
    EXPECT_EQ(history.Read(3), AsideRecord('D'));
    EXPECT_EQ(history.Read(4), AsideRecord('E'));
    EXPECT_EQ(history.Mark(4), 9);
    history.Store(6, AsideRecord('y'), 9);
    EXPECT_EQ(history.Read(5), AsideRecord('y'));
    EXPECT_EQ(history.Read(4), AsideRecord('E')) << "new records go after every record in use";
}

TEST(TPageHistory, RecordsSetAsideFollowLaterOnesOnlyWhileNoPageCameBetween)
{
    TDocumentTest test;
    TPageHistory history;
    for (int32_t p = 1; p <= 6; ++p)
        history.Store(p, AsideRecord(char('a' + p)), 0);
    history.SetAside(4);
    history.SetAside(2);  // nothing made since: pages 3 to 6 are aside
    EXPECT_EQ(history.FirstAsidePage(), 3);
    EXPECT_EQ(history.LastAsidePage(), 6);
    EXPECT_EQ(history.ReadAside(6), AsideRecord('g'));

    history.Store(3, AsideRecord('x'), 1);
    history.SetAside(1);  // a page was made since: the earlier ones go
    EXPECT_EQ(history.LastAsidePage(), 3);
    EXPECT_EQ(history.ReadAside(3), AsideRecord('x'));
    history.Cut(0);
    EXPECT_FALSE(history.HasAside(2));
    EXPECT_EQ(history.FileEnd(), 0);
}
