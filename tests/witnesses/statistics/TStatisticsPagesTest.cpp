#include "witnesses/statistics/TStatisticsPages.h"

#include "core/GeneralProcs.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TPOManagerBasic.h"
#include "print/manager/TPOManager.h"
#include "tests/document/DocumentTestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace {

std::string StatisticsRowsText(const std::vector<TStatisticsRow>& rows)
{
    std::string text;
    for (const TStatisticsRow& r : rows) {
        text += r.Label.toStdString() + ':';
        for (int32_t c = 0; c < TStatisticsCounts::ColumnCount; ++c)
            text += (c ? "," : "") + std::to_string(r.Counts[c]);
        text += '|';
    }
    return text;
}

// The parts of a small edition: two notes parts and two apparatus parts.
QList<std::pair<QByteArray, QByteArray>> StatisticsEditionParts(const QByteArray& formatExtra = {})
{
    return {
        {"Format", "\\Version=100400\\nNotes=2\\nApparatus=2" + formatExtra},
        {"Text", "Gallia est omnis divisa in partes tres.\r\nQuarum unam incolunt Belgae.{S\\\\S}\r\n"},
        {"HeaderFooter", "\r\n\r\n\r\n{S\\\\S}\r\n"},
        {"Notes1", "{W\xC2\x80" "0-0\\Gallia\\W} the land of the Gauls\r\n"},
        {"Notes2", ""},
        {"Apparatus1", "{W\xC2\x80" "3-3\\divisa\\W} divisa A: diuisa B\r\n{W\xC2\x80" "5-5\\partes\\W} partis C\r\n"},
        {"Apparatus2", "{W\xC2\x80" "1-1\\est\\W} om. A\r\n"},
    };
}

// A document in memory named Name in the test's documents folder; Others
// are the documents its format combines with it.
TDatei* OpenStatisticsDocument(TDocumentTest& t, const QString& name, QList<std::pair<QByteArray, QByteArray>> parts,
                               const QStringList& others = {})
{
    const QString path = t.Docs() + u'/' + name + QStringLiteral(".qrx");
    for (auto& part : parts) {
        if (part.first != "Format")
            continue;
        part.second += "\\FilePath=" + EncodeSettingValue(path);
        if (!others.isEmpty()) {
            QStringList paths;
            for (const QString& other : others)
                paths << t.Docs() + u'/' + other + QStringLiteral(".qrx");
            part.second += "\\SecondaryDocs=" + TDateiFormat::FileListToString(paths, QString());
        }
    }
    const QByteArray bytes = TextContainer(parts);
    return TDatei::CreateVirtual(bytes.constData(), int32_t(bytes.size()));
}

class StatisticsPages : public testing::Test {
protected:
    void SetUp() override { TPOManagerBasic::Install(std::make_unique<TPOManager>()); }
    void TearDown() override { TPOManagerBasic::Install(std::make_unique<TPOManagerBasic>()); }
    TDocumentTest Test;
};

}  // namespace

// One row per stored part: the main text, the notes, the apparatus, each
// under its caption; an empty part gives zeros.
TEST_F(StatisticsPages, EditedRowsInTheFormatsOrder)
{
    TDatei* D = OpenStatisticsDocument(Test, QStringLiteral("Gallia"), StatisticsEditionParts());
    const std::vector<TStatisticsRow> rows = TStatisticsPages::Edited(*D, 0);
    EXPECT_EQ(StatisticsRowsText(rows), "Text:69,58,11,2,0|Notes 1:29,23,6,1,1|Notes 2:0,0,0,0,0|"
                                        "Apparatus 1:42,34,8,2,2|Apparatus 2:10,7,3,1,1|");
    TStatisticsCounts total;
    total.Values = {150, 122, 28, 6, 4};
    EXPECT_EQ(TStatisticsPages::Total(rows), total);
    EXPECT_EQ(TStatisticsPages::Total({}), TStatisticsCounts());
    // Each row is told as soon as it is counted.
    std::vector<TStatisticsRow> told;
    TStatisticsPages::Edited(*D, 0, [&told](const TStatisticsRow& row) { told.push_back(row); });
    EXPECT_EQ(StatisticsRowsText(told), StatisticsRowsText(rows));
    // Leaving out the entry areas' text keeps the entries.
    const std::vector<TStatisticsRow> without = TStatisticsPages::Edited(*D, TStatisticsCounter::ExcludeReferences);
    EXPECT_EQ(StatisticsRowsText(without), "Text:69,58,11,2,0|Notes 1:23,17,5,1,1|Notes 2:0,0,0,0,0|"
                                           "Apparatus 1:30,22,6,2,2|Apparatus 2:7,4,2,1,1|");
}

// The laid-out main text and the parts printed as footnotes or endnotes,
// each entry with the lemma it prints; hidden text is never counted there.
TEST_F(StatisticsPages, PrintedRowsOverTheRealLayout)
{
    auto parts = StatisticsEditionParts();
    parts[1].second = "Gallia est {Fv+\\tota\\F} omnis divisa in partes tres.\r\nQuarum unam incolunt Belgae.{S\\\\S}\r\n";
    TDatei* D = OpenStatisticsDocument(Test, QStringLiteral("Gallia"), parts);
    const std::vector<TStatisticsRow> rows = TStatisticsPages::Printed(*D);
    EXPECT_EQ(StatisticsRowsText(rows), "Text:70,58,11,2,0|Notes 1:34,26,7,1,1|Apparatus 1:47,37,9,2,2|");
    EXPECT_EQ(TStatisticsPages::Edited(*D, TStatisticsCounter::IncludeHidden)[0].Counts[TStatisticsCounts::Words], 12);
}

// Two documents in the layout: each under its file name, its parts
// indented beneath it.
TEST_F(StatisticsPages, PrintedRowsOfAGroupNameTheDocuments)
{
    TDatei* M = OpenStatisticsDocument(Test, QStringLiteral("Master"), StatisticsEditionParts("\\CombineFiles=6"),
                                       {QStringLiteral("Second")});
    auto second = StatisticsEditionParts();
    second[1].second = "Alter liber de bello Gallico scriptus.\r\n";
    OpenStatisticsDocument(Test, QStringLiteral("Second"), second);
    EXPECT_EQ(StatisticsRowsText(TStatisticsPages::Printed(*M)),
              "Master:69,58,11,2,0|   Notes 1:34,26,7,1,1|   Apparatus 1:47,37,9,2,2|"
              "Second:39,33,6,1,0|   Notes 1:34,26,7,1,1|   Apparatus 1:47,37,9,2,2|");
}

// An aborted layout gives no rows.
TEST_F(StatisticsPages, AbortedLayoutGivesNoRows)
{
    TDatei* D = OpenStatisticsDocument(Test, QStringLiteral("Gallia"), StatisticsEditionParts());
    Test.UI().FAbortProgress = true;
    EXPECT_TRUE(TStatisticsPages::Printed(*D).empty());
}
