// Changing the main text's reading from the road map over two critical
// apparatus parts: one question, both parts changed; refused as a whole
// when entries of one part cross at the place. The entry is written as
// "Put variant in text" writes it.
#include "witnesses/roadmap/TRoadmapReadingChange.h"

#include "witnesses/reconstruction/RebuilderFixture.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TVariantManager.h"
#include "document/text/maintext/TTxtFile.h"
#include "core/witnesses/TAppEintrag.h"
#include "core/witnesses/WitnessLists.h"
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
    EXPECT_TRUE(test.Boxes().contains(QStringLiteral("covers only some of these words"))) << test.Boxes().toStdString();
    EXPECT_TRUE(roadmap_reading_test::RoadmapMainText(*D).contains("a b c"));
    D->CloseWithoutSaving();
}

namespace roadmap_reading_test {

// The sample road-map edition opened twice: one copy changed from the road
// map, the other by "Put variant in text" on the same reading.
class TRoadmapPair {
public:
    TRoadmapPair()
    {
        const QByteArray bytes = ReadAll(TestData(QStringLiteral("witnesses/roadmap/Roadmap.qrx")));
        FMap = TDatei::Open(FTest.Write(QStringLiteral("map.qrx"), bytes), nullptr, false);
        FPut = TDatei::Open(FTest.Write(QStringLiteral("put.qrx"), bytes), nullptr, false);
        TVariantManager::Install(RebuilderMakers());
    }
    ~TRoadmapPair()
    {
        if (FMap != nullptr)
            FMap->CloseWithoutSaving();
        if (FPut != nullptr)
            FPut->CloseWithoutSaving();
    }
    bool Opened() const { return FMap != nullptr && FPut != nullptr; }
    TDatei& Map() { return *FMap; }
    TDatei& Put() { return *FPut; }
    TDocumentTest& Test() { return FTest; }

    // The tag of the entry whose first word is W; -1 when none.
    static int32_t TagAt(TAppFile& app, int32_t W)
    {
        for (int32_t p = app.Search(0, "{W"); p >= 0; p = app.Search(p + 2, "{W")) {
            TAppEintrag e;
            if (app.ReadEintrag(p, e, nullptr) && e.W1 == W)
                return p;
        }
        return -1;
    }
    // The paragraph of the entry whose first word is W.
    static QByteArray EntryAt(TDatei& D, int32_t W)
    {
        TAppFile& app = *D.Format->AppFile(1);
        const int32_t p = TagAt(app, W);
        return p < 0 ? "none" : app.GetAnsiString(p, app.ThisAbsatz(p) - 1);
    }
    // That entry as "W1-W2 lemma: reading [witnesses]; ...".
    static QByteArray Dump(TDatei& D, int32_t W)
    {
        TAppFile& app = *D.Format->AppFile(1);
        const int32_t p = TagAt(app, W);
        TAppEintrag e;
        if (p < 0 || !app.ReadEintrag(p, e, nullptr))
            return "none";
        const int32_t backslash = app.Search(p, "\\");
        QByteArray dump = QByteArray::number(e.W1) + "-" + QByteArray::number(e.W2) + " "
                          + app.GetPlainString(backslash + 1, app.Search(p, "\\W}") - 1, 0).trimmed() + ":";
        TVariants readings;
        app.GetVariants(p, readings, true);
        for (size_t i = 0; i < readings.size(); ++i) {
            const TVariant& v = readings[i];
            std::vector<TBlockMs> mss;
            int32_t b1 = 0, b2 = 0, n = 0;
            app.GetMssBlock(v.M1, b1, b2, mss, n);
            mss.resize(size_t(std::max(n, 0)));
            dump += (i ? "; " : " ") + app.GetPlainString(v.T1, v.T2 - 1, 0x40).trimmed() + " ["
                    + BlockMsArrayToText(mss).toUtf8() + "]";
        }
        return dump;
    }

private:
    TDocumentTest FTest;
    TDatei* FMap = nullptr;
    TDatei* FPut = nullptr;
};

}  // namespace roadmap_reading_test

// The road map changes a reading as "Put variant in text" does: a
// two-sided entry (every witness named), a one-sided one and one whose
// readings are separated by ":". The lemma is the new words alone, every
// reading keeps its witnesses, one separator stands between readings, no
// witness list is empty.
TEST(TRoadmapReadingChange, WritesTheEntryAsPutVariantInText)
{
    using namespace roadmap_reading_test;
    struct {
        const char* name;
        TMs ms;
        int32_t W1, W2;
        QByteArray reading;  // where "Put variant in text" is given
        QByteArray entry;    // the entry afterwards
    } cases[] = {
        {"two-sided", {2, 1}, 5, 6, "tres partes 2", "5-6 tres partes: tres partes [2]; partes tres [1, 3, 4]"},
        {"one-sided", {2, 1}, 33, 33, "fluuius", "33-33 fluuius: flumen [1, 4]"},
        {"separated by a colon", {3, 1}, 3, 3, "diuisa", "3-3 diuisa: diuisa [3, 4]; divisa [1, 2]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRoadmapPair pair;
        ASSERT_TRUE(pair.Opened());
        TRoadmapReadingChange change(pair.Map(), [](const QString&, const std::vector<TMs>&) { return true; });
        EXPECT_EQ(change.Run(c.ms, c.W1, c.W2), 1) << pair.Test().Boxes().toStdString();
        TAppFile& put = *pair.Put().Format->AppFile(1);
        ASSERT_TRUE(put.ChangeReading(put.Search(put.Search(0, "\\W}"), c.reading.constData())));
        const QByteArray entry = TRoadmapPair::EntryAt(pair.Map(), c.W1);
        EXPECT_EQ(entry, TRoadmapPair::EntryAt(pair.Put(), c.W1));
        EXPECT_EQ(TRoadmapPair::Dump(pair.Map(), c.W1), c.entry);
        EXPECT_FALSE(entry.contains("\xE2\x80\xA1")) << "no mark of changed words: " << entry.constData();
        EXPECT_FALSE(entry.contains("!!!")) << entry.constData();
        EXPECT_FALSE(entry.contains(":;")) << entry.constData();
        EXPECT_EQ(RoadmapMainText(pair.Map()), RoadmapMainText(pair.Put()));
    }
}
