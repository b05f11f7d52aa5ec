/*
 * Checks how a notes or apparatus part keeps its entries: new references go in by word order,
 * shifted ones are moved back into order, and lookups lead from text positions to word numbers and
 * back. Part wraps the given content in a fixed frame, the tests change or query it, and Content
 * strips the frame again for the comparison; Tag builds the expected tags. The random test
 * compares Pairs, the word numbers read back in file order, with a plain model kept alongside.
 * Further tests cover flag bits, layout steps, hyphenation and footnote numbers.
 */
#include "document/text/entries/TAppNotFile.h"

#include "tests/document/text/PartTestSupport.h"
#include "core/GeneralProcs.h"
#include "document/text/part/PartSettings.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/part/TDocumentEvents.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <random>
#include <set>

namespace {

// One byte stands before the content, so content offset 0 is position 1 in the part; hence the
// calls with position 1 below.
const QByteArray AppNotFileTestFrame = "\x01";
const QByteArray AppNotFileTestFrameEnd = "\r\n\x01\x01\x01";

std::unique_ptr<TNotFile> Part(TFakeDatei& doc, const QByteArray& content)
{
    auto part = TNotFile::CreatePhysical(&doc, QString(), false, 1);
    part->Append(AppNotFileTestFrame + content + AppNotFileTestFrameEnd);
    return part;
}

QByteArray Content(TDCFile& part)
{
    const QByteArray text = PartText(part);
    return text.mid(1, text.size() - 1 - AppNotFileTestFrameEnd.size());
}

// A tag as InsNewReference writes it, with the flag character of flag.
QByteArray Tag(uint32_t flag, const char* words)
{
    return "{W" + TDCFile::FlagToStr(flag) + words + "\\#\\W}";
}

std::vector<std::pair<int32_t, int32_t>> Pairs(TDCFile& part)
{
    std::vector<std::pair<int32_t, int32_t>> pairs;
    // Each search starts two bytes on, past the {W just found, and a negative result ends the
    // loop. Tags that ReadEintrag refuses are left out, so the random test compares the count as
    // well.
    for (int32_t p = part.Search(0, "{W"); p >= 0; p = part.Search(p + 2, "{W")) {
        TAppEintrag e;
        if (part.ReadEintrag(p, e, nullptr))
            pairs.push_back({e.W1, e.W2});
    }
    return pairs;
}

// A document whose queue shifts every word from 10 on by 5.
class TQueuedDatei : public TFakeDatei, public TDocumentEvents {
public:
    int32_t CorrectWort(int32_t W) const override { return W >= 10 ? W + 5 : W; }
    int32_t FormatInt1() const override { return 40; }
    int32_t FormatInt2() const override { return 7; }
};

}  // namespace

TEST(TAppNotFile, NewReferencePlacesTheEntry)
{
    // With the same start word 5 the end word decides: 5-9 goes before 5-7 if larger ranges come
    // first, behind it otherwise. An empty paragraph takes the tag itself; elsewhere a line break
    // is added between the entries. Equal words are written as one number.
    const QByteArray e57 = Tag(5, "5-7") + " a";
    struct {
        const char* name;
        QByteArray content;
        uint8_t largerFirst;
        int32_t W1, W2;
        QByteArray want;
    } cases[] = {
        {"only paragraph empty", "", 0, 3, 3, Tag(5, "3")},
        {"last paragraph holds an entry", Tag(5, "1") + " x", 0, 3, 3, Tag(5, "1") + " x\r\n" + Tag(5, "3")},
        {"larger first", e57, 1, 5, 9, Tag(5, "5-9") + "\r\n" + e57},
        {"smaller first", e57, 0, 5, 9, e57 + "\r\n" + Tag(5, "5-9")},
        {"before a later entry", e57, 0, 2, 2, Tag(5, "2") + "\r\n" + e57},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTestContext test;
        TFakeDatei doc;
        auto part = Part(doc, c.content);
        part->SetRefLargerFirst(c.largerFirst);
        EXPECT_GT(part->NewReference(0, c.W1, c.W2, false, 0), 0);
        EXPECT_EQ(Content(*part), c.want);
    }
}

TEST(TAppNotFile, NewReferenceRefusesADuplicate)
{
    // An end word of -1 matches an entry with the same start whatever its end, so 5 with -1
    // clashes with 5-7 just as 5 with 7 does.
    for (const int32_t W2 : {7, -1}) {
        SCOPED_TRACE(W2);
        TTestContext test;
        TFakeDatei doc;
        const QByteArray content = Tag(5, "2") + "\r\n" + Tag(5, "5-7") + " a";
        auto part = Part(doc, content);
        const int32_t undos = doc.Undos().Count();
        // The refusal is the negative position of the existing tag. The first tag stands at 1, so
        // the search from 3 finds the second. Neither the text nor the undo list may change.
        EXPECT_EQ(part->NewReference(0, 5, W2, true, 0), -part->Search(3, "{W"));
        EXPECT_EQ(Content(*part), content);
        EXPECT_EQ(doc.Undos().Count(), undos);
    }
}

TEST(TAppNotFile, NewReferenceReturnsTheParagraphEndOrTheTagEnd)
{
    TTestContext test;
    TFakeDatei doc;
    auto part = Part(doc, Tag(5, "8") + " z");
    const int32_t withCrLf = part->NewReference(0, 3, 3, true, 0);
    EXPECT_EQ(PartText(*part).mid(withCrLf, 2), "\r\n");
    // The position is that of the line break, right behind the frame byte and the new tag.
    // InsNewReference, by contrast, returns the place after the line break it writes.
    EXPECT_EQ(withCrLf, 1 + Tag(5, "3").size());
    const int32_t afterTag = part->NewReference(0, 4, 4, false, 0);
    EXPECT_EQ(PartText(*part).mid(afterTag - 3, 3), "\\W}");
}

TEST(TAppNotFile, InsNewReferenceFlag)
{
    struct {
        const char* name;
        // 0 means no flag given: the footnote style then picks 39 for styles 2 and 3, and 5 for 0
        // and 1. After that the bits set in raster are replaced by those of defaultFlag: 0x103
        // without 0x300 is 0x003, and 0x200 added gives 0x203.
        uint16_t Flags;
        uint8_t footnoteStyle;
        uint16_t defaultFlag, raster;
        uint32_t want;
    } cases[] = {
        {"given flag", 0x44, 2, 0, 0, 0x44},
        {"text references", 0, 0, 0, 0, 5},
        {"double footnotes 1-1", 0, 2, 0, 0, 39},
        {"double footnotes 1-2", 0, 3, 0, 0, 39},
        {"footnote numbers", 0, 1, 0, 0, 5},
        {"defaults imposed", 0, 0, 0x400, 0x401, 0x404},
        {"defaults over a given flag", 0x103, 0, 0x200, 0x300, 0x203},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTestContext test;
        TFakeDatei doc;
        auto part = Part(doc, "");
        part->FootnoteStyle = c.footnoteStyle;
        part->DefaultFlag = c.defaultFlag;
        part->DefaultFlagRaster = c.raster;
        const int32_t end = part->InsNewReference(1, 4, 6, true, c.Flags);
        const QByteArray want = Tag(c.want, "4-6") + "\r\n";
        EXPECT_EQ(Content(*part), want);
        EXPECT_EQ(end, 1 + want.size());
    }
    TTestContext test;
    TFakeDatei doc;
    auto part = Part(doc, "");
    // An end word below the start is dropped: 6 with 4 is written as 6 alone.
    part->InsNewReference(1, 6, 4, false, 0);
    EXPECT_EQ(Content(*part), Tag(5, "6"));
}

// Random placements keep the order; random shifts put right by
// FixEntryPosition agree with a stable sort of the plain list.
TEST(TAppNotFile, EntryOrderHoldsUnderRandomPlacementAndShifts)
{
    for (uint8_t largerFirst : {0, 1}) {
        SCOPED_TRACE(int(largerFirst));
        TTestContext test;
        TFakeDatei doc;
        auto part = Part(doc, "");
        part->SetRefLargerFirst(largerFirst);
        const auto before = [largerFirst](const std::pair<int32_t, int32_t>& a, const std::pair<int32_t, int32_t>& b) {
            if (a.first != b.first)
                return a.first < b.first;
            return largerFirst == 1 ? a.second > b.second : a.second < b.second;
        };
        std::mt19937 rng(7 + largerFirst);
        std::set<std::pair<int32_t, int32_t>> model;
        for (int step = 0; step < 2000; ++step) {
            const int32_t W1 = int32_t(rng() % 60);
            // One call in ten gives no end word; the others span at most four words. With only 60
            // start words repeats are frequent, so the refusal is tested too.
            const int32_t W2 = rng() % 10 == 0 ? -1 : W1 + int32_t(rng() % 4);
            const bool exists = std::any_of(model.begin(), model.end(), [&](const auto& p) {
                return p.first == W1 && (W2 == -1 || p.second == W2);
            });
            const int32_t at = part->NewReference(0, W1, W2, rng() % 2 == 0, 0);
            ASSERT_EQ(at < 0, exists) << step;
            // An entry without an end word reads back with its end equal to its start, so -1 is
            // entered as W1.
            if (!exists)
                model.insert({W1, std::max(W2, W1)});
            if (step % 10 != 9)  // a misplaced entry stays misplaced: checking every tenth call finds it
                continue;
            const auto pairs = Pairs(*part);
            ASSERT_EQ(pairs.size(), model.size()) << step;
            ASSERT_TRUE(std::is_sorted(pairs.begin(), pairs.end(), before)) << step;
            ASSERT_EQ(std::set(pairs.begin(), pairs.end()), model);
        }
        for (int step = 0; step < 300; ++step) {
            auto pairs = Pairs(*part);
            const size_t k = rng() % pairs.size();
            const int32_t diff = int32_t(rng() % 21) - 10;
            int32_t tag = part->Search(0, "{W");
            for (size_t i = 0; i < k; ++i)
                tag = part->Search(tag + 2, "{W");
            // ShiftEintrag rewrites the numbers in the tag and leaves its start in place, so the
            // same position serves FixEntryPosition, which must come second since it goes by the
            // new numbers.
            part->ShiftEintrag(tag, diff);
            part->FixEntryPosition(tag);
            // Numbers stop at 0 and an end word never falls below its start: 3-5 moved by -10
            // becomes 0-0. Shifts can make two entries equal, so lists are compared here and not
            // sets.
            pairs[k].first = std::max(pairs[k].first + diff, 0);
            pairs[k].second = std::max(pairs[k].second + diff, pairs[k].first);
            std::stable_sort(pairs.begin(), pairs.end(), before);
            ASSERT_EQ(Pairs(*part), pairs) << step;
        }
    }
}

TEST(TAppNotFile, ShiftEintragRewritesTheNumbersAndDropsTheParameters)
{
    TTestContext test;
    TFakeDatei doc;
    // The literals are split after the flag character because a hex escape would take in the digit
    // that follows.
    auto part = Part(doc, "{W\xC2\x85" "3-4|O2|P5|H1|I2^=\\12abc\\W} x\r\n{W\xC2\x85|O\\r\\W} y");
    // Both 3 and 4 stop at 0 and are written as one number, and everything from the first | up to
    // the backslash goes; the lemma behind it stays.
    part->ShiftEintrag(1, -10);
    EXPECT_EQ(Content(*part), "{W\xC2\x85" "0\\12abc\\W} x\r\n{W\xC2\x85|O\\r\\W} y");
    const int32_t second = part->Search(3, "{W");
    part->ShiftEintrag(second, 4);  // no digit before its "\"
    EXPECT_EQ(Content(*part), "{W\xC2\x85" "0\\12abc\\W} x\r\n{W\xC2\x85|O\\r\\W} y");
}

TEST(TAppNotFile, EntryExtentAndLookups)
{
    TTestContext test;
    TQueuedDatei doc;
    const QByteArray content = Tag(0x85, "1") + " first\r\nmore of first\r\n" + Tag(0x85, "4-6") + " second " +
                               Tag(0x8D, "12") + " third\r\n" + Tag(0x85, "20") + "   \r\nafter the last";
    auto part = Part(doc, content);
    const QByteArray text = PartText(*part);
    const int32_t t1 = int32_t(text.indexOf("{W"));
    const int32_t t2 = int32_t(text.indexOf("{W", t1 + 2));
    const int32_t t3 = int32_t(text.indexOf("{W", t2 + 2));
    const int32_t t4 = int32_t(text.indexOf("{W", t3 + 2));

    // The end is the entry's last character, not the place behind it. The first entry runs on
    // through its second paragraph, while the second ends right before the tag that follows in the
    // same paragraph.
    EXPECT_EQ(part->GetReferenceEnd(t1), text.indexOf("first\r\n{W") + 4);
    EXPECT_EQ(part->GetReferenceEnd(t2), t3 - 1);
    // With no tag after it, the last entry ends with its own paragraph, though a position in the
    // paragraph below still leads back to it.
    EXPECT_EQ(part->GetReferenceEnd(t4), text.indexOf("   \r\nafter") + 2);
    EXPECT_EQ(part->GetRelevantReference(text.indexOf("more")), t1);
    EXPECT_EQ(part->GetRelevantReference(text.indexOf("after")), t4);
    EXPECT_EQ(part->GetRelevantReference(0), t1);
    EXPECT_FALSE(part->EntryIsEmpty(t1));
    EXPECT_TRUE(part->EntryIsEmpty(t4));
    EXPECT_EQ(part->GetRelevantWord(text.indexOf("more")), 1);
    EXPECT_EQ(part->GetRelevantWord(text.indexOf("second")), 12);  // the tag later in its paragraph
    EXPECT_EQ(part->GetRelevantWord(text.indexOf("third")), 12);
    EXPECT_EQ(part->GetPageRefWort(text.indexOf("third")), 12);
    EXPECT_EQ(part->GetPageRefWort(text.indexOf("more")), 4);  // the first tag after its paragraph's start
    int32_t W1 = 0, W2 = 0;
    part->GetSynchronize(text.indexOf("second"), -1, W1, W2);
    EXPECT_EQ(std::pair(W1, W2), std::pair(4, 6));
    part->GetSynchronize(t1 + 3, text.indexOf("third"), W1, W2);
    EXPECT_EQ(std::pair(W1, W2), std::pair(4, 6));
    EXPECT_EQ(part->GetSynchronizePos(4), t2);   // 4 is still 4
    EXPECT_EQ(part->GetSynchronizePos(13), t3);  // 12 is now 17
    EXPECT_EQ(part->GetSynchronizePos(18), t4);  // 20 is now 25
    // No corrected number reaches 30, the highest being 20 + 5 = 25, so the answer is a place at
    // the end of the text and not a tag.
    EXPECT_EQ(part->GetSynchronizePos(30), part->LeftChar(part->PosLast() - 3));
    EXPECT_TRUE(part->HasDirtyReferences());
    EXPECT_EQ(part->MyDirtyReference(), QByteArray("\xE2\x80\xA1"));
    EXPECT_EQ(part->Int1(), 40);
    part->MinAbstVor = 12;
    EXPECT_EQ(part->Int1(), 40);
    EXPECT_EQ(part->Int2(), 12);

    part->DeleteEntry(text.indexOf("more"));
    EXPECT_EQ(Content(*part), content.mid(content.indexOf(Tag(0x85, "4-6"))));
    // The deletion has moved the text, so positions taken from the old copy no longer hold and the
    // tag is searched anew.
    part->DeleteEntry(part->Search(0, "{W\xC2\x85" "20"));
    EXPECT_TRUE(Content(*part).endsWith(" third\r\nafter the last"));

    // Without a tag each lookup has its own fallback: -1 for the reference, 1 for the relevant
    // word, 0 for the page reference and -1 for both synchronized words.
    auto empty = Part(doc, "no entries here");
    EXPECT_EQ(empty->GetRelevantReference(3), -1);
    EXPECT_EQ(empty->GetRelevantWord(3), 1);
    EXPECT_EQ(empty->GetPageRefWort(3), 0);
    empty->GetSynchronize(3, -1, W1, W2);
    EXPECT_EQ(std::pair(W1, W2), std::pair(-1, -1));
    EXPECT_FALSE(empty->HasDirtyReferences());
}

TEST(TAppNotFile, AppNotFlagsPropertiesAreIndependent)
{
    using B = TAppNotFile::TAppNotFlagBit;
    const B bits[] = {TAppNotFile::afMssListe, TAppNotFile::afUseTextFont, TAppNotFile::afBreakOnNextPage,
                      TAppNotFile::afHeader, TAppNotFile::afRefStartLineWord2, TAppNotFile::afRefLargerFirst,
                      TAppNotFile::afUsePageLines, TAppNotFile::afMssListeVerbose, TAppNotFile::afCriticus,
                      TAppNotFile::afProcessParagraphs, TAppNotFile::afDontEmbedLemma,
                      TAppNotFile::afLineBreakAtChapter};
    TTestContext test;
    TFakeDatei doc;
    auto part = TAppFile::CreateVirtual(&doc, 1);
    for (const B a : bits) {
        for (const B b : bits) {
            if (a == b)
                continue;
            for (uint8_t va = 0; va < 4; ++va) {
                for (uint8_t vb = 0; vb < 4; ++vb) {
                    // The mixed pattern leaves old bits in the fields, so a setter that only adds
                    // bits, or reaches beyond its own two, is caught.
                    part->AppNotFlags = 0xA5A5A5A5u;
                    part->SetAppNotFlag(b, vb);
                    part->SetAppNotFlag(a, uint8_t(va | 0xFC));  // the high bits are ignored
                    ASSERT_EQ(part->AppNotFlag(a), va);
                    ASSERT_EQ(part->AppNotFlag(b), vb) << int(a) << " " << int(b);
                }
            }
        }
    }
    part->AppNotFlags = 0;
    part->SetCriticus(1);
    part->SetMssListe(2);
    EXPECT_EQ(part->AppNotFlags, (1u << 16) | 2u);
}

TEST(TAppNotFile, GetNeedUmbruchReportsBySteps)
{
    TTestContext test;
    TFakeDatei doc;
    // End notes, or an entry over several words in chapter modes 3 and 5, add 0x20 to the page
    // step (0x88 becomes 0xA8) and 0x10 to the line step (0x04 becomes 0x14). The result is 0 when
    // need already holds the bit of that step; 0x10 does not hold back the page step.
    struct {
        const char* name;
        uint8_t restart, pageLines, printAs, paragraphs, chapterAndLine;
        bool rangeEntry;
        uint32_t need, want;
    } cases[] = {
        {"restart by page", 3, 0, 2, 0, 0, false, 0x10, 0x88},
        {"page lines", 0, 1, 2, 0, 0, false, 0, 0x88},
        {"page lines with end notes", 0, 1, 8, 0, 0, false, 0, 0xA8},
        {"end notes merged", 0, 1, 16, 1, 0, false, 0, 0x88},
        {"chapter lines with a range", 0, 1, 2, 0, 5, true, 0, 0xA8},
        {"chapter lines without a range", 0, 1, 2, 0, 5, false, 0, 0x88},
        {"chapter mode 4 ignores ranges", 0, 1, 2, 0, 4, true, 0, 0x88},
        {"lines", 0, 0, 2, 0, 0, false, 0, 0x04},
        {"lines with end notes", 0, 0, 16, 0, 0, false, 0, 0x14},
        {"lines, chapter 3 with a range", 0, 0, 2, 0, 3, true, 0, 0x14},
        {"page step already set", 3, 1, 8, 0, 0, false, 0x20, 0},
        {"line step already set", 0, 0, 8, 0, 0, false, 0x10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto part = Part(doc, c.rangeEntry ? Tag(5, "3-4") : Tag(5, "3"));
        part->RestartFootnotes = c.restart;
        part->SetUsePageLines(c.pageLines != 0);
        part->PrintAs = c.printAs;
        part->SetProcessParagraphs(c.paragraphs);
        part->ChapterAndLine = c.chapterAndLine;
        EXPECT_EQ(part->GetNeedUmbruch(false, c.need), c.want);
    }
}

TEST(TAppNotFile, HandHyphenationIsRecordedInTheTag)
{
    const QByteArray lemma = "\\12divisa\\W} note";
    struct {
        const char* name;
        QByteArray params;
        const char* before;  // the mark goes before this text
        QByteArray mark;
        QByteArray wantParams;
    } cases[] = {
        {"soft hyphen in the lemma", "|O2", "visa", "^-", "|O2|H2"},
        {"mark with text", "|O2", "sa", "^=", "|O2|H4^="},
        {"mark in the second part", "|O2|P4", "sa", "^-", "|O2|P4|I2"},
        {"mark in the first part moves the second", "|O2|P4", "ivisa", "^-", "|O2|H1|P6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTestContext test;
        TFakeDatei doc;
        auto part = Part(doc, "{W\xC2\x85" "3-4" + c.params + lemma);
        const int32_t at = int32_t(PartText(*part).indexOf(c.before, PartText(*part).indexOf("\\12")));
        part->InsertHyphenation(at, c.mark);
        const QByteArray text = Content(*part);
        EXPECT_EQ(text.mid(7, text.indexOf('\\') - 7), c.wantParams);
        EXPECT_TRUE(text.contains(c.mark + c.before));
        EXPECT_EQ(doc.FClosedSteps.back(), 1122);
    }
}

TEST(TAppNotFile, ChangeBeforeTheFirstEntryInvalidatesTheWholeLayout)
{
    TTestContext test;
    TFakeDatei doc;
    auto part = Part(doc, "intro\r\n" + Tag(5, "3") + " note");
    const int32_t note = int32_t(PartText(*part).indexOf("note"));
    part->Insert(note, note + 1, "x");
    EXPECT_GT(part->PrintInvalid, 0);
    // Position 2 lies in "intro", ahead of the only tag, so PrintInvalid must drop to 0; the edit
    // inside the note left it above 0.
    part->Insert(2, 3, "y");
    EXPECT_EQ(part->PrintInvalid, 0);
}

TEST(TAppNotFile, FootnoteNumberOfTheEntryWord)
{
    TTestContext test;
    TFakeDatei doc;
    // The mark's opening "{ " counts as a word delimiter: the mark is word 2.
    auto text = TTxtFile::CreateVirtual(&doc, "Gallia { |I7|Z1\\\\ }est omnis divisa in partes");
    doc.FTxtFile = text.get();
    auto part = Part(doc, Tag(5, "2") + " on the mark\r\n" + Tag(5, "5") + " on a word");
    EXPECT_EQ(part->Pos2FootnoteNumber(part->Search(0, "on the")), 7);
    EXPECT_EQ(part->Pos2FootnoteNumber(part->Search(0, "on a")), 0);
    // text is destroyed before doc, so doc must not keep the pointer.
    doc.FTxtFile = nullptr;
}
