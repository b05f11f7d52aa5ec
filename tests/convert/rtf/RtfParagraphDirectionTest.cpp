// An RTF paragraph marked right to left keeps the paragraph's right-to-left
// direction, and a document of such paragraphs is shaped without asking.
#include "RtfTestSupport.h"

#include "core/format/TAbsatz.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "tests/document/DocumentTestSupport.h"

#include <gtest/gtest.h>

namespace {

bool RtfRightToLeftAt(TDatei& D, const QString& word)
{
    const QString plain = MainPlainText(D);
    const qsizetype at = plain.indexOf(word);
    EXPECT_GE(at, 0) << word.toStdString();
    TAbsatz A;
    D.Format->TxtFile->Pos2AbsatzFormat(int32_t(at) + 1, A);
    return A.A[0].Schrift.SchriftIsRTL();
}

}  // namespace

TEST(RtfParagraphDirection, RtlparParagraphsReadRightToLeft)
{
    struct {
        const char* name;
        QByteArray body;
        bool rightToLeft;
    } cases[] = {
        {"rtlpar", "\\pard\\rtlpar {\\rtlch \\u1602?\\u1575?\\u1604?} Arabic\\par ", true},
        {"rtlpar after ltrpar", "\\pard\\ltrpar\\rtlpar Hebrew\\par ", true},
        {"ltrpar", "\\pard\\ltrpar Arabic\\par ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        UseProgramConverters();
        TDatei* D = ImportRtfFile(t, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard Prima\\par " + c.body + "}");
        ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
        const QString word = QString::fromLatin1(c.body.contains("Hebrew") ? "Hebrew" : "Arabic");
        EXPECT_EQ(RtfRightToLeftAt(*D, word), c.rightToLeft);
        EXPECT_FALSE(RtfRightToLeftAt(*D, QStringLiteral("Prima")));
        EXPECT_EQ(D->Format->Rendering >= 1, c.body.contains("rtlpar"));
    }
}
