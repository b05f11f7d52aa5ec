#include "print/pages/TDateiPrint.h"

#include "DrawHarness.h"
#include "core/numbers/Units.h"
#include "core/sections/TExtraFormat.h"
#include "platform/Errors.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TLineLayout.h"
#include "layout/PrintLine.h"
#include "platform/TUserInteraction.h"
#include "platform/draw/TDeviceContext.h"
#include "print/pagestate/TTeil.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

constexpr int32_t Unset = int32_t(0x80000001);

void NoHeaders(TDateiFormat& F)
{
    F.Headline = -1;
    F.Footline = -1;
    F.PageNr.X = -1;
}

QString WithoutBlanks(QByteArray text)
{
    return QString::fromUtf8(text.replace(" ", "").replace("\r\n", ""));
}

// The lines a part's block holds on the page, without blanks.
QStringList BlockLinesText(const TTeil& T)
{
    QStringList lines;
    for (const QByteArray& line : BlockText(T).split('|'))
        lines << WithoutBlanks(line);
    return lines;
}

QStringList Texts(const std::vector<TDrawnLine>& Lines)
{
    QStringList texts;
    for (const TDrawnLine& line : Lines)
        texts << line.Text;
    return texts;
}

// Lines whose text starts with Letter (main text and notes use their own
// initials).
std::vector<TDrawnLine> LinesOf(const std::vector<TDrawnLine>& Lines, QChar Letter)
{
    std::vector<TDrawnLine> out;
    for (const TDrawnLine& line : Lines)
        if (line.Text.startsWith(Letter))
            out.push_back(line);
    return out;
}

// Notes on words 1..n of the main text, each of Words words starting "Z".
QByteArray ZNotes(int32_t n, int32_t Words)
{
    QByteArray notes;
    for (int32_t w = 1; w <= n; ++w)
        notes += Entry(w, LetterParagraphs(1, Words, 'Z').chopped(2));
    return notes;
}

// Draws a short stroke at the section start; Fail throws instead.
class TMarkExtra : public TExtraFormat {
public:
    TMarkExtra(int32_t AId, bool AFail) : Id(AId), Fail(AFail) {}
    int32_t TypeID() const override { return 9000 + Id; }
    void RenderAbschnittBeginn(TDeviceContext& dc, int32_t, int32_t, int32_t, int32_t yBas,
                               const TAbsatz*) const override
    {
        if (Fail)
            throw EQrxError("broken extension");
        dc.MoveTo(Id, FineToLu(yBas));
        dc.LineTo(Id + 1, FineToLu(yBas));
    }
    int32_t Id;
    bool Fail;

protected:
    std::unique_ptr<TExtraFormat> NewOfSameClass() const override { return std::make_unique<TMarkExtra>(Id, Fail); }
};

// The marks drawn by TMarkExtra.
std::vector<QString> Marks(const TRecordingTarget& T)
{
    std::vector<QString> marks;
    for (const QString& stroke : DrawnStrokes(T))
        if (stroke.endsWith(" w0 solid"))
            marks.push_back(stroke);
    return marks;
}

// Column headers 3 mm high.
class THeaderHeight : public TLineLayout {
public:
    TLineHeight NextLine(TDCFile& F, TTextStatus& S) override
    {
        S.ActPos = F.PosLast();
        return {30000, 0};
    }
};

class TPreviewSwitchesGuard {
public:
    explicit TPreviewSwitchesGuard(bool Areas)
    {
        auto switches = std::make_unique<TRecordingPreviewSwitches>(Areas);
        Switches = switches.get();
        TPreviewSwitches::Install(std::move(switches));
    }
    ~TPreviewSwitchesGuard() { TPreviewSwitches::Install(nullptr); }
    TRecordingPreviewSwitches* Switches;
};

}  // namespace

TEST(DrawPage, DrawsEveryLaidOutLineOnceInOrderBelowItsTop)
{
    const QByteArray text = LetterParagraphs(4, 14);
    TDrawPage page(text);
    NoHeaders(page.Format());
    const TSpBlockInfo& block = page.P().TxtSpB();
    ASSERT_GE(block.nZ(), 5);
    const int32_t top = page.P().TxtPrintHoehe()[0];
    ASSERT_GT(top, 0);
    const auto lines = DrawnLines(page.Draw(Ansicht::Printer));
    ASSERT_EQ(int32_t(lines.size()), block.nZ());
    const int32_t below = lines[0].Baseline - FineToLu(block.Z(1).Y + top);
    EXPECT_GT(below, 0);
    for (int32_t i = 1; i <= block.nZ(); ++i)
        EXPECT_NEAR(lines[size_t(i - 1)].Baseline - FineToLu(block.Z(i).Y + top), below, 1) << i;
    // The format numbers every fifth line in the margin.
    EXPECT_EQ(Texts(lines).join(QString()).remove(QRegularExpression("[0-9]")), WithoutBlanks(text));
}

// The renderer numbers the lines from the page's first page line when the
// arrangement set one, else by the numbers stored with the lines.
TEST(DrawPage, PageLineNumbersComeFromTheFirstPageLineOrTheLines)
{
    TDrawPage page(LetterParagraphs(3, 10));
    NoHeaders(page.Format());
    page.Format().LineNumbers.Inner.Art = TLineNumbers::lnPage;
    page.Format().LineNumbers.Inner.WieOft = "1";
    TSpBlockInfo& block = page.P().TxtSpB();
    ASSERT_GE(block.nZ(), 3);
    for (int32_t i = 1; i <= block.nZ(); ++i)
        block.Zeile(i).nPZ = 6 + i;
    const auto numbers = [&] {
        QStringList found;
        for (const TDrawnLine& line : DrawnLines(page.Draw(Ansicht::Printer))) {
            int32_t digits = 0;
            while (digits < line.Text.size() && line.Text[digits].isDigit())
                ++digits;
            found << line.Text.left(digits);
        }
        return found.join(' ');
    };
    struct {
        int32_t first;
        int32_t from;
    } cases[] = {{40, 40}, {1, 1}, {Unset, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        page.P().TxtPZeile1 = c.first;
        QStringList expected;
        for (int32_t i = 0; i < block.nZ(); ++i)
            expected << QString::number(c.from + i);
        EXPECT_EQ(numbers(), expected.join(' '));
    }
}

TEST(DrawPage, PageTwoOfASpreadMovesRightInThePreviewAndNothingStoredChanges)
{
    TDrawPage page(LetterParagraphs(3, 10));
    const int32_t top = page.P().TxtPrintHoehe()[0];
    const QByteArray stored = page.Dump();
    const auto one = DrawnLines(page.Draw(Ansicht::Preview, 1, 0));
    EXPECT_EQ(page.Dump(), stored);
    page.P().FTxtPrintHoehe = {-1, top};
    const QByteArray spread = page.Dump();
    const auto two = DrawnLines(page.Draw(Ansicht::Preview, 2, 2200));
    EXPECT_EQ(page.Dump(), spread);
    const auto printed = DrawnLines(page.Draw(Ansicht::Printer, 2, 2200));
    ASSERT_FALSE(one.empty());
    ASSERT_EQ(two.size(), one.size());
    ASSERT_EQ(printed.size(), one.size());
    for (size_t i = 0; i < one.size(); ++i) {
        EXPECT_EQ(two[i].Text, one[i].Text);
        EXPECT_EQ(two[i].Baseline, one[i].Baseline);
        // The page is drawn in its own logical units, its origin moved.
        EXPECT_EQ(two[i].Left, one[i].Left) << i;
        EXPECT_NEAR(two[i].DeviceLeft - one[i].DeviceLeft, 220 / 25.4 * 600, 1.0) << i;
        // A printer page is a page of its own.
        EXPECT_EQ(printed[i].DeviceLeft, one[i].DeviceLeft) << i;
    }
    // Page 1 of the spread has no text of this document now.
    EXPECT_TRUE(DrawnLines(page.Draw(Ansicht::Preview, 1, 0)).empty());
}

// The first lines of a block that goes on to page 2 stand on page 1 at its
// part top, the others on page 2 at that page's part top; each page's lines
// are the only ones it shows.
TEST(DrawPage, ANotesBlockSplitOverTheSpreadShowsEachPartOnItsPage)
{
    TDrawPage page(LetterParagraphs(1, 12), ZNotes(3, 30), 30);
    NoHeaders(page.Format());
    TTeil& notes = page.Notes();
    const TSpBlockInfo& block = notes.L0[0].SpBlock;
    ASSERT_GE(block.nZ(), 4);
    const QStringList all = BlockLinesText(notes);
    const int32_t top1 = notes.PrintHoehe[0];
    ASSERT_GT(top1, 0);
    constexpr int32_t top2 = 400000;
    notes.Page2Zeile = 3;
    notes.PrintHoehe = {top1, top2};
    page.P().FTxtPrintHoehe[1] = -1;
    // A section starts with the first line of page 2.
    TSpZeile& third = notes.L0[0].SpBlock.Zeile(3);
    third.Flags |= 0x40;
    third.Extra = std::make_unique<TMarkExtra>(10, false);
    const QByteArray stored = page.Dump();

    const TRecordingTarget page1 = page.Draw(Ansicht::Printer, 1);
    const TRecordingTarget page2 = page.Draw(Ansicht::Printer, 2);
    EXPECT_EQ(page.Dump(), stored);
    const auto one = LinesOf(DrawnLines(page1), 'Z');
    const auto two = DrawnLines(page2);
    EXPECT_TRUE(Marks(page1).empty());
    EXPECT_EQ(Marks(page2), std::vector<QString>{QStringLiteral("10,%1 11,%1 w0 solid").arg(FineToLu(top2))});
    EXPECT_EQ(Texts(one), all.mid(0, 2));
    EXPECT_EQ(Texts(two), all.mid(2));
    ASSERT_EQ(one.size(), 2u);
    ASSERT_FALSE(two.empty());
    const int32_t below1 = one[0].Baseline - FineToLu(top1 + block.Z(1).Y);
    EXPECT_NEAR(two[0].Baseline - FineToLu(top2), below1, 1);
    EXPECT_NEAR(one[1].Baseline - FineToLu(top1 + block.Z(2).Y), below1, 1);
}

// Notes that float to page 2 of the spread without their text are mirrored
// like page 2: the facing page of a page that is not mirrored is.
TEST(DrawPage, NotesAloneOnPageTwoAreMirroredLikePageTwo)
{
    TDrawPage page(LetterParagraphs(1, 12), ZNotes(2, 8), 30);
    NoHeaders(page.Format());
    TTeil& notes = page.Notes();
    const int32_t top = notes.PrintHoehe[0];
    ASSERT_GT(top, 0);
    notes.PrintHoehe = {-1, top};
    notes.Page2Zeile = -1;
    page.P().FTxtPrintHoehe[1] = -1;
    ASSERT_EQ(page.P().L0.nPageNr1 % 2, 1);
    const auto drawn = [&](uint8_t Mirror) {
        page.Format().Mirror = Mirror;
        EXPECT_TRUE(LinesOf(DrawnLines(page.Draw(Ansicht::Printer, 1)), 'Z').empty());
        const auto lines = DrawnLines(page.Draw(Ansicht::Printer, 2));
        EXPECT_TRUE(LinesOf(lines, 'A').empty());
        return lines;
    };
    const auto plain = drawn(0);
    const auto evenMirrored = drawn(1);
    const int32_t mirror = page.P().MirrorY1();
    const auto allMirrored = drawn(3);
    const auto oddMirrored = drawn(2);
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(mirror, page.P().Owner->SeitenBreite());
    EXPECT_EQ(Texts(evenMirrored), Texts(plain));
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_NE(evenMirrored[i].Left, plain[i].Left);
        EXPECT_EQ(evenMirrored[i].Left, allMirrored[i].Left);
        EXPECT_EQ(oddMirrored[i].Left, plain[i].Left);
    }
}

TEST(DrawPage, TheMainTextsSeparatorStandsAtTheTextTopWhenItHasAWidth)
{
    TDrawPage page(LetterParagraphs(2, 6));
    const int32_t top = page.P().TxtPrintHoehe()[0];
    TDCFile& text = *page.P().Datei()->TxtFile();
    text.Ab.A[0].VonRand = 200;
    text.Ab.A[0].Breite = 1600;
    text.Linie = {0, 500, 0, 5};
    const int32_t y = FineToLu(top);
    EXPECT_EQ(DrawnStrokes(page.Draw(Ansicht::Printer)),
              std::vector<QString>{QStringLiteral("2000,%1 7000,%1 w50 solid").arg(y)});
    text.Linie.Breite = 0;
    EXPECT_TRUE(DrawnStrokes(page.Draw(Ansicht::Printer)).empty());
}

// With the line hierarchy a part that has nothing on the page hands its
// better line on to the next part drawn.
TEST(DrawPage, WithTheLineHierarchyTheBetterSeparatorOfTwoPartsIsDrawn)
{
    TDrawPage page(LetterParagraphs(1, 8), ZNotes(1, 4), 30);
    std::vector<TTeil*> parts = page.P().TeileOnPage();
    ASSERT_EQ(parts.size(), 2u);
    TTeil* notes = &page.Notes();
    TTeil* other = parts[0] == notes ? parts[1] : parts[0];
    ASSERT_TRUE(notes->L0[0].ExistsOnPage());
    ASSERT_FALSE(other->L0[0].ExistsOnPage());
    const bool otherFirst = parts[0] == other;
    notes->AN()->Linie = {0, 300, 0, 2};
    other->AN()->Linie = {0, 600, 0, 4};
    const auto widths = [&] {
        QStringList found;
        for (const QString& stroke : DrawnStrokes(page.Draw(Ansicht::Printer)))
            found << stroke.section(' ', 2, 2);
        return found.join(' ');
    };
    page.Format().LineHierarchy = false;
    EXPECT_EQ(widths(), "w20");
    page.Format().LineHierarchy = true;
    EXPECT_EQ(widths(), otherFirst ? "w40" : "w20");
    other->AN()->Linie.Breite = 1;
    EXPECT_EQ(widths(), "w20");
}

// A column header stands on the first line and wherever the columns
// change, ending at the line's top.
TEST(DrawPage, ColumnHeadersEndAtTheTopOfTheLinesTheyHead)
{
    TDrawPage page("{Q\\bm:Hd\\Q}" + LetterParagraphs(4, 8));
    NoHeaders(page.Format());
    TLineLayout::Install(std::make_unique<THeaderHeight>());
    TSpBlockInfo& block = page.P().TxtSpB();
    ASSERT_GE(block.nZ(), 4);
    const int32_t n = block.nZ();
    for (int32_t i = 1; i <= n; ++i) {
        TSpZeile& z = block.Zeile(i);
        z.nSpalten = 2;
        z.Spalte = i <= n / 2 ? 1 : 2;
        z.Zwischenraum = 100;
        z.Flags |= 0x4000;
    }
    const int32_t top = page.P().TxtPrintHoehe()[0];
    const auto lines = DrawnLines(page.Draw(Ansicht::Printer));
    std::vector<TDrawnLine> headers;
    for (const TDrawnLine& line : lines)
        if (line.Text == "Hd")
            headers.push_back(line);
    ASSERT_EQ(headers.size(), 2u);
    // Each header's line ends where the line it heads begins: its
    // baseline stands the header's height (3 mm) above that line's.
    for (const auto& [header, first] : {std::pair{headers[0], 1}, std::pair{headers[1], n / 2 + 1}}) {
        const int32_t lineTop = FineToLu(block.Z(first).Y + top);
        const auto headed = std::find_if(lines.begin(), lines.end(), [&](const TDrawnLine& line) {
            return line.Text != "Hd" && line.Baseline > lineTop;
        });
        ASSERT_NE(headed, lines.end());
        EXPECT_NEAR(headed->Baseline - header.Baseline, 300, 1) << first;
    }
    EXPECT_NE(headers[0].Left, headers[1].Left);
    block.Zeile(1).Flags &= uint16_t(~0x4000u);
    block.Zeile(n / 2 + 1).Flags &= uint16_t(~0x4000u);
    for (const TDrawnLine& line : DrawnLines(page.Draw(Ansicht::Printer)))
        EXPECT_NE(line.Text, "Hd");
}

TEST(DrawPage, ParagraphAreasShowOnlyInThePreviewWithTheButtonDown)
{
    TDrawPage page(LetterParagraphs(2, 6));
    {
        TPreviewSwitchesGuard down(true);
        EXPECT_GT(DrawnFills(page.Draw(Ansicht::Preview)), 0);
        EXPECT_EQ(DrawnFills(page.Draw(Ansicht::Printer)), 0);
        EXPECT_EQ(down.Switches->Asked, 1);
    }
    TPreviewSwitchesGuard up(false);
    EXPECT_EQ(DrawnFills(page.Draw(Ansicht::Preview)), 0);
}


// A failing extension costs the rest of its line's chain and nothing else.
TEST(DrawPage, SectionStartExtrasDrawUntilOneFails)
{
    TDrawPage page(LetterParagraphs(3, 6));
    NoHeaders(page.Format());
    TSpBlockInfo& block = page.P().TxtSpB();
    ASSERT_GE(block.nZ(), 3);
    TSpZeile& second = block.Zeile(2);
    second.Flags |= 0x40;
    second.Extra = std::make_unique<TMarkExtra>(10, false);
    second.Extra->Next = std::make_unique<TMarkExtra>(20, true);
    second.Extra->Next->Next = std::make_unique<TMarkExtra>(30, false);
    TSpZeile& third = block.Zeile(3);
    third.Extra = std::make_unique<TMarkExtra>(40, false);
    third.Flags &= uint16_t(~0x40u);
    const int32_t top = page.P().TxtPrintHoehe()[0];
    const int32_t y = FineToLu(block.Z(2).Y + top);
    const TRecordingTarget drawn = page.Draw(Ansicht::Printer);
    EXPECT_EQ(Marks(drawn), std::vector<QString>{QStringLiteral("10,%1 11,%1 w0 solid").arg(y)});
    EXPECT_EQ(int32_t(DrawnLines(drawn).size()), block.nZ());
}

TEST(DrawPage, AStoredPageNeedsADevice)
{
    TDrawPage page(LetterParagraphs(1, 4));
    EXPECT_THROW(page.P().DrawPage(Ansicht::Printer, 1, 0), std::logic_error);
}

// The parts number their lines on from the page's text lines, or from
// their own first page line, when the format numbers apparatus lines.
TEST(DrawPage, EntryLinesAreNumberedOnFromTheTextOrFromTheirFirstLine)
{
    TDrawPage page(LetterParagraphs(2, 8), ZNotes(3, 20), 30);
    NoHeaders(page.Format());
    page.Format().LineNumbers.Inner.Art = TLineNumbers::lnPage;
    page.Format().LineNumbers.Inner.WieOft = "1";
    page.Format().LineNumbers.ImApparat = true;
    TTeil& notes = page.Notes();
    const int32_t noteLines = notes.L0[0].SpBlock.nZ();
    const int32_t textLines = page.P().TxtSpB().nZ();
    ASSERT_GE(noteLines, 2);
    page.P().TxtPZeile1 = 1;
    const auto numbers = [&] {
        QStringList found;
        for (const TDrawnLine& line : DrawnLines(page.Draw(Ansicht::Printer))) {
            const QString digits = QRegularExpression("^[0-9]*").match(line.Text).captured();
            if (line.Text.mid(digits.size()).startsWith('Z'))
                found << digits;
        }
        return found;
    };
    const auto from = [&](int32_t First) {
        QStringList expected;
        for (int32_t i = 0; i < noteLines; ++i)
            expected << QString::number(First + i);
        return expected;
    };
    notes.PZeile1 = {20, Unset};
    EXPECT_EQ(numbers(), from(20));
    notes.PZeile1 = {Unset, Unset};
    EXPECT_EQ(numbers(), from(1 + textLines));
    page.Format().LineNumbers.ImApparat = false;
    EXPECT_NE(numbers(), from(1 + textLines));
}

// The line printed before the page stands above the text, as far above
// as the page top grew by it.
TEST(DrawPage, TheLineBeforeThePageStandsAboveTheText)
{
    TDrawPage page("Xaa Xba\r\n" + LetterParagraphs(2, 6));
    NoHeaders(page.Format());
    TTxtFile& text = *page.P().TxtFile();
    page.P().BeforePage1 = text.Search(1, "Xaa");
    page.P().BeforePage2 = text.Search(1, "Xba") + 2;
    ASSERT_GT(page.P().BeforePage1, 0);
    page.P().PageTop += 60000;
    std::vector<int32_t> baselines;
    for (const TDrawnLine& line : DrawnLines(page.Draw(Ansicht::Printer)))
        if (line.Text == "XaaXba")
            baselines.push_back(line.Baseline);
    ASSERT_EQ(baselines.size(), 2u);
    EXPECT_NEAR(baselines[1] - baselines[0], 600, 1);
}

namespace {

class TCountingProgress : public TProgress {
public:
    void SetProzent(double) override {}
    void SetText(const QString&) override {}
    void Check() override { ++Checks; }
    bool Aborted() const override { return false; }
    void ClearAborted() override {}
    int32_t Checks = 0;
};

}  // namespace

// A long page keeps the window answering: the progress is let through
// between the lines drawn.
TEST(DrawPage, TheProgressIsPumpedBetweenLines)
{
    TDrawPage page(LetterParagraphs(2, 10), ZNotes(2, 10), 30);
    TCountingProgress progress;
    page.P().DrawProgress = &progress;
    page.Draw(Ansicht::Printer);
    EXPECT_EQ(progress.Checks, page.P().TxtSpB().nZ() + page.Notes().L0[0].SpBlock.nZ());
}
