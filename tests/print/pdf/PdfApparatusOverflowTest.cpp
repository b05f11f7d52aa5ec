// An apparatus that outgrows its text: the pages go on with the entries
// alone until every one is placed, and pdftotext finds each exactly once.
#include "PdfHarness.h"

#include "print/makeup/MakeupEdition.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>

namespace {

QByteArray OverflowReading(int32_t n)
{
    return "lectio" + QByteArray::number(n).rightJustified(4, '0');
}

// How often pdftotext finds each reading in the file.
std::map<QString, int> OverflowReadingsFound(const QString& File)
{
    const QString text = RunTool("pdftotext", {File, "-"}).Out;
    std::map<QString, int> found;
    static const QRegularExpression reading(QStringLiteral("lectio[0-9]{4}"));
    for (auto it = reading.globalMatch(text); it.hasNext();)
        ++found[it.next().captured()];
    return found;
}

}  // namespace

// Regression: the page make-up stopped with the last line of the text, and
// the entries that had not found room by then were dropped without a word
// (a sample with 1,000 entries on one word printed 190 of them).
TEST(PdfApparatusOverflow, EveryEntryOfAnApparatusLongerThanItsTextIsPrintedOnce)
{
    if (RunTool("pdftotext", {"-v"}).Code < 0)
        GTEST_SKIP() << "needs pdftotext";
    struct {
        const char* name;
        int32_t entries;
        int32_t word;
    } rows[] = {
        {"all on the first word", 600, 1},
        {"all on the last line", 300, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TPdfEdition E(QByteArray(), 4, nullptr, [&](TMakeupEdition& edition) {
            const int32_t word = row.word > 0 ? row.word : edition.Words;
            edition.Apparatus.clear();
            for (int32_t n = 1; n <= row.entries; ++n)
                edition.Apparatus += EntryOn(word, word, "w" + QByteArray::number(word), OverflowReading(n));
        });
        E.Make();
        ASSERT_TRUE(QFileInfo::exists(E.Target));
        const std::map<QString, int> found = OverflowReadingsFound(E.Target);
        int32_t missing = 0;
        for (int32_t n = 1; n <= row.entries; ++n) {
            const auto it = found.find(QString::fromLatin1(OverflowReading(n)));
            const int count = it == found.end() ? 0 : it->second;
            missing += count == 0 ? 1 : 0;
            EXPECT_LE(count, 1) << OverflowReading(n).constData();
        }
        EXPECT_EQ(missing, 0);
        EXPECT_EQ(E.T.UI().FBoxes.size(), 0u);
    }
}
