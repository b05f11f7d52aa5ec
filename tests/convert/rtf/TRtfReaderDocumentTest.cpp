// Paragraphs, sections, headers and footers, styles, and what only a
// whole-document reading takes.
#include "convert/rtf/TRtfReader.h"

#include "core/format/TFontVorl.h"
#include "core/format/TParaVorl.h"
#include "core/numbers/Units.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/transfer/TImportConverters.h"
#include "tests/convert/rtf/RtfTestSupport.h"
#include "tests/document/DocumentTestSupport.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// A new document from a one-word file, then rtf pasted at its start.
TDatei* RtfPastedDocument(TDocumentTest& t, const QByteArray& rtf, bool* ok = nullptr)
{
    TDatei* D = ImportRtfFile(t, "{\\rtf1 Text}");
    // The insertion range is empty, from 0 to 0, so nothing of "Text" is replaced and pasted text
    // comes to stand directly before it.
    const bool result = ImportConverters().ImportRTF(rtf, *D, 0, 0, *D->Format->TxtFile);
    if (ok != nullptr)
        *ok = result;
    return D;
}

}  // namespace

TEST(TRtfReaderDocument, TabStops)
{
    TDocumentTest t;
    // Alignment and leader hold for the next stop only: "\tqdec" counts for 1440 but not for 720,
    // and the dots of 720 do not reach the bar tab at 1000. That last one is 1000 * 254 / 1440 =
    // 176.4, rounded to 176.
    const QByteArray text = FragmentMarkup(t, "\\tqdec\\tx1440\\tldot\\tx720\\tb1000 a\\par");
    // A decimal tab is a right tab; 1440 twips are 254 tenths of a millimetre.
    TAbsatz want;
    want.Undefine();
    want.A[0].AddTab({254, 'R', 0});
    want.A[0].AddTab({127, 'L', '.'});
    want.A[0].AddTab({176, 'V', 0});
    QByteArray entries;
    want.ToString(nullptr, nullptr, 0, entries, true, false);
    // ToString can end in separators that the tag in the text does not have, so they go before the
    // comparison.
    while (entries.endsWith('|'))
        entries.chop(1);
    EXPECT_TRUE(text.contains("{P\\" + entries + "\\P}")) << text.constData();
}

TEST(TRtfReaderDocument, SectionFieldsGoBeforeTheParagraphTag)
{
    TDocumentTest t;
    const QByteArray text =
        FragmentMarkup(t, "\\sbkodd\\titlepg\\pgnucrm\\pgnstarts5\\cols2\\colsr720\\colw4000\\qc a\\par\\sect b");
    TAbschnitt want;
    want.Undefine();
    want.Weiter = 'O';
    want.PrintHeader1 = want.PrintFooter1 = want.PrintPageNr1 = 1;
    want.PageNrTyp = 3;
    want.PageNr = 5;
    want.nSpalten = 2;
    want.Zwischenraum = 127;          // 720 twips
    // 4000 twips are 705.6 tenths of a millimetre, rounded to 706 before doubling; the whole width
    // is 1539.
    want.Breite = 706 * 2 + 127;      // two columns of 4000 twips and one gap
    QByteArray section;
    want.ToString(nullptr, section);
    // The section tag must stand after the last character of the paragraph and before its "{P"
    // tag. The text of the next section follows the line end directly.
    EXPECT_TRUE(text.startsWith("a{S\\" + section + "\\S}{P\\")) << text.constData();
    EXPECT_TRUE(text.endsWith("\\P}\r\nb")) << text.constData();
}

TEST(TRtfReaderDocument, HeadersAndFootersLandInTheirSectionsSlots)
{
    TDocumentTest t;
    TDatei* D = ImportRtfFile(t, "{\\rtf1\\ansi {\\headerl HL}{\\headerr HR}{\\footerl FL}{\\footerr FR}one\\par\\sect "
                                 "{\\header H2}{\\footer F2}two\\par}");
    // Without a style sheet the text keeps the main text's font, which the
    // header part's own need not have: its spans are not looked at here.
    const QByteArray hdl = QString::fromUtf8(PartContent(*D->Format->HdlFile()))
                               .remove(QRegularExpression(QStringLiteral("\\{F[^\\\\]*\\\\|\\\\F\\}")))
                               .toUtf8();
    // The part holds one line for each slot, in the order left header, right header, left footer,
    // right footer, and a section tag closes each section's group. In the second section "\header"
    // and "\footer" name no side, so H2 and F2 each fill two lines.
    EXPECT_TRUE(hdl.startsWith("HL\r\nHR\r\nFL\r\nFR{S")) << hdl.constData();
    EXPECT_TRUE(hdl.contains("\r\nH2\r\nH2\r\nF2\r\nF2{S")) << hdl.constData();
}

TEST(TRtfReaderDocument, HeaderInAPasteIsDropped)
{
    TDocumentTest t;
    bool ok = false;
    TDatei* D = RtfPastedDocument(t, "{\\rtf1 {\\header H}{\\footerl F}x}", &ok);
    EXPECT_TRUE(ok);
    // Neither header nor footer text may turn up in the main text; only "x" arrives, right before
    // the old word.
    EXPECT_TRUE(PartContent(*D->Format->TxtFile).startsWith("xText"));
}

TEST(TRtfReaderDocument, NormalAndMarginsOnlyInAWholeDocument)
{
    const QByteArray rtf = "{\\rtf1{\\stylesheet{\\qc Normal;}}\\margt1440\\margb1440\\paperh16838 x\\par}";
    TDocumentTest t;
    TDatei* whole = ImportRtfFile(t, rtf);
    EXPECT_EQ(whole->Format->TxtFile->Ab.A[0].Align, 'C');
    EXPECT_EQ(whole->Format->PageTop, 254);
    // The lower edge is measured from the top of the page: 16838 - 1440 = 15398 twips, about 2716
    // tenths of a millimetre.
    EXPECT_EQ(whole->Format->PageBottom, TwipsToTmm(16838 - 1440));
    TDatei* pasted = RtfPastedDocument(t, rtf);
    // The same RTF as a paste must leave the document's own paragraph format and page margins
    // alone, so the values found above must not appear here.
    EXPECT_NE(pasted->Format->TxtFile->Ab.A[0].Align, 'C');
    EXPECT_NE(pasted->Format->PageTop, 254);
}

TEST(TRtfReaderDocument, PastedStylesKeepTheirBasedOnLinks)
{
    TDocumentTest t;
    // The text uses only styles 2 and 3. Style 1 has to come along because style 2 is based on it,
    // style 3 names a base that the sheet does not define, and style 4 is neither used nor a base.
    TDatei* D = RtfPastedDocument(t, "{\\rtf1{\\stylesheet{\\s1 Alpha;}{\\s2\\sbasedon1 Beta;}{\\s3\\sbasedon9 Gamma;}"
                                  "{\\s4 Unused;}}\\s2 b\\par\\s3 c\\par}");
    TDateiFormat& format = *D->Format;
    const int32_t alpha = format.ParaVorlageToID(QStringLiteral("Alpha"));
    const int32_t beta = format.ParaVorlageToID(QStringLiteral("Beta"));
    const int32_t gamma = format.ParaVorlageToID(QStringLiteral("Gamma"));
    // These must stop the test, since the IDs are used for the template lookups below.
    ASSERT_GT(alpha, 0);
    ASSERT_GT(beta, 0);
    ASSERT_GT(gamma, 0);
    TParaVorl vorl;
    ASSERT_TRUE(format.GetParaVorlage(beta, &vorl));
    EXPECT_EQ(vorl.BasedOn, alpha);
    ASSERT_TRUE(format.GetParaVorlage(gamma, &vorl));
    EXPECT_EQ(vorl.BasedOn, -256);  // based on a style that became no template
    // A style that nothing needs makes no template, and the lookup of its name gives -2.
    EXPECT_EQ(format.ParaVorlageToID(QStringLiteral("Unused")), -2);
}

TEST(TRtfReaderDocument, RefusedStyleNameKeepsDirectFormatting)
{
    TDocumentTest t;
    // Style 1 has nothing before its semicolon, so there is no name to make a template from. The
    // "\qr" in the paragraph itself must then survive as direct formatting.
    TDatei* D = RtfPastedDocument(t, "{\\rtf1{\\stylesheet{\\s1\\qr ;}}\\s1\\qr x\\par}");
    const QByteArray text = PartContent(*D->Format->TxtFile);
    TAbsatz want;
    want.Undefine();
    want.A[0].Align = 'R';
    QByteArray entries;
    want.ToString(nullptr, nullptr, 0, entries, true, false);
    while (entries.endsWith('|'))
        entries.chop(1);
    EXPECT_TRUE(text.startsWith("x{P\\" + entries + "\\P}\r\n")) << text.constData();
}

TEST(TRtfReaderDocument, CharacterStyleBecomesAFontTemplate)
{
    TDocumentTest t;
    TDatei* D = RtfPastedDocument(t, "{\\rtf1{\\stylesheet{\\*\\cs5\\b Strong;}{\\*\\cs6\\i Idle;}}{\\cs5 x}}");
    const int32_t strong = D->Format->FontVorlageToID(QStringLiteral("Strong"));
    // The ID becomes part of the wanted tag below, so a failed lookup must end the test here.
    ASSERT_GT(strong, 0);
    // The text names the template; "\\cs5" without "\\b" is not bold.
    EXPECT_TRUE(PartContent(*D->Format->TxtFile).startsWith("{FP" + QByteArray::number(strong) + "|b-\\x\\F}"))
        << PartContent(*D->Format->TxtFile).constData();
    // Idle is defined but not used, so no template is made; for font templates the lookup then
    // gives -3.
    EXPECT_EQ(D->Format->FontVorlageToID(QStringLiteral("Idle")), -3);
}
