// Sending pages to a print device: which sides the Pages choices let
// through, gap pages that keep recto and verso in step, and where each
// side of a spread is drawn.
#include "MakeupEdition.h"
#include "MakeupHarness.h"

#include "core/sections/TAbschnitt.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "print/TRecordingPrintDevice.h"
#include "print/pages/PageDriver.h"
#include "print/pages/TDateiPrint.h"

#include <gtest/gtest.h>

namespace {

constexpr uint8_t Printing = 2;
constexpr uint8_t Preview = 4;
constexpr int32_t Offset = 21000;

QList<std::pair<QByteArray, QByteArray>> Plain(const QByteArray& Text, const QByteArray& FormatExtra = {})
{
    auto parts = TMakeupEdition(1, 2, 0, 0).Parts(FormatExtra);
    for (auto& part : parts) {
        if (part.first == "Text")
            part.second = Text;
        else if (part.first == "HeaderFooter")
            part.second = Text.contains("{S\\") ? QByteArray("Edition\r\n\r\n\r\n{S\\\\S}\r\n").repeated(int32_t(Text.count("{S\\")))
                                               : QByteArray("Edition\r\n\r\n\r\n");
        else if (part.first == "Notes1" || part.first == "Apparatus1")
            part.second.clear();
    }
    return parts;
}

QByteArray Section(int32_t n, char Weiter, int32_t First = 1)
{
    TAbschnitt s;
    s.Weiter = Weiter;
    QByteArray text = Paragraphs(n, 6, First);
    text.insert(text.size() - 2, SectionTag(s));
    return text;
}

// Prints pages Pages of the group in that order with Faces; the device's
// log, "new page" for a page and "empty page" for a gap.
QStringList PrintPages(TMakeupGroup& G, const std::vector<int32_t>& Pages, int32_t Faces)
{
    TRecordingPrintDevice device;
    G.Outs().StartPrinting();
    for (int32_t p : Pages) {
        EXPECT_TRUE(G.Outs().GetPage(p, false));
        G.Outs().PrintPage(Printing, 0, nullptr, Faces, &device);
    }
    return device.Log();
}

}  // namespace

TEST(TPrintOutsPrintPage, FacesChooseTheSides)
{
    const struct {
        int32_t faces;
        const char* single;  // the sides drawn of pages 1 and 2 of a document alone
        const char* spread;  // the same of a two-document spread
    } cases[] = {
        {0, "1:s1 2:s1", "1:s1 s2 2:s1 s2"},
        {1, "1:s1 2:", "1:s1 s2 2:"},
        {2, "1: 2:s1", "1: 2:s1 s2"},
        {3, "1: 2:s1", "1:s1 2:s1"},
        {4, "1:s1 2:", "1:s2 2:s2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("faces " + std::to_string(c.faces));
        for (const bool spread : {false, true}) {
            TDocumentTest t;
            QStringList others;
            if (spread)
                others << "Facing";
            TDatei* M = OpenNamed(t, "Doc", Plain(Paragraphs(40, 6), spread ? "\\CombineFiles=5" : ""), others);
            if (spread)
                OpenNamed(t, "Facing", Plain(Paragraphs(40, 6)));
            TMakeupGroup group(M, 10);
            QStringList sides;
            for (int32_t p = 1; p <= 2; ++p) {
                ASSERT_TRUE(group.Outs().GetPage(p, false));
                group.Drawer.Calls.clear();
                group.Outs().PrintPage(Preview, Offset, nullptr, c.faces, nullptr);
                QString drawn = QString::number(p) + ":";
                for (const QString& call : group.Drawer.Calls)
                    if (call.startsWith("d1 "))
                        drawn += " " + call.section(' ', 1, 1);
                sides << drawn.replace(": ", ":");
            }
            EXPECT_EQ(sides.join(' ').toStdString(), spread ? c.spread : c.single);
        }
    }
}

TEST(TPrintOutsPrintPage, GapPagesStandForSkippedNumbersThatWouldBePrinted)
{
    const struct {
        const char* name;
        std::vector<int32_t> pages;  // printed in this order
        int32_t faces;
        QStringList want;
    } cases[] = {
        {"all pages", {1, 2, 3, 4}, 0, {"new page", "new page", "new page", "empty page", "new page"}},
        {"odd pages", {1, 2, 3, 4}, 1, {"new page", "new page", "new page"}},
        {"even pages", {1, 2, 3, 4}, 2, {"new page"}},
        {"reverse order", {4, 3, 2, 1}, 0, {"new page", "empty page", "new page", "new page", "new page"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        // Pages numbered 1, 2, 3, 5: the second section starts on an odd page.
        TMakeupGroup group(OpenNamed(t, "Doc", Plain(Section(25, 'P') + Section(8, 'O', 26))), 10);
        ASSERT_EQ(group.LayOutAll(), 4);
        ASSERT_EQ(group.Records[3].Number, 5);
        EXPECT_EQ(PrintPages(group, c.pages, c.faces), c.want);
    }
}

TEST(TPrintOutsPrintPage, SidesOfASpreadStandByTheirDirection)
{
    const struct {
        const char* name;
        bool rtl;
        bool switched;
        const char* want;
    } cases[] = {
        {"left to right", false, false, "d1 s1 o0|d2 s1 o0|d1 s2 o21000|d2 s2 o21000"},
        {"right to left", true, false, "d1 s1 o21000|d2 s1 o21000|d1 s2 o0|d2 s2 o0"},
        {"switched", false, true, "d1 s2 o0|d2 s2 o0|d1 s1 o21000|d2 s1 o21000"},
        {"switched right to left", true, true, "d1 s2 o21000|d2 s2 o21000|d1 s1 o0|d2 s1 o0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        TDatei* M = OpenNamed(t, "Doc", Plain(Paragraphs(40, 6), "\\CombineFiles=5"), {"Facing"});
        OpenNamed(t, "Facing", Plain(Paragraphs(40, 6)));
        if (c.rtl)
            M->TxtFile()->Ab.A[0].Schrift.Flags |= 0x1000u;
        M->Format->SetSwitchFacingPages(c.switched);
        TMakeupGroup group(M, 10);
        ASSERT_TRUE(group.Outs().GetPage(1, false));
        EXPECT_TRUE(group.Outs().PrintPage(Preview, Offset, nullptr, 0, nullptr));
        EXPECT_EQ(group.Drawer.Calls.join('|').toStdString(), c.want);
    }
}

TEST(TPrintOutsPrintPage, NothingIsDrawnBeforeTheFirstPage)
{
    TDocumentTest t;
    TMakeupGroup group(OpenNamed(t, "Doc", Plain(Paragraphs(10, 6))), 10);
    group.Outs().ResetPages();
    EXPECT_FALSE(group.Outs().PrintPage(Preview, 0, nullptr, 0, nullptr));
    EXPECT_TRUE(group.Drawer.Calls.isEmpty());
}

TEST(TPrintOutsPrintPage, PrintingDrawsEachPageOnItsOwnDevicePage)
{
    TDocumentTest t;
    TDatei* M = OpenNamed(t, "Doc", Plain(Paragraphs(40, 6)));
    TMakeupGroup group(M, 10);
    group.Outs().SetPageDrawer(nullptr);  // the documents' own drawing
    TRecordingPrintDevice device;
    group.Outs().StartPrinting();
    for (int32_t p = 1; p <= 2; ++p) {
        ASSERT_TRUE(group.Outs().GetPage(p, false));
        group.Outs().PrintPage(Printing, 0, nullptr, 0, &device);
    }
    ASSERT_EQ(device.PageCount(), 2u);
    for (size_t k = 0; k < 2; ++k)
        EXPECT_FALSE(device.Page(k).filter(QStringLiteral("text")).isEmpty()) << "page " << k + 1;
    EXPECT_EQ(group.P(1).DC, nullptr);
}
