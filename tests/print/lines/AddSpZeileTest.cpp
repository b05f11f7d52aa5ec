#include "print/lines/AddSpZeile.h"

#include "core/TDateiFormatBasic.h"
#include "core/format/TAbsatz.h"
#include "core/format/TParaVorl.h"
#include "core/markup/TTextStatus.h"
#include "core/numbers/Units.h"
#include "core/sections/TAbschnitt.h"
#include "print/pagestate/TSpBlockInfo.h"

#include <gtest/gtest.h>

namespace {

// Templates 1 and 2 stand 12 pt apart with 3 pt to add.
class TPairFormat : public TDateiFormatBasic {
public:
    int32_t FontToID(const QString&) override { return 0; }
    QString IDToFontStr(int32_t) override { return {}; }
    bool GetParaVorlAbst(int32_t ID1, int32_t ID2, int32_t& Abst, int32_t& maxAdd) const override
    {
        // The order counts: template 1 followed by 2 is the pair, 1 followed by 1 is not. On false
        // the outputs stay untouched and the paragraphs' own spacing applies.
        if (ID1 != 1 || ID2 != 2)
            return false;
        Abst = 120;
        maxAdd = 30;
        return true;
    }
};

TAbsatz Paragraph(int32_t Before, int32_t After, int32_t AddInter = 0, int32_t AddAbove = 0)
{
    TAbsatz a;
    a.A[0].AbstVor = Before;
    a.A[0].AbstNach = After;
    a.A[0].maxAddInter = AddInter;
    a.A[0].maxAddAbove = AddAbove;
    return a;
}

TTextStatus Ended(int32_t A, bool Absatz)
{
    TTextStatus s;
    // The text position the line ends at; a second call with the same position adds no record.
    s.ActPos = A;
    s.Absatz = Absatz;
    return s;
}

// A block that starts at a paragraph start.
TSpBlockInfo FreshBlock()
{
    TSpBlockInfo b;
    b.Zeile(0).Flags = LineFlags::ParagraphEnd;
    return b;
}

}  // namespace

TEST(AddSpZeile, SpacingBetweenParagraphsIsTheLargerOfTheTwo)
{
    TSpBlockInfo b = FreshBlock();
    TAbschnitt s;
    const TAbsatz first = Paragraph(0, 60, 20);
    const TAbsatz second = Paragraph(100, 0, 20, 10);
    AddSpZeile(b, first, 0, 0, 0, {400, 80}, Ended(10, false), s, nullptr, nullptr);
    AddSpZeile(b, first, 0, 0, 0, {400, 80}, Ended(20, true), s, nullptr, nullptr);
    AddSpZeile(b, second, 0, 0, 0, {400, 80}, Ended(30, true), s, nullptr, nullptr);
    AddSpZeile(b, second, 0, 0, 0, {400, 80}, Ended(30, true), s, nullptr, nullptr);  // recorded already
    ASSERT_EQ(b.nZ(), 3);
    EXPECT_EQ(b.Z(1).Flags, LineFlags::ParagraphStart);
    EXPECT_EQ(b.Z(1).maxAdd, 0);  // a block's first line
    EXPECT_EQ(b.Z(2).Flags, LineFlags::ParagraphEnd);
    // 60 below the first paragraph and 100 above the second give 100 in all: 60 stay with the
    // upper line and the remaining 40 go above the lower one.
    EXPECT_EQ(b.Z(2).AbstNach, DeciPtToFine(60));
    EXPECT_EQ(b.Z(2).maxAdd, DeciPtToFine(20));
    EXPECT_EQ(b.Z(3).Flags, LineFlags::ParagraphStart | LineFlags::ParagraphEnd);
    EXPECT_EQ(b.Z(3).AbstVor, DeciPtToFine(100) - DeciPtToFine(60));
    EXPECT_EQ(b.Z(3).maxAdd, DeciPtToFine(20) + DeciPtToFine(10));
    EXPECT_EQ(b.Z(3).A, 30);
    EXPECT_EQ(b.Z(3).LineResult.H, 400);
}

TEST(AddSpZeile, ASectionChangeRaisesTheSpaceBelowThePreviousLine)
{
    TSpBlockInfo b = FreshBlock();
    TAbschnitt one;
    one.AbstNach = 50;  // tmm
    TAbschnitt two;
    two.AbstVor = 400;  // deci-pt
    two.Mirror = 1;
    two.nSpalten = 2;
    two.Breite = 1500;
    const TAbsatz p = Paragraph(0, 20);
    AddSpZeile(b, p, 0, 0, 0, {400, 80}, Ended(10, true), one, nullptr, nullptr);
    EXPECT_EQ(b.AbschnittAbstNach, TmmToFine(50));
    TTextStatus st = Ended(20, true);
    st.Abschnitt = true;
    AddSpZeile(b, p, 0, 3, 2, {400, 80}, st, two, nullptr, nullptr);
    EXPECT_EQ(b.Z(1).AbstNach, TmmToFine(50));
    const TSpZeile& L = b.Z(2);
    EXPECT_EQ(L.Flags, LineFlags::ParagraphStart | LineFlags::ParagraphEnd | LineFlags::SectionChange
                           | LineFlags::ColumnLayoutChange | LineFlags::SectionBoundary | LineFlags::MirrorInColumns);
    // 40 pt above less the 5 mm already below the previous line, about 14.1 - 5 = 9.1 mm.
    EXPECT_EQ(L.AbstVor, DeciPtToFine(400) - TmmToFine(50));
    EXPECT_EQ(L.nSpalten, 2);
    EXPECT_EQ(L.Breite, 1500);
    EXPECT_EQ(L.IntSync, 3);
    EXPECT_EQ(b.AbschnittAbstNach, 0);  // undefined in the new section
}

TEST(AddSpZeile, ParagraphSwitchesBecomeLineFlags)
{
    struct {
        const char* name;
        void (*set)(TAbsatz&);
        uint16_t want;
    } cases[] = {
        {"orphans", [](TAbsatz& a) { a.A[0].Waisenkontr = 1; }, LineFlags::NoOrphans},
        {"widows", [](TAbsatz& a) { a.A[0].Witwenkontr = 1; }, LineFlags::NoWidows},
        {"together", [](TAbsatz& a) { a.A[0].ZeilenNichtTrennen = 1; }, LineFlags::KeepTogether},
        {"with next", [](TAbsatz& a) { a.A[0].AbsNichtTrennen = 1; }, LineFlags::KeepWithNext},
        {"page break", [](TAbsatz& a) { a.A[0].Seitenumbruch = 1; }, LineFlags::PageBreakAfter},
        {"inner margin lines 6", [](TAbsatz& a) { a.A[1].MarginNr = 0; a.A[1].SetMarginNrLines(6); }, LineFlags::UncountedMarginLine},
        {"outer margin lines 6", [](TAbsatz& a) { a.A[2].MarginNr = 0; a.A[2].SetMarginNrLines(6); }, LineFlags::UncountedMarginLine},
        {"margin lines 5", [](TAbsatz& a) { a.A[2].MarginNr = 0; a.A[2].SetMarginNrLines(5); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Not a FreshBlock: ParagraphStart would then appear in Flags, and the comparison masks
        // out ParagraphEnd alone.
        TSpBlockInfo b;
        TAbsatz a = Paragraph(0, 0);
        c.set(a);
        AddSpZeile(b, a, 0, 0, 0, {400, 80}, Ended(10, true), TAbschnitt(), nullptr, nullptr);
        EXPECT_EQ(b.Z(1).Flags & ~LineFlags::ParagraphEnd, c.want);
    }
}

TEST(AddSpZeile, ATemplatePairSetsTheSpacingBetweenItsParagraphs)
{
    TPairFormat format;
    TParaVorl one;
    one.ID = 1;
    TParaVorl two;
    two.ID = 2;
    for (bool paired : {true, false}) {
        SCOPED_TRACE(paired);
        TSpBlockInfo b = FreshBlock();
        AddSpZeile(b, Paragraph(0, 0, 20), 0, 0, 0, {400, 80}, Ended(10, false), TAbschnitt(), &one, &format);
        AddSpZeile(b, Paragraph(0, 80, 20), 0, 0, 0, {400, 80}, Ended(20, true), TAbschnitt(), &one, &format);
        AddSpZeile(b, Paragraph(60, 0, 20, 10), 0, 0, 0, {400, 80}, Ended(30, true), TAbschnitt(),
                   paired ? &two : &one, &format);
        if (paired) {
            EXPECT_EQ(b.Z(2).AbstNach, 0);
            EXPECT_EQ(b.Z(2).maxAdd, 0);
            EXPECT_EQ(b.Z(3).AbstVor, DeciPtToFine(120));
            EXPECT_EQ(b.Z(3).maxAdd, DeciPtToFine(30));
            EXPECT_EQ(b.ParaVorlID, 2);
        } else {
            EXPECT_EQ(b.Z(2).AbstNach, DeciPtToFine(80));
            // The 80 below already cover the 60 above, so nothing is left to add.
            EXPECT_EQ(b.Z(3).AbstVor, 0);
            EXPECT_EQ(b.Z(3).maxAdd, DeciPtToFine(20) + DeciPtToFine(10));
        }
    }
}

TEST(AddSpZeile, NoAddedSpaceBelowOneTenthOfAPoint)
{
    TSpBlockInfo b = FreshBlock();
    AddSpZeile(b, Paragraph(0, 0, 0), 0, 0, 0, {400, 80}, Ended(10, false), TAbschnitt(), nullptr, nullptr);
    // This second line is the one that matters, since a block's first line gets no added space in
    // any case.
    AddSpZeile(b, Paragraph(0, 0, 0), 0, 0, 0, {400, 80}, Ended(20, false), TAbschnitt(), nullptr, nullptr);
    EXPECT_EQ(b.Z(2).maxAdd, 0);
}
