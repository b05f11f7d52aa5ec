// Word texts of the main text: plain, with markup and as lemma text.
#include "tests/document/text/MainTextSupport.h"
#include "core/text/PlainText.h"
#include "document/text/maintext/TTxtFile.h"
#include "support/TTestContext.h"

#include <gtest/gtest.h>

namespace {

// A document whose format keeps "^-" out of lemmata and "^." in them.
class TPunctuationDatei : public TWordDatei {
public:
    QString InterpunktMinus() const override { return QStringLiteral("^-"); }
    QString InterpunktPlus() const override { return QStringLiteral("^."); }
};

class TTxtFileWordsTest : public ::testing::Test {
protected:
    TTxtFile& Make(const char* text)
    {
        FPart = TTxtFile::CreateVirtual(&FDoc, text);
        FDoc.FTxtFile = FPart.get();
        return *FPart;
    }

    TTestContext FContext;
    TPunctuationDatei FDoc;
    std::unique_ptr<TTxtFile> FPart;
};

// Words: "al{Fb+\be\F}" 0, "ga^-m{V\x\V}ma," 1, "de^.lta" 2 (ending its
// paragraph), "{Fi+\eps\F}" 3, "end" 4 (the text's last).
const char* const WordsFixture = "al{Fb+\\be\\F} ga^-m{V\\x\\V}ma, de^.lta\r\n{Fi+\\eps\\F} end";

TEST_F(TTxtFileWordsTest, WordTextsWithAndWithoutMarkup)
{
    TTxtFile& part = Make(WordsFixture);
    struct {
        const char* name;
        int32_t i;
        QByteArray plain, formatted;
    } cases[] = {
        {"span at the end of the word", 0, "albe", "al{Fb+\\be\\F}"},
        {"word that is a span", 3, "eps", "{Fi+\\eps\\F}"},
        {"no delimiter taken along", 1, "gamxma,", "ga^-m{V\\x\\V}ma,"},
        {"paragraph end not taken along", 2, "de^.lta", "de^.lta"},
        {"last word of the text", 4, "end", "end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(part.GetWort(c.i), c.plain);
        EXPECT_EQ(part.GetFormattedWort(c.i), c.formatted);
    }
}

// The range runs to the end of W2's own text: the delimiter after it,
// space or paragraph end, stays out, so a lemma is empty when its words
// hold nothing that counts.
TEST_F(TTxtFileWordsTest, EntryTextUsesTheLemmaFlagsAndTheFormatsPunctuation)
{
    TTxtFile& part = Make(WordsFixture);
    struct {
        const char* name;
        int32_t W1, W2, Flags;
        QString want;
    } cases[] = {
        {"one word, span dropped", 0, 0, -1, u"albe"_qs},
        {"soft hyphen and siglum go, comma goes", 1, 1, -1, u"gamma"_qs},
        {"listed punctuation code stays, paragraph end out", 2, 2, -1, u"de^.lta"_qs},
        {"range of words", 1, 2, -1, u"gamma de^.lta"_qs},
        {"range over a paragraph end", 2, 3, -1, u"de^.lta eps"_qs},
        {"last word", 4, 4, -1, u"end"_qs},
        {"own flags keep the siglum", 1, 1, mpWordCharsOnly, u"gamxma"_qs},
        {"negative first word", -1, 2, -1, QString()},
        {"reversed range", 2, 1, -1, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(part.GetEntryText(c.W1, c.W2, c.Flags), c.want);
    }
}

}  // namespace
