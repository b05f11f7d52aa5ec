// The pieces that let stored pages be taken back after an edit: the log of
// main-text edits that carries a stored position to where its text stands
// now, and the page history's records set aside and taken back.
#include "print/pagestate/TMainTextEdits.h"
#include "print/pagestate/TDocumentLayoutState.h"
#include "print/pagestate/TPageHistory.h"

#include "DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <tuple>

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
    // Up to a mark between: the later edit does not move it.
    EXPECT_EQ(edits.Carry(before, between, 100), 98);
    EXPECT_EQ(edits.Carry(between, before, 100), NoPlace) << "no carry back";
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

TEST(TPageHistory, RecordsSetAsideAreTakenBackAsTheyAreOwingTheirCarry)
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

    EXPECT_THROW(history.Rejoin(3, 9, {}), EPageHistoryError) << "page 3 is not made again yet";
    history.Store(3, AsideRecord('x'), 9);  // page 3 made again, after the records set aside
    EXPECT_EQ(history.ReadAside(5), AsideRecord('f'));

    // What each read is carried with: the mark the bytes were written
    // with, the mark they go to and the page-text shift sets in turn.
    std::vector<std::tuple<int64_t, int64_t, size_t>> carried;
    history.SetCarrier([&carried](TDocumentLayoutState&, int64_t written, const TPendingCarry& owed) {
        carried.emplace_back(written, owed.ToMark, owed.PageTexts.size());
        return true;
    });
    TPageTextShift shift;
    shift.Shift = 3;
    history.Rejoin(3, 9, {shift});
    EXPECT_EQ(history.Count(), 5);
    EXPECT_FALSE(history.HasAside(4));
    EXPECT_EQ(history.Read(2), AsideRecord('x'));
    EXPECT_EQ(history.Read(3), AsideRecord('e')) << "taken back as written";
    EXPECT_EQ(history.Read(4), AsideRecord('f'));
    EXPECT_EQ(history.Mark(4), 9);
    EXPECT_EQ(history.Mark(2), 9);
    TDocumentLayoutState read(nullptr, nullptr);
    auto* state = &read;
    history.CarryListed(2, *state);
    EXPECT_TRUE(carried.empty()) << "a record written after the edit owes nothing";
    history.CarryListed(4, *state);
    ASSERT_EQ(carried.size(), 1u);
    EXPECT_EQ(carried[0], std::make_tuple(int64_t(5), int64_t(9), size_t(1)));

    history.Store(6, AsideRecord('y'), 9);
    EXPECT_EQ(history.Read(5), AsideRecord('y'));
    EXPECT_EQ(history.Read(4), AsideRecord('f')) << "new records go after every record in use";

    // Set aside and taken back again: the record owes the first carry and
    // then the second.
    history.SetAside(3);
    history.Store(4, AsideRecord('z'), 12);
    history.Rejoin(4, 12, {shift});
    EXPECT_EQ(history.Mark(4), 12);
    carried.clear();
    history.CarryListed(4, *state);
    ASSERT_EQ(carried.size(), 1u);
    EXPECT_EQ(carried[0], std::make_tuple(int64_t(5), int64_t(12), size_t(2)));
    history.CarryListed(5, *state);
    EXPECT_EQ(carried.back(), std::make_tuple(int64_t(9), int64_t(12), size_t(1)));

    history.SetCarrier([](TDocumentLayoutState&, int64_t, const TPendingCarry&) { return false; });
    EXPECT_THROW(history.CarryListed(4, *state), EPageHistoryError) << "a record that cannot follow is not read";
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
