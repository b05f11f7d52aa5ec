// Formats at a position: governing spans, paragraph and margin tags, the
// one-entry span cache and the spacing between paragraphs.
#include "tests/document/text/FormatTestSupport.h"

#include "core/format/TMargin.h"
#include "core/format/TParaVorl.h"
#include "document/text/part/TDCFile.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

int32_t DCFileFormatsTestFind(TDCFile& part, const char* what, int32_t from = 0)
{
    return part.Search(from, what);
}

TSchrift DCFileFormatsTestFormatAt(TDCFile& part, int32_t A)
{
    TSchrift s;
    part.Pos2Schrift(A, s);
    return s;
}

// Pos2LastSchrift without the cache: the last span opening outside margin
// text at or before A whose first closing outside margin text is at or
// after A.
int32_t GoverningSpanFromScratch(TDCFile& part, int32_t A)
{
    const QByteArray text = PartText(part);
    const std::vector<std::vector<int>> unused;
    auto inMargin = [&](int32_t p) { return part.Pos2BerFlag(p) != 1; };
    // Walks down from A; the nearest opening outside margin text decides alone. If that span
    // closes before A, the answer is -1 and no outer span is looked for.
    for (int32_t p = A; p >= 0; --p) {
        if (text.mid(p, 2) != "{F" || inMargin(p))
            continue;
        // Take {Fb+\x\F}y with its brace at 1: the closing is at 7, so A = 7 still gives 2, the
        // position of the F, and A = 8 gives -1.
        for (int32_t c = p; c < text.size(); ++c)
            if (text.mid(c, 3) == "\\F}" && !inMargin(c))
                return c >= A ? p + 1 : -1;
        // A span without a closing governs everything behind it.
        return p + 1;
    }
    return -1;
}

}  // namespace

TEST(TDCFileFormats, GoverningSpansAndFormats)
{
    TTestContext test;
    TFormatDatei doc;
    auto part = FormatPart(&doc, "a{Fs200\\bc\\F}d{Fb+\\e{I\\m{Fs50\\n\\F}o\\I}f\\F}g{P\\Fs140||\\P}\r\nh\r\n"
                                 "{O\\x\\O}{Fi+\\y\\F}");
    // Size 140 comes from the P area at the end of the first paragraph, 80 is the size of margin
    // text outside a margin span, and 120 is the default for h, whose paragraph has no area.
    struct { const char* name; int32_t at; int32_t size; int bold; } cases[] = {
        {"before any span: the paragraph format", DCFileFormatsTestFind(*part, "a"), 140, 0},
        {"inside a span", DCFileFormatsTestFind(*part, "b"), 200, 0},
        {"at the closing of a span", DCFileFormatsTestFind(*part, "\\F}"), 200, 0},
        {"directly after a closing", DCFileFormatsTestFind(*part, "d"), 140, 0},
        {"main-text span does not govern margin text", DCFileFormatsTestFind(*part, "m"), 80, 0},
        {"margin span inside the margin", DCFileFormatsTestFind(*part, "n"), 50, 0},
        {"margin text after a margin span", DCFileFormatsTestFind(*part, "o"), 80, 0},
        {"after the margin the enclosing span again", DCFileFormatsTestFind(*part, "f"), 140, 1},
        {"paragraph without P area: the default", DCFileFormatsTestFind(*part, "h"), 120, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TSchrift s = DCFileFormatsTestFormatAt(*part, c.at);
        EXPECT_EQ(s.Size, c.size);
        EXPECT_EQ(s.GetFontStyle(TSchrift::fsBold), c.bold);
    }
    EXPECT_EQ(part->Pos2PosAbsatzFormat(DCFileFormatsTestFind(*part, "h")), -1);
    EXPECT_EQ(part->Pos2PosAbsatzFormat(DCFileFormatsTestFind(*part, "a")), DCFileFormatsTestFind(*part, "{P\\"));
    EXPECT_EQ(part->Pos2BereichSchrift(DCFileFormatsTestFind(*part, "a")), -1);
    QByteArray opening;
    EXPECT_TRUE(part->Pos2SchriftString(DCFileFormatsTestFind(*part, "b"), opening));
    EXPECT_EQ(opening, QByteArray("{Fs200\\"));
    EXPECT_FALSE(part->Pos2SchriftString(DCFileFormatsTestFind(*part, "d"), opening));
}

TEST(TDCFileFormats, ParagraphFormatAreaBeforeSectionEnd)
{
    TTestContext test;
    TFormatDatei doc;
    // The paragraph of y has a closing \P} without an opening of its own, so the search must
    // answer -1 rather than run on into the area of x.
    auto part = FormatPart(&doc, "x{P\\Fs140||\\P}{S\\\\S}\r\ny\\Fs99||\\P}\r\nz{P\\Fs130||\\P}");
    EXPECT_EQ(DCFileFormatsTestFormatAt(*part, 1).Size, 140);
    EXPECT_EQ(part->Pos2PosAllAbsatzFormat(1), -1) << "needs \\P} right before the CR LF";
    EXPECT_EQ(part->Pos2PosAllAbsatzFormat(DCFileFormatsTestFind(*part, "z")), DCFileFormatsTestFind(*part, "{P\\Fs130"));
    EXPECT_EQ(part->Pos2PosAllAbsatzFormat(DCFileFormatsTestFind(*part, "y")), -1);
    EXPECT_EQ(DCFileFormatsTestFormatAt(*part, DCFileFormatsTestFind(*part, "z")).Size, 130);
}

TEST(TDCFileFormats, LongParameterTextReadsWhole)
{
    TTestContext test;
    TFormatDatei doc;
    const QByteArray padding = QByteArray(3000, 'x');
    // s250 stands behind more than 3000 bytes of parameters, so a reader that stopped at a shorter
    // length would miss the size.
    auto part = FormatPart(&doc, "{Fq1|zz" + padding + "|s250\\a\\F}");
    const QByteArray before = PartText(*part);
    EXPECT_EQ(DCFileFormatsTestFormatAt(*part, DCFileFormatsTestFind(*part, "\\a") + 1).Size, 250);
    TSchrift s;
    // No backslash ends the parameters here. Only the text is checked; what s holds for such a
    // span is left open.
    auto broken = FormatPart(&doc, "a{Fs250" + padding);
    const QByteArray brokenBefore = PartText(*broken);
    broken->GetSchrift(2, s);
    EXPECT_EQ(PartText(*broken), brokenBefore) << "a query never edits";
    EXPECT_EQ(PartText(*part), before);
}

TEST(TDCFileFormats, MarginFormatsAndTags)
{
    TTestContext test;
    TFormatDatei doc;
    auto part = FormatPart(&doc, "a{IFs60||\\b\\I}c{OFs70||\\d\\O}e{IFs65||\\f\\I}");
    const int32_t firstI = DCFileFormatsTestFind(*part, "{I");
    TSchrift s;
    struct { const char* name; int32_t at; int32_t size; } cases[] = {
        {"tag at A", firstI, 60},
        {"tag at A+1", firstI - 1, 60},
        {"earlier tag", DCFileFormatsTestFind(*part, "b"), 60},
        {"the later inner tag", DCFileFormatsTestFind(*part, "f"), 65},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The second argument selects the tags: 3 gives the inner ones, 4 below gives the outer
        // one, and 1 passes over the margins and gives the default 120.
        part->GetMarginSchrift(c.at, 3, nullptr, s);
        EXPECT_EQ(s.Size, c.size);
    }
    part->GetMarginSchrift(DCFileFormatsTestFind(*part, "d"), 4, nullptr, s);
    EXPECT_EQ(s.Size, 70);
    part->GetMarginSchrift(DCFileFormatsTestFind(*part, "d"), 1, nullptr, s);
    EXPECT_EQ(s.Size, 120);

    EXPECT_EQ(part->GetRelevantMargin(1), firstI);
    EXPECT_EQ(part->GetRelevantMargin(DCFileFormatsTestFind(*part, "e")), DCFileFormatsTestFind(*part, "{O"));
    TMargin m;
    // Sizes 60, 70 and 65 have no common value. An end of -1, used next, asks about a single
    // position instead of a range.
    EXPECT_TRUE(part->GetMarginData(1, part->PosLast() - 5, m));
    EXPECT_FALSE((m.Absatz.Schrift.Size != FormatAlgebra::NotSetInt)) << "three different sizes intersect to none";
    EXPECT_TRUE(part->GetMarginData(1, -1, m));
    EXPECT_EQ(m.Absatz.Schrift.Size, 60);
    EXPECT_TRUE(part->GetMarginData(firstI, DCFileFormatsTestFind(*part, "{O") - 1, m));
    EXPECT_EQ(m.Absatz.Schrift.Size, 60);
    EXPECT_FALSE(part->GetMarginData(-1, 5, m));
}

TEST(TDCFileFormats, ReferenceTypeTieOrder)
{
    TTestContext test;
    TFormatDatei doc;
    // The literal is split after \x80 because a hex escape takes all hex digits that follow and
    // would swallow the 1.
    auto part = FormatPart(&doc, "a{W\xC2\x80" "1-1\\w\\W}b{E\\e\\E}");
    EXPECT_EQ(part->Pos2ReferenceTyp(0), 0);
    EXPECT_EQ(part->Pos2ReferenceTyp(DCFileFormatsTestFind(*part, "b")), 'W');
    EXPECT_EQ(part->Pos2ReferenceTyp(part->PosLast() - 5), 'E');
}

TEST(TDCFileFormats, SpacingOfTemplatePairs)
{
    TTestContext test;
    TFormatDatei doc;
    // The key is the template of the upper paragraph, then that of the lower one; 0 stands for a
    // paragraph without a template. Both neighbours must report the same distance, so 333 is
    // expected after one and before two.
    doc.FTemplates.Spacing[{7, 8}] = 333;
    doc.FTemplates.Spacing[{8, 0}] = 444;
    auto part = FormatPart(&doc, "one{P\\P7\\P}\r\ntwo{P\\P8\\P}\r\nthree");
    const int32_t one = DCFileFormatsTestFind(*part, "one"), two = DCFileFormatsTestFind(*part, "two"), three = DCFileFormatsTestFind(*part, "three");
    EXPECT_EQ(part->TrueAbstVor(10, one), 10) << "the first paragraph keeps its space";
    EXPECT_EQ(part->TrueAbstVor(10, two), 333);
    EXPECT_EQ(part->TrueAbstNach(20, one), 333);
    EXPECT_EQ(part->TrueAbstNach(20, two), 444);
    EXPECT_EQ(part->TrueAbstVor(10, three), 444);
    EXPECT_EQ(part->TrueAbstNach(20, three), 20) << "the last paragraph keeps its space";
    EXPECT_EQ(part->Pos2ParaVorlID(two), 8);
    EXPECT_EQ(part->Pos2ParaVorlID(three), 0);
}

TEST(TDCFileFormats, CommonFormatOfARange)
{
    TTestContext test;
    TFormatDatei doc;
    auto part = FormatPart(&doc, "{Fs150|b+\\ab\\F}{Fs180|b+\\cd\\F}ef");
    TSchrift common;
    part->GetCommonSchrift(1, DCFileFormatsTestFind(*part, "d") + 1, common, false);
    EXPECT_FALSE((common.Size != FormatAlgebra::NotSetInt));
    EXPECT_EQ(common.GetFontStyle(TSchrift::fsBold), 1);
    // GetFontStyle returns 1 for set, 0 for not set and 2 for a mixed range. A size has no mixed
    // value and becomes NotSetInt when the characters differ.
    part->GetCommonSchrift(1, DCFileFormatsTestFind(*part, "f") + 1, common, false);
    EXPECT_EQ(common.GetFontStyle(TSchrift::fsBold), 2) << "bold and not bold";
    part->GetCommonSchrift(1, 200000, common, false);
    EXPECT_FALSE(common.IsDefined());
    // ef has only the default format, and the last argument true removes what equals the default,
    // so nothing stays defined.
    part->GetCommonSchrift(DCFileFormatsTestFind(*part, "e"), DCFileFormatsTestFind(*part, "f") + 1, common, true);
    EXPECT_FALSE(common.IsDefined()) << "the default subtracted";
}

// The cache must answer as a search from scratch would, in any order of
// queries and after edits anywhere.
TEST(TDCFileFormats, SpanCacheAgreesWithASearchFromScratch)
{
    TTestContext test;
    TFormatDatei doc;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        TFormatTextGenerator gen(seed);
        auto part = FormatPart(&doc, gen.Body(60));
        for (int round = 0; round < 4; ++round) {
            for (int k = 0; k < 150; ++k) {
                // Draws from 1 to PosLast() - 6, tag bytes included, in no order, so the entry
                // left by one query may be useless or misleading for the next.
                const int32_t A = 1 + gen.Random(part->PosLast() - 6);
                ASSERT_EQ(part->Pos2LastSchrift(A), GoverningSpanFromScratch(*part, A)) << "at " << A;
            }
            const std::vector<int32_t> visible = VisibleCharacters(*part);
            const int32_t at = visible[size_t(gen.Random(int(visible.size())))];
            const QByteArray span = "{F" + gen.SpanParams() + "\\w\\F}";
            // Inserting in front of a visible character keeps existing tags whole. A new span can
            // change what governs nearby text, while xy only shifts positions; a cache entry that
            // is not brought up to date shows in the next round.
            part->Insert(at - 1, at, gen.Random(2) == 0 ? span.constData() : "xy");
        }
    }
}

TEST(TDCFileFormats, CharacterWalkersCarryTheFormat)
{
    TTestContext test;
    TFormatDatei doc;
    for (uint32_t seed = 1; seed <= 15; ++seed) {
        SCOPED_TRACE(seed);
        TFormatTextGenerator gen(seed);
        auto part = FormatPart(&doc, gen.Body(5));
        int32_t A = part->Pos2RightChar(1);
        TSchrift s;
        part->Pos2Schrift(A, s);
        std::vector<int32_t> stops{A};
        // The same s is handed from step to step and must match a fresh lookup at every stop.
        while (part->CharRightP(A, nullptr, &s)) {
            stops.push_back(A);
            ASSERT_TRUE(s.IsEqual(DCFileFormatsTestFormatAt(*part, A))) << "right to " << A;
        }
        // Starts where the walk to the right ended and with the s it left, so an error made there
        // would carry over.
        while (part->CharLeftP(A, nullptr, &s))
            ASSERT_TRUE(s.IsEqual(DCFileFormatsTestFormatAt(*part, A))) << "left to " << A << " in " << PartText(*part).constData();
    }
}

TEST(TDCFileFormats, UsedTemplatesInTextOrder)
{
    TTestContext test;
    TFormatDatei doc;
    auto part = FormatPart(&doc, "{FP1\\a\\F}b{P\\P8\\P}\r\nc{P\\P7\\P}\r\n{IP3|Fs1||\\m\\I}{P\\P8\\P}");
    std::vector<int32_t> paragraphs, fonts;
    part->GetUsedTemplates(paragraphs);
    part->GetUsedFontTemplates(fonts);
    // Template 8 is used twice but listed once, at its first use. Font template 1 and margin
    // template 3 do not belong in this list.
    EXPECT_EQ(paragraphs, (std::vector<int32_t>{8, 7}));
    EXPECT_EQ(fonts, (std::vector<int32_t>{1}));
}
