#include "ReferenceFixture.h"

#include "core/sections/TFootnote.h"
#include "core/tables/UniqueIds.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/TAppContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

QByteArray Mark(const QByteArray& params, const QByteArray& shown)
{
    return "{ " + params + "\\{F\\" + shown + "\\F}\\ }";
}

// "params=shown" of every mark, in text order.
QByteArray Marks(TTxtFile& text)
{
    QByteArray all;
    // The blank after the brace tells a mark from other markup. Searching again from p + 2 steps
    // over the opening just found, without which the loop would find the same mark forever.
    for (int32_t p = text.Search(0, "{ "); p >= 0; p = text.Search(p + 2, "{ ")) {
        const int32_t params = text.Search(p, "\\");
        const int32_t end = text.Search(p, "\\ }");
        // GetAnsiString includes both end positions, hence the + 1 and - 1. For {F\1\F} the
        // content has 7 bytes, and taking 7 - 6 = 1 byte from offset 3 leaves the "1". This works
        // only while the span has no parameters.
        const QByteArray content = text.GetAnsiString(params + 1, end - 1);
        all += text.GetAnsiString(p + 2, params - 1) + "=" + content.mid(3, content.size() - 6) + " ";
    }
    return all.trimmed();
}

bool RefreshAll(TTxtFile& text)
{
    return text.UpdateFootnotes(nullptr, nullptr, 0);
}

// Every change a part reports: its replaced length and new length.
struct TChangeLog {
    // N and M are the positions around the replaced range, so M - N - 1 bytes go and lPC bytes
    // come. Replacing one digit between 5 and 7 by another logs 1; taking the larger value makes
    // pure insertions and deletions visible too.
    void OnChange(TDCFile&, int32_t N, int32_t lPC, int32_t M) { FSizes.push_back(std::max(M - N - 1, lPC)); }
    std::vector<int32_t> FSizes;
};

// Time passes by the number of queries, not by the speed of the machine, so the time limit strikes
// at the same place in every run.
class TSteppingClock : public TClock {
public:
    uint32_t GetTickCount() override { return FTicks += 100; }
    QDateTime Now() override { return QDateTime(QDate(2026, 1, 1), QTime(12, 0)); }
    uint32_t FTicks = 1000;
};

}  // namespace

TEST(TFootnoteMarks, NumbersOfAPartAndItsRules)
{
    struct {
        const char* name;
        QByteArray text;
        QByteArray want;
    } cases[] = {
        {"a custom mark keeps the count going",
         "a" + Mark("N1|I1|Z1", "1") + " b" + Mark("N1|I5|Z1|C*", "*") + " c" + Mark("N1|I9|Z1", "9") + "\r\n",
         "N1|I1|Z1=1 N1|I1|Z1|C*=* N1|I2|Z1=2"},
        {"a fixed number stays, the next follows it",
         "a" + Mark("N1|I1|Z1", "1") + " b" + Mark("N1|I-5|Z1", "5") + " c" + Mark("N1|I3|Z1", "3") + "\r\n",
         "N1|I1|Z1=1 N1|I-5|Z1=5 N1|I6|Z1=6"},
        {"marks of another part are counted apart",
         "a" + Mark("N1|I4|Z1", "4") + " b" + Mark("N2|I7|Z1", "7") + " c" + Mark("N1|I9|Z1", "9") + "\r\n",
         "N1|I1|Z1=1 N2|I1|Z1=1 N1|I2|Z1=2"},
        {"a style set at a mark holds for the next",
         "a" + Mark("N1|I1|Z1", "1") + " b" + Mark("N1|I2|Z-2", "2") + " c" + Mark("N1|I3|Z1", "3") + "\r\n",
         "N1|I1|Z1=1 N1|I2|Z-2=ii N1|I3|Z2=iii"},
        {"a style equal to the previous becomes plain",
         "a" + Mark("N1|I1|Z1", "1") + " b" + Mark("N1|I2|Z-1", "2") + "\r\n", "N1|I1|Z1=1 N1|I2|Z1=2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TReferenceDoc doc(c.text, "", "");
        EXPECT_TRUE(RefreshAll(doc.Text()));
        EXPECT_EQ(Marks(doc.Text()), c.want);
    }
}

TEST(TFootnoteMarks, RestartsAfterSectionChapterAndPage)
{
    // Rule 1 restarts at a section, 2 at a chapter and 3 at a page. The tag in "between" opens the
    // second line, so the mark after "c" is the one that restarts. Without stored pages the page
    // rule has nothing to go by and the count runs on.
    struct {
        const char* name;
        uint8_t rule;
        QByteArray between;
        int32_t pages;  // stored pages over the two lines: none, one, or one each
        QByteArray want;
    } cases[] = {
        {"section", 1, "{S\\\\S}", 0, "N1|I1|Z1=1 N1|I2|Z1=2 N1|I1|Z1=1"},
        {"chapter", 2, "{C\\2\\C}", 0, "N1|I1|Z1=1 N1|I2|Z1=2 N1|I1|Z1=1"},
        {"page", 3, "", 2, "N1|I1|Z1=1 N1|I2|Z1=2 N1|I1|Z1=1"},
        {"page, one page only", 3, "", 1, "N1|I1|Z1=1 N1|I2|Z1=2 N1|I3|Z1=3"},
        {"page, no page-break state", 3, "", 0, "N1|I1|Z1=1 N1|I2|Z1=2 N1|I3|Z1=3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TReferenceDoc doc("a" + Mark("N1|I1|Z1", "1") + " b" + Mark("N1|I2|Z1", "2") + "\r\n" + c.between +
                              "c" + Mark("N1|I3|Z1", "3") + "\r\n",
                          "", "");
        // The line starts are positions in the finished text, so the pages can be set only after
        // the document is built.
        const std::vector<int32_t> lines = LineStarts(doc.Text());
        if (c.pages == 1)
            doc.SetPages({{lines.at(0), lines.at(1)}});
        else if (c.pages == 2)
            doc.SetPages({{lines.at(0)}, {lines.at(1)}});
        doc.Notes().RestartFootnotes = c.rule;
        RefreshAll(doc.Text());
        EXPECT_EQ(Marks(doc.Text()), c.want);
    }
}

TEST(TFootnoteMarks, ReferenceMarksShowTheirMarksNumber)
{
    // The first reference stands before its target, so its number has to come from a mark further
    // on: I7 becomes I2 and the reference shows 2. The id 99 belongs to no mark, and its reference
    // shows a double dagger instead.
    const QByteArray id = IdToLetters(4711);
    TReferenceDoc doc("a" + Mark("R|D" + id, "?") + " b" + Mark("N1|I1|Z1", "1") + " c" +
                          Mark("N1|I7|Z1|D" + id, "7") + " d" + Mark("R|D" + IdToLetters(99), "?") + "\r\n",
                      "", "");
    RefreshAll(doc.Text());
    EXPECT_EQ(Marks(doc.Text()), "R|D" + id + "=2 N1|I1|Z1=1 N1|I2|Z1|D" + id + "=2 R|D" + IdToLetters(99) +
                                     "=\xE2\x80\xA1");
}

// Renumbering must not move references: no word change is queued, and
// only the bytes of the numbers are rewritten.
TEST(TFootnoteMarks, RenumberingTouchesOnlyTheNumbers)
{
    TReferenceDoc doc("a" + Mark("N1|I5|Z1", "5") + " b" + Mark("N1|I6|Z1", "6") + "\r\n", "", "");
    TChangeLog log;
    doc.D().RegisterDCFileChange(true, true, TDCFileNotifyProc::Of<&TChangeLog::OnChange>(log));
    RefreshAll(doc.Text());
    EXPECT_EQ(Marks(doc.Text()), "N1|I1|Z1=1 N1|I2|Z1=2");
    EXPECT_TRUE(doc.D().ChangeWordQueue().empty());
    // Each of the two marks causes two changes of one byte: the number in its parameters and the
    // number shown.
    EXPECT_EQ(log.FSizes, (std::vector<int32_t>{1, 1, 1, 1}));
    EXPECT_TRUE(doc.Text().MonitorWords());
}

TEST(TFootnoteMarks, RefreshAfterANewMarkRenumbersItsPartOnly)
{
    TReferenceDoc doc("a" + Mark("N1|I1|Z1", "1") + " b" + Mark("N2|I1|Z1", "1") + " c" + Mark("N1|I2|Z1", "2") +
                          " d" + Mark("N1|I3|Z1", "3") + "\r\n",
                      "", "");
    TTxtFile& text = doc.Text();
    const QByteArray fresh = Mark("N1", "0");
    // Inserting between 1 and 2 puts the new mark at position 2, which is where the refresh
    // starts. The mark has no number or style yet and receives both; the N2 mark in between keeps
    // its 1.
    text.Insert(1, 2, fresh.constData());
    EXPECT_TRUE(text.RefreshFootnotes(2, doc.Notes()));
    EXPECT_EQ(Marks(text), "N1|I1|Z1=1 N1|I2|Z1=2 N2|I1|Z1=1 N1|I3|Z1=3 N1|I4|Z1=4");
}

// The walk stops after 1.5 s and says so; the next call goes on, and the
// notes on the renumbered marks are refreshed afterwards.
TEST(TFootnoteMarks, RefreshStopsAtTheTimeLimit)
{
    QByteArray text = "a" + Mark("N1", "0");
    for (int32_t k = 1; k <= 19; ++k)
        text += " w" + Mark("N1|I" + QByteArray::number(k) + "|Z1", QByteArray::number(k));
    // Mark k (0 the first) has its content at word 1 + 3k.
    TReferenceDoc doc(text + "\r\n", "{W\xC2\x81" "58\\#\\W} last note\r\n", "");
    // The note is tied to word 58 = 1 + 3 * 19, the last of the 20 marks, so its reference can
    // show 20 only if the second call gets that far.
    doc.Notes().FootnoteStyle = 1;
    // At 100 ms a query the 1.5 s are used up after about fifteen queries, without any real
    // waiting.
    TAppContext::Current().SetClock(std::make_unique<TSteppingClock>());
    int32_t stoppedAt = -1;
    EXPECT_FALSE(doc.Text().RefreshFootnotes(2, doc.Notes(), &stoppedAt));
    // The stop must lie beyond the starting position 2. A walk that stopped where it began would
    // never finish, however often it was called.
    ASSERT_GT(stoppedAt, 2);
    EXPECT_TRUE(doc.Text().RefreshFootnotes(stoppedAt, doc.Notes()));
    QByteArray want = "N1|I1|Z1=1";
    for (int32_t k = 2; k <= 20; ++k)
        want += " N1|I" + QByteArray::number(k) + "|Z1=" + QByteArray::number(k);
    EXPECT_EQ(Marks(doc.Text()), want);
    EXPECT_TRUE(ReferenceText(doc.Notes(), EntryTags(doc.Notes())[0]).contains("20"));
}

TEST(TFootnoteMarks, UpdateFootnotesLeavesReadOnlyPartsAndStopsOnAbort)
{
    const QByteArray text = "a" + Mark("N1|I5|Z1", "5") + "\r\n";
    {
        TReferenceDoc doc(text, "", "");
        doc.Text().ReadOnly = true;
        // A read-only part counts as done: the result is true although its wrong number stays.
        // Only an abort gives false.
        EXPECT_TRUE(RefreshAll(doc.Text()));
        EXPECT_EQ(Marks(doc.Text()), "N1|I5|Z1=5");
    }
    {
        TReferenceDoc doc(text, "", "");
        doc.UI().FAbortProgress = true;
        EXPECT_FALSE(doc.Text().UpdateFootnotes(nullptr, [] { return true; }, 0));
    }
}

// A mark stays while an entry or cross-reference tag names its word.
TEST(TFootnoteMarks, UnusedMarksAreRemoved)
{
    // Words: 0 "a{", 1 first mark, 2 "}", 3 "b{", 4 second mark, 5 "}", 6 "c".
    const QByteArray text = "a" + Mark("N1|I1|Z1", "1") + " b" + Mark("N1|I2|Z1", "2") + " c\r\n";
    // The tag literals are split before the digit because a hexadecimal escape in C++ takes in all
    // hex digits that follow. In the third case the 4 of "14" must not be taken for word 4, so
    // both marks go. In the last case the part is a footnote part whose entry names word 6, which
    // is no mark, and nothing is removed.
    struct {
        const char* name;
        QByteArray notes;
        uint8_t footnoteStyle;
        QByteArray wantMarks;
    } cases[] = {
        {"entry names the second", "{W\xC2\x81" "4\\#\\W} n\r\n", 0, "N1|I2|Z1=2"},
        {"cross reference names the first", "x {R\xC2\x80" "1\\*\\R}\r\n", 0, "N1|I1|Z1=1"},
        {"a number next to a digit does not count", "{W\xC2\x81" "6\\#\\W} 14 n\r\n", 0, ""},
        {"a footnote part with an entry off the marks keeps all", "{W\xC2\x81" "6\\#\\W} n\r\n", 1,
         "N1|I1|Z1=1 N1|I2|Z1=2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TReferenceDoc doc(text, c.notes, "");
        doc.D().Format->CleanFootnotes = true;
        doc.Notes().FootnoteStyle = c.footnoteStyle;
        doc.Text().DeleteUnusedFootnotes();
        QByteArray marks = Marks(doc.Text());
        EXPECT_EQ(marks, c.wantMarks);
    }
}

namespace {

// The mark's content: what lies between its parameters and its "\ }".
QByteArray MarkContent(TTxtFile& text, int32_t n)
{
    // n counts from 0 over numbered and reference marks alike, and the mark must exist.
    int32_t p = text.Search(0, "{ ");
    for (; n > 0; --n)
        p = text.Search(p + 2, "{ ");
    return text.GetAnsiString(text.Search(p, "\\") + 1, text.Search(p, "\\ }") - 1);
}

// A number span as written for a mark in plain main text: the overlay on
// the paragraph format, relative to it.
QByteArray NumberSpan(TTxtFile& text, const TSchrift& overlay, const QByteArray& shown)
{
    // The overlay is applied to a copy, and the copy is then written relative to the untouched
    // paragraph format, so only the differences appear as parameters.
    TSchrift format = text.Ab.A[0].Schrift;
    format.Modify(overlay);
    QByteArray params;
    format.ToString(text.GetDateiFormat(), &text.Ab.A[0].Schrift, 0, params);
    return "{F" + params + "\\" + shown + "\\F}";
}

}  // namespace

// Marks written without a number span get one: numbered marks and plain
// reference marks in their notes part's index-number format, reference
// marks also in its footnote-reference format, others as found.
TEST(TFootnoteMarks, MarksWithoutANumberSpanGetOne)
{
    const QByteArray id = IdToLetters(4711);
    TReferenceDoc doc("a{ N1|I1|Z1|D" + id + "\\1\\ } b{ R|D" + id + "\\?\\ } c{ R2|D" + id + "\\?\\ } d" +
                          Mark("N1|I2|Z1", "2") + "\r\n",
                      "", "");
    TNotFile& notes = doc.Notes();
    notes.FIndices = TSchrift::UndefinedInstance();
    notes.FIndices.SetFontStyle(TSchrift::fsSuperscript, true);
    notes.FFootnotesRef = TSchrift::UndefinedInstance();
    notes.FFootnotesRef.SetFontStyle(TSchrift::fsBold, true);
    // The reference format is laid over the index-number format, so a plain R mark is expected in
    // superscript and bold. The R2 mark gets a span without either.
    TSchrift reference = notes.FIndices;
    reference.Modify(notes.FFootnotesRef);
    TTxtFile& text = doc.Text();
    RefreshAll(text);
    EXPECT_EQ(MarkContent(text, 0), NumberSpan(text, notes.FIndices, "1"));
    EXPECT_EQ(MarkContent(text, 1), NumberSpan(text, reference, "1"));
    EXPECT_EQ(MarkContent(text, 2), NumberSpan(text, TSchrift::UndefinedInstance(), "1"));
    EXPECT_EQ(MarkContent(text, 3), "{F\\2\\F}") << "a span found stays";
    const QByteArray before = PartContent(text);
    RefreshAll(text);
    EXPECT_EQ(PartContent(text), before) << "a second refresh changes nothing";
}
