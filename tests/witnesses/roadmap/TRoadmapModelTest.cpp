// The road map's model over apparatus parts built by the tests: lanes,
// their places and IDs, rejoining, cutting back, hiding, witness lists.
#include "witnesses/roadmap/TRoadmapModel.h"

#include "witnesses/reconstruction/RebuilderFixture.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "support/TestSupport.h"

#include <map>
#include <set>

#include <gtest/gtest.h>

namespace roadmap_model_test {

// "W1: ID/W2/witnesses ..." per column, columns joined by " | "; the main
// lane's W2 is "-".
QString RoadmapDump(const TRoadmapModel& m)
{
    QStringList columns;
    for (const TRoadmapColumn& c : m.RR()) {
        QString s = QString::number(c.W1) + u':';
        for (size_t i = 0; i < c.V.size(); ++i) {
            const TRoadmapLane& l = c.V[i];
            QStringList mss;
            // Witnesses are printed in the lane's own order, unsorted, so the expected strings
            // also pin where a returning witness lands: "2,1" means that 1 came back behind 2.
            for (const TMs& ms : l.Src)
                mss << QString::number(ms.Ms);
            s += QStringLiteral(" %1/%2/%3").arg(l.ID).arg(i == 0 ? QStringLiteral("-") : QString::number(l.W2),
                                                         mss.join(u','));
        }
        columns << s;
    }
    return columns.join(QStringLiteral(" | "));
}

// Ten words counted from 0: j is word 9, and the closing column of a full build stands at 10.
const QByteArray RoadmapText = "a b c d e f g h i j\r\n";

}  // namespace roadmap_model_test

using roadmap_model_test::RoadmapDump;

TEST(TRoadmapModel, LanesOfEntries)
{
    // In the third case both readings leave at word 1. Lane 2 ends at word 1 and stands above lane
    // 1, which ends at word 3, although its entry comes second. Witness 2 is back at column 2 and
    // witness 1 at column 4, hence "2,1". In the last case z takes over lane 1 from x because
    // witness 1 goes straight from one to the other, and y gets the new ID 2.
    struct {
        const char* name;
        QByteArray apparatus;
        QString want;
    } cases[] = {
        {"no entries: one main lane across the text", "\r\n", "0: 0/-/ | 10: 0/-/"},
        {"witnesses come back to the main lane after the entry's last word", Entry("2-3", "x 1"),
         "0: 0/-/1 | 2: 0/-/ 1/3/1 | 4: 0/-/1 | 10: 0/-/1"},
        {"the entry ending earlier is placed above", Entry("1-3", "x 1") + Entry("1", "y 2"),
         "0: 0/-/1,2 | 1: 0/-/ 2/1/2 1/3/1 | 2: 0/-/2 1/3/1 | 4: 0/-/2,1 | 10: 0/-/2,1"},
        {"a witness in two readings ends on the later one's lane", Entry("1", "x 1 2: y 2"),
         "0: 0/-/1,2 | 1: 0/-/ 1/1/1 2/1/2 | 2: 0/-/1,2 | 10: 0/-/1,2"},
        {"a second reading with the witnesses of a lane before keeps its place and ID",
         Entry("1", "x 1") + Entry("2", "y 2: z 1"),
         "0: 0/-/1,2 | 1: 0/-/2 1/1/1 | 2: 0/-/ 1/2/1 2/2/2 | 3: 0/-/2,1 | 10: 0/-/2,1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRebuildEdition edition(roadmap_model_test::RoadmapText, c.apparatus, true);
        TRoadmapModel model(edition.App());
        model.Build(edition.LastWord());
        EXPECT_EQ(RoadmapDump(model), c.want);
    }
}

TEST(TRoadmapModel, ChangeWordCutsBackAfterTheColumn)
{
    TRebuildEdition edition(roadmap_model_test::RoadmapText, Entry("1-3", "x 1") + Entry("5", "y 2"), true);
    TRoadmapModel model(edition.App());
    model.Build(edition.LastWord());
    const size_t columns = model.RR().size();
    // Guards the read of RR()[2] below and makes sure that there are columns to cut off.
    ASSERT_GT(columns, 3u);
    EXPECT_FALSE(model.ChangeWord(model.RR().back().W1 + 1));  // inside the last column
    EXPECT_EQ(model.RR().size(), columns);
    // The column that begins at the changed word goes too: cutting at the start of column 2 leaves
    // columns 0 and 1.
    EXPECT_TRUE(model.ChangeWord(model.RR()[2].W1));
    EXPECT_EQ(model.RR().size(), 2u);
    EXPECT_TRUE(model.ChangeWord(0));  // the first column of several
    EXPECT_TRUE(model.RR().empty());
    // After everything was cut, Build starts again from nothing and must reach the same number of
    // columns.
    model.Build(edition.LastWord());
    EXPECT_EQ(model.RR().size(), columns);
}

TEST(TRoadmapModel, HidingAReadingsWitnessesHidesItsLane)
{
    TRebuildEdition edition(roadmap_model_test::RoadmapText, Entry("1-3", "x 1") + Entry("1", "y 2"), true);
    TRoadmapModel model(edition.App());
    model.SetFontHeight(10);
    model.Build(edition.LastWord());
    const TRoadmapColumn& column = model.RR()[1];  // main, y (witness 2), x (witness 1)
    ASSERT_EQ(column.V.size(), 3u);
    // Copied by value because Layout rewrites Y in place, and the old position is needed for the
    // comparison afterwards.
    const int32_t yOfFirstReading = column.V[1].Y;
    EXPECT_GT(column.V[2].Y, yOfFirstReading);
    // MssShow runs parallel to AllMss, one flag per witness, so both are read with the same index.
    // Only witness 2 is switched off.
    for (size_t i = 0; i < model.AllMss().size(); ++i)
        model.MssShow()[i] = model.AllMss()[i].Ms != 2;
    // The flags take effect here without a new Build. The hidden lane keeps its index in V and is
    // marked by Y = -1, and the lane below moves up into its place.
    model.Layout();
    EXPECT_EQ(model.RR()[1].V[1].Y, -1);
    EXPECT_EQ(model.RR()[1].V[2].Y, yOfFirstReading);
    EXPECT_EQ(model.WitnessY(model.RR()[1].V[1], TMs{2, 1}), -1);
}

TEST(TRoadmapModel, EmptyApparatusAndEmptyText)
{
    {
        TRebuildEdition edition(roadmap_model_test::RoadmapText, "\r\n", true);
        TRoadmapModel model(edition.App());
        // Without entries there is nothing to stop at, so one call already reaches the closing
        // column at 10.
        model.Build(-1);
        EXPECT_EQ(RoadmapDump(model), "0: 0/-/ | 10: 0/-/");
        EXPECT_GT(model.PaintWidth(), 0);
    }
    {
        TRebuildEdition edition("\r\n", "\r\n", true);
        TRoadmapModel model(edition.App());
        model.Build(-1);
        EXPECT_EQ(model.Words(), 0);
        // With no words the first and the closing column fall together at 0, so just one is
        // expected.
        EXPECT_EQ(RoadmapDump(model), "0: 0/-/");
        EXPECT_GE(model.PaintWidth(), 0);
    }
}

// Each track keeps one ID over a run of columns, and no column holds an ID
// twice, however the map was built in pieces.
TEST(TRoadmapModel, BuildsInPiecesNeverShareAnID)
{
    QByteArray text, apparatus;
    for (int i = 0; i < 300; ++i)
        text += "w" + QByteArray::number(i) + (i + 1 < 300 ? " " : "\r\n");
    // Entries start at 2, 9, 16, 23 and so on and cover i % 4 + 1 words, as in 2-4, 9-10, 16-16
    // and 23-26. At most four words in steps of seven means that they never overlap, and the last
    // one, 296-296, stays inside the text. The odd step makes the two kinds of reading alternate.
    for (int i = 2; i < 300; i += 7)
        apparatus += Entry(QByteArray::number(i) + "-" + QByteArray::number(i + i % 4),
                           i % 2 ? "x 1 2: y 3" : "z 2: om. 1 3");
    TRebuildEdition edition(text, apparatus, true);
    TRoadmapModel model(edition.App());
    model.Build(-1);
    // One Build may stop before the end of the text, so each round goes on from the last column
    // reached. The limit of 100 rounds keeps a build that makes no progress from hanging the test;
    // the assertion after the loop then reports it.
    for (int round = 0; round < 100 && model.RR().back().W1 < model.Words(); ++round)
        model.Build(model.RR().back().W1);
    ASSERT_EQ(model.RR().back().W1, model.Words());
    std::map<int32_t, std::pair<size_t, size_t>> runs;  // ID -> first and last column
    for (size_t c = 0; c < model.RR().size(); ++c) {
        std::set<int32_t> ids;
        for (const TRoadmapLane& lane : model.RR()[c].V) {
            EXPECT_TRUE(ids.insert(lane.ID).second) << "column " << c << " ID " << lane.ID;
            // An ID seen before must have had its last column directly before this one. An ID in
            // columns 3 and 4 that turns up again in 6 fails, since 4 + 1 is not 6: a track that
            // has ended must not pass its ID on.
            auto [it, fresh] = runs.try_emplace(lane.ID, c, c);
            if (!fresh) {
                EXPECT_EQ(it->second.second + 1, c) << "ID " << lane.ID << " comes back in column " << c;
                it->second.second = c;
            }
        }
    }
}

// "[" after a list entry breaks the columns at its word, "]" one word
// later; every column holds the witnesses present at its first word (at
// word 1 for the first column), as UpdatePresentMss has them: a list is
// brought up to a word, not over it, so a witness opening at the break
// joins at the next update.
TEST(TRoadmapModel, WitnessListsBreakColumnsAndSetThePresentWitnesses)
{
    // Witness 1 is absent from word 5 to word 6.
    const QByteArray gapOfWitness1 = Entry("0", "a [1, 2") + Entry("4", "e 1]") + Entry("7", "h [1");
    // In the first case "e 1]" at word 4 closes witness 1, so the break comes at 5 and only 2 is
    // left. "h [1" breaks at 7, but witness 1 is not yet counted there and joins at 10, behind 2.
    // In the second case the reading names 1 and 2, yet its lane holds only 2 because 1 is absent
    // at word 5.
    struct {
        const char* name;
        QByteArray apparatus;
        QByteArray lists;
        QString want;
    } cases[] = {
        {"breaks at the opening word and after the closing word", "\r\n", gapOfWitness1,
         "0: 0/-/1,2 | 5: 0/-/2 | 7: 0/-/2 | 10: 0/-/2,1"},
        {"a reading keeps only its present witnesses", Entry("5-6", "x 1 2"), gapOfWitness1,
         "0: 0/-/1,2 | 5: 0/-/ 1/6/2 | 7: 0/-/2 | 10: 0/-/2,1"},
        {"a list entry without a mark breaks nothing, nor hides the marks after it", "\r\n",
         Entry("0", "a [1, 2") + Entry("2", "c") + Entry("3", "d 2]"), "0: 0/-/1,2 | 4: 0/-/1 | 10: 0/-/1"},
        {"a mark behind an entry the build passed in one step", Entry("8", "x 1"),
         Entry("0", "a [1, 2") + Entry("2", "c") + Entry("3", "d 2]"),
         "0: 0/-/1,2 | 4: 0/-/1 | 8: 0/-/ 1/8/1 | 9: 0/-/1 | 10: 0/-/1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRebuildEdition edition(roadmap_model_test::RoadmapText, c.apparatus, true, true, c.lists);
        TRoadmapModel model(edition.App());
        model.Build(edition.LastWord());
        EXPECT_EQ(RoadmapDump(model), c.want) << RoadmapDump(model).toStdString();
        for (const TRoadmapColumn& column : model.RR()) {
            std::vector<TBlockMs> present;
            edition.D().UpdatePresentMss(0, std::max(column.W1, 1), present);
            // Sets compare membership alone, by witness number; order and lane are already covered
            // by the string above.
            std::set<uint32_t> want, onLanes;
            for (const TBlockMs& m : present)
                want.insert(m.Ms);
            for (const TRoadmapLane& lane : column.V)
                for (const TMs& m : lane.Src)
                    onLanes.insert(m.Ms);
            EXPECT_EQ(onLanes, want) << "column " << column.W1;
        }
    }
}
