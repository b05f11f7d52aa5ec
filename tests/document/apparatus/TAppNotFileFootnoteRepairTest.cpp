/*
 * Checks RepairFootnotes, which puts footnote entries back on the marks of the main text. A test
 * builds a document from marked text words and from the word numbers of its entries, runs the
 * repair and compares the entry words, the undo step or all parts with what it expects. MarkWords
 * turns marked text words into the word numbers of their marks, so that text and entries can be
 * displaced against each other on purpose.
 */
#include "tests/document/FootnoteFixture.h"
#include "tests/document/ReferenceFixture.h"

#include "document/TDatei.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/store/TUndoSteps.h"
#include "platform/TEscapeCheck.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Gives the form that EntryWords returns: {2, 9, 13} becomes "2 9 13", and no words give an empty
// array.
QByteArray Joined(const std::vector<int32_t>& words)
{
    QByteArray all;
    for (int32_t w : words)
        all += (all.isEmpty() ? "" : " ") + QByteArray::number(w);
    return all;
}

// Esc is pressed while the status line shows the given text.
class TEscapeAtStatus : public TEscapeCheck {
public:
    TEscapeAtStatus(TStatusShell& shell, QString at) : FShell(shell), FAt(std::move(at)) {}
    // The test for an empty list has to come first, since back() needs an element. The answer
    // stays true as long as this text is the last status.
    bool PeekEscape(int32_t) override { return !FShell.FStatus.isEmpty() && FShell.FStatus.back() == FAt; }

private:
    TStatusShell& FShell;
    QString FAt;
};

}  // namespace

TEST(TAppNotFileFootnoteRepair, EntriesOnTheirMarksStayAsTheyAre)
{
    const std::vector<int32_t> marked{1, 4, 8};
    TFootnoteDoc doc(MarkedText(12, marked), FootnoteEntries(MarkWords(marked)));
    const QByteArray before = AllParts(doc.D());
    doc.App().RepairFootnotes();
    EXPECT_EQ(AllParts(doc.D()), before);
    EXPECT_NE(doc.D().GetUndoID(0), TUndoSteps::RepairFootnotes);
    EXPECT_TRUE(doc.UI().FBoxes.empty());
    // value() gives an empty string for an index out of range, so this also holds when no status
    // was ever shown.
    EXPECT_EQ(doc.Shell().FStatus.value(doc.Shell().FStatus.size() - 1), QString());
}

TEST(TAppNotFileFootnoteRepair, AnEntryFollowsItsMovedMark)
{
    // The marks stand on words 2, 7, 13 before and 2, 9, 13 after, so just the second entry has to
    // move.
    const std::vector<int32_t> before{1, 4, 8}, after{1, 6, 8};
    TFootnoteDoc doc(MarkedText(12, after), FootnoteEntries(MarkWords(before)));
    // Taken before the repair, to find the same entry again afterwards.
    const int32_t second = EntryTags(doc.App())[1];
    doc.App().RepairFootnotes();
    EXPECT_EQ(EntryWords(doc.App()), Joined(MarkWords(after)));
    EXPECT_EQ(MarkWords(after)[1], MarkWords(before)[1] + 2);
    EXPECT_NE(ReferenceText(doc.App(), second), "#");
    EXPECT_EQ(ReferenceText(doc.App(), EntryTags(doc.App())[0]), "#");  // not moved, not recomputed
    EXPECT_EQ(doc.D().GetUndoID(0), TUndoSteps::RepairFootnotes);
}

TEST(TAppNotFileFootnoteRepair, MoreEntriesThanMarksAsksFirst)
{
    // Marks on words 2, 7, 13, 18; the entry for word 10 lies farthest
    // from any.
    const std::vector<int32_t> marked{1, 4, 8, 11};
    const std::vector<int32_t> marks = MarkWords(marked);
    // Entries on words 2, 8, 10, 14, 18: 8 and 14 lie one word from a mark, 10 lies three from
    // both 7 and 13.
    const std::vector<int32_t> entries{marks[0], marks[1] + 1, marks[1] + 3, marks[2] + 1, marks[3]};
    struct {
        const char* name;
        int32_t answer;
        QByteArray want;
    } cases[] = {
        {"No: nothing changes", MsgBox::IdNo, Joined(entries)},
        {"Yes: the far entry keeps its words", MsgBox::IdYes,
         Joined({marks[0], marks[1], marks[1] + 3, marks[2], marks[3]})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFootnoteDoc doc(MarkedText(16, marked), FootnoteEntries(entries));
        doc.UI().FAnswers.push_back(c.answer);
        doc.App().RepairFootnotes();
        ASSERT_EQ(doc.UI().FBoxes.size(), 1u);
        EXPECT_EQ(doc.UI().FBoxes[0].text, LoadStr(419));
        EXPECT_EQ(doc.UI().FBoxes[0].caption, LoadStr(420));
        EXPECT_EQ(EntryWords(doc.App()), c.want);
    }
}

TEST(TAppNotFileFootnoteRepair, EscDuringTheSearchChangesNothing)
{
    // Twelve entries for ninety marks: far more alignments than 128.
    std::vector<int32_t> marked, entries;
    for (int32_t k = 0; k < 90; ++k)
        marked.push_back(k);
    const std::vector<int32_t> marks = MarkWords(marked);
    // Mark k stands on word 3k + 1, so the entries lie on 2, 17, 32 and so on, one past a mark.
    for (int32_t k = 0; k < 12; ++k)
        entries.push_back(marks[size_t(k) * 5] + 1);
    TFootnoteDoc doc(MarkedText(100, marked), FootnoteEntries(entries));
    doc.UI().FAnswers.push_back(MsgBox::IdYes);
    SetCurrentEscapeCheck(std::make_unique<TEscapeAtStatus>(doc.Shell(), LoadStr(421).replace("%d", "128")));
    const QByteArray before = AllParts(doc.D());
    doc.App().RepairFootnotes();
    EXPECT_TRUE(doc.Shell().FStatus.contains(LoadStr(421).replace("%d", "128")));
    EXPECT_FALSE(doc.Shell().FStatus.contains(LoadStr(421).replace("%d", "256")));
    EXPECT_EQ(doc.Shell().FStatus.back(), QString());
    EXPECT_EQ(AllParts(doc.D()), before);
    EXPECT_NE(doc.D().GetUndoID(0), TUndoSteps::RepairFootnotes);
}

TEST(TAppNotFileFootnoteRepair, TextReferencePartsAreLeftAlone)
{
    const std::vector<int32_t> before{1, 4, 8}, after{1, 6, 8};
    TFootnoteDoc doc(MarkedText(12, after), FootnoteEntries(MarkWords(before)));
    doc.App().FootnoteStyle = 0;
    // Read after the style is set, so that only the repair can make a difference.
    const QByteArray parts = AllParts(doc.D());
    doc.App().RepairFootnotes();
    EXPECT_EQ(AllParts(doc.D()), parts);
}
