// The road map's model over apparatus parts built by the tests: lanes,
// their places and IDs, rejoining, cutting back, hiding, witness lists.
#include "witnesses/roadmap/TRoadmapModel.h"

#include "witnesses/reconstruction/RebuilderFixture.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "support/TestSupport.h"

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
            for (const TMs& ms : l.Src)
                mss << QString::number(ms.Ms);
            s += QStringLiteral(" %1/%2/%3").arg(l.ID).arg(i == 0 ? QStringLiteral("-") : QString::number(l.W2),
                                                         mss.join(u','));
        }
        columns << s;
    }
    return columns.join(QStringLiteral(" | "));
}

const QByteArray RoadmapText = "a b c d e f g h i j\r\n";

}  // namespace roadmap_model_test

using roadmap_model_test::RoadmapDump;

TEST(TRoadmapModel, LanesOfEntries)
{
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
        {"a reading with the witnesses of a lane before keeps its place and ID",
         Entry("1-4", "x 1") + Entry("2-3", "y 2: z 1"),
         "0: 0/-/1,2 | 1: 0/-/2 1/4/1 | 2: 0/-/ 1/3/1 2/3/2 | 4: 0/-/2 1/4/1 | 5: 0/-/2,1 | 10: 0/-/2,1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRebuildEdition edition(roadmap_model_test::RoadmapText, c.apparatus, true);
        TRoadmapModel model(edition.App());
        model.Build(edition.LastWord());
        EXPECT_EQ(RoadmapDump(model), c.want);
    }
}
