// Which pages of a print range go to the device, in which order, and how
// an Abort click is confirmed.
#include "PrintingFixture.h"
#include "support/TestSupport.h"

#include "../TRecordingPrintDevice.h"
#include "document/TDatei.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/TUserInteraction.h"
#include "print/printing/TPageSender.h"

#include <gtest/gtest.h>

namespace {

// The pages drawn, "n.s" each, joined by spaces.
QString Send(TPrintingFixture& F, const TPrintRange& Range, TQRXPrintDialogPages Pages = TQRXPrintDialogPages::All,
             int32_t Passes = 1, TProgress* Progress = nullptr, bool* Aborted = nullptr)
{
    TRecordingPrintDevice device;
    // With AbortAt 0 this never reports a click, because the step counter is raised before it is
    // compared and so starts at 1.
    TClickingProgress quiet;
    // One fixture serves several calls in a test, so the sides noted by the call before must go
    // first.
    F.Drawer->Drawn.clear();
    F.Outs().StartPrinting();
    TPageSender sender(F.Outs(), device, Progress != nullptr ? *Progress : quiet, Pages);
    sender.Send(Range, Passes);
    if (Aborted != nullptr)
        *Aborted = sender.Aborted();
    return F.Drawer->Drawn.join(u' ');
}

TPrintRange Pages(int32_t From, int32_t To)
{
    return TPrintRange{TPrintRangeKind::PageNums, From, To};
}

TPrintRange Selection(int32_t SelStart, int32_t SelEnd)
{
    TPrintRange r;
    r.Kind = TPrintRangeKind::Selection;
    r.SelStart = SelStart;
    r.SelEnd = SelEnd;
    return r;
}

// A main-text position inside page p.
int32_t Inside(TPrintingFixture& F, int32_t p)
{
    // The position is read from the page made current here, so this call has to come first. Going
    // back 10 from it lands inside page p.
    F.Outs().GetPage(p, false);
    return F.Outs().ActPos1Orig() - 10;
}

}  // namespace

TEST(TPageSender, RangesFiltersAndPasses)
{
    TPrintingFixture F(60);
    ASSERT_EQ(F.PageCount(), 6);
    // A pass repeats the whole range, so two passes over 2 to 3 give 2 3 2 3, not 2 2 3 3. Numbers
    // are cut to the pages there are, but a range with To before From stays empty and is not
    // swapped.
    const struct {
        const char* name;
        TPrintRange range;
        TQRXPrintDialogPages pages;
        int32_t passes;
        const char* want;
    } cases[] = {
        {"all pages", TPrintRange{}, TQRXPrintDialogPages::All, 1, "1.1 2.1 3.1 4.1 5.1 6.1"},
        {"odd", TPrintRange{}, TQRXPrintDialogPages::Odd, 1, "1.1 3.1 5.1"},
        {"even", TPrintRange{}, TQRXPrintDialogPages::Even, 1, "2.1 4.1 6.1"},
        {"two passes", Pages(2, 3), TQRXPrintDialogPages::All, 2, "2.1 3.1 2.1 3.1"},
        {"numbers past the last page", Pages(3, 9999), TQRXPrintDialogPages::All, 1, "3.1 4.1 5.1 6.1"},
        {"to before from", Pages(4, 2), TQRXPrintDialogPages::All, 1, ""},
        {"from page 0", Pages(0, 1), TQRXPrintDialogPages::All, 1, "1.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Send(F, c.range, c.pages, c.passes), c.want);
    }
}

TEST(TPageSender, SelectionFromThePageOfItsStartToThePageReachingItsEnd)
{
    TPrintingFixture F(60);
    // Both positions are taken before anything is sent, since finding them changes the group's
    // current page.
    const int32_t in2 = Inside(F, 2);
    const int32_t in4 = Inside(F, 4);
    // Unlike page numbers, the ends of a selection may come in either order. A start of -1 does
    // not mean the beginning of the text: only the page holding the end is sent, here page 4.
    const struct {
        const char* name;
        int32_t selStart, selEnd;
        const char* want;
    } cases[] = {
        {"forward", in2, in4, "2.1 3.1 4.1"},
        {"swapped", in4, in2, "2.1 3.1 4.1"},
        {"caret only", in4, in4, "4.1"},
        {"no start", -1, in4, "4.1"},
        {"whole text", 0, F.Master().TxtFile()->PosLast() - 4, "1.1 2.1 3.1 4.1 5.1 6.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Send(F, Selection(c.selStart, c.selEnd)), c.want);
    }
}

TEST(TPageSender, AbortIsAskedAndYesEndsEveryPass)
{
    // Each case asks for two passes. Yes on page 2 must also keep the second pass from starting,
    // while No must let all twelve pages through.
    const struct {
        const char* name;
        TPrintRange range;
        int32_t answer;
        const char* want;
        bool aborted;
    } cases[] = {
        // The click comes while page 2 is sent: asked before page 3.
        {"all pages, Yes", TPrintRange{}, MsgBox::IdYes, "1.1 2.1", true},
        {"all pages, No", TPrintRange{}, MsgBox::IdNo, "1.1 2.1 3.1 4.1 5.1 6.1 1.1 2.1 3.1 4.1 5.1 6.1", false},
        // Page numbers ask after the page.
        {"page numbers, Yes", Pages(1, 6), MsgBox::IdYes, "1.1 2.1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case keeps the answers and the recorded boxes of one case out of
        // the next.
        TPrintingFixture F(60);
        F.Test().UI().FAnswers = {c.answer};
        TClickingProgress progress(2);
        bool aborted = false;
        EXPECT_EQ(Send(F, c.range, TQRXPrintDialogPages::All, 2, &progress, &aborted), c.want);
        EXPECT_EQ(aborted, c.aborted);
        // After a No the click has to be cleared, or the question would come again at the next
        // page. The progress clicks once only, at step 2, so one box is right for both answers.
        ASSERT_EQ(F.Test().UI().FBoxes.size(), 1u);
        EXPECT_EQ(F.Test().UI().FBoxes[0].text, "Abort printing?");
    }
}

// A No to the question on the last page must not throw the job away.
TEST(TPageSender, NoOnTheLastPageFinishesTheJob)
{
    TPrintingFixture F(60);
    F.Test().UI().FAnswers = {MsgBox::IdNo};
    // The click comes at step 6, the last page, where no further page follows to ask before.
    TClickingProgress progress(6);
    // Starts as true so that the check below proves that Send has written false.
    bool aborted = true;
    EXPECT_EQ(Send(F, Pages(1, 6), TQRXPrintDialogPages::All, 1, &progress, &aborted), "1.1 2.1 3.1 4.1 5.1 6.1");
    EXPECT_FALSE(aborted);
    EXPECT_FALSE(progress.Aborted());
}
