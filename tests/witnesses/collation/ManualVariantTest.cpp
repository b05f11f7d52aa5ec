// Variants read by hand: the reading a keyword and a typed text make, and
// where a recording goes in the critical apparatus.
#include "CollationFixture.h"

#include "core/format/TSchrift.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "tests/document/DocumentTestSupport.h"
#include "witnesses/collation/ManualVariant.h"
#include "witnesses/collation/TCollationChoices.h"

#include <gtest/gtest.h>

namespace {

// Words count from 0 in the steps and the expected entries: Gallia is 0, omnis 2, divisa 3 and
// tres 6.
constexpr char ManualGallia[] = "Gallia est omnis divisa in partes tres.\r\n";

// One recording. W1 and W2 are both included, so 0 and 2 cover "Gallia est omnis".
struct TManualStep {
    int32_t witness;  // 1..3 for the sigla A..C
    int32_t W1, W2;
    TManualKeyword keyword;
    const char* typed;
};

// Plays the steps in order on one edition, so a later step meets the entries that earlier ones
// left. A failed ASSERT leaves just this helper; the caller goes on to its own comparison.
void RecordManualSteps(TCollationEdition& edition, std::initializer_list<TManualStep> steps)
{
    for (const TManualStep& s : steps) {
        TCollationChoices choices;
        choices.Witness = s.witness - 1;
        const QByteArray witness = choices.Identification(edition.D(), edition.App());
        ASSERT_FALSE(witness.isEmpty());
        const TReadingText reading =
            ManualReading(*edition.D().Format, s.keyword, QString::fromUtf8(s.typed));
        RecordManualVariant(edition.App(), witness, s.W1, s.W2, reading);
    }
}

}  // namespace

TEST(ManualVariant, ReadingsOfKeywordAndTypedText)
{
    TCollationEdition edition(ManualGallia);
    TDateiFormat& format = *edition.D().Format;
    struct {
        const char* name;
        TManualKeyword keyword;
        const char* typed;
        bool preceding;
        const char* want;
    } cases[] = {
        {"omission alone", TManualKeyword::Om, "", false, "om."},
        {"typed text alone, trimmed", TManualKeyword::None, "  x y ", false, "x y"},
        {"addition after the text", TManualKeyword::Add, "y", false, "y add."},
        {"addition before the text", TManualKeyword::Add, "y", true, "add. y"},
        {"prefix before the text", TManualKeyword::Praem, "z", true, "praem. z"},
        {"transposition", TManualKeyword::Trans, "", false, "tr."},
        {"repetition", TManualKeyword::Iter, "", true, "iter."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one format, so Preceding is set afresh for each; otherwise a "1" would
        // leak into the next case.
        format.AppComm.Preceding = c.preceding ? QStringLiteral("1") : QString();
        EXPECT_EQ(ManualReading(format, c.keyword, QString::fromUtf8(c.typed)).Plain, QString::fromUtf8(c.want));
    }
    // A blank keyword counts as none: the typed text stands alone.
    format.AppComm.add = QStringLiteral("  ");
    EXPECT_EQ(ManualReading(format, TManualKeyword::Add, QStringLiteral("y")).Plain, "y");
}

TEST(ManualVariant, TheKeywordKeepsItsFontTemplate)
{
    TCollationEdition edition(ManualGallia);
    TDateiFormat& format = *edition.D().Format;
    TSchrift s = TSchrift::UndefinedInstance();
    s.Size = 90;
    format.NeueFontVorlage("Keywords", 6, 0, s, false);
    format.AppComm.FontVorl = QStringLiteral("Keywords");
    // The typed brace comes out as "^[", so that it cannot open a mark in the stored text. The
    // keyword refers to its template by 6, the number given to NeueFontVorlage above.
    EXPECT_EQ(ManualReading(format, TManualKeyword::Add, QStringLiteral("y{")).Markup, "y^[ {FP6\\add.\\F}");
    RecordManualSteps(edition, {{1, 1, 1, TManualKeyword::Add, "y"}});
    // Stored with the template's format spelled out.
    EXPECT_TRUE(PartContent(edition.App()).contains("y {FP6|s90\\add.\\F} {V"));
    // The plain list drops the font marks, so the keyword reads like an unformatted one.
    EXPECT_EQ(edition.Entries(), "1 f5: y add. A");
}

// An entry is found by its exact word range: x on 3 and x on 3-4 stay two entries. Within an entry
// an equal reading takes the new siglum and another reading follows after "; ". Sigla are not made
// unique, so recording A twice gives "A A". In the last case x stands twice, after C and after B,
// and A joins both.
TEST(ManualVariant, RecordingsGatherOnTheirEntry)
{
    struct {
        const char* name;
        const char* apparatus;
        std::initializer_list<TManualStep> steps;
        const char* want;
    } cases[] = {
        {"an omission over three words", "\r\n", {{1, 0, 2, TManualKeyword::Om, ""}}, "0-2 f5: om. A"},
        {"the same omission twice",
         "\r\n",
         {{1, 0, 2, TManualKeyword::Om, ""}, {1, 0, 2, TManualKeyword::Om, ""}},
         "0-2 f5: om. A A"},
        {"a second witness with the same reading",
         "\r\n",
         {{1, 3, 3, TManualKeyword::None, "x"}, {2, 3, 3, TManualKeyword::None, " x "}},
         "3 f5: x A B"},
        {"another reading after the separator",
         "\r\n",
         {{1, 3, 3, TManualKeyword::None, "x"}, {3, 3, 3, TManualKeyword::None, "y"}},
         "3 f5: x A; y C"},
        {"other words make another entry",
         "\r\n",
         {{1, 3, 3, TManualKeyword::None, "x"}, {1, 3, 4, TManualKeyword::None, "x"}},
         "3 f5: x A | 3-4 f5: x A"},
        {"every equal reading of an entry gets the witness",
         "{W\xC2\x81" "2\\#\\W} x {V3\\C\\V}; x {V2\\B\\V}; y {V2\\B\\V}\r\n",
         {{1, 2, 2, TManualKeyword::None, "x"}},
         "2 f1: x C A; x B A; y B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new edition for each case keeps the recordings of one row out of the next.
        TCollationEdition edition(ManualGallia, c.apparatus);
        RecordManualSteps(edition, c.steps);
        // An omission recorded by hand has f5 here, while a collation run writes its omissions
        // with f1.
        EXPECT_EQ(edition.Entries(), c.want);
    }
}
