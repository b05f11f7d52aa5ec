// Changing the main text's reading from the road map over two critical
// apparatus parts: one question, both parts changed; refused as a whole
// when one part is too complex at the place.
#include "witnesses/roadmap/TRoadmapReadingChange.h"

#include "witnesses/reconstruction/RebuilderFixture.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TVariantManager.h"
#include "document/text/maintext/TTxtFile.h"
#include "support/TestSupport.h"
#include "witnesses/reconstruction/RebuilderMakers.h"

#include <gtest/gtest.h>

namespace roadmap_reading_test {

// "a b c d e" with two critical parts holding the entries given.
TDatei* RoadmapTwoParts(TDocumentTest& test, const QByteArray& first, const QByteArray& second)
{
    const QList<std::pair<QByteArray, QByteArray>> container{
        {"Format", "\\Version=100400\\nNotes=1\\nApparatus=2"},
        {"Sigla", "N|I1|TA|M1|N|I2|TB|M2|N|I3|TC|M3"},
        {"Text", "a b c d e\r\n"},
        {"HeaderFooter", "\r\n\r\n\r\n{S\\\\S}\r\n"},
        {"Notes1", "\r\n"},
        {"Apparatus1", first},
        {"Apparatus2", second},
    };
    TDatei* D = TDatei::Open(test.Write("two.qrx", TextContainer(container)), nullptr, false);
    if (D == nullptr)
        return nullptr;
    D->Format->AppFile(1)->SetCriticus(1);
    D->Format->AppFile(2)->SetCriticus(1);
    TVariantManager::Install(RebuilderMakers());
    return D;
}

QByteArray RoadmapMainText(TDatei& D)
{
    TTxtFile& text = *D.Format->TxtFile;
    return text.GetPlainString(0, text.PosLast() - 1, 0).trimmed();
}

}  // namespace roadmap_reading_test

TEST(TRoadmapReadingChange, AsksOnceAndChangesEveryPartThatHoldsTheReading)
{
    TDocumentTest test;
    TDatei* D = roadmap_reading_test::RoadmapTwoParts(test, Entry("1", "x 1; y 2"), Entry("1", "x 1"));
    ASSERT_NE(D, nullptr);
    int asked = 0;
    TRoadmapReadingChange change(*D, [&](const QString& question, const std::vector<TMs>& mss) {
        ++asked;
        EXPECT_TRUE(question.endsWith(QStringLiteral("\"x\""))) << question.toStdString();
        EXPECT_EQ(mss.size(), 1u);
        return true;
    });
    EXPECT_EQ(change.Run(TMs{1, 1}, 1, 1), 2);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(roadmap_reading_test::RoadmapMainText(*D).contains("a x c")) << roadmap_reading_test::RoadmapMainText(*D).constData();
    D->CloseWithoutSaving();
}

TEST(TRoadmapReadingChange, NoChangesOnNo)
{
    TDocumentTest test;
    TDatei* D = roadmap_reading_test::RoadmapTwoParts(test, Entry("1", "x 1; y 2"), Entry("1", "x 1"));
    ASSERT_NE(D, nullptr);
    TRoadmapReadingChange change(*D, [](const QString&, const std::vector<TMs>&) { return false; });
    EXPECT_EQ(change.Run(TMs{1, 1}, 1, 1), 0);
    EXPECT_TRUE(roadmap_reading_test::RoadmapMainText(*D).contains("a b c"));
    D->CloseWithoutSaving();
}

TEST(TRoadmapReadingChange, TooComplexInOnePartChangesNothing)
{
    TDocumentTest test;
    TDatei* D = roadmap_reading_test::RoadmapTwoParts(test, Entry("1-3", "x 1; y 2"), Entry("2-4", "z 1"));
    ASSERT_NE(D, nullptr);
    int asked = 0;
    TRoadmapReadingChange change(*D, [&](const QString&, const std::vector<TMs>&) { return ++asked > 0; });
    EXPECT_EQ(change.Run(TMs{1, 1}, 1, 3), 0);
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(test.Boxes().contains(QStringLiteral("too complex"))) << test.Boxes().toStdString();
    EXPECT_TRUE(roadmap_reading_test::RoadmapMainText(*D).contains("a b c"));
    D->CloseWithoutSaving();
}
