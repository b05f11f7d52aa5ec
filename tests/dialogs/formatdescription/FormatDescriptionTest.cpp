/*
 * Checks the one-line text that describes a format, built from template names, a paragraph format
 * and a character format, and then the label that shows it. The formats start with every attribute
 * undefined and a case defines a few, so the wanted text holds just what those few contribute. The
 * tests are parameterised by user locale, since numbers are written the user's way. Two switches
 * widen the text: one names attributes that are off or normal, the other adds the inner and outer
 * margin parts.
 */
#include "dialogs/formatdescription/FormatDescription.h"

#include "core/format/TAbsatz.h"
#include "core/format/TSchrift.h"
#include "dialogs/DialogTestSupport.h"
#include "dialogs/TUserLocaleTest.h"
#include "resources/StringTable.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <optional>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The empty subclass gives these tests a suite name of their own, for which the locale parameters
// are instantiated.
class FormatDescription : public TUserLocaleTest {};
INSTANTIATE_USER_LOCALES(FormatDescription);

// Undefine comes before set, so an attribute that set leaves alone stays undefined and adds
// nothing to the description.
TAbsatz Paragraph(const std::function<void(TAbsatz&)>& set)
{
    TAbsatz a;
    a.Undefine();
    set(a);
    return a;
}

TSchrift Character(const std::function<void(TSchrift&)>& set)
{
    TSchrift s = TSchrift::UndefinedInstance();
    set(s);
    return s;
}

}  // namespace

TEST_P(FormatDescription, DescribesWhatAFormatSets)
{
    TTestContext t;
    // Lengths and sizes are stored in finer units than they are shown: a tab at 1000 reads 10, a
    // size of 125 reads 12.5, an underline offset of 20 reads 2 and a position of -30 reads
    // High=3. An empty template name adds nothing, whereas a name made of the single character 1
    // reads as "No Paragraph Template" or "No Font Template". An empty optional stands for a
    // format that is not given.
    struct {
        const char* name;
        QString paraTemplate, fontTemplate;
        std::optional<TAbsatz> absatz;
        std::optional<TSchrift> schrift;
        bool showAll, withMargins;
        QString want;
    } cases[] = {
        {"kashida ratio after a justified alignment", "", "",
         Paragraph([](TAbsatz& a) { a.A[0].Align = 'B'; a.A[0].KashidaRatio = 50; }), {}, false, false,
         "Justified (Kashida: 50%)"},
        {"no kashida for a left alignment", "", "",
         Paragraph([](TAbsatz& a) { a.A[0].Align = 'L'; a.A[0].KashidaRatio = 50; }), {}, false, false, "Left"},
        {"attribute off only with ShowAll", "", "", {},
         Character([](TSchrift& s) { s.SetFontStyle(TSchrift::fsBold, true); s.SetFontStyle(TSchrift::fsItalic, false); }),
         false, false, "Bold"},
        {"attribute off named with ShowAll", "", "", {},
         Character([](TSchrift& s) { s.SetFontStyle(TSchrift::fsBold, true); s.SetFontStyle(TSchrift::fsItalic, false); }),
         true, false, "Bold, Not Italic"},
        {"no paragraph template", QString(QChar(1)), "", {}, {}, false, false, "No Paragraph Template"},
        {"both template names", "Verse", QString(QChar(1)), {}, {}, false, false,
         "Paragraph Template=Verse, No Font Template"},
        {"tab stops end in one blank", "", "",
         Paragraph([](TAbsatz& a) {
             // A left tab is written without its letter, so this one is just 10. The next becomes
             // 25R followed by its fill character, with " | " between the two.
             a.A[0].Tabs[0] = TTab{1000, 'L', 0};
             a.A[0].Tabs[1] = TTab{2500, 'R', u'.'};
         }),
         {}, false, false, "Tabs=10 | 25R. "},
        {"a named colour", "", "", {}, Character([](TSchrift& s) { s.Color = 0x0000FF; }), false, false,
         "Color: Red"},
        {"another colour in hexadecimal", "", "", {}, Character([](TSchrift& s) { s.Color = 0x123456; }), false,
         false, "Color: 123456"},
        {"underline kind by string", "", "", {}, Character([](TSchrift& s) { s.Underline = 3; }), false, false,
         LoadStr(702)},
        {"no underline only with ShowAll", "", "", {}, Character([](TSchrift& s) { s.Underline = -1; }), true,
         false, "Not Underline"},
        {"underline offset", "", "", {},
         Character([](TSchrift& s) { s.Underline = 0; s.UnderlineOffset = 20; }), false, false, "Underline(2)"},
        {"size in the user's number format", "", "", {}, Character([](TSchrift& s) { s.Size = 125; }), false,
         false, "Size=" + TUserLocaleTest::Local("12.5")},
        {"font, raised text, normal position", "", "", {},
         Character([](TSchrift& s) { s.NID = 0; s.Pos = -30; }), false, false, "Times New Roman, High=3"},
        {"normal position only with ShowAll", "", "", {}, Character([](TSchrift& s) { s.Pos = 0; }), true,
         false, "Position: normal"},
        {"margin line numbers", "", "",
         Paragraph([](TAbsatz& a) {
             // Entry 1 of A is the inner margin and entry 2 the outer one. Their labels appear
             // because this case asks for margins.
             a.A[1].MarginNr = 0;
             a.A[1].SetMarginNrLines(2);
             a.A[1].SetMarginNrLineNr(5);
             a.A[1].SetMarginNrLeadingSpaces(2);
             // The margin's own character format follows its line number in the text, and 100
             // reads as 10.
             a.A[1].Schrift.Size = 100;
         }),
         {}, false, true, "Inner Margin: Line number: Page (05), Size=10"},
        {"empty margin parts leave no label", "", "",
         Paragraph([](TAbsatz& a) { a.A[0].Align = 'C'; a.A[2].Align = 'R'; }), {}, false, true,
         "Center, Outer Margin: Right"},
        {"paragraph rules", "", "",
         Paragraph([](TAbsatz& a) {
             // A negative line height is written as "ex." with its absolute value, so -120 gives
             // 12.
             a.A[0].Zeile = -120;
             // Widow control switched off is named even without ShowAll, unlike bold or italic
             // switched off.
             a.A[0].Witwenkontr = 0;
             // A page break of 0 leaves no trace in the wanted text.
             a.A[0].Seitenumbruch = 0;
             a.A[0].AutoHyph = 2;
             a.A[0].DropCap.Lines = 3;
         }),
         {}, false, false, "Line height ex.=12, No widow ctrl., Auto hyphenation, Drop cap: 3 lines"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A missing format is passed as a null pointer. Otherwise the pointer leads into the
        // optional inside the case table, which outlives the call.
        EXPECT_EQ(DescribeFormat(c.paraTemplate, c.fontTemplate, c.absatz ? &*c.absatz : nullptr,
                                 c.schrift ? &*c.schrift : nullptr, c.showAll, c.withMargins),
                  c.want);
    }
}

TEST_P(FormatDescription, ShownInTheFormatsColour)
{
    TTestContext t;
    EnsureApplication();
    QLabel label;
    // The lowest byte of a colour is red, so 0x0000FF is the QColor(255, 0, 0) expected below.
    const TSchrift red = Character([](TSchrift& s) { s.Color = 0x0000FF; s.Size = 120; });
    ShowFormatDescription(&label, "", "", nullptr, &red, false, false);
    EXPECT_EQ(label.text(), "Size=12, Color: Red");
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // The same label is used again on purpose: without any format both the text and the red of the
    // first call must go, and the application's text colour returns.
    ShowFormatDescription(&label, "", "", nullptr, nullptr, false, false);
    EXPECT_EQ(label.text(), "");
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QApplication::palette().color(QPalette::WindowText));
}
