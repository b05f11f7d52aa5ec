// Finding a page by the number printed on it, roman or arabic.
#include "print/makeup/PrintedPageSearch.h"

#include "MakeupHarness.h"
#include "core/numbers/NumberFormatting.h"
#include "core/sections/TAbschnitt.h"
#include "platform/TEscapeCheck.h"
#include "print/pages/PageDriver.h"

#include <gtest/gtest.h>

namespace {

// A section numbered from 1 in Style, ending after n paragraphs.
QByteArray NumberedSection(int32_t n, uint8_t Style, int32_t First)
{
    TAbschnitt s;
    s.Weiter = 'P';
    s.PageNr = 1;
    s.PageNrStep = 1;
    s.PageNrTyp = int8_t(Style);
    QByteArray text = Paragraphs(n, 3, First);
    text.insert(text.size() - 2, SectionTag(s));
    return text;
}

class TCountingEscape : public TEscapeCheck {
public:
    bool PeekEscape(int32_t) override
    {
        ++Asked;
        return true;
    }
    int32_t Asked = 0;
};

}  // namespace

// Two sections of four pages each, at two lines a page: front matter in
// roman numbers, then the text from 1 in the second section's style.
TEST(PrintedPageSearch, AFormattedNumberWinsElseTheLastPageOfThatNumber)
{
    const struct {
        const char* name;
        uint8_t second;
        const char* formatted;
        int32_t nr;
        int32_t want;
    } cases[] = {
        {"roman front matter", NumberStyle::Decimal, "iv", 0, 4},
        {"the text's own page 4, not the front matter's", NumberStyle::Decimal, "4", 4, 8},
        {"all roman: the last page numbered 4", NumberStyle::RomanLower, "4", 4, 8},
        {"the first roman ii", NumberStyle::RomanLower, "ii", 0, 2},
        {"no such page", NumberStyle::Decimal, "9", 9, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest test;
        TDatei* D = OpenText(NumberedSection(8, NumberStyle::RomanLower, 1) + NumberedSection(8, c.second, 9));
        TMakeupGroup group(D, 2);
        ASSERT_EQ(group.LayOutAll(), 8) << group.Pages.join("\n").toStdString();
        ASSERT_TRUE(group.Outs().GetPage(1, false));
        EXPECT_EQ(FindPrintedPage(group.Outs(), QString::fromUtf8(c.formatted), c.nr), c.want);
    }
}

// Pages not yet laid out are laid out as the search goes.
TEST(PrintedPageSearch, LaysOutThePagesItNeeds)
{
    TDocumentTest test;
    TDatei* D = OpenText(NumberedSection(8, NumberStyle::RomanLower, 1) + NumberedSection(8, NumberStyle::Decimal, 9));
    TMakeupGroup group(D, 2);
    EXPECT_EQ(FindPrintedPage(group.Outs(), QStringLiteral("3"), 3), 7);
    EXPECT_EQ(group.Outs().nSeite(), 7);
}

TEST(PrintedPageSearch, EscStopsTheSearch)
{
    TDocumentTest test;
    TDatei* D = OpenText(NumberedSection(8, NumberStyle::RomanLower, 1) + NumberedSection(8, NumberStyle::Decimal, 9));
    TMakeupGroup group(D, 2);
    auto escape = std::make_unique<TCountingEscape>();
    TCountingEscape& asked = *escape;
    SetCurrentEscapeCheck(std::move(escape));
    EXPECT_EQ(FindPrintedPage(group.Outs(), QStringLiteral("4"), 4), -1);
    EXPECT_EQ(asked.Asked, 1);
    EXPECT_LE(group.Outs().nSeite(), 1);
}
