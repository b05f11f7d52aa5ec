/*
 * Lays out one page of a small in-memory document and checks which header, footer and page number
 * are then drawn, and where. THeaderPage does the layout once in its constructor; a test then
 * changes the page state in L0 or the format and calls a drawing method through Draw, which
 * collects the text runs left on a recording target. Drawing reads the state as it stands, so no
 * second layout is needed, but SetHeaderPageNumber has to follow a change of nPageNr1 before a
 * page number is shown. PrintOnThisPage and PlacePageNumber are also checked directly, without
 * drawing.
 */
#include "print/pages/TDateiPrint.h"

#include "DocumentTestSupport.h"
#include "core/numbers/NumberFormatting.h"
#include "core/numbers/Units.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "layout/PrintLine.h"
#include "platform/TAppContext.h"
#include "platform/TDeviceMapping.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TRecordingTarget.h"
#include "platform/fonts/TFontFace.h"
#include "platform/fonts/TFontStore.h"
#include "print/headers/PageNumberPlacement.h"
#include "print/pages/PageDriver.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <functional>

namespace {

// An undefined rule, held as the lowest int8_t so that it cannot collide with the rules 0 to 3.
// The cases below expect it to act like rule 1: nothing on a section's first page, printing on
// later ones.
constexpr int8_t Unset = -128;

// A document whose one header/footer section holds the four paragraphs
// named for the pages they serve.
TDatei* OpenWithHeaders(const QByteArray& Text)
{
    // The order of the four HeaderFooter paragraphs is what assigns them: even head, odd head,
    // even foot, odd foot. The odd foot ends in a field that adds no visible text in these tests,
    // so the wanted string is plain OddFoot.
    const QByteArray bytes = TextContainer({
        {"Fonts", "|1|Liberation Serif|"},
        {"Format", "\\Version=100400\\nNotes=1\\nApparatus=1"},
        {"Sigla", "N|I1|TA|l0|S0|H0|P100|M"},
        {"Text", Text},
        {"HeaderFooter", "EvenHead\r\nOddHead\r\nEvenFoot\r\nOddFoot{S\\\\S}\r\n"},
        {"Notes1", ""},
        {"Apparatus1", ""},
    });
    return TDatei::CreateVirtual(bytes.constData(), int32_t(bytes.size()));
}

// One page laid out, then drawn on the recording device.
class THeaderPage {
public:
    explicit THeaderPage(const QByteArray& Text = Paragraphs(3))
    {
        // Fontconfig reads this variable when it loads its configuration, so it is set before the
        // driver lays out text.
        qputenv("FONTCONFIG_FILE", QFile::encodeName(TestData("fonts/fonts.conf")));
        Driver = std::make_unique<TPageDriver>(OpenWithHeaders(Text));
        Driver->LayOutPage();
        // A later page of the section; on page 1 the undefined rules would leave header and footer
        // out.
        P().L0.nAbschnittSeite1 = 2;
        Format().Footline = 2700;  // tmm; apart from the header
    }
    TDateiPrint& P() { return *Driver->P; }
    TDateiFormat& Format() { return *P().Datei()->Format; }

    std::vector<TTextRun> Draw(const std::function<void(TDateiPrint&, TDeviceContext&)>& draw)
    {
        // Every call gets its own target, so the runs returned come from this one drawing and not
        // from an earlier one.
        TRecordingTarget target(600, 600);
        TDeviceContext dc(target, Test.Test().Context().Global<TFontStore>());
        TDeviceMapping mapping(600, 600);
        SetupDC(mapping, 1.0);
        dc.SetMapping(mapping);
        draw(P(), dc);
        std::vector<TTextRun> runs;
        for (const auto& item : target.Items())
            if (const auto* run = std::get_if<TTextRun>(&item))
                runs.push_back(*run);
        return runs;
    }
    // The drawn lines, "|" between them, the text without its blanks.
    QString DrawnText(const std::function<void(TDateiPrint&, TDeviceContext&)>& draw)
    {
        QStringList lines;
        int32_t baseline = -1;
        for (const TTextRun& run : Draw(draw)) {
            // A change of baseline opens a new line, so runs side by side join into one string.
            // The isEmpty test opens the first line whatever its baseline; without it a first run
            // at -1 would reach for the last entry of an empty list.
            if (lines.isEmpty() || run.Origin.y() != baseline)
                lines << QString();
            baseline = run.Origin.y();
            for (const QChar c : run.Text)
                if (!c.isSpace())
                    lines.back() += c;
        }
        return lines.join('|');
    }
    // Where the ink of a one-character run begins and ends, logical units.
    std::pair<int32_t, int32_t> InkEdges(const TTextRun& run)
    {
        TRecordingTarget target(600, 600);
        TDeviceContext dc(target, Test.Test().Context().Global<TFontStore>());
        TDeviceMapping mapping(600, 600);
        SetupDC(mapping, 1.0);
        dc.SetMapping(mapping);
        dc.SelectFont(run.Font);
        // A is the blank before the ink and B the ink's width, so a run at x 1000 with A 5 and B
        // 40 has ink from 1005 to 1045. The run's own font and the mapping used in Draw are needed
        // for the widths to be in the same units as Origin.
        const TAbcWidths abc = dc.CharAbc(run.Text.at(0).unicode());
        return {run.Origin.x() + abc.A, run.Origin.x() + abc.A + abc.B};
    }
    QString HeaderAndFooter()
    {
        return DrawnText([](TDateiPrint& p, TDeviceContext& dc) {
            p.DrawHeaderFooter(dc, PrintFlags::Position, Ansicht::Printer);
        });
    }

    // Declared before Driver, so it is built first and destroyed last: the driver goes while the
    // test environment still stands.
    TDocumentTest Test;
    std::unique_ptr<TPageDriver> Driver;
};

}  // namespace

TEST(HeadersFooters, PrintOnThisPageFollowsTheSectionRule)
{
    TDocumentTest test;
    TPageDriver driver(OpenText(Paragraphs(2)));
    TDateiPrint& p = *driver.P;
    struct {
        // Rule 0 prints nowhere, 1 on all pages but the section's first, 2 on all, 3 on the first
        // alone. Section page 3 stands for the later pages.
        int32_t rule;
        bool first, later;
    } cases[] = {{0, false, false}, {1, false, true}, {2, true, true}, {3, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        p.L0.nAbschnittSeite1 = 1;
        EXPECT_EQ(p.PrintOnThisPage(c.rule), c.first);
        p.L0.nAbschnittSeite1 = 3;
        EXPECT_EQ(p.PrintOnThisPage(c.rule), c.later);
    }
}

// Odd pages take the section's second and fourth paragraph, even pages
// the first and third; the page's switches ("ph+", "ph-", ...) overrule
// the section's rules, and a negative header or footer line prints none.
TEST(HeadersFooters, ChoiceOfHeaderAndFooter)
{
    struct {
        const char* name;
        int32_t page, sectionPage;
        int8_t header1, footer1;
        // 0 suppresses, 1 forces and 2 leaves the decision to the rule. So on a first page with
        // rule 1, switch 1 still prints the header while the footer, at switch 2, stays away.
        uint8_t headerSwitch, footerSwitch;
        int32_t headline, footline;
        const char* want;
    } cases[] = {
        {"odd page", 3, 2, Unset, Unset, 2, 2, 0, 2700, "OddHead|OddFoot"},
        {"even page", 4, 2, Unset, Unset, 2, 2, 0, 2700, "EvenHead|EvenFoot"},
        {"undefined rule: not on the section's first page", 3, 1, Unset, Unset, 2, 2, 0, 2700, ""},
        {"rule 0: never", 3, 2, 0, 0, 2, 2, 0, 2700, ""},
        {"rule 2 on the first page", 3, 1, 2, 2, 2, 2, 0, 2700, "OddHead|OddFoot"},
        {"rule 3 on the first page", 3, 1, 3, 3, 2, 2, 0, 2700, "OddHead|OddFoot"},
        {"rule 3 on a later page", 3, 2, 3, Unset, 2, 2, 0, 2700, "OddFoot"},
        {"ph- suppresses the header", 3, 2, 2, 2, 0, 2, 0, 2700, "OddFoot"},
        {"ph+ prints what the rule excludes", 3, 1, 1, 1, 1, 2, 0, 2700, "OddHead"},
        {"pf+ prints the footer", 4, 1, 1, 1, 2, 1, 0, 2700, "EvenFoot"},
        {"negative header line", 3, 2, Unset, Unset, 2, 2, -1, 2700, "OddFoot"},
        {"negative footer line", 3, 2, Unset, Unset, 1, 2, 0, -1, "OddHead"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh page for each case, so that no switch or rule carries over.
        THeaderPage page;
        TDateiPrint& p = page.P();
        p.L0.nPageNr1 = c.page;
        p.L0.nAbschnittSeite1 = c.sectionPage;
        p.L0.Abschnitt1.PrintHeader1 = c.header1;
        p.L0.Abschnitt1.PrintFooter1 = c.footer1;
        p.L0.SetHeader(c.headerSwitch);
        p.L0.SetFooter(c.footerSwitch);
        page.Format().Headline = c.headline;
        page.Format().Footline = c.footline;
        EXPECT_EQ(page.HeaderAndFooter(), c.want);
    }
}

// An empty trailing page, one that starts at the end of the text, carries
// neither header, footer nor page number.
TEST(HeadersFooters, NothingOnAPageThatStartsAtTheTextEnd)
{
    THeaderPage page;
    TDateiPrint& p = page.P();
    p.L0.nPageNr1 = 3;
    p.L0.Abschnitt1.PrintPageNr1 = 2;
    page.Format().PageNr.X = 100;
    page.Format().PageNr.Y = 100;
    p.SetHeaderPageNumber();
    // The same state must print first; otherwise the empty results below could come from a rule or
    // a missing position.
    ASSERT_EQ(page.HeaderAndFooter(), "OddHead|OddFoot");
    // The page's start alone moves; the layout is left as it was. Three positions before the last
    // one already counts as the text's end.
    p.FTxtStA.ActPos = p.TxtFile()->PosLast() - 3;
    EXPECT_EQ(page.HeaderAndFooter(), "");
    EXPECT_EQ(page.DrawnText([](TDateiPrint& q, TDeviceContext& dc) { q.DrawPageNumber(dc, Ansicht::Printer); }), "");
}

// Header reference fields show the page's state as it is when the line
// is drawn.
TEST(HeadersFooters, HeaderFieldsShowTheCurrentPage)
{
    THeaderPage page;
    TDateiPrint& p = page.P();
    THdlFile* hdl = p.TxtFile()->HdlFile;
    ASSERT_NE(hdl, nullptr);
    hdl->Insert(0, 1, "Page {N5N1\\\\N} of ");  // before "EvenHead"
    // An even number, so the changed first paragraph is the header. DrawnText drops the blanks,
    // which gives Page12ofEvenHead.
    p.L0.nPageNr1 = 12;
    p.L0.nAbschnittSeite1 = 2;
    p.SetHeaderPageNumber();
    EXPECT_EQ(page.HeaderAndFooter(), "Page12ofEvenHead|EvenFoot");
}

TEST(HeadersFooters, PageNumberPlacement)
{
    struct {
        char align;
        bool mirrored;
        char edge;  // which edge of the number lies at R + Offset
    } cases[] = {
        {'C', false, 'C'}, {'L', false, 'L'}, {'B', false, 'L'}, {'R', false, 'R'}, {'I', false, 'L'}, {'O', false, 'R'},
        {'C', true, 'C'},  {'L', true, 'L'},  {'B', true, 'L'},  {'R', true, 'R'},  {'I', true, 'R'},  {'O', true, 'L'},
    };
    // Tenths of a millimetre: a page 210 mm wide, the number 15 mm from the side, shifted by 2 mm.
    constexpr int32_t Width = 2100, X = 150, Offset = 20;
    THeaderPage page;
    TDateiPrint& p = page.P();
    p.L0.Abschnitt1.PrintPageNr1 = 2;
    p.L0.nPageNr1 = 7;
    p.SetHeaderPageNumber();
    TFormatPageNr& number = page.Format().PageNr;
    number.X = X;
    number.Y = 2800;
    number.Offset = Offset;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.align) + (c.mirrored ? " mirrored" : ""));
        number.Align = c.align;
        // FMirrorY1 carries the page width on a mirrored page and 0 on a plain one.
        p.FMirrorY1 = c.mirrored ? Width : 0;
        const TPageNumberPlacement place = PlacePageNumber(c.align, c.mirrored, Width, X, Offset);
        EXPECT_EQ(place.Align, c.edge);
        const std::vector<TTextRun> runs =
            page.Draw([](TDateiPrint& q, TDeviceContext& dc) { q.DrawPageNumber(dc, Ansicht::Printer); });
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].Text, "7");
        // The line engine sets the ink, not the advance, against the
        // box's edges.
        const auto [left, right] = page.InkEdges(runs[0]);
        const int32_t edge = c.edge == 'L' ? left : c.edge == 'R' ? right : (left + right) / 2;
        // Mirroring turns X round but not Offset: (150 + 20) * 10 = 1700 on a plain page, (2100 -
        // 150 + 20) * 10 = 19700 on a mirrored one.
        const int32_t at = ((c.mirrored ? Width - X : X) + Offset) * 10;  // logical units of 1/100 mm
        // The tolerance of 0.02 mm takes up rounding, such as the halving of an odd sum for the
        // centre.
        EXPECT_NEAR(edge, at, 2);
        EXPECT_EQ(runs[0].Origin.y(), 2800 * 10);  // the baseline at PageNr.Y
    }
    SCOPED_TRACE("outer on a mirrored page: the left edge at 1950 + Offset");
    EXPECT_EQ(PlacePageNumber('O', true, Width, X, Offset).VonRand, 1950 + Offset);
}

TEST(HeadersFooters, PageNumberNeedsBothCoordinatesAndTheSectionsStyle)
{
    THeaderPage page;
    TDateiPrint& p = page.P();
    TFormatPageNr& number = page.Format().PageNr;
    number.X = 1000;
    number.Y = 2800;
    number.Align = 'C';
    p.L0.nPageNr1 = 4;
    p.L0.Abschnitt1.PageNrTyp = int8_t(NumberStyle::RomanLower);
    p.L0.Abschnitt1.PrintPageNr1 = 2;
    // Hands the page number just set to the header references, where the next line reads it back.
    p.SetHeaderPageNumber();
    EXPECT_EQ(p.HeaderRefs().FnSeite, 4);
    // Draws afresh at each call, so it picks up whatever a case has changed.
    const auto drawn = [&] {
        return page.DrawnText([](TDateiPrint& q, TDeviceContext& dc) { q.DrawPageNumber(dc, Ansicht::Printer); });
    };
    // Shows that the number prints in this state, so that an empty result below comes from the
    // values its case changes.
    EXPECT_EQ(drawn(), "iv");
    struct {
        const char* name;
        int32_t x, y;
        int8_t rule;
        int32_t sectionPage;
        const char* want;
    } cases[] = {
        {"X negative", -1, 2800, 2, 2, ""},
        {"Y negative", 1000, -1, 2, 2, ""},
        {"rule undefined: not on the section's first page", 1000, 2800, Unset, 1, ""},
        {"rule undefined on a later page", 1000, 2800, Unset, 2, "iv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        number.X = c.x;
        number.Y = c.y;
        p.L0.Abschnitt1.PrintPageNr1 = c.rule;
        p.L0.nAbschnittSeite1 = c.sectionPage;
        EXPECT_EQ(drawn(), c.want);
    }
}
