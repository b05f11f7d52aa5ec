// The pages one PDF job sends, as the "Create PDF File" dialog's choices
// give them, and no blank page before a spread.
#include "print/pdf/TMakePDFSettings.h"

#include "print/makeup/MakeupEdition.h"
#include "print/makeup/MakeupHarness.h"
#include "document/TDatei.h"
#include "document/text/maintext/TTxtFile.h"
#include "print/TRecordingPrintDevice.h"
#include "print/pages/PageDriver.h"
#include "print/printing/TPageSender.h"

#include <gtest/gtest.h>

namespace {

// Notes the number of the page current at each device page.
class TPageNumberDevice : public TRecordingPrintDevice {
public:
    // Outs is borrowed, not owned: the group that supplies it has to stay alive as long as the
    // device does.
    explicit TPageNumberDevice(TPrintOuts& Outs) : FOuts(Outs) {}
    TDeviceContext* PrinterNewPage() override
    {
        // Reads the current page first and then lets the base class log the device page, so one
        // entry is added for each call.
        Numbers.push_back(FOuts.nSeite());
        return TRecordingPrintDevice::PrinterNewPage();
    }
    std::vector<int32_t> Numbers;

private:
    TPrintOuts& FOuts;
};

// Replaces the main text and the header of a generated edition and clears its first notes and
// apparatus, so that the pages are filled by the paragraphs given in Text.
QList<std::pair<QByteArray, QByteArray>> Plain(const QByteArray& Text, const QByteArray& FormatExtra = {})
{
    auto parts = TMakeupEdition(1, 2, 0, 0).Parts(FormatExtra);
    for (auto& part : parts) {
        if (part.first == "Text")
            part.second = Text;
        else if (part.first == "HeaderFooter")
            part.second = "Edition\r\n\r\n\r\n";
        else if (part.first == "Notes1" || part.first == "Apparatus1")
            part.second.clear();
    }
    return parts;
}

// The main-text position of the start of paragraph "pN".
int32_t ParagraphStart(TDatei* D, int32_t N)
{
    // The number is closed by a blank, so that looking for paragraph 4 cannot stop at paragraph
    // 40.
    return D->TxtFile()->Search(1, ("p" + QByteArray::number(N) + " ").constData());
}

}  // namespace

TEST(PdfPages, RangeAndPagesChooseThePages)
{
    TDocumentTest t;
    TDatei* D = OpenNamed(t, "Doc", Plain(Paragraphs(60, 6)));
    TMakeupGroup group(D, 10);
    const int32_t pages = group.LayOutAll();
    // Page 5 must exist for the case that expects {5}, and page 3 for the one that runs past the
    // end.
    ASSERT_GE(pages, 6);
    std::vector<int32_t> all, odd;
    for (int32_t p = 1; p <= pages; ++p) {
        all.push_back(p);
        if (p % 2 == 1)
            odd.push_back(p);
    }
    // Paragraphs 20 to 40 start on these pages.
    ASSERT_TRUE(group.Outs().GetPage(1, false));
    const int32_t from = group.Outs().PositionToPage(ParagraphStart(D, 20), false);
    const int32_t to = group.Outs().PositionToPage(ParagraphStart(D, 40), false);
    // A selection within a single page would give the same list whether or not more pages were
    // taken in, so two different pages are required.
    ASSERT_LT(from, to);
    std::vector<int32_t> selected;
    for (int32_t p = from; p <= to; ++p)
        selected.push_back(p);

    // Each row gives the dialog's choices as the settings store them, From and To still as text,
    // and the pages wanted. Text that is no number ("x") and an empty To leave the range open,
    // while a To below From, as in "5" and "2", gives page 5 alone.
    const struct {
        const char* name;
        int32_t range;
        QString from, to;
        int32_t faces;
        bool selectionBackwards;
        std::vector<int32_t> want;
    } cases[] = {
        {"all pages", 0, "", "", 0, false, all},
        {"From no number, To empty: all", 2, "x", "", 0, false, all},
        {"From 5, To 2: page 5 only", 2, "5", "2", 0, false, {5}},
        {"From 3 to past the end", 2, "3", "9999", 0, false, std::vector<int32_t>(all.begin() + 2, all.end())},
        {"odd pages", 0, "", "", 1, false, odd},
        {"selection", 1, "", "", 0, false, selected},
        {"selection given backwards", 1, "", "", 0, true, selected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMakePDFSettings S;
        S.PrintRange = c.range;
        S.From = c.from;
        S.To = c.to;
        // Both positions lie just after a paragraph's start; swapping them must not change the
        // pages, as the last two cases want the same list.
        int32_t a = ParagraphStart(D, 20) + 1, b = ParagraphStart(D, 40) + 1;
        if (c.selectionBackwards)
            std::swap(a, b);
        // Pages has to be set before S.Faces() is read for the sender below, or the odd-pages case
        // would send every page.
        S.Pages = c.faces;
        TPageNumberDevice device(group.Outs());
        auto progress = t.UI().OpenProgress(QString(), QString(), true);
        // StartPrinting comes before the sender is made and run, once for each case, since all
        // cases share one group.
        group.Outs().StartPrinting();
        TPageSender sender(group.Outs(), device, *progress, S.Faces());
        // Range gets the selection positions whatever PrintRange says, so the cases without a
        // selection check that it leaves them out.
        sender.Send(S.Range(a, b));
        EXPECT_FALSE(sender.Aborted());
        // Compares whole lists, so a missing, doubled or misplaced page fails the case.
        EXPECT_EQ(device.Numbers, c.want);
        EXPECT_FALSE(device.Log().contains(QStringLiteral("empty page")));
    }
}

// Printing puts a blank page before a spread; a PDF file starts with it.
TEST(PdfPages, ASpreadStartsWithoutABlankPage)
{
    TDocumentTest t;
    // "Facing" is listed here before it is opened on the next line; the group is built only after
    // both documents exist.
    TDatei* M = OpenNamed(t, "Doc", Plain(Paragraphs(40, 6), "\\CombineFiles=5"), {"Facing"});
    OpenNamed(t, "Facing", Plain(Paragraphs(40, 6)));
    TMakeupGroup group(M, 10);
    ASSERT_TRUE(group.Outs().TwoPages());
    TRecordingPrintDevice device;
    auto progress = t.UI().OpenProgress(QString(), QString(), true);
    group.Outs().StartPrinting();
    // Untouched settings stand for a dialog left as it opens, and with no selection in play both
    // positions are 0.
    TPageSender(group.Outs(), device, *progress, TMakePDFSettings().Faces()).Send(TMakePDFSettings().Range(0, 0));
    // Guards the call of front() below, which needs at least one entry.
    ASSERT_FALSE(device.Log().isEmpty());
    EXPECT_EQ(device.Log().front(), QStringLiteral("new page"));
    // The line above covers only the start of the log; this one rules out a blank page anywhere
    // later in the job.
    EXPECT_FALSE(device.Log().contains(QStringLiteral("empty page")));
}
