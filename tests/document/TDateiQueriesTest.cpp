// What other subsystems ask a document about its parts.
#include "document/TDatei.h"

#include "CommandTestSupport.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"

#include <algorithm>
#include <gtest/gtest.h>

// The rows share one scene with three apparatus parts and cover how GetCriticus settles on one. An
// active window decides only when its part is critical: in the fourth row part 1 is active but
// part 2 is returned. A question comes up only with ask set and no clear winner.
TEST(TDateiQueries, CriticalApparatus)
{
    TCommandScene s(PartsWith(1, 3));
    TDateiFormat& f = *s.Doc().Format;
    struct {
        const char* name;
        std::vector<int32_t> critical;
        int32_t activeWindow;    // apparatus part whose window is active, 0 none
        bool ask;
        // Queued replies of the number dialog, read as part numbers; in the row with no critical
        // part a reply of 0 ends at part 1.
        std::deque<int32_t> answers;
        int32_t want;
        bool asked;
    } cases[] = {
        {"the active one of two critical parts, without asking", {2, 3}, 3, true, {}, 3, false},
        {"two critical, none active: the first without Ask", {2, 3}, 0, false, {}, 2, false},
        {"two critical, none active: asked", {2, 3}, 0, true, {3}, 3, true},
        {"one critical part", {2}, 1, true, {}, 2, false},
        {"none critical among several: asked, 0 gives part 1", {}, 0, true, {0}, 1, true},
        {"none critical among several: answer 2", {}, 0, true, {2}, 2, true},
        {"none critical without Ask: part 1", {}, 0, false, {}, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t j = 1; j <= 3; ++j) {
            // The flag is written for all three parts, 0 included, because the scene still carries
            // the flags of the previous row.
            f.AppFile(j)->SetCriticus(std::count(c.critical.begin(), c.critical.end(), j) > 0 ? 1 : 0);
            s.Doc().AppWnd(j);
        }
        s.Environment().FActive = c.activeWindow > 0 ? f.AppFile(c.activeWindow)->Wnd : nullptr;
        // Without this, a question asked in an earlier row would count as asked here.
        s.Dialogs().FCalls.clear();
        s.Dialogs().FNumbers = c.answers;
        EXPECT_EQ(s.Doc().GetCriticus(c.ask), f.AppFile(c.want));
        EXPECT_EQ(!s.Dialogs().FCalls.isEmpty(), c.asked);
    }
}

TEST(TDateiQueries, OneApparatusPartIsTheCriticalOneWithoutAsking)
{
    // No part is marked critical here; being the sole apparatus is enough.
    TCommandScene s;
    EXPECT_EQ(s.Doc().GetCriticus(true), s.Doc().Format->AppFile(1));
    EXPECT_TRUE(s.Dialogs().FCalls.isEmpty());
}

TEST(TDateiQueries, NotesOfPurposeAndWitnessLists)
{
    TCommandScene s(PartsWith(3, 2));
    TDateiFormat& f = *s.Doc().Format;
    // Parts 2 and 3 share purpose 2, so the lookup must return the first match. Part 1 keeps its
    // initial purpose 0, and purpose 3 finds nothing, which gives null.
    f.NotFile(2)->Purpose = 2;
    f.NotFile(3)->Purpose = 2;
    EXPECT_EQ(s.Doc().GetNotesOfPurpose(2), f.NotFile(2));
    EXPECT_EQ(s.Doc().GetNotesOfPurpose(0), f.NotFile(1));
    EXPECT_EQ(s.Doc().GetNotesOfPurpose(3), nullptr);
    EXPECT_FALSE(s.Doc().HasMssList());
    f.AppFile(2)->SetMssListe(1);
    EXPECT_TRUE(s.Doc().HasMssList());
}

TEST(TDateiQueries, UsedTemplatesOfAllParts)
{
    TCommandScene s;
    TDateiFormat& f = *s.Doc().Format;
    TAbsatz abs;
    // NeueParaVorlage yields a template number, but the text records hold the ID, hence the
    // conversion.
    const int32_t first = f.ParaVorlageNrToID(f.NeueParaVorlage(QStringLiteral("Verse"), 0, 0, abs, false));
    const int32_t second = f.ParaVorlageNrToID(f.NeueParaVorlage(QStringLiteral("Prose"), 0, 0, abs, false));
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    // Two different templates go into two different parts, so finding both IDs proves that both
    // parts were searched.
    for (auto [part, id] : {std::pair<TDCFile*, int32_t>{f.TxtFile.get(), first}, {f.NotFile(1), second}}) {
        // The record is placed ahead of the last line break and so lies inside the final
        // paragraph.
        const int32_t end = int32_t(PartText(*part).lastIndexOf("\r\n"));
        part->Insert(end - 1, end, QByteArray("{P\\P" + QByteArray::number(id) + "\\P}").constData());
    }
    std::vector<int32_t> T;
    s.Doc().GetUsedTemplates(T);
    EXPECT_NE(std::find(T.begin(), T.end(), first), T.end());
    EXPECT_NE(std::find(T.begin(), T.end(), second), T.end()) << "the notes part counts too";
}
