/*
 * Checks how the text blocks of two documents are lined up where their lines carry the same
 * IntSync value, one document being the master and the other its client. Each test sets the
 * association options and the values line by line, arranges the group and compares line tops,
 * heights or page line numbers with results worked out by hand. Options, values, flags and stretch
 * limits have to be set before Arrange, which moves the lines.
 */
#include "GroupHarness.h"

#include "document/format/TDateiFormat.h"
#include "print/pages/TDateiPrint.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int32_t VerticalSyncTestLH = TGroupHarness::LineH;

void SetSync(TDateiPrint& P, const std::vector<int32_t>& Values)
{
    for (int32_t l = 1; l <= int32_t(Values.size()); ++l)
        P.TxtSpB().Zeile(l).IntSync = Values[size_t(l - 1)];
}

TAssocOptions Options(std::initializer_list<TEnumAssocOptions> Bits)
{
    // The enumerators are bit positions, not masks, so each one is shifted into place before it is
    // combined with the others.
    TAssocOptions o = 0;
    for (const TEnumAssocOptions b : Bits)
        o |= TAssocOptions(1u << b);
    return o;
}

// The master reaches value 2 at its third line, the client at its second:
// where the client may align, its second line starts level with the
// master's third.
TEST(VerticalSync, ClientLinesStartAtTheReferenceLine)
{
    struct TSyncCase {
        const char* Name;
        TAssocOptions Client;
        uint16_t FirstLineFlags;
        uint16_t SecondLineFlags;
        int32_t ClientPageTopShift;  // the client's page top lies lower than its format's
        int32_t Moved;
    };
    // The master's third line stands at 100000 and the client's second at 50000, so a permitted
    // alignment moves the client by 50000. A client page top 20000 lower already covers part of
    // that way and leaves 30000. The paragraph flag sits on the line before the synchronised one,
    // the command flag on the synchronised line itself.
    const TSyncCase cases[] = {
        {"at any line", Options({aoCommands, aoLines}), 0, 0, 0, VerticalSyncTestLH},
        {"page tops corrected", Options({aoCommands, aoLines}), 0, 0, 20000, VerticalSyncTestLH - 20000},
        {"paragraphs, inside a paragraph", Options({aoCommands, aoParagraphs}), 0, 0, 0, 0},
        {"paragraphs, at a paragraph start", Options({aoCommands, aoParagraphs}), 0x20, 0, 0, VerticalSyncTestLH},
        {"commands, at a command", Options({aoCommands}), 0, 0x1000, 0, VerticalSyncTestLH},
        {"commands, without one", Options({aoCommands}), 0x20, 0, 0, 0},
    };
    for (const TSyncCase& c : cases) {
        // Aligning happens in every one of these modes, so measuring sees the same text height as
        // the final placement.
        for (const int32_t mode : {0, 1, 2}) {
            TGroupHarness group({{4}, {4}});
            group.Format(1).AssocOptions = Options({aoMaster});
            group.Format(2).AssocOptions = c.Client;
            // Only the page's own top is shifted; the format keeps its value, and the difference
            // has to be taken into account when the lines are compared.
            group.P(2).PageTop += c.ClientPageTopShift;
            SetSync(group.P(1), {1, 1, 2, 2});
            SetSync(group.P(2), {1, 2, 2, 3});
            group.P(2).TxtSpB().Zeile(1).Flags = c.FirstLineFlags;
            group.P(2).TxtSpB().Zeile(2).Flags = c.SecondLineFlags;
            group.Arrange(mode);
            const TSpBlockInfo& client = group.P(2).TxtSpB();
            EXPECT_EQ(client.Z(1).Y, 0) << c.Name;
            EXPECT_EQ(client.Z(2).Y, VerticalSyncTestLH + c.Moved) << c.Name << " mode " << mode;
            EXPECT_EQ(client.Z(4).Y, 3 * VerticalSyncTestLH + c.Moved) << c.Name;
            EXPECT_EQ(client.Hoehe, 4 * VerticalSyncTestLH + c.Moved) << c.Name;
            // The master itself stays.
            EXPECT_EQ(group.P(1).TxtSpB().Z(3).Y, 2 * VerticalSyncTestLH) << c.Name;
        }
    }
}

TEST(VerticalSync, NothingMovesWithoutAClientThatFollowsCommands)
{
    TGroupHarness group({{4}, {4}});
    group.Format(1).AssocOptions = Options({aoMaster});
    group.Format(2).AssocOptions = Options({aoLines});
    SetSync(group.P(1), {1, 1, 2, 2});
    SetSync(group.P(2), {1, 2, 2, 3});
    group.Arrange(1);
    EXPECT_EQ(group.P(2).TxtSpB().Z(2).Y, VerticalSyncTestLH);
}

TEST(VerticalSync, SharedPageLinesAreRaisedToTheLargestAtTheSyncPoint)
{
    TGroupHarness group({{4}, {4}});
    group.Format(1).AssocOptions = Options({aoMaster, aoCommands, aoLines, aoRestartPageLine, aoSharePageLines});
    group.Format(2).AssocOptions = Options({aoCommands, aoLines, aoSharePageLines});
    SetSync(group.P(1), {1, 1, 2, 2});
    SetSync(group.P(2), {1, 2, 2, 3});
    // The client was laid out with numbers 10 to 13, the master with 1 to 4. Only nPZOrig is
    // changed, since the arrangement starts from the laid-out numbers.
    for (int32_t l = 1; l <= 4; ++l)
        group.P(2).TxtSpB().Zeile(l).nPZOrig = 9 + l;
    group.Arrange(1);
    std::vector<int32_t> master;
    std::vector<int32_t> client;
    for (int32_t l = 1; l <= 4; ++l) {
        master.push_back(group.P(1).TxtSpB().Z(l).nPZ);
        client.push_back(group.P(2).TxtSpB().Z(l).nPZ);
    }
    // At value 1 the numbers 1 and 10 meet and both become 10. The master counts on to 12 at its
    // third line, where value 2 meets the client's 11; the client is raised to 12 and counts on to
    // 14.
    EXPECT_EQ(master, (std::vector<int32_t>{10, 11, 12, 13}));
    EXPECT_EQ(client, (std::vector<int32_t>{10, 12, 13, 14}));
}

// Layouts that align bottoms make the text blocks as tall as the tallest,
// the added room going to the lines after the last synchronised one.
TEST(VerticalSync, AligningLayoutsEndTheTextBlocksLevel)
{
    struct TAlignCase {
        uint8_t FileCombination;
        bool MasterExempt;
    };
    for (const TAlignCase a : {TAlignCase{0, false}, TAlignCase{7, false}, TAlignCase{4, false}, TAlignCase{8, false},
                               TAlignCase{9, false}, TAlignCase{12, false}, TAlignCase{7, true}}) {
        const uint8_t fc = a.FileCombination;
        // Synchronising makes the client 250000 high while the master has 200000. An aligning
        // layout gives the master the missing 50000, unless the master is exempt.
        const bool aligns = fc != 0 && !a.MasterExempt;
        TGroupHarness group({{4}, {4}});
        group.ForAllFormats([fc](TDateiFormat& F) { F.FileCombination = fc; });
        group.Format(1).AssocOptions = a.MasterExempt ? Options({aoMaster, aoExemptFromAlign}) : Options({aoMaster});
        group.Format(2).AssocOptions = Options({aoCommands, aoLines});
        SetSync(group.P(1), {1, 1, 2, 2});
        SetSync(group.P(2), {1, 2, 2, 3});
        for (int32_t l = 2; l <= 4; ++l)
            group.P(1).TxtSpB().Zeile(l).maxAdd = 100000;
        group.Arrange(1);
        const TSpBlockInfo& master = group.P(1).TxtSpB();
        EXPECT_EQ(master.Hoehe, aligns ? 5 * VerticalSyncTestLH : 4 * VerticalSyncTestLH) << int(fc) << " exempt " << a.MasterExempt;
        EXPECT_EQ(master.Z(4).Y, aligns ? 4 * VerticalSyncTestLH : 3 * VerticalSyncTestLH) << int(fc) << " exempt " << a.MasterExempt;
    }
}

// The room a client's line gets at a synchronisation point is spread over
// the lines since the previous one when the client expands internally:
// the master reaches value 2 at its sixth line (250000).
TEST(VerticalSync, ExpandingInternallySpreadsTheRoomOverTheLinesBefore)
{
    struct TExpandCase {
        const char* Name;
        std::vector<int32_t> ClientSync;
        bool Expand;
        int32_t Mode;
        int32_t Y2, Y3;
    };
    const TExpandCase cases[] = {
        // Line 4 gets 100000; lines 2 and 3 share what is left after the
        // last one's share (50000) in proportion.
        {"two lines between", {1, 1, 1, 2, 2, 2}, true, 1, VerticalSyncTestLH + 25000, 2 * VerticalSyncTestLH + 50000},
        // Line 3 gets 150000; the single line between moves down by half.
        {"one line between", {1, 1, 2, 2, 2, 2}, true, 1, VerticalSyncTestLH + 75000, 2 * VerticalSyncTestLH + 150000},
        {"without the option", {1, 1, 1, 2, 2, 2}, false, 1, VerticalSyncTestLH, 2 * VerticalSyncTestLH},
        {"measuring", {1, 1, 1, 2, 2, 2}, true, 0, VerticalSyncTestLH, 2 * VerticalSyncTestLH},
    };
    for (const TExpandCase& c : cases) {
        TGroupHarness group({{6}, {6}});
        group.Format(1).AssocOptions = Options({aoMaster});
        group.Format(2).AssocOptions = c.Expand ? Options({aoCommands, aoLines, aoExpandInternal})
                                                : Options({aoCommands, aoLines});
        SetSync(group.P(1), {1, 1, 1, 1, 1, 2});
        SetSync(group.P(2), c.ClientSync);
        for (const int32_t l : {2, 3})
            group.P(2).TxtSpB().Zeile(l).maxAdd = 100000;
        group.Arrange(c.Mode);
        const TSpBlockInfo& client = group.P(2).TxtSpB();
        EXPECT_EQ(client.Z(2).Y, c.Y2) << c.Name;
        EXPECT_EQ(client.Z(3).Y, c.Y3) << c.Name;
        // The synchronised line stays level with the master's.
        EXPECT_EQ(client.Z(6).Y, 5 * VerticalSyncTestLH + (c.ClientSync[2] == 2 ? 150000 : 100000)) << c.Name;
    }
}

}  // namespace
