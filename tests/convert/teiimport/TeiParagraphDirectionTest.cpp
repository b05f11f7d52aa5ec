// Right-to-left paragraphs of a TEI file come in with the paragraph's
// right-to-left direction, by their language or their first strong letter,
// and such a document is shaped without asking.
#include "TeiImportSupport.h"

#include "core/format/TAbsatz.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"

#include <gtest/gtest.h>

namespace {

// Whether the paragraph holding the first occurrence of word reads right
// to left.
bool TeiRightToLeftAt(TDatei& D, const QString& word)
{
    TTxtFile& text = *D.Format->TxtFile;
    const QByteArray content = TeiPartText(D, QStringLiteral("Text"));
    const qsizetype at = content.indexOf(word.toUtf8());
    EXPECT_GE(at, 0) << word.toStdString();
    TAbsatz A;
    text.Pos2AbsatzFormat(int32_t(QString::fromUtf8(content.left(at)).size()) + 1, A);
    return A.A[0].Schrift.SchriftIsRTL();
}

}  // namespace

TEST(TeiParagraphDirection, ParagraphsComeInByLanguageOrFirstStrongLetter)
{
    struct {
        const char* name;
        QByteArray body;
        const char* word;
        bool rightToLeft;
    } cases[] = {
        {"Arabic by xml:lang", "<p xml:lang=\"ar\">qala al-shaykh</p>", "qala", true},
        {"Syriac verse by xml:lang", "<lg><l xml:lang=\"syr\">ܒܪܫܝܬ ܐܝܬܘܗܝ</l></lg>", "ܒܪܫܝܬ", true},
        {"Hebrew inherited from the division", "<div xml:lang=\"he\"><p>בְּרֵאשִׁית בָּרָא</p></div>", "בָּרָא", true},
        {"Persian with a region", "<p xml:lang=\"fa-IR\">ketab</p>", "ketab", true},
        {"script subtag wins over the language", "<p xml:lang=\"ar-Latn\">kitab</p>", "kitab", false},
        {"Yiddish in Hebrew script", "<p xml:lang=\"yi-Hebr\">ייִדיש</p>", "ייִדיש", true},
        {"no language, Arabic first letter", "<p>  «قال» Galen</p>", "Galen", true},
        {"no language, Latin first letter", "<p>Galen «قال»</p>", "Galen", false},
        {"note letters do not count", "<p><note>قال</note>Gallia est</p>", "Gallia", false},
        {"a stated direction wins", "<p xml:lang=\"ar\" rend=\"direction:ltr\">qala</p>", "qala", false},
        {"Greek", "<p xml:lang=\"grc\">Τέλος ἔλαβε</p>", "Τέλος", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        const QString file = t.Write(QStringLiteral("direction.xml"), TeiImportFile("<p>Prima</p>" + c.body));
        TDatei* D = ImportTeiFile(file);
        ASSERT_NE(D, nullptr) << t.Boxes().toStdString();
        EXPECT_EQ(TeiRightToLeftAt(*D, QString::fromUtf8(c.word)), c.rightToLeft);
        EXPECT_FALSE(TeiRightToLeftAt(*D, QStringLiteral("Prima")));
        // Complex rendering is on for right-to-left text without a
        // question; left-to-right text with such letters is still asked
        // about (and a test answers No).
        if (c.rightToLeft) {
            EXPECT_GE(D->Format->Rendering, 1);
            EXPECT_EQ(t.Boxes(), QString());
        }
    }
}
