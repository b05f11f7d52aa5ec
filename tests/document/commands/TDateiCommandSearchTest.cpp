// The search that goes on from a window into the other parts and documents.
#include "document/TDatei.h"

#include "tests/document/CommandTestSupport.h"
#include "core/TPreferences.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"
#include "support/TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// "undo" with its text window (caret at 5) and its first notes window,
// and "other" with its text window.
struct TTwoDocuments {
    // The comma expression opens the text window before Text().Wnd is dereferenced, so Frm never
    // binds to a window that does not exist yet.
    explicit TTwoDocuments(TCommandScene& s) : Frm((s.Doc().M_TxtWnd(), *s.Text().Wnd))
    {
        // Besides the text, only notes part 1 gets a window in this document, which is why the
        // expected searches list N1 and no other part.
        s.Doc().NotWnd(1);
        Other = s.OpenAnother(QStringLiteral("other.qrx"));
        Other->M_TxtWnd();
        // With the mark at -1 the caret alone gives the start of a search; a test that wants
        // another start sets both again.
        Frm.SetPosAtCaret(5);
        Frm.SetPosAtMark(-1);
    }
    TDChildBas& Frm;
    TDatei* Other;
};

}  // namespace

// The search runs from the caret to the end of the starting part, then from the top of each
// further part that has a window, then on into the other document.
TEST(TDateiCommandSearch, AllDocumentsGoOnIntoTheNextDocument)
{
    TCommandScene s;
    TTwoDocuments two(s);
    Preferences().SearchWithin = 3;
    // Scripted hits are keyed by part, document and starting place. The two numbers are the end of
    // the hit and then its beginning, so this one covers 1 to 3.
    s.Host().FHits["T other top"] = {{3, 1}};
    EXPECT_EQ(s.Doc().Search(two.Frm, 1), 1);
    EXPECT_EQ(s.Host().FSearches, (QStringList{"T undo caret", "N1 undo top", "T other top"}))
        << "parts without a window are passed over";
    // The whole search makes one history entry, although it went through three windows.
    EXPECT_EQ(s.Host().FHistory, 1);
}

TEST(TDateiCommandSearch, NothingFoundStopsAtTheStartingWindow)
{
    TCommandScene s;
    TTwoDocuments two(s);
    Preferences().SearchWithin = 3;
    EXPECT_EQ(s.Doc().Search(two.Frm, 1), 0);
    // After the last document the search comes round to the starting window once more, this time
    // from the top, and then gives up.
    EXPECT_EQ(s.Host().FSearches, (QStringList{"T undo caret", "N1 undo top", "T other top", "T undo top"}));
}

TEST(TDateiCommandSearch, BackInTheStartingPartOnlyHitsBeforeTheStartCount)
{
    TCommandScene s;
    TTwoDocuments two(s);
    two.Frm.SetPosAtCaret(8);
    two.Frm.SetPosAtMark(5);  // the start: the mark before the caret
    Preferences().SearchWithin = 1;
    // This hit runs from 2 to 6. It begins before the start at 5 but ends behind it, so it does
    // not count; the next one, from 2 to 4, does.
    s.Host().FHits["T undo top"] = {{6, 2}};
    EXPECT_EQ(s.Doc().Search(two.Frm, 1), 0) << "the hit ends at or after the start";
    s.Host().FHits["T undo top"] = {{4, 2}};
    // Caret and mark are set again so that the second search starts from 5 as well, whatever the
    // first one did to them.
    two.Frm.SetPosAtCaret(8);
    two.Frm.SetPosAtMark(5);
    EXPECT_EQ(s.Doc().Search(two.Frm, 1), 1);
    EXPECT_FALSE(s.Host().FSearches.contains("T other top")) << "this document only";
}

// The document "other" is open with a window too, but it is not in CombinationFiles and must not
// show up among the searches.
TEST(TDateiCommandSearch, CombinationSearchesTheGroupOnly)
{
    TCommandScene s;
    TTwoDocuments two(s);
    TDatei* member = s.OpenAnother(QStringLiteral("member.qrx"));
    member->M_TxtWnd();
    s.Doc().Format->CombinationFiles = {QStringLiteral("member.qrx")};
    Preferences().SearchWithin = 2;
    EXPECT_EQ(s.Doc().Search(two.Frm, 1), 0);
    EXPECT_EQ(s.Host().FSearches, (QStringList{"T undo caret", "N1 undo top", "T member top", "T undo top"}));
}

TEST(TDateiCommandSearch, WindowOnlyOffersToStartAgainFromTheTop)
{
    struct {
        const char* name;
        int32_t caret;
        bool silent;
        std::deque<int32_t> answers;
        // Hits are scripted even for cases that must not go back to the top: a wrong second pass
        // would then return 1 and not just add a search.
        std::deque<TFakeCommandHost::THit> topHits;
        int32_t want;
        QStringList searches;
        int32_t boxes;
    } cases[] = {
        {"Yes finds a hit before the start", 20, false, {MsgBox::IdYes}, {{3, 1}}, 1, {"T undo caret", "T undo top"}, 1},
        {"a hit at or after the start is nothing", 20, false, {MsgBox::IdYes}, {{25, 22}}, 0,
         {"T undo caret", "T undo top"}, 1},
        {"No ends the search", 20, false, {MsgBox::IdNo}, {{3, 1}}, 0, {"T undo caret"}, 1},
        {"at the start of the part nothing is asked", 1, false, {}, {{3, 1}}, 0, {"T undo caret"}, 0},
        {"a silent search asks nothing", 20, true, {}, {{3, 1}}, 0, {"T undo caret"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCommandScene s;
        TTwoDocuments two(s);
        Preferences().SearchWithin = 0;
        two.Frm.SetPosAtCaret(c.caret);
        s.Host().FSilent = c.silent;
        s.UI().FAnswers = c.answers;
        s.Host().FHits["T undo top"] = c.topHits;
        EXPECT_EQ(s.Doc().Search(two.Frm, 1), c.want);
        EXPECT_EQ(s.Host().FSearches, c.searches);
        EXPECT_EQ(int32_t(s.UI().FBoxes.size()), c.boxes);
        if (c.boxes > 0)
            EXPECT_EQ(s.Test().Boxes(), LoadStr(280) + ": " + LoadStr(281));
        // A search that is not silent enters the history even when it finds nothing or the user
        // answers No.
        EXPECT_EQ(s.Host().FHistory, c.silent ? 0 : 1);
    }
}
