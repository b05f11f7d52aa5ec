// The pages one PDF job sends: the print range, the page filter, the
// question after an Abort, and no blank page before a spread.
#include "print/pdf/PdfPageLoop.h"

#include "print/makeup/MakeupEdition.h"
#include "print/makeup/MakeupHarness.h"
#include "document/TDatei.h"
#include "document/text/maintext/TTxtFile.h"
#include "print/TRecordingPrintDevice.h"
#include "print/pages/PageDriver.h"
#include "print/pdf/TMakePDFSettings.h"

#include <gtest/gtest.h>

namespace {

// Notes the number of the page current at each device page.
class TPageNumberDevice : public TRecordingPrintDevice {
public:
    // The device keeps only a reference to Outs, so the TPrintOuts must outlive it; the tests
    // declare their group before the device.
    explicit TPageNumberDevice(TPrintOuts& Outs) : FOuts(Outs) {}
    TDeviceContext* PrinterNewPage() override
    {
        // The page number is noted before the base class records the new page, so Numbers holds
        // the pages in the order they were sent, repeats included.
        Numbers.push_back(FOuts.nSeite());
        return TRecordingPrintDevice::PrinterNewPage();
    }
    std::vector<int32_t> Numbers;

private:
    TPrintOuts& FOuts;
};

// A progress display on which Abort is clicked at every step.
class TAbortClickedInteraction : public TRecordingInteraction {
public:
    class TClicked : public TProgress {
    public:
        void SetProzent(double) override {}
        void SetText(const QString&) override {}
        // Each Check raises the flag again, so after ClearAborted the display reports an abort
        // anew at the next Check. That is how one job can be asked the question more than once.
        void Check() override { FAborted = true; }
        bool Aborted() const override { return FAborted; }
        void ClearAborted() override { FAborted = false; }

    private:
        bool FAborted = false;
    };
    std::unique_ptr<TProgress> OpenProgress(const QString&, const QString&, bool) override
    {
        return std::make_unique<TClicked>();
    }
};

// Starts from the parts of a TMakeupEdition, puts Text in place of the main text, reduces the
// header part to a fixed string and empties Notes1 and Apparatus1. The other parts stay as built,
// with FormatExtra handed on to Parts.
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
    // The blank after the number keeps a short number from matching a longer one: "p2 " does not
    // match at "p20 ".
    return D->TxtFile()->Search(1, ("p" + QByteArray::number(N) + " ").constData());
}

}  // namespace

TEST(PdfPageLoop, RangeAndPagesChooseThePages)
{
    TDocumentTest t;
    TDatei* D = OpenNamed(t, "Doc", Plain(Paragraphs(60, 6)));
    TMakeupGroup group(D, 10);
    const int32_t pages = group.LayOutAll();
    // The cases below start at pages 3 and 5, so fewer than six pages would leave their expected
    // lists wrong or too short to tell much.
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
    // With from below to, the selection covers at least two pages, so the backwards case has a
    // real order to put right.
    ASSERT_LT(from, to);
    std::vector<int32_t> selected;
    for (int32_t p = from; p <= to; ++p)
        selected.push_back(p);

    // A range of 0 expects all pages, 1 the selection and 2 the From and To texts; faces 1 keeps
    // the odd pages. For "3" to "9999" the wanted list begins at all.begin() + 2, which is page 3.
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
        // One past the start puts both ends inside their paragraphs rather than on the boundary
        // before them.
        int32_t a = ParagraphStart(D, 20) + 1, b = ParagraphStart(D, 40) + 1;
        if (c.selectionBackwards)
            std::swap(a, b);
        // The selection positions are filled in for every case, so the cases with range 0 or 2
        // also show that a and b are ignored there.
        const TPdfPageRange range{S.GetPrintRange(), a, b, S.GetFromPage(), S.GetToPage()};
        // A fresh device for each case keeps the numbers and log of the previous one out of the
        // comparison.
        TPageNumberDevice device(group.Outs());
        auto progress = t.UI().OpenProgress(QString(), QString(), true);
        group.Outs().StartPrinting();
        EXPECT_FALSE(SendPages(group.Outs(), *progress, range, c.faces, device));
        EXPECT_EQ(device.Numbers, c.want);
        EXPECT_FALSE(device.Log().contains(QStringLiteral("empty page")));
    }
}

// Abort is asked about before the next page; No goes on, Yes stops there.
TEST(PdfPageLoop, AbortIsConfirmed)
{
    TDocumentTest t;
    auto ui = std::make_unique<TAbortClickedInteraction>();
    // The reference is taken before the move, because ui is empty afterwards while the test still
    // has to set the answers and read the boxes.
    TAbortClickedInteraction& clicks = *ui;
    t.Test().Context().SetUI(std::move(ui));
    TMakeupGroup group(OpenNamed(t, "Doc", Plain(Paragraphs(60, 6))), 10);
    // At least four pages make sure the job ends through the answer Yes and not by running out of
    // pages.
    ASSERT_GE(group.LayOutAll(), 4);
    // Page 1 is sent, No lets page 2 follow, and Yes stops the job before page 3, which gives {1,
    // 2} and two boxes.
    clicks.FAnswers = {MsgBox::IdNo, MsgBox::IdYes};
    TPageNumberDevice device(group.Outs());
    auto progress = clicks.OpenProgress(QString(), QString(), true);
    group.Outs().StartPrinting();
    EXPECT_TRUE(SendPages(group.Outs(), *progress, TPdfPageRange{}, 0, device));
    EXPECT_EQ(device.Numbers, (std::vector<int32_t>{1, 2}));
    // This must be an ASSERT, since the next lines index into FBoxes.
    ASSERT_EQ(clicks.FBoxes.size(), 2u);
    EXPECT_EQ(clicks.FBoxes[0].text, QStringLiteral("Abort printing?"));
    EXPECT_EQ(clicks.FBoxes[0].caption, QStringLiteral("Printing"));
}

// Printing puts a blank page before a spread; a PDF file starts with it.
TEST(PdfPageLoop, ASpreadStartsWithoutABlankPage)
{
    TDocumentTest t;
    // The first document names "Facing" in its list, and the second is opened under that same
    // name; the group is made once both are open.
    TDatei* M = OpenNamed(t, "Doc", Plain(Paragraphs(40, 6), "\\CombineFiles=5"), {"Facing"});
    OpenNamed(t, "Facing", Plain(Paragraphs(40, 6)));
    TMakeupGroup group(M, 10);
    // Without a two-page layout the checks below would pass without testing a spread at all.
    ASSERT_TRUE(group.Outs().TwoPages());
    TRecordingPrintDevice device;
    auto progress = t.UI().OpenProgress(QString(), QString(), true);
    group.Outs().StartPrinting();
    EXPECT_FALSE(SendPages(group.Outs(), *progress, TPdfPageRange{}, 0, device));
    // front() on an empty log is undefined, so the test has to stop here if nothing was sent.
    ASSERT_FALSE(device.Log().isEmpty());
    EXPECT_EQ(device.Log().front(), QStringLiteral("new page"));
    EXPECT_FALSE(device.Log().contains(QStringLiteral("empty page")));
}
