// The entry texts of a main-text line: the references written before each
// entry, and the copies of the entries with their separators and map.
#include "print/parts/PartDriver.h"

#include "DocumentTestSupport.h"
#include "core/numbers/NumberFormatting.h"
#include "document/TDatei.h"
#include "document/TUmbruch.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "print/entries/EntryTexts.h"
#include "print/pagestate/TSpBlockInfo.h"
#include "print/pagestate/TTeil.h"
#include "print/parts/TeilPageText.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <map>
#include <random>
#include <set>
#include <string>

namespace {

constexpr char Level = 29;
const QByteArray Sub1 = QByteArray("1") + Level + "1";
const QByteArray Sub2 = QByteArray("1") + Level + "2";

// Chapters "1", "1"/"1", "1"/"2" and "@x", one paragraph each.
const QByteArray ChapterText = "{C\\1\\C}a b c\r\n{C\\" + Sub1 + "\\C}d e\r\n{C\\" + Sub2 + "\\C}f g\r\n{C\\@x\\C}h i\r\n";

// Span openings and closings of references and copies taken out, so that
// the texts read as the separators and numbers they hold.
QByteArray WithoutSpans(QByteArray t)
{
    static const QRegularExpression spans(R"(\{F[^\\]*\\|\\F\}|\{C\\|\\C\})");
    return QString::fromUtf8(t).remove(spans).toUtf8();
}

// One notes part right after its page start, its separators set to
// markers: "<L>" between lines, "<E>" between entries, "<N>" after line
// numbers, "<A>" after each note.
class TReferenceFixture {
public:
    explicit TReferenceFixture(const QByteArray& Notes = Entry(1, " n"))
        : Driver(OpenEdition(ChapterText, Notes, ""), 40), P(*Driver.P), N(Driver.Notes()),
          AN(*static_cast<TNotFile*>(N.AN()))
    {
        AN.EintragZeilenTrennung = "<L>";
        AN.EintraegeTrennung = "<E>";
        AN.EintragNachZeilenNr = "<N>";
        P.BeginPage();
        P.BeginPageParts();
        P.L0.StB.nPZeile = 3;
    }

    // Chapter number i of the main text (0 "1" ... 3 "@x") beginning at
    // word Wort with chapter line Line.
    TKapitel Chapter(int32_t i, int32_t Wort, int32_t Line) const
    {
        TKapitel K;
        int32_t pos = -1;
        for (int32_t n = 0; n <= i; ++n)
            pos = P.TxtFile()->Search(pos + 1, "{C\\");
        K.Pos = pos;
        K.Wort = Wort;
        K.nKZeile = Line;
        return K;
    }

    // The text the reference for word A appends to the page text.
    QByteArray Reference(int32_t A, bool First, bool Range = false)
    {
        const QByteArray before = PageText(N);
        TEntryTexts(P, N, K).BuildEntryReference(A, true, First, Range, 1);
        N.EntryHasRange = Range;
        N.ErsterEintragAufSeite = -1;
        return WithoutSpans(PageText(N).mid(before.size()));
    }

    TDocumentTest Test;
    TPartDriver Driver;
    TDateiPrint& P;
    TTeil& N;
    TNotFile& AN;
    std::vector<TKapitel> K;
};

struct TSequenceCase {
    const char* Name;
    uint8_t Style;
    bool ByPage;
    // The first entry of the line in chapter "1", a further one, the first
    // of the next line.
    const char* First;
    const char* Further;
    const char* NextLine;
};

}  // namespace

// Within one chapter: the first entry cites the chapter (chapter styles)
// and the line (line styles), later entries of the line are separated by
// the between-entries string, the next line's first entry by the
// between-lines string and its number.
TEST(EntryTexts, ReferencesWithinOneChapter)
{
    const TSequenceCase cases[] = {
        {"none", 0, false, "", "<E>", "<E>"},
        {"chapter", 1, false, "1<N>", "<E>", "<E>"},
        {"chapter and line", 2, false, "1,7<N>", "<E>", "<L>8<N>"},
        {"line", 3, false, "7<N>", "<E>", "<L>8<N>"},
        {"chapter, ranges first", 4, false, "1<N>", "<E>", "<E>"},
        {"chapter and line, ranges first", 5, false, "1,7<N>", "<E>", "<L>8<N>"},
        {"line, ranges first", 6, false, "7<N>", "<E>", "<L>8<N>"},
        {"page lines, chapter and line", 2, true, "3<N>", "<E>", "<L>4<N>"},
        {"page lines, line", 3, true, "3<N>", "<E>", "<L>4<N>"},
        {"page lines, chapter", 1, true, "", "<E>", "<E>"},
    };
    for (const TSequenceCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TReferenceFixture f;
        f.AN.ChapterAndLine = c.Style;
        f.AN.SetUsePageLines(c.ByPage);
        f.K = {f.Chapter(0, 0, 7)};
        EXPECT_EQ(f.Reference(1, true), c.First);
        f.N.BrauchtTrenner = true;
        EXPECT_EQ(f.Reference(2, false), c.Further);
        f.K[0].nKZeile = 8;
        ++f.P.L0.StB.nPZeile;
        f.N.BrauchtTrenner = true;
        EXPECT_EQ(f.Reference(3, true), c.NextLine);
    }
}

// A chapter that begins in the line is cited before its first entry
// without the levels it shares with the last one cited; "@" chapters are
// never printed; a style of 7 takes the chapter's own.
TEST(EntryTexts, NewChapterInTheLine)
{
    struct TCase {
        const char* Name;
        uint8_t Style;
        int32_t Cited, Begun;  // chapter numbers of the fixture
        const char* Expected;
    } const cases[] = {
        {"last level only", 2, 1, 2, "<L>2,1<N>"},
        {"different first level", 1, 3, 2, "<L>" "1\x1d" "2<N>"},
        {"@ chapter", 2, 2, 3, "<L>1<N>"},
        {"@ chapter, chapter only", 1, 2, 3, "<E>"},
        {"the chapter's style", 7, 1, 2, "<L>2,1<N>"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TReferenceFixture f;
        f.AN.ChapterAndLine = c.Style;
        f.K = {f.Chapter(c.Cited, 0, 7), f.Chapter(c.Begun, 5, 1)};
        f.N.L0[0].lKapitel = f.K[0];
        f.N.L0[0].KapitelDrucken = true;
        f.N.BrauchtTrenner = true;
        EXPECT_EQ(f.Reference(6, true), c.Expected);
    }
}

// The page rules for a page that starts inside chapter "1"/"2": never
// repeated, repeated whole, or only its last level.
TEST(EntryTexts, ChapterAtThePageStart)
{
    struct TCase {
        const char* Name;
        uint8_t Rule;
        const char* Expected;
    } const cases[] = {
        {"never", 1, "7<N>"},
        {"always", 2, "1\x1d" "2,7<N>"},
        {"always, only the last part", 3, "2,7<N>"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TReferenceFixture f;
        f.AN.ChapterAndLine = 2;
        f.AN.PageInitialChapter = c.Rule;
        f.K = {f.Chapter(2, 0, 7)};
        f.N.L0[0].lKapitel = f.K[0];
        f.P.L0.Kapitel = f.K[0];
        f.P.SetTeilChapterPrint(f.N);
        f.N.ErsterEintragAufSeite = TEntryTexts::AllChapters;
        EXPECT_EQ(f.Reference(1, true), c.Expected);
    }
}

namespace {

// Styles that cite lines; 7, the chapter's own style, is chapter and line
// by default.
bool CitesLines(uint8_t Style)
{
    return Style == 2 || Style == 3 || Style == 5 || Style == 6 || Style == 7;
}

bool CitesChapter(uint8_t Style)
{
    return Style == 1 || Style == 2 || Style == 4 || Style == 5 || Style == 7;
}

// One row of the reference table. The page starts inside chapter "1"/"2"
// (chapter line 7, page line 3), the last chapter cited was "1"; the line
// holds a first entry on word 5 and a further one on word 6; the range
// flag is on the entry looked at.
struct TReferenceRow {
    uint8_t Style;
    bool ByPage;
    bool First;
    bool Range;
    uint8_t Rule;

    std::string Name() const
    {
        return "style " + std::to_string(Style) + (ByPage ? ", by page" : ", by chapter")
               + (First ? ", first" : ", further") + (Range ? ", range" : ", no range") + ", rule "
               + std::to_string(Rule);
    }
};

QByteArray ReferenceOfRow(const TReferenceRow& Row)
{
    TReferenceFixture f;
    f.AN.ChapterAndLine = Row.Style;
    f.AN.SetUsePageLines(Row.ByPage);
    f.AN.PageInitialChapter = Row.Rule;
    f.K = {f.Chapter(2, 3, 7)};
    f.N.L0[0].lKapitel = f.Chapter(0, 0, 1);
    f.P.L0.Kapitel = f.K[0];
    f.P.SetTeilChapterPrint(f.N);
    f.N.ErsterEintragAufSeite = TEntryTexts::AllChapters;
    f.N.BrauchtTrenner = true;
    if (Row.First)
        return f.Reference(5, true, Row.Range);
    f.Reference(5, true);
    f.N.BrauchtTrenner = true;
    return f.Reference(6, false, Row.Range);
}

// What holds for every row, worked out or not.
void ExpectRowInvariants(const TReferenceRow& Row, const QByteArray& Ref)
{
    const QByteArray number = Row.ByPage ? "3" : "7";
    if (!Row.First) {
        EXPECT_EQ(Ref, Row.Range ? "<L>" : "<E>");
        return;
    }
    EXPECT_FALSE(Ref.contains("<E>") && Ref.size() > 3);
    EXPECT_FALSE(Ref.contains('@'));
    if (Row.Range || !CitesLines(Row.Style)) {
        EXPECT_FALSE(Ref.contains(number));
        if (Row.Range)
            EXPECT_FALSE(Ref.contains("<N>"));
        return;
    }
    EXPECT_TRUE(Ref.endsWith(number + "<N>"));
    // Rule "on the first entry in the chapter": "1"/"2" is new to the
    // part, so chapter styles cite its last level before the number.
    if (Row.Rule == 0 && !Row.ByPage)
        EXPECT_EQ(Ref, CitesChapter(Row.Style) ? "<L>2," + number + "<N>" : "<L>" + number + "<N>");
}

}  // namespace

// Every style, counting, entry place, range flag and page rule: the exact
// text written before the entry for the rows worked out by hand, the
// invariants for all.
TEST(EntryTexts, ReferenceTableOverEveryStyleCountingAndRule)
{
    const std::map<std::string, QByteArray> worked = {
        {"style 2, by chapter, first, no range, rule 0", "<L>2,7<N>"},
        {"style 2, by chapter, first, no range, rule 1", "<L>7<N>"},
        {"style 2, by chapter, first, no range, rule 2", "<L>1\x1d" "2,7<N>"},
        {"style 2, by chapter, first, no range, rule 3", "<L>2,7<N>"},
        {"style 2, by chapter, first, no range, rule 4", "<L>7<N>"},
        {"style 2, by chapter, first, range, rule 0", "<L>2,"},
        {"style 1, by chapter, first, no range, rule 0", "<L>2<N>"},
        {"style 1, by chapter, first, no range, rule 1", "<E>"},
        {"style 1, by chapter, first, range, rule 0", "<L>"},
        {"style 4, by chapter, first, range, rule 3", "<L>"},
        {"style 3, by chapter, first, no range, rule 2", "<L>7<N>"},
        {"style 7, by chapter, first, no range, rule 2", "<L>1\x1d" "2,7<N>"},
        {"style 0, by chapter, first, no range, rule 2", "<E>"},
        {"style 2, by page, first, no range, rule 0", "3<N>"},
        {"style 2, by page, first, no range, rule 1", "<L>3<N>"},
        {"style 1, by page, first, no range, rule 0", ""},
        {"style 2, by chapter, further, no range, rule 2", "<E>"},
        {"style 5, by chapter, further, range, rule 0", "<L>"},
    };
    std::set<std::string> seen;
    for (uint8_t style = 0; style <= 7; ++style)
        for (const bool byPage : {false, true})
            for (const bool first : {true, false})
                for (const bool range : {false, true})
                    for (uint8_t rule = 0; rule <= 4; ++rule) {
                        const TReferenceRow row{style, byPage, first, range, rule};
                        SCOPED_TRACE(row.Name());
                        const QByteArray ref = ReferenceOfRow(row);
                        ExpectRowInvariants(row, ref);
                        if (const auto w = worked.find(row.Name()); w != worked.end()) {
                            EXPECT_EQ(ref, w->second);
                            seen.insert(w->first);
                        }
                    }
    EXPECT_EQ(seen.size(), worked.size()) << "a worked row names no row of the table";
}

// Over random lines: the invariants of separators and numbers hold for
// every style, counting and page rule; now and then a line begins the
// next chapter ("1"/"1", "1"/"2", "@x"), whose first entry cites it.
TEST(EntryTexts, SeparatorInvariantsOverRandomLines)
{
    const QByteArray lastLevels[] = {"1", "1", "2", ""};  // "" for "@x", never printed
    std::mt19937 random(80);
    for (int32_t run = 0; run < 60; ++run) {
        TReferenceFixture f;
        const uint8_t style = uint8_t(random() % 8);
        const bool byPage = random() % 2 == 0;
        f.AN.ChapterAndLine = style;
        f.AN.SetUsePageLines(byPage);
        f.AN.PageInitialChapter = uint8_t(random() % 5);
        SCOPED_TRACE(testing::Message() << "style " << int(style) << " by page " << byPage);
        f.K = {f.Chapter(0, 0, 1)};
        f.Reference(1, true);
        int32_t word = 2;
        int32_t chapter = 0;
        int32_t chapterLine = 1;
        for (int32_t line = 2; line < 9; ++line) {
            SCOPED_TRACE(testing::Message() << "line " << line);
            const bool newChapter = chapter < 3 && random() % 3 == 0;
            if (newChapter) {
                f.K = {f.K.back(), f.Chapter(++chapter, word, 1)};
                chapterLine = 1;
            } else {
                f.K = {f.K.back()};
                f.K[0].nKZeile = ++chapterLine;
            }
            f.P.L0.StB.nPZeile = line;
            const QByteArray number = QByteArray::number(byPage ? line : chapterLine);
            const int32_t entries = 1 + int32_t(random() % 3);
            for (int32_t e = 0; e < entries; ++e) {
                f.N.BrauchtTrenner = true;
                const QByteArray ref = f.Reference(word++, e == 0);
                if (e > 0) {
                    EXPECT_EQ(ref, "<E>");
                } else if (!newChapter) {
                    EXPECT_EQ(ref, CitesLines(style) ? "<L>" + number + "<N>" : QByteArray("<E>"));
                } else if (!byPage) {
                    const QByteArray level = lastLevels[chapter];
                    if (!level.isEmpty() && CitesChapter(style))
                        EXPECT_EQ(ref, "<L>" + level + (CitesLines(style) ? "," + number : QByteArray()) + "<N>");
                    else
                        EXPECT_EQ(ref, CitesLines(style) ? "<L>" + number + "<N>" : QByteArray("<E>"));
                } else {
                    // Counting by page cites no chapter: the page cites it.
                    EXPECT_FALSE(ref.contains('@') || ref.contains(char(29)));
                    if (CitesLines(style))
                        EXPECT_TRUE(ref.endsWith(number + "<N>"));
                }
            }
        }
    }
}

// The reference is merged into the page text like any fragment: the
// line-number span reopened after the after-chapter text ("ac") holds
// nothing under a chapter-only style and does not stay behind empty.
TEST(EntryTexts, ReferenceLeavesNoEmptySpanAfterTheAfterChapterText)
{
    TReferenceFixture f(Entry(1, " {Q\\ac:; \\Q}n"));
    f.AN.ChapterAndLine = 1;
    f.AN.FLineNrs.Size = 80;
    TDateiPrint::ScanTeilCommands(f.AN, f.N.L0[0], 0, f.AN.PosLast());
    ASSERT_GT(f.N.L0[0].AfterChapter1, 0);
    f.K = {f.Chapter(0, 0, 7)};
    f.N.BrauchtTrenner = true;
    const QByteArray before = PageText(f.N);
    TEntryTexts(f.P, f.N, f.K).BuildEntryReference(1, true, true, false, 1);
    const QByteArray ref = PageText(f.N).mid(before.size());
    static const QRegularExpression emptySpan(R"(\{F[^\\]*\\\\F\})");
    EXPECT_FALSE(QString::fromUtf8(ref).contains(emptySpan)) << ref.constData();
    EXPECT_TRUE(ref.contains("{F")) << ref.constData();
    EXPECT_EQ(WithoutSpans(ref), "<L>1; <N>");
}

// The need bits of shared line numbers keep the numbers out.
TEST(EntryTexts, SharedLineNumbersAreLeftOut)
{
    for (const bool byPage : {false, true}) {
        SCOPED_TRACE(byPage ? "page lines" : "chapter lines");
        TReferenceFixture f;
        f.AN.ChapterAndLine = 3;
        f.AN.SetUsePageLines(byPage);
        f.K = {f.Chapter(0, 0, 7)};
        f.N.L0[0].lKapitel = f.K[0];
        f.N.L0[0].KapitelDrucken = true;
        if (f.P.Datei()->Umbruch == nullptr)
            f.P.Datei()->Umbruch = std::make_unique<TUmbruch>(f.P.Datei());
        f.P.Datei()->Umbruch->SetNeed(byPage ? 0x100 : 0x200);
        f.N.BrauchtTrenner = true;
        EXPECT_EQ(f.Reference(1, true), "<E>");
    }
}

// Copying: an entry not printed adds nothing but its commands apply; the
// after-each-note string goes before a final paragraph end; the map
// records every copy with its end before the final CR.
TEST(EntryTexts, CopiesEntriesBehindTheirReferences)
{
    const QByteArray notes =
        Entry(1, " hidden{Q\\bl:l. \\Q}", 0x400) + Entry(1, " one") + Entry(2, " two") + Entry(9, " later");
    TReferenceFixture f(notes);
    f.AN.ChapterAndLine = 3;
    f.AN.EintraegeEnde = "<A>";
    f.P.L0.Kapitel = f.Chapter(0, 0, 7);
    CopyEntries(f.P, f.N, 5);
    const QByteArray text = WithoutSpans(PageText(f.N));
    EXPECT_EQ(text, "l. 7<N> one<A>\r\n two<A>\r\n");
    ASSERT_EQ(f.N.Fl->ApparatusMap.size(), 2u);
    for (const TApparatusMap& m : f.N.Fl->ApparatusMap) {
        const QByteArray copied = f.N.Fl->GetAnsiString(m.A1, m.A2);
        EXPECT_EQ(copied, f.AN.GetAnsiString(m.E1, m.E1 + m.A2 - m.A1));
        EXPECT_NE(f.N.Fl->GetChar(m.A2), '\r');
    }
    EXPECT_EQ(f.N.L0[0].nApparatusMap, 1);
}

// Regression: the copy began behind the entry tag, so the page printed
// the line number and the reading but never the lemma. The tag goes along
// with its reference text; the next entry, a paragraph of its own, follows
// on its own line without a number.
TEST(EntryTexts, EntriesPrintTheirLemmaAfterTheLineNumber)
{
    const QByteArray first = "{W" + TDCFile::FlagToStr(0x85) + "1\\b] \\W}";
    const QByteArray second = "{W" + TDCFile::FlagToStr(0x85) + "2\\c] \\W}";
    TReferenceFixture f(first + "bb B\r\n" + second + "cc A\r\n");
    f.AN.ChapterAndLine = 3;
    f.P.L0.Kapitel = f.Chapter(0, 0, 7);
    CopyEntries(f.P, f.N, 5);
    EXPECT_EQ(WithoutSpans(PageText(f.N)), "7<N>b] bb B\r\nc] cc A\r\n");
    const QByteArray raw = f.N.Fl->GetAnsiString(1, f.N.Fl->PosLast() - 6);
    EXPECT_TRUE(raw.contains(first + "bb B")) << raw.constData();
    ASSERT_EQ(f.N.Fl->ApparatusMap.size(), 2u);
    EXPECT_EQ(f.N.Fl->ApparatusMap[0].E1, f.AN.Search(0, "{W"));
}

// Range entries: the entry with the range flag is separated as a new line
// but gets no number; the entry after it cites its line again (chapter-only
// styles their chapter).
TEST(EntryTexts, EntriesAfterARange)
{
    struct TCase {
        const char* Name;
        uint8_t Style;
        const char* Range;
        const char* After;
    } const cases[] = {
        {"chapter and line", 2, "<L>", "<L>7<N>"},
        {"line", 3, "<L>", "<L>7<N>"},
        {"chapter", 1, "<L>", "<L>1<N>"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TReferenceFixture f;
        f.AN.ChapterAndLine = c.Style;
        f.K = {f.Chapter(0, 0, 7)};
        f.N.L0[0].lKapitel = f.K[0];
        f.N.L0[0].KapitelDrucken = true;
        f.N.BrauchtTrenner = true;
        EXPECT_EQ(f.Reference(1, false, true), c.Range);
        f.N.BrauchtTrenner = true;
        EXPECT_EQ(f.Reference(2, false), c.After);
    }
}

// "cpa": after an entry the chapters of the line not yet cited follow,
// each without the levels it shares with the one before.
TEST(EntryTexts, AllChaptersOfTheLineAfterAnEntry)
{
    TReferenceFixture f;
    f.AN.ChapterAndLine = 2;
    f.K = {f.Chapter(0, 0, 7), f.Chapter(1, 3, 1), f.Chapter(2, 5, 1)};
    f.N.L0[0].lKapitel = f.K[0];
    f.N.L0[0].PrintAllChapters = true;
    f.N.BrauchtTrenner = true;
    const QByteArray before = PageText(f.N);
    TEntryTexts(f.P, f.N, f.K).BuildEntryReference(TEntryTexts::AllChapters, false, false, false, 1);
    EXPECT_EQ(WithoutSpans(PageText(f.N).mid(before.size())), "<L>1,<L>2,<N>");
    EXPECT_EQ(f.N.L0[0].lKapitel, f.K[2]);
    EXPECT_FALSE(f.N.L0[0].KapitelDrucken);
}

// End notes counting page lines cite the page before their first entry
// of the page and hide chapter and line before the reference.
TEST(EntryTexts, EndNotesCiteThePageAndHideTheirAnchor)
{
    TReferenceFixture f(Entry(1, " one") + Entry(2, " two"));
    f.AN.PrintAs = 16;
    f.AN.ChapterAndLine = 2;
    f.AN.SetUsePageLines(true);
    f.P.L0.nPageNr1 = 5;
    f.P.L0.Kapitel = f.Chapter(0, 0, 7);
    CopyEntries(f.P, f.N, 1);
    const QByteArray text = PageText(f.N);
    EXPECT_TRUE(text.contains("{C\\{Fv+\\1,3\\F}\\C}")) << text.constData();
    EXPECT_EQ(WithoutSpans(text), "5,1,33<N> one\r\n");
    EXPECT_TRUE(f.N.L0[0].Unvollst);
}

// A copy whose paragraph format differs from the page text's last one
// marks where the entry lines must be laid out again; one that ends its
// paragraph does not.
TEST(EntryTexts, ChangedParagraphFormatIsMarked)
{
    struct TCase {
        const char* Name;
        QByteArray Note;
        bool Changed;
    } const cases[] = {
        {"same format", " plain", false},
        {"other format, own paragraph end", " big{P\\P9|Fs100||\\P}", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TReferenceFixture f(Entry(1, c.Note));
        f.AN.ChapterAndLine = 0;
        const int32_t before = TeilPageText::AppendAfter(*f.N.Fl);
        CopyEntries(f.P, f.N, 1);
        EXPECT_EQ(f.N.AbsatzChanged, c.Changed ? before : -1);
    }
}

// The part's last entry runs to the part's end without a paragraph end of
// its own: its copy leaves the page text's last paragraph open with the
// entry's paragraph format, which differs from the one the entry lines
// were laid out with. They are laid out again and come out as a fresh
// layout of the page text.
TEST(EntryTexts, ChangedParagraphFormatLaysTheEntryLinesOutAgain)
{
    TDocumentTest test;
    const QByteArray notes =
        Entry(1, " aaaa bbbb cccc dddd") + Entry(2, " eeee ffff gggg hhhh{P\\P9|Fs100||\\P}");
    TPartDriver driver(OpenEdition(Paragraphs(4, 3), notes, ""), 8);
    driver.SetPageLines(40);
    TDateiPrint& P = *driver.P;
    TTeil& N = driver.Notes();
    TAppNotFile& AN = *N.AN();
    // Without its final paragraph end the last entry ends at the part's end.
    const int32_t last = AN.PosLast() - 3;
    ASSERT_EQ(AN.GetAnsiString(last - 2, last - 1), "\r\n");
    AN.Insert(last - 3, last, "");
    ASSERT_TRUE(AN.GetAnsiString(1, AN.PosLast() - 4).endsWith("\\P}"));

    P.BeginPage();
    P.BeginPageParts();
    CopyEntries(P, N, 1);
    while (!P.LayoutTeilLine(N)) {
    }
    const int32_t before = TeilPageText::AppendAfter(*N.Fl);
    CopyEntries(P, N, 2);
    EXPECT_EQ(N.AbsatzChanged, before);
    P.RelayoutChangedTeil(N);
    EXPECT_EQ(N.AbsatzChanged, -1);
    while (!P.LayoutTeilLine(N)) {
    }
    const QByteArray relaidOut = BlockLines(N.L0[0].SpBlock);

    TPartDriver fresh(OpenEdition(Paragraphs(4, 3), "", ""), 8);
    fresh.SetPageLines(40);
    TTeil& F = fresh.Notes();
    fresh.P->BeginPage();
    fresh.P->BeginPageParts();
    F.Fl->InsertFrom(*N.Fl, 1, N.Fl->PosLast() - 6, 0, 1, false);
    while (!fresh.P->LayoutTeilLine(F)) {
    }
    EXPECT_EQ(relaidOut, BlockLines(F.L0[0].SpBlock));
}

// Through the page layout: every line's entries come with the line's page
// number; the entry lines equal a fresh layout of the page text.
TEST(EntryTexts, PageLayoutWritesLineNumbers)
{
    TDocumentTest test;
    TDatei* D = OpenEdition(Paragraphs(4, 3), Entry(1, " one") + Entry(2, " two") + Entry(4, " four"), "");
    TAppNotFile& AN = *D->Format->NotFile(1);
    AN.ChapterAndLine = 3;
    AN.SetUsePageLines(true);
    AN.EintragZeilenTrennung = "; ";
    AN.EintragNachZeilenNr = " ";
    TPartDriver driver(D, 40);
    driver.SetPageLines(20);
    driver.LayOutPage();
    EXPECT_EQ(WithoutSpans(PageText(driver.Notes())), "1  one\r\n two\r\n2  four\r\n");
}

// Page lines are numbered in the format's line-number style, chapter lines
// in the chapter's own.
TEST(EntryTexts, LineNumbersInTheirNumberingStyle)
{
    for (const bool byPage : {true, false}) {
        SCOPED_TRACE(byPage ? "page lines" : "chapter lines");
        TReferenceFixture f;
        f.AN.ChapterAndLine = 3;
        f.AN.SetUsePageLines(byPage);
        f.P.Datei()->Format->LineNumbers.NrTyp = NumberStyle::RomanUpper;
        f.K = {f.Chapter(0, 0, 7)};
        f.K[0].Chapter.NrTyp = NumberStyle::RomanLower;
        EXPECT_EQ(f.Reference(1, true), byPage ? "III<N>" : "vii<N>");
    }
}
