/*
 * Checks the label texts computed for references inside a document and the tags and blocks made
 * for pasting new ones. The label tests put a reference tag into a small document, adjust the
 * part's settings or pages, and let RefreshedRef update the tag and read its text. The pasting
 * tests call the handle makers on a plain text, with TDefaultFlags answering for the field
 * services. Settings have to be in place before the refresh, because the label is computed there.
 */
#include "ReferenceFixture.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/markup/AreaScan.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/references/TFieldServices.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Lines (one paragraph each): chapter 1 lines 1-3, chapter 2 lines 1-2.
// Words: 0 "{C..}one", 1 two, 2 three, 3 four, 4 five, 5 six, 6 seven,
// 7 eight, 8 nine, 9 "{C..}ten", 10 eleven, 11 ref, 12 here, ...
QByteArray Chapters(const QByteArray& reference, const QByteArray& after)
{
    // The reference stands in the last line, in chapter 2, and after follows it directly, which
    // lets a test choose the character that decides about a suffix.
    return "{C\\1\\C}one two three\r\nfour five six\r\nseven eight nine\r\n{C\\2\\C}ten eleven\r\nref here " +
           reference + after + "\r\n";
}

// Ref(0x20, "4") gives "{R", the flag, "4\", the content and "\R}". The default content is the "*"
// field, which is also what a refresh writes when a label has nothing to show.
QByteArray Ref(uint16_t flag, const QByteArray& words, const QByteArray& content = "{Fv+\\*\\F}")
{
    return "{R" + TDCFile::FlagToStr(flag) + words + "\\" + content + "\\R}";
}

QByteArray RefreshedRef(TDCFile& part)
{
    const int32_t A = part.Search(0, "{R");
    // The update may rewrite the tag, so its position is searched again before the text is read.
    part.UpdateCrossRef(A, false, false, 0, nullptr);
    return ReferenceText(part, part.Search(0, "{R"));
}

class TDefaultFlags : public TFieldServices {
public:
    TDefaultFlags(uint8_t line, uint8_t page) : FLine(line), FPage(page) {}
    uint8_t DefaultLineRefFlag() const override { return FLine; }
    uint8_t DefaultPageRefFlag() const override { return FPage; }
    bool CrossDocReferenceDialog(TDCFile&, int32_t, const QByteArray& id, QByteArray& data) override
    {
        // The data is filled in even when the dialog is refused, so a caller has to go by the
        // return value.
        data = "reference " + id;
        return FAccept;
    }
    uint8_t FLine, FPage;
    bool FAccept = true;
};

}  // namespace

TEST(TCrossReferences, LineReferenceTexts)
{
    struct TCase {
        const char* name;
        QByteArray reference;
        QByteArray after;
        std::function<void(TTxtFile&)> setUp;
        QByteArray want;
    };
    const auto none = [](TTxtFile&) {};
    const auto suffix = [](TTxtFile& t) { t.NachQuerverweis = " f."; };
    const TCase cases[] = {
        {"another chapter", Ref(0x20, "4"), " .", suffix, "1,2"},
        {"followed by a letter", Ref(0x20, "4"), " x", suffix, "1,2 f."},
        {"followed directly by a full stop", Ref(0x20, "4"), ".", suffix, "1,2"},
        {"followed by a closing parenthesis", Ref(0x20, "4"), ")", suffix, "1,2"},
        {"no chapter part", Ref(0x24, "4"), " .", none, "2"},
        {"force show", Ref(0x22, "4"), " .", none, "1,2"},
        {"own chapter", Ref(0x20, "10"), " .", none, "1"},
        {"range on the next line with a sequence text", Ref(0x20, "4-7"), " .",
         [](TTxtFile& t) {
             t.Sequens = " sq.";
             t.NumberNextLine = 1;
         },
         "1,2 sq."},
        {"range further on", Ref(0x20, "1-8"), " .",
         [](TTxtFile& t) { t.BisZeichen = "-"; }, "1,1-3"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TReferenceDoc doc(Chapters(c.reference, c.after), "", "");
        c.setUp(doc.Text());
        EXPECT_EQ(RefreshedRef(doc.Text()), c.want);
    }
}

// Regression: texts were built in 1024-byte buffers and cut there, which
// could split a character and drop a span's closing. They now grow.
TEST(TCrossReferences, LongTextsAreNeverCut)
{
    TReferenceDoc doc(Chapters(Ref(0x20, "1-8"), " ."), "", "");
    const QByteArray dash = "\xE2\x80\x93";
    // The dash takes three bytes, so the label has 3 + 1500 + 1 = 1504 bytes.
    doc.Text().BisZeichen = QString::fromUtf8(dash.repeated(500));
    const QByteArray got = RefreshedRef(doc.Text());
    EXPECT_EQ(got, "1,1" + dash.repeated(500) + "3");
    EXPECT_GT(got.size(), 1024);
}

TEST(TCrossReferences, PageAndIndexReferences)
{
    {
        SCOPED_TRACE("page reference without page-break state stays");
        TReferenceDoc doc(Chapters(Ref(0x10, "4", "##"), " ."), "", "");
        EXPECT_EQ(RefreshedRef(doc.Text()), "##");
    }
    {
        SCOPED_TRACE("index of a unique word");
        // "two" occurs once in the text, so there is no index to show and the field stays empty of
        // a number.
        TReferenceDoc doc(Chapters(Ref(0x01, "1"), " ."), "", "");
        EXPECT_EQ(RefreshedRef(doc.Text()), "{Fv+\\*\\F}");
    }
}

// Pages over the Chapters() text: page 1 lines 1-2, page 2 lines 3-4,
// page 3 line 5 (where the references stand). Regression: the line part of
// a page label began with the separator ("1,1-,3", "l. ,1").
TEST(TCrossReferences, PageReferencesWithAPageBreakState)
{
    struct TCase {
        const char* name;
        QByteArray reference;
        std::function<void(TTxtFile&)> setUp;
        QByteArray want;
        bool threeLinesOnPage1 = false;
    };
    const auto none = [](TTxtFile&) {};
    const TCase cases[] = {
        {"another page", Ref(0x10, "4", "##"), none, "1"},
        {"with the line on its page", Ref(0x30, "4", "##.##"), none, "1,2"},
        {"a range over two pages", Ref(0x10, "4-7", "##"), [](TTxtFile& t) { t.BisZeichen = "-"; }, "1-2"},
        {"a range onto the next page with a sequence text", Ref(0x10, "4-7", "##"),
         [](TTxtFile& t) {
             // Page 2 directly follows page 1, so the sequence text replaces the second page
             // number.
             t.Sequens = " sq.";
             t.NumberNextLine = 1;
         },
         "1 sq."},
        {"a range within one page", Ref(0x10, "1-4", "##"), [](TTxtFile& t) { t.BisZeichen = "-"; }, "1"},
        {"lines of the same page, range on the next line", Ref(0x30, "1-4", "##"),
         [](TTxtFile& t) {
             // Words 1 and 4 are on neighbouring lines of page 1, so here the sequence text
             // replaces the second line number.
             t.Sequens = " sq.";
             t.NumberNextLine = 1;
         },
         "1,1 sq."},
        {"the reference's own page, forced", Ref(0x12, "12", "##"), none, "3"},
        {"lines further apart on one page", Ref(0x30, "1-7", "##"), [](TTxtFile& t) { t.BisZeichen = "-"; },
         "1,1-3", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TReferenceDoc doc(Chapters(c.reference, " ."), "", "");
        // The starts are positions in the loaded text, so they can be found only once the document
        // is open; at() fails loudly if a line is missing.
        const std::vector<int32_t> lines = LineStarts(doc.Text());
        if (c.threeLinesOnPage1)
            doc.SetPages({{lines.at(0), lines.at(1), lines.at(2)}, {lines.at(3)}, {lines.at(4)}});
        else
            doc.SetPages({{lines.at(0), lines.at(1)}, {lines.at(2), lines.at(3)}, {lines.at(4)}});
        c.setUp(doc.Text());
        EXPECT_EQ(RefreshedRef(doc.Text()), c.want);
    }
}

// In a part counting lines per page, a page reference to the note's own
// line is left out; elsewhere on the page the line is written.
TEST(TCrossReferences, PageReferencesFromNotesOnTheirOwnPage)
{
    struct TCase {
        const char* name;
        QByteArray words;
        QByteArray want;
    } cases[] = {
        {"the note's own line", "12", "{Fv+\\*\\F}"},
        {"another line of the page", "9", "l. 1"},
        {"another page", "4", "1,2"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The note stands at word 11, page 3 line 2.
        TReferenceDoc doc(Chapters("", ""), "{W\xC2\x81" "11\\#\\W} see " + Ref(0x30, c.words, "##.##") + " .\r\n",
                          "");
        const std::vector<int32_t> lines = LineStarts(doc.Text());
        doc.SetPages({{lines.at(0), lines.at(1)}, {lines.at(2)}, {lines.at(3), lines.at(4)}});
        // This prefix is expected where the line number stands alone, as in "l. 1", but not behind
        // a page number, as in "1,2".
        doc.Notes().CrossRefStrLine = "l. ";
        doc.Notes().SetUsePageLines(true);
        EXPECT_EQ(RefreshedRef(doc.Notes()), c.want);
    }
}

TEST(TCrossReferences, InNotesDirtyAndFootnoteAnchored)
{
    // The mark adds two word delimiters: "one" is word 0, the mark 1, "two" 3 and "three" 4. The
    // notes below therefore stand at "two", and a reference to word 1 points at the mark itself,
    // whose number is 3.
    const QByteArray text = "one{ N1|I3|Z1\\{F\\3\\F}\\ } two three\r\n";
    {
        SCOPED_TRACE("anchored to a footnote mark");
        TReferenceDoc doc(text, "{W\xC2\x81" "3\\#\\W} see " + Ref(0x00, "1") + " .\r\n", "");
        EXPECT_TRUE(RefreshedRef(doc.Notes()).contains("3"));
    }
    {
        SCOPED_TRACE("dirty tag gets the marker");
        // Flag 0x08 makes the reference dirty, and the marker has to come last in the refreshed
        // text.
        TReferenceDoc doc(text, "{W\xC2\x81" "3\\#\\W} see " + Ref(0x08, "4") + " .\r\n", "");
        EXPECT_TRUE(RefreshedRef(doc.Notes()).endsWith(doc.Notes().MyDirtyReference()));
    }
}

TEST(TCrossReferences, TagsMadeForPasting)
{
    struct {
        const char* name;
        uint8_t lineFlag, pageFlag;
        // 0 makes a line reference, 1 a page reference and 2 an index reference.
        int kind;
        QByteArray want;
    } cases[] = {
        {"line reference, the default chapter counts lines", 0x36, 0, 0, Ref(0x26, "1-2")},
        {"page reference with line numbers", 0, 0x22, 1, Ref(0x32, "1-2", "##.##")},
        {"page reference", 0, 0x02, 1, Ref(0x12, "1-2", "##")},
        {"index reference", 0, 0, 2, Ref(0x01, "1-2")},
    };
    // The kind of reference overrides bits of the default flags: a line reference loses 0x10 (0x36
    // becomes 0x26), and a page reference gains it (0x22 becomes 0x32). With 0x20 set as well, the
    // page content is "##.##" instead of "##".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TReferenceDoc doc("zero one two three\r\n", "", "");
        doc.Text().ChapterAndLine = 0;
        TFieldServices::Install(std::make_unique<TDefaultFlags>(c.lineFlag, c.pageFlag));
        TTxtFile& t = doc.Text();
        // M lies one position behind the start of word 2, so the block touches words 1 and 2 and
        // the tag reads "1-2".
        const int32_t N = t.Wort2Pos(1), M = t.Wort2Pos(2) + 1;
        // The line reference gets its ends in reverse order and still has to give "1-2".
        const TClipboardHandle block = c.kind == 0   ? t.CreateCrossRefHandle(M, N)
                                       : c.kind == 1 ? t.CreatePageRefHandle(N, M)
                                                     : t.CreateIndexRefHandle(N, M);
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(block->contains(c.want)) << block->constData();
        EXPECT_EQ(t.CreateCrossRefHandle(-1, 3), nullptr);
    }
}

TEST(TCrossReferences, CrossDocumentReferences)
{
    TReferenceDoc doc("zero one two three\r\n", "", "");
    TTxtFile& t = doc.Text();
    auto services = std::make_unique<TDefaultFlags>(0, 0);
    // Taken before the services are given away, so the test can change the dialog's answer later.
    TDefaultFlags& dialog = *services;
    TFieldServices::Install(std::move(services));
    dialog.FAccept = false;
    // A refused dialog has to give no block and leave the text without markers.
    EXPECT_EQ(t.CreateCrossDocRefHandle(t.Wort2Pos(1), t.Wort2Pos(2), 1), nullptr);
    EXPECT_EQ(PartContent(t), "zero one two three\r\n");
    dialog.FAccept = true;
    const TClipboardHandle made = t.CreateCrossDocRefHandle(t.Wort2Pos(1), t.Wort2Pos(2), 1);
    ASSERT_NE(made, nullptr);
    const QByteArray content = PartContent(t);
    const int32_t open = int32_t(content.indexOf("{Q\\r:"));
    ASSERT_GE(open, 0);
    // The opening "{Q\r:" is five bytes long, so the id starts at open + 5 and ends before "\Q}".
    const QByteArray id = content.mid(open + 5, content.indexOf("\\Q}", open) - open - 5);
    // The two markers put into the text have to carry the same id, the one passed to the dialog.
    EXPECT_EQ(content.count("{Q\\r:" + id + "\\Q}"), 2);
    EXPECT_EQ(*made, "reference " + id);
    EXPECT_EQ(doc.D().GetUndoID(0), 1123);
    // Five positions lead to the id and the sixth lies inside it. From there the existing id has
    // to be used again, and the number of markers stays at two.
    const int32_t inMarker = t.Search(0, "{Q\\r:") + 6;
    const TClipboardHandle again = t.CreateCrossDocRefHandle(inMarker, -1, 1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(*again, "reference " + id);
    EXPECT_EQ(PartContent(t).count("{Q\\r:"), 2);
}

TEST(TCrossReferences, CrossDocumentReferenceRefusedInAnEntryArea)
{
    TReferenceDoc doc("zero{ N1|I1|Z1\\{F\\1\\F}\\ } one\r\n", "", "");
    TTxtFile& t = doc.Text();
    // The position lies inside the footnote mark's tag, where no marker may be put: the call gives
    // no block and beeps once.
    EXPECT_EQ(t.CreateCrossDocRefHandle(t.Search(0, "{ ") + 3, -1, 1), nullptr);
    EXPECT_EQ(doc.UI().FBeeps, 1);
}
