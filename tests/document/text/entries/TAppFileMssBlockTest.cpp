/*
 * Reads witness blocks out of apparatus entries and checks which witnesses, comments and text
 * ranges come back. The tests build a small reference document, call GetMssBlock from a start
 * position and mostly compare the list as one dumped line. Comments are held as positions K1 to K2
 * in the part, so a list must be dumped before the part's text changes. A further search starts at
 * b2 + 1, behind the block just read. The last two tests collect the blocks of several entries
 * through UpdateMssList and GetUsedMss.
 */
#include "tests/document/ReferenceFixture.h"
#include "tests/support/TestSiglum.h"

#include "core/witnesses/TSiglum.h"
#include "core/witnesses/WitnessLists.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Fourteen words, so the entries on words 2, 4 and 6 all have a word to refer to.
constexpr char AppFileMssBlockTestMainText[] = "a b c d e f g h i j k l m n\r\n";

// An entry on main-text word W with the lemma "x" and the text after it.
QByteArray AppFileMssBlockTestEntry(int32_t W, const QByteArray& text)
{
    // U+0081 stands between the tag letter and the word number. Searching for "{W" finds the tag
    // whatever its number is.
    return "{W\xC2\x81" + QByteArray::number(W) + "\\x\\W} " + text + "\r\n";
}

// A witness list in one line: each witness as text, its comment in
// parentheses.
QByteArray Dump(TAppFile& part, const std::vector<TBlockMs>& mss)
{
    QByteArray text;
    for (const TBlockMs& m : mss) {
        if (!text.isEmpty())
            text += ", ";
        text += BlockMsToText(m).toUtf8();
        // A negative K1 means that the witness has no comment; otherwise K1 and K2 are the first
        // and last position of its text, both included.
        if (m.K1 >= 0)
            text += "(" + part.GetAnsiString(m.K1, m.K2) + ")";
    }
    return text;
}

// The first block after the first entry's tag, dumped; "none" when there is none.
QByteArray FirstBlock(TAppFile& part)
{
    int32_t b1 = 0, b2 = 0, n = 0;
    std::vector<TBlockMs> mss;
    // Reading starts at the tag itself, whose word number is not taken for a witness: the entry
    // "lectio" on word 2 gives "none".
    if (!part.GetMssBlock(part.Search(0, "{W"), b1, b2, mss, n))
        return "none";
    EXPECT_EQ(n, int32_t(mss.size()));
    return Dump(part, mss);
}

void DefineSigla(TDatei& D)
{
    // The first argument is the number used in the "{V" tags. The lists overlap on purpose for the
    // exception cases: C (1, 2, 5) less B (2) leaves 1 and 5.
    D.Format->Sigla = {TestSiglum(3, "A", "1, 2"), TestSiglum(4, "B", "2"), TestSiglum(5, "C", "1, 2, 5")};
}

}  // namespace

TEST(TAppFileMssBlock, WitnessesOfABlock)
{
    struct {
        const char* name;
        QByteArray text;
        // Witnesses stand in the order of their first mention. Number and attribute together
        // identify one, so 12 and 12ac. stay two entries, while a repeated 12 is merged and can
        // still supply a comment if the first mention had none.
        QByteArray want;
    } cases[] = {
        {"siglum, attribute and comment", "{V3\\A\\V}, 12ac. (a comment) 15", "1, 2, 12a(a comment), 15"},
        {"attribute directly after the number", "12vl. 13", "12v, 13"},
        {"attribute in italics", "5{Fi+\\vl.\\F}, 7", "5v, 7"},
        {"siglum less another in a minus group", "{V5\\C\\V} (-{V4\\B\\V})", "1, 5"},
        {"siglum less its minus tag group", "{V5\\C\\V} ({V-\\sine\\V}{V4\\B\\V})", "1, 5"},
        {"missing list of the tag", "{V5|M2\\C\\V}", "1, 5"},
        {"group comment before a witness", "{V3\\A\\V} (in marg. 2)", "1, 2(in marg.)"},
        {"group comment for the whole siglum", "{V3\\A\\V} (omnes)", "1(omnes), 2(omnes)"},
        {"exceptions then comments", "{V5\\C\\V} (-5; in marg. 2)", "1, 2(in marg.)"},
        {"same witness twice", "12, 12 (later)", "12(later)"},
        {"the first comment stays", "12 (first), 12 (second)", "12(first)"},
        {"attribute makes another witness", "12, 12ac.", "12, 12a"},
        {"comment without closing parenthesis", "12 (no closing\r\n", "12"},
        {"separators", "12^!13^#14^.15^@16^_17\xE2\x80\x82" "18\xE2\x80\x8B" "19 {Fi+\\20\\F}", "12, 13, 14, 15, 16, 17, 18, 19, 20"},
        {"other spaces end it", "12\xE2\x80\x87" "13", "12"},
        {"non-numeric siglum ends it", "12 {Vx\\X\\V} 13", "12"},
        {"entry tag ends it", "12\r\n" + AppFileMssBlockTestEntry(6, "13"), "12"},
        {"eleven digits", "21474836470", "0"},
        {"ten digits beyond the range", "2147483648", "1"},
        {"text before the first item", "lectio 7 alia", "7"},
        {"nothing", "lectio", "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TReferenceDoc doc(AppFileMssBlockTestMainText, "", AppFileMssBlockTestEntry(2, c.text));
        // The sigla are set after the document is built but before the block is read, since
        // reading resolves the "{V" tags through this table.
        DefineSigla(doc.D());
        EXPECT_EQ(FirstBlock(doc.App()), c.want);
    }
}

// In an entry that names its witnesses by siglum tags a number starts no
// block: it only continues one that a tag began. Every block of the entry
// is listed, one per line.
TEST(TAppFileMssBlock, SiglaNameTheWitnessesOfTheirEntry)
{
    struct {
        const char* name;
        QByteArray text;
        // Whether the entry has siglum tags; this decides if a bare number may begin a block.
        bool bySigla;
        QByteArray want;
    } cases[] = {
        {"a note's numbers after the block", "cc {V4\\B\\V} MS Koeln 200 f. 2r", true, "2"},
        {"a reading's number before the block", "5 {V4\\B\\V}", true, "2"},
        {"a number that continues the block", "cc {V4\\B\\V}, 12ac. (a comment)", true, "2, 12a(a comment)"},
        {"a number in a siglum's group is its comment", "cc {V4\\B\\V} (f. 2r)", true, "2(f. 2r)"},
        {"an entry without siglum tags reads its numbers", "cc 2 dd 3", false, "2\n3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TReferenceDoc doc(AppFileMssBlockTestMainText, "", AppFileMssBlockTestEntry(2, c.text));
        DefineSigla(doc.D());
        TAppFile& app = doc.App();
        const int32_t tag = app.Search(0, "{W");
        EXPECT_EQ(app.NamesWitnessesBySigla(tag), c.bySigla);
        // GetMssBlock has no parameter for this, so the setting reaches it through this object. It
        // needs a name: a temporary would be destroyed before the loop below runs.
        const TAppFile::TSiglaNameWitnesses sigla(c.bySigla);
        QByteArray blocks;
        int32_t b1 = 0, b2 = 0, n = 0;
        std::vector<TBlockMs> mss;
        // b2 is the last position of the block, so b2 + 1 goes on behind it without reading it
        // again; the loop ends when no further block is found.
        for (int32_t p = tag; app.GetMssBlock(p, b1, b2, mss, n); p = b2 + 1)
            blocks += (blocks.isEmpty() ? "" : "\n") + Dump(app, mss);
        EXPECT_EQ(blocks, c.want);
    }
}

TEST(TAppFileMssBlock, RangeLeavesFontSpansOutside)
{
    TReferenceDoc doc(AppFileMssBlockTestMainText, "", AppFileMssBlockTestEntry(2, "om. {Fb+\\12, 13\\F}; 14"));
    TAppFile& app = doc.App();
    int32_t b1 = 0, b2 = 0, n = 0;
    std::vector<TBlockMs> mss;
    ASSERT_TRUE(app.GetMssBlock(0, b1, b2, mss, n));
    // The range begins at the first digit and ends at the last one, inside the font tags, so
    // replacing it would leave the tags in place.
    EXPECT_EQ(app.GetAnsiString(b1, b2), "12, 13");
    ASSERT_TRUE(app.GetMssBlock(b2 + 1, b1, b2, mss, n));
    EXPECT_EQ(app.GetAnsiString(b1, b2), "14");
    EXPECT_FALSE(app.GetMssBlock(b2 + 1, b1, b2, mss, n));
    // A failed search also resets the count left by the block before.
    EXPECT_EQ(n, 0);
}

TEST(TAppFileMssBlock, SearchToCutsABlockShort)
{
    TReferenceDoc doc(AppFileMssBlockTestMainText, "", AppFileMssBlockTestEntry(2, "om. 12, 13"));
    TAppFile& app = doc.App();
    const int32_t at13 = app.Search(0, "13");
    int32_t b1 = 0, b2 = 0, n = 0;
    std::vector<TBlockMs> mss;
    // The limit lies in front of the second witness. The block is then refused as a whole and the
    // list is left empty, instead of 12 being returned alone.
    EXPECT_FALSE(app.GetMssBlock(0, b1, b2, mss, n, at13));
    EXPECT_TRUE(mss.empty());
    // Three positions on, the limit lies behind both digits of 13, and the same block is found
    // complete.
    EXPECT_TRUE(app.GetMssBlock(0, b1, b2, mss, n, at13 + 3));
    EXPECT_EQ(Dump(app, mss), "12, 13");
}

TEST(TAppFileMssBlock, OpeningAndClosingMarks)
{
    TReferenceDoc doc(AppFileMssBlockTestMainText, "", AppFileMssBlockTestEntry(2, "om. [12, 13") + AppFileMssBlockTestEntry(4, "add. 14") + AppFileMssBlockTestEntry(6, "om. 13 ]"));
    TAppFile& app = doc.App();
    struct {
        const char* name;
        const char* block;
        // 1 for a block opened by "[", -1 for one closed by "]", 0 for a block with neither mark.
        int32_t want;
    } cases[] = {{"opening", "12", 1}, {"neither", "14", 0}, {"closing", "13 ]", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t b1 = 0, b2 = 0, n = 0;
        std::vector<TBlockMs> mss;
        ASSERT_TRUE(app.GetMssBlock(app.Search(0, c.block), b1, b2, mss, n));
        EXPECT_EQ(app.GetMssBlockAdd(b1, b2), c.want);
    }

    // The first tag after "14" belongs to the third entry, so the part is split in front of the
    // closing block.
    const int32_t third = app.Search(app.Search(0, "14"), "{W");
    std::vector<TBlockMs> list;
    int32_t n = 0;
    // The "[" adds 12 and 13 to the running list; 14 has no mark and does not enter it.
    app.UpdateMssList(0, third, list, n, false);
    EXPECT_EQ(Dump(app, list), "12, 13");
    // The list is carried on, not started afresh: the closing block takes 13 out and leaves 12.
    app.UpdateMssList(third, app.PosLast(), list, n, false);
    EXPECT_EQ(Dump(app, list), "12");
    EXPECT_EQ(n, 1);

    std::vector<TBlockMs> plus;
    // With true the closing block takes nothing away, so 13 stays although the range covers all
    // three entries.
    app.UpdateMssList(0, app.PosLast(), plus, n, true);
    EXPECT_EQ(Dump(app, plus), "12, 13");
}

TEST(TAppFileMssBlock, UsedWitnessesOfThePart)
{
    TReferenceDoc doc(AppFileMssBlockTestMainText, "", AppFileMssBlockTestEntry(2, "om. 12, 13 (c)") + AppFileMssBlockTestEntry(4, "add. 14, 12ac."));
    std::vector<TBlockMs> used;
    int32_t n = 0;
    doc.App().GetUsedMss(used, n);
    // The union over the entries in order of first mention. The comment "(c)" of 13 is not carried
    // over, and 12a counts as a witness besides 12.
    EXPECT_EQ(Dump(doc.App(), used), "12, 13, 14, 12a");
}
